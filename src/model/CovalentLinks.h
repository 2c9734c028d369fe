// Covalent links named by the input: bonds between atoms of different residues
// that the file states outright rather than leaving to distances.
//
//     CovalentLinks links;
//     for (const PDBrec* r : records) links.readRecord(r->record());  // LINK, SSBOND
//     links.add(CovalentLink{...});    // a reader of another format fills it directly
//     for (const CovalentLink& l : links) { ... l.ends[0].names(atom) ... }
//
// A LINK record names two atoms; an SSBOND record names two cysteines, whose SG
// atoms it bonds as a disulfide.  A metal named in a LINK record coordinates
// rather than bonds; the list keeps it, and the users of the list leave metals out.
#ifndef HAPSEL_MODEL_COVALENTLINKS_H
#define HAPSEL_MODEL_COVALENTLINKS_H

#include <string>
#include <vector>

class PDB;
class PDBrec;

// One end of a link: an atom as atom records name it.  Texts are kept without
// their trailing blanks; the atom name keeps its leading blank (" CA" is a
// carbon, "CA" a calcium).  A blank alternate-location code fits every
// conformation.
struct LinkedAtomName {
  std::string resName;
  std::string chainID;  // two characters, as atom records store it (" A")
  std::string resSeq;   // Hybrid-36 text without surrounding blanks
  char iCode = ' ';
  std::string atomName;
  char altLoc = ' ';

  // True when the atom record r is this atom (residue, chain, number,
  // insertion code and atom name equal; the codes equal unless this one is blank).
  bool names(const PDBrec& r) const;
  // True when r belongs to this atom's residue.
  bool namesResidueOf(const PDBrec& r) const;
};

struct CovalentLink {
  LinkedAtomName ends[2];
  bool disulfide = false;  // from an SSBOND record: the two SG atoms
};

class CovalentLinks {
public:
  using const_iterator = std::vector<CovalentLink>::const_iterator;

  void add(const CovalentLink& link) { _links.push_back(link); }
  // Adds the link a LINK or SSBOND record names; true when it was one.
  bool readRecord(const PDB& rec);

  bool empty() const { return _links.empty(); }
  std::size_t size() const { return _links.size(); }
  const_iterator begin() const { return _links.begin(); }
  const_iterator end() const { return _links.end(); }

private:
  std::vector<CovalentLink> _links;
};

#endif
