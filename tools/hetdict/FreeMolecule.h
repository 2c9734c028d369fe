// Completing a polymer-linked amino acid to the free molecule.
//
// The CCP4 monomer library describes amino acids as they sit inside a chain: the
// backbone N carries one hydrogen (a proline's none) and the carbonyl C has no
// terminal oxygen.  The het dictionary describes every component as a free molecule,
// so the N gets the hydrogen it lacks (H2 next to an existing H, else H) and the C
// gets OXT with its hydrogen HXT, as the wwPDB chemical component dictionary has them.
#ifndef HAPSEL_TOOLS_HETDICT_FREEMOLECULE_H
#define HAPSEL_TOOLS_HETDICT_FREEMOLECULE_H

#include "hetdict/ChemComponent.h"

namespace hetdict {

// Whether the component's group names an amino acid ("L-peptide", "P-peptide", ...).
bool isPeptideGroup(const std::string& group);

// Adds the missing N hydrogen and the OXT/HXT pair to an amino acid whose backbone
// (N-CA, CA-C, C-O) is in its polymer-linked form.  New atoms go after the existing
// ones and new bonds after the existing bonds.  Returns whether anything was added;
// a component whose group is not an amino acid's, or whose backbone is already
// complete or not recognisable, is left as it is.
bool completeFreeAminoAcid(ChemComponent& comp);

}  // namespace hetdict

#endif
