// The search of cliques of interacting groups, run on whole structures with the
// built program: a search that keeps every group where it started is a success,
// and -LIMIT bounds the whole search of a clique, however many optimisation
// problems it poses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "OutputAtoms.h"
#include "RunBinary.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The heavy atoms of a PDB text, each as its record name, serial, atom name,
// alternate location, residue name, chain, residue number and insertion code
// (the first 27 columns), or with its coordinates as well (54 columns).
std::vector<std::string> heavyAtomIdentities(const std::string& pdb, std::size_t columns = 27) {
  std::vector<std::string> ids;
  for (std::string line : linesOf(pdb)) {
    if (!startsWith(line, "ATOM  ") && !startsWith(line, "HETATM")) continue;
    line.resize(80, ' ');
    const std::string element = line.substr(76, 2);
    if (element == " H" || element == " D") continue;
    ids.push_back(line.substr(0, columns));
  }
  return ids;
}

int countPrefix(const std::string& text, const char* prefix) {
  int n = 0;
  for (const std::string& line : linesOf(text))
    if (startsWith(line, prefix)) ++n;
  return n;
}

// The output holds every heavy atom of the input in input order, one complete
// output per model, and ends with the END record when the input has one.
void expectCompleteOutput(const std::string& input, const RunResult& r, const std::string& what) {
  EXPECT_EQ(heavyAtomIdentities(r.out), heavyAtomIdentities(input)) << what;
  const int models = countPrefix(input, "MODEL ");
  EXPECT_EQ(countPrefix(r.out, "USER  MOD hapsel.3.16.111118 H: found="), models > 0 ? models : 1)
      << what;
  if (countPrefix(input, "END") > countPrefix(input, "ENDMDL")) {
    const std::vector<std::string> lines = linesOf(r.out);
    ASSERT_FALSE(lines.empty()) << what;
    EXPECT_TRUE(startsWith(lines.back(), "END")) << what << ": " << lines.back();
  }
}

// The sum over the summary lines of the count after `key` (found=, add=, ...).
int summedCount(const std::string& out, const std::string& key) {
  int sum = 0;
  for (const std::string& line : linesOf(out)) {
    if (!startsWith(line, "USER  MOD hapsel.3.16.111118 H: ")) continue;
    const std::size_t at = line.find(key);
    if (at != std::string::npos) sum += std::stoi(line.substr(at + key.size()));
  }
  return sum;
}

// The atom records marked as new hydrogens (columns 82-84).
int newHydrogenRecords(const std::string& pdb) {
  int n = 0;
  for (std::string line : linesOf(pdb)) {
    if (!startsWith(line, "ATOM  ") && !startsWith(line, "HETATM")) continue;
    line.resize(84, ' ');
    if (line.substr(81, 3) == "new") ++n;
  }
  return n;
}

// ---- every entry of the corpus -------------------------------------------------------------

class CorpusWithFlips : public ::testing::TestWithParam<const char*> {};

TEST_P(CorpusWithFlips, ExitsWithZeroAndWritesEverything) {
  const std::string file = testDataFile(GetParam());
  const RunResult r = runHapsel({"-FLIP", file});
  ASSERT_FALSE(r.crashed) << r.err;
  EXPECT_EQ(r.status, 0) << GetParam() << "\n" << r.err.substr(0, 4000);
  EXPECT_THAT(r.err, Not(HasSubstr("Abandoned Optimization")));
  expectCompleteOutput(readWholeFile(file), r, GetParam());
  // add= counts the new hydrogens the output holds, also when a histidine's chosen
  // protonation drops a ring NH that was built for the search.
  EXPECT_EQ(summedCount(r.out, "add="), newHydrogenRecords(r.out)) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Entries, CorpusWithFlips,
                         ::testing::Values("1a1f.pdb", "1a1p.pdb", "1ejg.pdb", "1hpv.pdb",
                                           "1ubq.pdb", "2jo4.pdb", "3hsy.pdb", "3mht.pdb"),
                         [](const auto& info) { return std::string(info.param).substr(0, 4); });

// ---- a clique too large for its time limit -------------------------------------------------

struct SideChainAtom {
  const char* name;
  double x, y, z;  // relative to the grid point
  const char* element;
};

// Serine and asparagine side chains standing upright, the hydroxyl oxygen or the
// amide carbon on the grid point.
const std::vector<SideChainAtom> Serine = {
    {"CA", 0.0, 0.0, -2.445, "C"}, {"CB", 0.0, 0.824, -1.169, "C"}, {"OG", 0.0, 0.0, 0.0, "O"}};
