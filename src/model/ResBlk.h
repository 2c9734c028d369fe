// Residue blocks: the consecutive records of one residue inside the record
// list, with an index of its atoms by normalised atom name; the residue
// identity test; and the peptide-bond test that tells whether two consecutive
// residues are chemically joined or the chain breaks between them.
//
//     PDBrecList::iterator pos = records.begin();
//     while (pos != records.end()) {
//       auto blk = std::make_unique<ResBlk>(records, pos);   // advances pos
//       std::list<PDBrec*> ca;
//       blk->get(" CA", ca);                                  // every conformation
//       ...
//     }
//
// Hydrogens are built residue by residue, and what a residue needs depends on
// its neighbours: the amide H needs the previous residue's carbonyl carbon, and
// the termini need to know that there is no neighbour.
#ifndef HAPSEL_MODEL_RESBLK_H
#define HAPSEL_MODEL_RESBLK_H

#include <list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "model/PDBrec.h"

// Byte-wise lexicographic order of atom keys (the order of std::string
// comparison), written out for the few characters of an atom name so that the
// many lookups of hydrogen building compare inline instead of through memcmp.
// Accepts string views, so that lookups build no strings.
struct AtomKeyLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const noexcept {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (a[i] != b[i])
        return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]);
    }
    return a.size() < b.size();
  }
};

class ResBlk {
public:
  // Atom index: normalised atom name -> record of the record list (not owned).
  // Records under one key (alternate conformations, duplicates) keep list order.
  using AtomIndex = std::multimap<std::string, PDBrec*, AtomKeyLess>;

  // Builds the block that starts at pos and advances pos to the first record
  // after it.  Records before the first ATOM or HETATM (TER, REMARK, a stray
  // ANISOU) are covered by the block but not indexed.  The block then takes the
  // following ATOM and HETATM records of the same residue (indexed) and SIGATM,
  // ANISOU and SIGUIJ records of the same residue (not indexed), passing over
  // atom lines kept as text (PDBrec::verbatimText); the first record of another
  // kind or another residue ends it.  A block built from trailing
  // records without atoms has no atoms and a default, invalid first record.
  ResBlk(PDBrecList& records, PDBrecList::iterator& pos);

  // Advances pos past the block that starts there, as the constructor does,
  // without indexing it, and returns the block's first ATOM or HETATM record
  // (null for trailing records without atoms).
  static const PDBrec* passOver(const PDBrecList& records, PDBrecList::const_iterator& pos);

  ResBlk(const ResBlk&) = delete;
  ResBlk& operator=(const ResBlk&) = delete;

  // The first ATOM or HETATM record: residue name, number, insertion code, chain.
  const PDBrec& firstRec() const { return _firstRec; }
  bool hasAtoms() const { return !_atomIndex.empty(); }

  // Appends every record stored under exactly this key (list order for equal keys).
  void get(std::string_view key, std::list<PDBrec*>& out) const;
  bool contains(std::string_view key) const;
  // Indexes one more record under key, after those already there (used for the
  // neighbouring residues' atoms that hydrogen plans refer to, "- C" and "+ N").
  void add(const std::string& key, PDBrec* rec);

  // The records indexed under keys of the residue's own (all but the neighbours'
  // "- " and "+ " keys) that were hydrogens when indexed, once per key, in the
  // order indexed.  A record never becomes a hydrogen later, so every record of
  // those keys that is a hydrogen now is among them.
  const std::vector<PDBrec*>& ownHydrogens() const { return _ownHydrogens; }

  // All (key, record) pairs in key order.
  const AtomIndex& atomIndex() const { return _atomIndex; }
  AtomIndex::const_iterator begin() const { return _atomIndex.begin(); }
  AtomIndex::const_iterator end() const { return _atomIndex.end(); }

  // The last record that belongs to the block; records added to the residue
  // (new hydrogens) go right after it, and the one added becomes the new last.
  PDBrecList::iterator insertPtr() const { return _insertPtr; }
  void insertPtr(PDBrecList::iterator it) { _insertPtr = it; }

private:
  void index(PDBrec* rec);

  PDBrec _firstRec;
  AtomIndex _atomIndex;
  std::vector<PDBrec*> _ownHydrogens;
  PDBrecList::iterator _insertPtr;
};

// True when two records belong to the same residue: same residue name, residue
// number (decoded from Hybrid-36), insertion code and chain.  Alternate location
// and segment are not compared, so all conformations of a residue are one
// residue, while one position holding two residue types is two.
bool sameres(const PDBrec& a, const PDBrec& b);

// The key under which a residue block indexes an atom: the upper-cased atom
// name, with deuterium names read as hydrogen names (for atoms whose element is
// hydrogen), and a few old or alternative names mapped to the usual ones: "1H"
// and "2H" of an NH2 cap become "1HN" and "2HN", "2OXT" becomes " O", " NT"
// becomes " N", and in Asn and Gln the ambiguous amide names " AD1", " AD2",
// " AE1", " AE2" become " OD1", " ND2", " OE1", " NE2".  The record itself keeps
// its name.
std::string fixupAtomKey(const PDBrec& rec);

// Peptide-bond test between two consecutive residues: true when the first
// conformation of a's " C" and of b's " N" are in the same chain and lie between
// 1.4 - GapWidth and 1.4 + GapWidth angstrom apart (both bounds excluded).  A
// missing block or atom, or different chains, give false silently; a distance
// above the range or below it gives false with a two-line chain-break warning on
// standard error (always printed, quiet mode or not); a distance exactly on a
// bound gives false without warning.
bool isConnected(const ResBlk* a, const ResBlk* b);

#endif
