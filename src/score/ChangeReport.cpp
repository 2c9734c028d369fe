// The change report: the block of USER  MOD records that documents every
// adjustable group and what was decided for it.

#include <cstdio>
#include <memory>
#include <string>

#include "score/AtomPositions.h"

namespace {

const char* const RuleLine =
    "USER  MOD -----------------------------------------------------------------";

void insertLine(PDBrecList& records, PDBrecList::iterator before, const std::string& line) {
  records.insert(before, std::make_unique<PDBrec>(PDB(line.c_str())));
}

}  // namespace

void AtomPositions::describeChanges(PDBrecList& records, PDBrecList::iterator insertionPoint,
                                    const std::vector<std::string>& notes) {
  if (notes.empty()) return;
  char clash[128];
  std::snprintf(clash, sizeof clash,
                "USER  MOD \"!\" flags a clash with an overlap of %.2fA or greater",
                _badBumpGapCut);
  const std::string header[] = {
      RuleLine,
      "USER  MOD scores for adjustable sidechains, with \"set\" totals for H,N and Q",
      "USER  MOD \"o\" means original, \"f\" means flipped, \"180deg\" is methyl default",
      clash,
      "USER  MOD flip categories: \"K\"=keep, \"C\"=clashes, \"X\"=uncertain, \"F\"=flip",
  };
  // Each line goes just before the insertion point, so the block keeps its order.
  for (const std::string& line : header) insertLine(records, insertionPoint, line);
  for (const std::string& line : notes) insertLine(records, insertionPoint, line);
  insertLine(records, insertionPoint, RuleLine);
}
