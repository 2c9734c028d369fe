/*
 * Keeps the shared hydrogen counters in step with flags set on the records, which later calls read
 * to decide what still counts.
 */
#include "hapsel/Tally.h"

#include "model/PDBrec.h"

TallyCounts Tally;

namespace {
void count(const PDBrec& r, int& all, int& het) {
  ++all;
  if (r.type() == PDB::HETATM)
    ++het;
}
}  // namespace

void noteAddedInTally(PDBrec& r) {
  r.flags(r.flags() | PDBrec::ADDED);
  count(r, Tally._addedH, Tally._addedHetH);
}

void uncountDroppedHydrogens(const PDBrecList& records) {
  for (const auto& r : records) {
    // Only invalidated records flagged ADDED are taken back; the flag stays set, so a second call
    // would subtract them again.
    if (r->valid() || !r->hasFlag(PDBrec::ADDED))
      continue;
    --Tally._addedH;
    if (r->type() == PDB::HETATM)
      --Tally._addedHetH;
  }
}

void noteStdInTally(PDBrec& r) {
  if (r.hasFlag(PDBrec::STANDARDIZED))
    return;
  r.flags(r.flags() | PDBrec::STANDARDIZED);
  count(r, Tally._standardizedH, Tally._standardizedHetH);
}

void noteRemovedInTally(const PDBrec& r) { count(r, Tally._removedH, Tally._removedHetH); }
