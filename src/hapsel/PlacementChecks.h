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
#include <unordered_map>
#include <utility>

#include "chem/atomPlacementPlan.h"
#include "hapsel/RecordList.h"
#include "model/PDBrec.h"
#include "score/AtomPositions.h"

// What the checks look at around a hydrogen: the atoms of a grid and their radii.
// A walk over the residues in order sees the atom index itself.  A walk that
// checks many residues at once sees a copy of it without the hydrogens and the
// waters (which no check takes into account, and which the walk changes), and
// the radius each carbonyl carbon had for the residue being checked: a carbon
// retyped by the walk at residue j (an amino acid's C, then "C=O") had its
// first radius for the residues before j - 1.
struct PlacementView {
  // Body of a retyped atom: the position of its residue in the walk and the
  // radius it had before.
  using Retyped = std::unordered_map<const void*, std::pair<int, float>>;

  const AtomPositions::AtomGrid& atoms;
  const AtomPositions* index = nullptr;  // the index itself, when its grid is seen
  double largestCovalent = 0.0;          // otherwise the largest covalent radius
  const Retyped* retyped = nullptr;
  int residue = 0;  // the position in the walk of the residue being checked

  // The view of a walk in order: the index as it stands.
  static PlacementView of(const AtomPositions& xyz) { return {xyz.atomGrid(), &xyz}; }
  double largestCovalentRadius() const {
    return index ? index->largestCovalentRadius() : largestCovalent;
  }
  float explicitRadius(const PDBrec& r) const {
    if (retyped != nullptr) {
      const auto it = retyped->find(r.bodyId());
      if (it != retyped->end() && it->second.first > residue + 1) return it->second.second;
    }
    return r.elem().explicitHRadius();
  }
};

// True when hydrogen h, placed by plan on heavy (the plan's first reference atom)
// with third the plan's third reference atom, may be built or kept.  fixed
// (cleared by the caller) is raised when h stays but its group must not be
// adjusted (an amide oxygen that is a metal ligand).  Notes go to adjNotes.
bool okToPlaceHydHere(const PDBrec& h, const atomPlacementPlan& plan, const PDBrec& heavy,
                      const PDBrec& third, const PlacementView& view, bool& fixed,
                      AdjustmentNotes& adjNotes);
// The same with the index as it stands.
inline bool okToPlaceHydHere(const PDBrec& h, const atomPlacementPlan& plan, const PDBrec& heavy,
                             const PDBrec& third, const AtomPositions& xyz, bool& fixed,
                             AdjustmentNotes& adjNotes) {
  return okToPlaceHydHere(h, plan, heavy, third, PlacementView::of(xyz), fixed, adjNotes);
}

// Records why hydrogen h on heavy was skipped (skipped true, "NoAdj-H") or kept
// but fixed (skipped false, "NoAdj  "): causes are the atoms responsible, why a
// short reason in parentheses such as "(H bumps)".  Causes in heavy's own amino
// acid are not named.  A terminal O3'/O5' whose cause is a phosphorus records
// nothing: that is an ordinary phosphodiester link.
void recordSkipInfo(bool skipped, AdjustmentNotes& adjNotes, const PDBrec& h,
                    const PDBrec& heavy, const std::list<PDBrec*>& causes, const char* why);

#endif
