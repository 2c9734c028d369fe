// Mover creation while hydrogens are built.
//
// The residue walk offers every hydrogen of a rotatable group and every flippable
// residue here, at the points where their movers are to be made.  The rotor and
// flip movers themselves are not built yet, so these registrations do nothing:
// every group keeps the orientation it was built or read in, and a residue has no
// flip conformations (an empty code list, so its hydrogens are offered to no flip).

#include "score/AtomPositions.h"

void AtomPositions::insertRot(const PDBrec& /*hydrogen*/, const PDBrec& /*c1*/,
                              const PDBrec& /*c2*/, const PDBrec& /*c3*/, bool /*doOHSH*/,
                              bool /*doNH3*/, bool /*doMethyl*/) {}

std::list<char> AtomPositions::insertFlip(const ResBlk& /*rblk*/) { return {}; }

void AtomPositions::insertFlip(PDBrec* /*hydrogen*/, const std::list<char>& /*altCodes*/) {}
