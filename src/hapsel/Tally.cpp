#include "hapsel/Tally.h"

#include "model/PDBrec.h"

TallyCounts Tally;

namespace {

thread_local TallyCounts* captured = nullptr;

TallyCounts& counts() { return captured ? *captured : Tally; }

void count(const PDBrec& r, int& all, int& het) {
  ++all;
  if (r.type() == PDB::HETATM)
    ++het;
}
}  // namespace

TallyCapture::TallyCapture(TallyCounts& into) : _previous(captured) { captured = &into; }

TallyCapture::~TallyCapture() { captured = _previous; }

void addHydrogenCounts(const TallyCounts& c) {
  TallyCounts& t = counts();
  t._foundH += c._foundH;
  t._foundHetH += c._foundHetH;
  t._removedH += c._removedH;
  t._removedHetH += c._removedHetH;
  t._addedH += c._addedH;
  t._addedHetH += c._addedHetH;
  t._standardizedH += c._standardizedH;
  t._standardizedHetH += c._standardizedHetH;
}

void noteAddedInTally(PDBrec& r) {
  r.flags(r.flags() | PDBrec::ADDED);
  count(r, counts()._addedH, counts()._addedHetH);
}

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
  if (r.hasFlag(PDBrec::STANDARDIZED))
    return;
  r.flags(r.flags() | PDBrec::STANDARDIZED);
  count(r, counts()._standardizedH, counts()._standardizedHetH);
}

void noteRemovedInTally(const PDBrec& r) {
  count(r, counts()._removedH, counts()._removedHetH);
}
