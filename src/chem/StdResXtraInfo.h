// Residue attributes: to which class a standard residue belongs (amino acid,
// nucleic acid, charged residue) and which chemical attributes an atom of a
// residue or class carries (formal charge sign, aromatic ring membership, ring
// acceptor nitrogen, carbonyl carbon).
#ifndef HAPSEL_CHEM_STDRESXTRAINFO_H
#define HAPSEL_CHEM_STDRESXTRAINFO_H

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

// A map from "first:second" to an integer, where first is a residue or class
// name and second a class name or an atom name, both exactly as stored in atom
// records (leading blanks kept, trailing blanks removed: " NZ", "  U").
class StdResXtraInfo {
public:
  // Atom attribute bits.  Ring atoms of aromatic rings carry both ring bits.
  enum : int {
    AROMATIC_ATOM = 0x0100,
    RING_ACCEPTOR = 0x0200,
    CARBONYL_C = 0x2000,
    NEGATIVE_ATOM = 0x4000,
    POSITIVE_ATOM = 0x8000
  };

  // One built-in fact: the value under first:second.  Class membership has
  // value 1 under the second names "AminoAcid", "NucleicAcid" and
  // "ChargedResidue"; an atom entry of value 0 states that it has no attribute.
  struct RawEntry {
    const char* first;
    const char* second;
    int value;
  };
  static const RawEntry raw_info[];
  static const int raw_info_count;

  // Fills the map from raw_info; a key that occurs twice keeps its first value.
  StdResXtraInfo();
  // Not copied: the hashed lookup refers into the table's own map.
  StdResXtraInfo(const StdResXtraInfo&) = delete;
  StdResXtraInfo& operator=(const StdResXtraInfo&) = delete;

  // The process-wide table, built on first use and kept until the process ends.
  static const StdResXtraInfo& table();

  // The value of first:second, or 0 when there is no such key.
  int getInfo(std::string_view first, std::string_view second) const;
  // The value of a complete key, or 0 when there is no such key.
  int getInfo(std::string_view key) const;
  // Whether the key first:second is present (it may hold 0).
  bool contains(std::string_view first, std::string_view second) const;

  // Residue resName belongs to class className ("AminoAcid", "NucleicAcid",
  // "ChargedResidue").
  bool isA(std::string_view resName, std::string_view className) const {
    return getInfo(resName, className) != 0;
  }
  // Atom atomName of residue (or class) resName has one of the given bits.
  bool atomHasAttrib(std::string_view resName, std::string_view atomName,
                     int bits) const {
    return (getInfo(resName, atomName) & bits) != 0;
  }

  int size() const { return static_cast<int>(_info.size()); }
  const std::map<std::string, int, std::less<>>& entries() const { return _info; }

private:
  const int* find(std::string_view first, std::string_view second) const;
  const int* findKey(std::string_view key) const;
  std::map<std::string, int, std::less<>> _info;
  // The same entries hashed, for the lookups made for every atom; the keys view
  // the map's strings (map nodes never move) and the values point at the map's.
  std::unordered_map<std::string_view, const int*> _hashed;
};

#endif
