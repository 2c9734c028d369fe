// Tally: the run's counts of hydrogens found, standardized, added and removed, of
// groups left in a non-default orientation, and of renamed ambiguous atom names.
//
// The counts are process-wide and start again at zero with every pass, so each
// model of a multi-model file reports its own atoms.  The het counters count the
// subset on HETATM records.
#ifndef HAPSEL_HAPSEL_TALLY_H
#define HAPSEL_HAPSEL_TALLY_H

#include "model/PDBrec.h"

struct TallyCounts {
  int _foundH = 0;            // hydrogens present in the input
  int _foundHetH = 0;
  int _removedH = 0;          // hydrogens deleted
  int _removedHetH = 0;
  int _addedH = 0;            // hydrogens built
  int _addedHetH = 0;
  int _standardizedH = 0;     // hydrogens moved to the standard bond length
  int _standardizedHetH = 0;
  int _adjustedGroups = 0;    // groups left in a non-default orientation
  int _ambigNamesMarked = 0;  // ambiguous 'A' atom names rewritten and marked
};

extern TallyCounts Tally;

// While one lives, the hydrogens the calling thread notes below are counted in
// `to` instead of Tally, so that residues built on several threads can be
// counted apart and added up afterwards.
class TallyCapture {
public:
  explicit TallyCapture(TallyCounts& to);
  ~TallyCapture();
  TallyCapture(const TallyCapture&) = delete;
  TallyCapture& operator=(const TallyCapture&) = delete;

private:
  TallyCounts* _previous;
};

// Adds the hydrogen counts of `part` (found, removed, added, standardized) to Tally.
void addHydrogenCounts(const TallyCounts& part);

// Each counts one hydrogen record, in the het counter as well for HETATM.  An
// added hydrogen is flagged ADDED.
void noteAddedInTally(PDBrec& r);
void noteRemovedInTally(const PDBrec& r);
// Takes back the added hydrogens that the orientation of groups dropped again (the
// ring NH of a histidine given another protonation state), so that add= counts
// the new hydrogens the output holds.
void uncountDroppedHydrogens(const PDBrecList& records);
// Counts a standardized hydrogen the first time only: several plans (or several
// records of its heavy atom) may move one hydrogen, which is still one hydrogen.
// The record is flagged STANDARDIZED.
void noteStdInTally(PDBrec& r);

#endif
