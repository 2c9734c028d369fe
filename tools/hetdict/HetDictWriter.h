// Writing components as entries of the het connection dictionary:
//
//   RESIDUE   ALA     13
//   CONECT       N      3 CA   H    H2
//   ...
//   END
//
// Header: "RESIDUE" in columns 1-7, the residue name right-justified in 11-13, the
// atom count right-justified in 15-20.  Connection line: "CONECT" in 1-6, the atom
// name in 12-15, the number of bonds in 17-20, then up to nine bonded atom names in
// 21-24, 26-29, ..., 61-64.  Names take the four-column form of PDB atom records, so
// that dictionary names and record names compare byte for byte.
#ifndef HAPSEL_TOOLS_HETDICT_HETDICTWRITER_H
#define HAPSEL_TOOLS_HETDICT_HETDICTWRITER_H

#include <ostream>
#include <string>

#include "hetdict/ChemComponent.h"

namespace hetdict {

// The largest number of bonded atoms a connection line holds.
inline constexpr int MaxConnections = 9;

// The four-column PDB form of an atom name: a name of four characters fills the
// columns; a shorter one starts in the second column when its element has a one-letter
// symbol (" CA ", " H2 ") and in the first when the symbol has two letters ("ZN  ",
// "CL1 ").  Names longer than four characters have no such form: returns "".
std::string pdbAtomName(const std::string& name, const std::string& element);

// Whether the component fits the fixed columns: an id of one to three characters
// and atom names of at most four.  Returns "" when it does, else the reason.
std::string unwritableReason(const ChemComponent& comp);

// Writes one RESIDUE ... END entry.  Every atom gets one connection line, in atom
// table order, listing its bonded atoms in bond table order (the first nine kept; a
// bond repeated or to an unknown atom is dropped).  Trailing blanks are not written.
void writeEntry(std::ostream& out, const ChemComponent& comp);

}  // namespace hetdict

#endif
