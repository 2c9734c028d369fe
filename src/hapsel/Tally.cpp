/*
 * Counts hydrogens through a per-thread pointer: the note functions write to the innermost live
 * TallyCapture's target, or to Tally without one. Increments are unsynchronized, so threads
 * counting at once each need their own target, summed afterwards by addHydrogenCounts.
 */
#include "hapsel/Tally.h"

#include "model/PDBrec.h"

TallyCounts Tally;

namespace {

thread_local TallyCounts* capturedCounts = nullptr;

TallyCounts& counts() { return capturedCounts ? *capturedCounts : Tally; }

void count(const PDBrec& r, int& all, int& het) {
  ++all;
  if (r.type() == PDB::HETATM)
    ++het;
}

}  // namespace

// Captures nest, so they must end in reverse order on the thread that made them.
TallyCapture::TallyCapture(TallyCounts& to) : _previous(capturedCounts) { capturedCounts = &to; }

TallyCapture::~TallyCapture() { capturedCounts = _previous; }

void addHydrogenCounts(const TallyCounts& part) {
  Tally._foundH += part._foundH;
  Tally._foundHetH += part._foundHetH;
  Tally._removedH += part._removedH;
  Tally._removedHetH += part._removedHetH;
  Tally._addedH += part._addedH;
  Tally._addedHetH += part._addedHetH;
  Tally._standardizedH += part._standardizedH;
  Tally._standardizedHetH += part._standardizedHetH;
}

void noteAddedInTally(PDBrec& r) {
  r.flags(r.flags() | PDBrec::ADDED);
  TallyCounts& c = counts();
  count(r, c._addedH, c._addedHetH);
}

// Subtracts from Tally directly, so captured counts must be added first; ADDED stays set, so a
// second call would subtract again.
void uncountDroppedHydrogens(const PDBrecList& records) {
  for (const auto& r : records) {
    if (r->valid() || !r->hasFlag(PDBrec::ADDED))
      continue;
    --Tally._addedH;
    if (r->type() == PDB::HETATM)
      --Tally._addedHetH;
  }
}

void noteStdInTally(PDBrec& r) {
  // The flag sits in the body that handles share, so a repeat through another handle is caught
  // too.
  if (r.hasFlag(PDBrec::STANDARDIZED))
    return;
  r.flags(r.flags() | PDBrec::STANDARDIZED);
  TallyCounts& c = counts();
  count(r, c._standardizedH, c._standardizedHetH);
}

void noteRemovedInTally(const PDBrec& r) {
  TallyCounts& c = counts();
  count(r, c._removedH, c._removedHetH);
}
