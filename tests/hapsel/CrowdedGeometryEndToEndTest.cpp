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

// Each crowded run below took minutes (and grew with the square of the crowd or
// worse); each now takes a few seconds.  A build without optimisation, or with
// sanitizers, runs several times slower, and gets a longer leash.
#ifdef NDEBUG
constexpr unsigned SlowBuild = 1;
#else
constexpr unsigned SlowBuild = 8;
#endif
constexpr unsigned HangLimitSeconds = 120 * SlowBuild;

// One ATOM line in fixed columns.
std::string atomLine(int serial, const char* name, const char* res, int seq, double x, double y,
                     double z, const char* element) {
  char line[96];
  std::snprintf(line, sizeof line, "ATOM  %5d %-4s %3s A%4d    %8.3f%8.3f%8.3f  1.00  0.00          %2s\n",
                serial % 100000, name, res, seq, x, y, z, element);
  return line;
}

// The heavy atoms of one serine with its hydroxyl oxygen.
struct NamedPosition {
  const char* name;
  double x, y, z;
  const char* element;
};
constexpr NamedPosition Serine[] = {{" N", 0.0, 0.0, 0.0, "N"},       {" CA", 1.458, 0.0, 0.0, "C"},
                                    {" C", 2.009, 1.420, 0.0, "C"},     {" O", 1.251, 2.390, 0.0, "O"},
                                    {" CB", 1.988, -0.773, -1.199, "C"}, {" OG", 3.400, -0.800, -1.200, "O"}};

// One serine whose hydroxyl hydrogen is given `copies` times at one place.
std::string serineWithRepeatedHydrogen(int copies) {
  std::string text;
  int serial = 0;
  for (const NamedPosition& a : Serine)
    text += atomLine(++serial, a.name, "SER", 1, a.x, a.y, a.z, a.element);
  for (int i = 0; i < copies; ++i)
    text += atomLine(++serial, " HG", "SER", 1, 3.7, -1.7, -1.2, "H");
  return text + "END\n";
}

// `count` serines, numbered 1 on, all at the same coordinates.
std::string stackedSerines(int count) {
  std::string text;
  int serial = 0;
  for (int r = 1; r <= count; ++r)
    for (const NamedPosition& a : Serine)
      text += atomLine(++serial, a.name, "SER", r, a.x, a.y, a.z, a.element);
  return text + "END\n";
}

// The coordinates of every atom line multiplied by `factor`.
std::string scaled(const std::string& text, double factor) {
  std::istringstream in(text);
  std::string out;
  for (std::string line; std::getline(in, line);) {
    if ((line.rfind("ATOM  ", 0) == 0 || line.rfind("HETATM", 0) == 0) && line.size() >= 54) {
      char xyz[32];
      std::snprintf(xyz, sizeof xyz, "%8.3f%8.3f%8.3f", std::stod(line.substr(30, 8)) * factor,
                    std::stod(line.substr(38, 8)) * factor, std::stod(line.substr(46, 8)) * factor);
      line.replace(30, 24, xyz);
    }
    out += line + '\n';
  }
  return out;
}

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

struct CrowdCase {
  const char* name;
  std::string (*input)();
  std::vector<std::string> options;
  unsigned limitSeconds;  // for an optimised build
};

void PrintTo(const CrowdCase& c, std::ostream* os) { *os << c.name; }

class Crowds : public testing::TestWithParam<CrowdCase> {};

// 2,000 copies of one hydroxyl hydrogen: the clique finder met every copy of
// every possible hydrogen position once per copy (minutes, with -FLIP); 1,000
// serines stacked at one point: every scoring call tested each neighbour against
// the whole list of atoms bonded to the scored atom (half a minute); a structure
// shrunk to a fifth of its size: the same test, with hundreds of atoms within
// bonding distance of each (most of a minute).
TEST_P(Crowds, EndsWithinAGenerousBound) {
  const CrowdCase& c = GetParam();
  std::vector<std::string> args = c.options;
  args.push_back("-");
  const RunResult run = runHapsel(args, c.input(), "", c.limitSeconds * SlowBuild);
  EXPECT_FALSE(run.timedOut) << c.name << " did not end within " << c.limitSeconds * SlowBuild << " s";
  EXPECT_FALSE(run.crashed) << c.name;
  EXPECT_NE(run.out.find("USER  MOD hapsel"), std::string::npos) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Geometry, Crowds,
    testing::Values(CrowdCase{"RepeatedHydroxylHydrogen", [] { return serineWithRepeatedHydrogen(2000); }, {"-FLIP"}, 30},
                    CrowdCase{"StackedSerines", [] { return stackedSerines(1000); }, {}, 15},
                    CrowdCase{"ShrunkStructure", [] { return scaled(readWholeFile(testDataFile("3mht.pdb")), 0.2); }, {}, 25}),
    [](const testing::TestParamInfo<CrowdCase>& info) { return std::string(info.param.name); });

}  // namespace
