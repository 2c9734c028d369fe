// Duplicate atoms: two atom records of one residue with the same atom name and the
// same alternate location.  A real structure never holds them; they come from a
// damaged file or from two files concatenated (cat a.pdb a.pdb), and hydrogens would
// be built for both copies.  They are reported, not removed: what to keep is the
// user's decision.
#ifndef HAPSEL_MODEL_DUPLICATEATOMS_H
#define HAPSEL_MODEL_DUPLICATEATOMS_H

#include <iosfwd>

#include "model/PDBrec.h"

// Writes one warning line for each residue that holds duplicate atom records, in
// the order in which the residues first appear, and returns the number of such
// residues.  Residues are told apart as everywhere else (name, number, insertion
// code, chain), wherever their records stand in the list; atom names are compared
// exactly as written, so a hydrogen and a deuterium at one site are no duplicates.
int warnDuplicateAtoms(const PDBrecList& records, std::ostream& os);

#endif
