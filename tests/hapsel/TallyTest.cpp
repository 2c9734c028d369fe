// The hydrogen tally: each note counts one record, HETATM records in the het
// counter as well.
#include "hapsel/Tally.h"

#include <gtest/gtest.h>

#include "model/PDBrec.h"

namespace {

const char* const atomH =
    "ATOM      2  H   GLY A   1       1.500   2.000   3.000  1.00  0.00           H";
const char* const hetH =
    "HETATM    3  H1  LIG A   2       4.000   2.000   3.000  1.00  0.00           H";

TEST(Tally, NotesCountAllAndHetRecords) {
  Tally = TallyCounts{};
  PDBrec atom{PDB(atomH)}, het{PDB(hetH)};
  noteAddedInTally(atom);
  noteAddedInTally(het);
  noteStdInTally(het);
  noteRemovedInTally(atom);
  EXPECT_EQ(Tally._addedH, 2);
  EXPECT_EQ(Tally._addedHetH, 1);
  EXPECT_EQ(Tally._standardizedH, 1);
  EXPECT_EQ(Tally._standardizedHetH, 1);
  EXPECT_EQ(Tally._removedH, 1);
  EXPECT_EQ(Tally._removedHetH, 0);
  EXPECT_EQ(Tally._foundH, 0);
  EXPECT_EQ(Tally._adjustedGroups, 0);
  Tally = TallyCounts{};
}

// Two plans naming one hydrogen, or two records of its heavy atom, move it twice:
// it is still one standardized hydrogen.
TEST(Tally, StandardizedHydrogenCountsOnce) {
  Tally = TallyCounts{};
  PDBrec het{PDB(hetH)}, atom{PDB(atomH)};
  noteStdInTally(het);
  noteStdInTally(het);
  PDBrec sameBody = atom;
  noteStdInTally(atom);
  noteStdInTally(sameBody);
  EXPECT_EQ(Tally._standardizedH, 2);
  EXPECT_EQ(Tally._standardizedHetH, 1);
  EXPECT_TRUE(het.hasFlag(PDBrec::STANDARDIZED));
  Tally = TallyCounts{};
}

}  // namespace
