// FullResidueId: the identifiers of a residue read from an mmCIF file, in full.
//
// The archive's own format names chains with up to four characters, numbers
// residues beyond what four PDB columns hold and names components with up to five
// characters.  Inside a pass every atom keeps PDB-sized fields (a two-character
// chain, a Hybrid-36 residue number, a residue name of at most four characters),
// so a residue whose identifiers do not fit gets short stand-ins there, chosen so
// that residues stay distinct, and its record points here for the full names.
// Atom keys in notes and warnings name such a residue in full.
//
//     FullResidueId id{"AAA", "ALA", 100000, false};
//     record.fullId(FullResidueIds::add(id));  // record.wideResidue() now names it
//     record.recName();                        // "AAA100000 ALA CA  " and so on
//
// The table lives for one input document and is emptied with clear().
#ifndef HAPSEL_MODEL_FULLRESIDUEID_H
#define HAPSEL_MODEL_FULLRESIDUEID_H

#include <string>
#include <vector>

struct FullResidueId {
  std::string chain;    // author chain name
  std::string resName;  // component id
  long resNo = 0;       // author residue number
  bool fitsPdb = true;  // the PDB record holds all three as they are

  // The atom key with the full names: chain (at least 2), number (at least 4),
  // insertion code, residue name (at least 3), atom name (4), alternate location.
  std::string key(char iCode, const char* atomName, char altLoc) const;
};

class FullResidueIds {
public:
  // Appends an entry and returns its index.
  static int add(FullResidueId id);
  // The entry of an index given by add(); null for a negative or unknown index.
  static const FullResidueId* find(int index);
  static void clear();

private:
  static std::vector<FullResidueId>& table();
};

#endif
