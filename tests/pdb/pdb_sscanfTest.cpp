// The record reader's own conversion R, on top of the column reader.
#include <gtest/gtest.h>

#include "pdb/PDB.h"

namespace {

// The count includes the skipped columns of %4, so 1 means the default was used, 2 means the field
// was read, and -1 means it was malformed.
struct OccupancyCase {
  const char* line;
  int count;
  double value;
};

class OccupancyConversion : public ::testing::TestWithParam<OccupancyCase> {};

TEST_P(OccupancyConversion, DefaultsToOneOnlyPastTheEndOfTheLine) {
  // No case expects -7, so a default that was never stored would show.
  double v = -7.0;
  EXPECT_EQ(PDB::sscanf(GetParam().line, "%4 %6R", &v), GetParam().count);
  // After a failure the value is not examined; the 0.0 in that case is only a filler.
  if (GetParam().count >= 0) {
    EXPECT_DOUBLE_EQ(v, GetParam().value);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, OccupancyConversion,
                         ::testing::Values(OccupancyCase{"abcd", 1, 1.0},      // ends before
                                           OccupancyCase{"abcd\r\n", 1, 1.0},  // CR LF end
                                           OccupancyCase{"abcd      ", 2, 0.0},  // present, blank
                                           OccupancyCase{"abcd  0.50", 2, 0.5},
                                           OccupancyCase{"abcd   0.5", 2, 0.5},
                                           OccupancyCase{"abcd  half", -1, 0.0}));

TEST(RecordReader, KnowsTheColumnReaderConversions) {
  // Four columns plus the NUL; the leading blanks of "  CA" are kept.
  char name[5];
  int32_t n = 0;
  double x = 0.0;
  EXPECT_EQ(PDB::sscanf("ATOM  12  CA 1.5", "%4 %4d%4s%4f", &n, name, &x), 4);
  EXPECT_EQ(n, 12);
  EXPECT_STREQ(name, "  CA");
  EXPECT_DOUBLE_EQ(x, 1.5);
}

}  // namespace