const std::vector<SideChainAtom> Asparagine = {
    {"CA", 0.0, 0.0, -2.488, "C"},   {"CB", 0.0, 0.897, -1.245, "C"},
    {"CG", 0.0, 0.0, 0.0, "C"},      {"OD1", 0.888, -0.890, 0.123, "O"},
    {"ND2", -0.952, 0.190, 0.910, "N"}};

// Thirty side chains, serines and asparagines in turn, on a grid three wide with
// 2.8 angstrom between points: every hydroxyl and amide can touch its
// neighbours, so all thirty groups form one clique whose coarse states number in
// the hundreds of millions.
std::string serineAsparagineGrid() {
  std::string pdb;
  int serial = 0;
  for (int k = 0; k < 30; ++k) {
    const int row = k / 3, column = k % 3;
    const bool serine = (row + column) % 2 == 0;
    for (const SideChainAtom& a : serine ? Serine : Asparagine) {
      char line[96];
      std::snprintf(line, sizeof line,
                    "ATOM  %5d  %-3s %3s A%4d    %8.3f%8.3f%8.3f  1.00 10.00          %2s\n",
                    ++serial, a.name, serine ? "SER" : "ASN", 10 * (k + 1), a.x + 2.8 * row,
                    a.y + 2.8 * column, a.z, a.element);
      pdb += line;
    }
  }
  return pdb + "END\n";
}

// The group lines of the change report.
std::vector<std::string> groupLines(const std::string& out) {
  std::vector<std::string> groups;
  for (const std::string& line : linesOf(out))
    if (startsWith(line, "USER  MOD Set") || startsWith(line, "USER  MOD Single :"))
      groups.push_back(line);
  return groups;
}

TEST(CliqueTimeLimit, ACliqueThatCannotBeSearchedInTimeIsAbandonedPromptly) {
  const std::string input = serineAsparagineGrid();
  const auto start = std::chrono::steady_clock::now();
  const RunResult r = runHapsel({"-FLIP", "-LIMIT2", "-"}, input);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_FALSE(r.crashed) << r.err;
  // A generous bound that still tells a bounded search from an unbounded one.
  EXPECT_LT(seconds, 3 * 2.0);
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr(" Set 1 (size 30)"));
  EXPECT_THAT(r.err, HasSubstr(" Abandoned Optimization.  Projected that "));
  EXPECT_THAT(r.err, HasSubstr(" optimizations would take more than 2 seconds.\n"
                               "Increase time LIMIT to optimize this clique\n"));
  // Every group is reported, with the score of an abandoned search, and the
  // side chains stay as they were read: no amide is flipped.
  const std::vector<std::string> groups = groupLines(r.out);
  EXPECT_EQ(groups.size(), 30u);
  for (const std::string& g : groups) {
    EXPECT_THAT(g, HasSubstr(":sc=-9.9e+99")) << g;
    EXPECT_THAT(g, Not(HasSubstr("FLIP"))) << g;
  }
  expectCompleteOutput(input, r, "abandoned clique");
  EXPECT_EQ(heavyAtomIdentities(r.out, 54), heavyAtomIdentities(input, 54));
  for (const std::string& line : linesOf(r.out)) {
    if (startsWith(line, "ATOM  ")) {
      EXPECT_THAT(line, Not(HasSubstr("flip"))) << line;
    }
  }
  // Every serine gets HB2, HB3 and HG, every asparagine HB2, HB3, HD21 and HD22.
  EXPECT_EQ(countPrefix(r.out, "ATOM  "), 120 + 15 * 3 + 15 * 4);
}

TEST(CliqueTimeLimit, TheSameCliqueWithTimeToSpareIsSolved) {
  const std::string input = serineAsparagineGrid();
  // A limit generous enough for sanitizer builds, which run many times slower.
  const RunResult r = runHapsel({"-FLIP", "-LIMIT100000", "-"}, input);
  ASSERT_FALSE(r.crashed) << r.err;
  EXPECT_EQ(r.status, 0) << r.err.substr(0, 4000);
  EXPECT_THAT(r.err, Not(HasSubstr("Abandoned Optimization")));
  EXPECT_THAT(r.err, HasSubstr(" Optimal score following high resolution, local optimization: "));
  const std::vector<std::string> groups = groupLines(r.out);
  EXPECT_EQ(groups.size(), 30u);
  for (const std::string& g : groups) EXPECT_THAT(g, Not(HasSubstr("-9.9e+99"))) << g;
  expectCompleteOutput(input, r, "solved clique");
}

}  // namespace
