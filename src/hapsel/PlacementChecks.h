// Placement checks: may a hydrogen (new or already in the input) sit where its
// plan puts it?
//
// A hydroxyl-type or amine hydrogen is not put on an oxygen or nitrogen that
// already has its heavy-atom bonds; a polar hydrogen is not put where it would
// overlap an atom bonded to its heavy atom (a coordinated metal in particular);
// no hydrogen goes on a terminal hydroxyl oxygen bonded to phosphorus; and an
// Asn/Gln amide whose oxygen binds a metal keeps its hydrogens but must not be
// flipped.  Decisions about a specific atom leave a "USER  MOD NoAdj" note for
// the change report and, in verbose mode, a line on standard error.
#ifndef HAPSEL_HAPSEL_PLACEMENTCHECKS_H
#define HAPSEL_HAPSEL_PLACEMENTCHECKS_H

#include <list>

#include "chem/atomPlacementPlan.h"
#include "hapsel/RecordList.h"
#include "model/PDBrec.h"

class AtomPositions;

// True when hydrogen h, placed by plan on heavy (the plan's first reference atom)
// with third the plan's third reference atom, may be built or kept.  fixed
// (cleared by the caller) is raised when h stays but its group must not be
// adjusted (an amide oxygen that is a metal ligand).  Notes go to adjNotes.
bool okToPlaceHydHere(const PDBrec& h, const atomPlacementPlan& plan, const PDBrec& heavy,
                      const PDBrec& third, const AtomPositions& xyz, bool& fixed,
                      AdjustmentNotes& adjNotes);

// Records why hydrogen h on heavy was skipped (skipped true, "NoAdj-H") or kept
// but fixed (skipped false, "NoAdj  "): causes are the atoms responsible, why a
// short reason in parentheses such as "(H bumps)".  Causes in heavy's own amino
// acid are not named.  A terminal O3'/O5' whose cause is a phosphorus records
// nothing: that is an ordinary phosphodiester link.
void recordSkipInfo(bool skipped, AdjustmentNotes& adjNotes, const PDBrec& h,
                    const PDBrec& heavy, const std::list<PDBrec*>& causes, const char* why);

#endif
