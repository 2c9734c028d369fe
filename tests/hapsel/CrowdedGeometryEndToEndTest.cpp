// Geometry that no real structure has but damaged or generated files do: a
// coordinate far beyond the PDB columns, many atoms at one point, and a whole
// structure shrunk until its atoms crowd each other.  Every run must end; each is
// bounded generously (many times what it takes) so that a hang fails the test
// instead of stalling the suite.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "RunBinary.h"

namespace {

constexpr unsigned HangLimitSeconds = 120;

// The text of a file with the x coordinate of the atom line numbered `serial`
// (columns 31-38) replaced by `x`.
std::string withX(const std::string& text, int serial, const std::string& x) {
  std::istringstream in(text);
  std::ostringstream out;
  char head[12];
  std::snprintf(head, sizeof head, "ATOM  %5d", serial);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(head, 0) == 0 && line.size() >= 38)
      line.replace(30, 8, x);
    out << line << '\n';
  }
  return out.str();
}

// A coordinate of 1e20 on the methyl carbon of Met 1 of ubiquitin: the queries
// around the methyl's hydrogens start there, where one cell step is lost in
// rounding.  The walk over the cells must still end.
TEST(CrowdedGeometry, HugeCoordinateOnAnAdjustableGroupEnds) {
  const std::string text = withX(readWholeFile(testDataFile("1ubq.pdb")), 8, "  1e20  ");
  ASSERT_NE(text.find("  1e20  "), std::string::npos);
  const RunResult run = runHapsel({"-"}, text, "", HangLimitSeconds);
  EXPECT_FALSE(run.timedOut);
  EXPECT_FALSE(run.crashed);
  EXPECT_NE(run.out.find("HE1 MET A   1"), std::string::npos);  // the methyl was built
}

}  // namespace
