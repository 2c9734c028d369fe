#include "score/FlipMemo.h"

#include <array>

#include "model/PDBrec.h"

namespace {

// A flippable residue and the heavy atoms its flip exchanges.
struct FlipHeavyAtoms {
  std::string_view resName;
  int count;
  std::array<std::string_view, 4> names;
};

// The imidazole ring atoms of His swap pairwise (ND1 <-> CD2, CE1 <-> NE2); the
// amide oxygen and nitrogen of Asn and Gln swap with each other.  The current,
// X-PLOR and old naming conventions all spell these heavy atoms the same way.
constexpr std::array<FlipHeavyAtoms, 3> FlipTypes = {{
    {"HIS", 4, {" ND1", " CD2", " CE1", " NE2"}},
    {"ASN", 2, {" OD1", " ND2", "", ""}},
    {"GLN", 2, {" OE1", " NE2", "", ""}},
}};

}  // namespace

bool FlipMemo::isHBDonorOrAcceptorFlipped(std::string_view resName,
                                          std::string_view atomName, bool, bool, bool) {
  for (const FlipHeavyAtoms& t : FlipTypes) {
    if (t.resName != resName) continue;
    for (int i = 0; i < t.count; ++i)
      if (t.names[i] == atomName) return true;
    return false;
  }
  return false;
}

bool FlipMemo::isHBDonorOrAcceptorFlipped(const PDBrec& a, bool useXplorNames,
                                          bool useOldNames, bool backboneModel) {
  return isHBDonorOrAcceptorFlipped(a.resname(), a.atomname(), useXplorNames, useOldNames,
                                    backboneModel);
}
