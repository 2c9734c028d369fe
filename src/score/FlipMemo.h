// The 180-degree flips of the asparagine and glutamine amide ends and of the
// histidine ring, whose heavy atoms a crystal structure cannot tell apart.
#ifndef HAPSEL_SCORE_FLIPMEMO_H
#define HAPSEL_SCORE_FLIPMEMO_H

#include <string_view>

class PDBrec;

class FlipMemo {
public:
  // Whether the atom is one of the heavy atoms that a flip of its residue moves
  // onto each other's places: His ND1, CD2, CE1, NE2; Asn OD1, ND2; Gln OE1, NE2.
  // Such an atom may end up as a hydrogen-bond donor or acceptor whatever its
  // element is now.  Judged by residue name and atom name alone; the naming
  // settings choose among the Asn/Gln name sets, which agree on these atoms.
  static bool isHBDonorOrAcceptorFlipped(const PDBrec& a, bool useXplorNames,
                                         bool useOldNames, bool backboneModel);
  // The same test on the names as stored in an atom record (atom name with its
  // leading blank, no trailing blanks).
  static bool isHBDonorOrAcceptorFlipped(std::string_view resName,
                                         std::string_view atomName, bool useXplorNames,
                                         bool useOldNames, bool backboneModel);
};

#endif
