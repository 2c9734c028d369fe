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
#include <vector>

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

// Heavy atoms whose radius the typing of their residue changed (a carbonyl
// carbon is smaller than a plain one), for checks made while residues are built
// on several threads.  A walk in order types each residue just before it builds
// the one before it, so the checks for residue block i see an atom of block
// j > i + 1 still with its radius from before the typing.  When every residue is
// typed first, a RetypedAtomsView gives the checks those radii back.
struct RetypedAtom {
  const void* atom = nullptr;  // the atom's body (PDBrec::bodyId), shared by its handles
  int block = 0;              // the atom's residue block, counted in walk order
  float radiusBefore = 0.0f;  // its explicit radius before the typing
};

class RetypedAtoms {
public:
  explicit RetypedAtoms(std::vector<RetypedAtom> atoms);
  // The explicit radius of r as the checks for block `current` see it.
  float radiusSeenFrom(const PDBrec& r, int current) const;

private:
  std::vector<RetypedAtom> _atoms;  // in the order of their bodies' addresses
};

// While one lives, the checks of the calling thread see atoms through `atoms`,
// as from the block last given to atBlock.
class RetypedAtomsView {
public:
  explicit RetypedAtomsView(const RetypedAtoms& atoms);
  ~RetypedAtomsView();
  RetypedAtomsView(const RetypedAtomsView&) = delete;
  RetypedAtomsView& operator=(const RetypedAtomsView&) = delete;
  // The checks that follow are made for residue block `block`.
  static void atBlock(int block);

private:
  const RetypedAtoms* _previous;
};

#endif
