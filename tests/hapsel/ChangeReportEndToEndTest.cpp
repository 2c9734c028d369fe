// The orientation of adjustable groups and the USER  MOD change report, run on
// whole entries with the built program.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "OutputAtoms.h"
#include "RunBinary.h"

namespace {

using ::testing::HasSubstr;

const std::string Rule =
    "USER  MOD -----------------------------------------------------------------";

// The report block of an output: the lines from the first rule to the second.
struct Report {
  std::size_t begin = 0;             // index of the opening rule
  std::size_t end = 0;               // index of the closing rule
  std::vector<std::string> groups;   // the per-group lines
};

Report reportOf(const std::vector<std::string>& lines) {
  Report r;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] != Rule) continue;
    r.begin = i;
    for (std::size_t j = i + 1; j < lines.size(); ++j) {
      if (lines[j] == Rule) {
        r.end = j;
        break;
      }
      if (lines[j].rfind("USER  MOD Single :", 0) == 0 || lines[j].rfind("USER  MOD Set", 0) == 0)
        r.groups.push_back(lines[j]);
    }
    break;
  }
  return r;
}

// The description of a group line: the text between the prefix and the next colon.
std::string descrOf(const std::string& line) {
  const std::size_t start = line.find(':') + 1;
  return line.substr(start, line.find(':', start) - start);
}

// A group line: prefix, description, orientation, score in eight columns with
// its clash mark, and the tail of its kind.
const std::regex GroupLine(
    R"(USER  MOD (Single |Set[ 1-9][0-9]\.[0-9]+):([^:]+):([^:]*):sc=(.{8})[! ]?)"
    R"(((  \(180deg=[-+.0-9e]+!?\))|( [KCXF]\(o=[-+.0-9e]+!?,f=[-+.0-9e]+!?\)))?)");

TEST(ChangeReportEndToEnd, UbiquitinDefaultRunReportsEveryGroupBeforeTheFirstAtom) {
  const RunResult r = runHapsel({testDataFile("1ubq.pdb")});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = linesOf(r.out);
  const Report rep = reportOf(lines);
  ASSERT_GT(rep.end, rep.begin) << r.out.substr(0, 2000);

  // The header, then the group lines, then the closing rule just before the
  // first atom.
  const std::vector<std::string> header(lines.begin() + rep.begin, lines.begin() + rep.begin + 5);
  EXPECT_EQ(header, (std::vector<std::string>{
                        Rule,
                        "USER  MOD scores for adjustable sidechains, with \"set\" totals for H,N and Q",
                        "USER  MOD \"o\" means original, \"f\" means flipped, \"180deg\" is methyl default",
                        "USER  MOD \"!\" flags a clash with an overlap of 0.40A or greater",
                        "USER  MOD flip categories: \"K\"=keep, \"C\"=clashes, \"X\"=uncertain, \"F\"=flip"}));
  EXPECT_EQ(rep.end - rep.begin - 5, rep.groups.size());
  ASSERT_LT(rep.end + 1, lines.size());
  EXPECT_EQ(lines[rep.end + 1].rfind("ATOM  ", 0), 0u) << lines[rep.end + 1];
  for (std::size_t i = 0; i < rep.begin; ++i)
    EXPECT_NE(lines[i].rfind("ATOM  ", 0), 0u) << "atom before the report: " << lines[i];

  // One line per adjustable group: seven Thr, three Ser, one Tyr hydroxyl,
  // seven Lys NH3+, and the N-terminal NH3+ and methyl of Met 1.
  std::map<std::string, std::string> byDescr;
  for (const std::string& g : rep.groups) {
    EXPECT_TRUE(std::regex_match(g, GroupLine)) << g;
    EXPECT_TRUE(byDescr.emplace(descrOf(g), g).second) << "reported twice: " << g;
  }
  std::set<std::string> expected;
  for (int t : {7, 9, 12, 14, 22, 55, 66}) {
    char d[32];
    std::snprintf(d, sizeof d, " A%4d THR OG1 ", t);
    expected.insert(d);
  }
  for (int s : {20, 57, 65}) {
    char d[32];
    std::snprintf(d, sizeof d, " A%4d SER OG  ", s);
    expected.insert(d);
  }
  expected.insert(" A  59 TYR OH  ");
  for (int k : {6, 11, 27, 29, 33, 48, 63}) {
    char d[32];
    std::snprintf(d, sizeof d, " A%4d LYS NZ  ", k);
    expected.insert(d);
  }
  expected.insert(" A   1 MET N   ");
  expected.insert(" A   1 MET CE  ");
  std::set<std::string> got;
  for (const auto& [d, line] : byDescr) got.insert(d);
  EXPECT_EQ(got, expected);

  // Rotors of three hydrogens carry the score of their staggered start;
  // hydroxyls carry no tail.
  EXPECT_THAT(byDescr[" A  48 LYS NZ  "], HasSubstr("NH3+"));
  EXPECT_THAT(byDescr[" A  48 LYS NZ  "], HasSubstr("  (180deg="));
  EXPECT_THAT(byDescr[" A   1 MET CE  "], HasSubstr("methyl"));
  EXPECT_THAT(byDescr[" A   1 MET CE  "], HasSubstr("  (180deg="));
  EXPECT_THAT(byDescr[" A  65 SER OG  "], ::testing::Not(HasSubstr("(")));

  // Groups left away from their starting orientation are counted.
  std::smatch m;
  ASSERT_TRUE(std::regex_search(r.out, m, std::regex("rem=0, adj=([0-9]+)")));
  const int adjusted = std::stoi(m[1]);
  EXPECT_GT(adjusted, 0);
  EXPECT_THAT(r.err, HasSubstr("Adjusted " + std::to_string(adjusted) + " group(s)"));
  // The clique summary on standard error.
  EXPECT_THAT(r.err, HasSubstr(" Singles(size "));
  EXPECT_THAT(r.err, HasSubstr("\n Processing set:"));
}

TEST(ChangeReportEndToEnd, AdjustmentsOffWritesNoReport) {
  const RunResult r = runHapsel({"-NOADJust", testDataFile("1ubq.pdb")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.out, ::testing::Not(HasSubstr(Rule)));
  EXPECT_THAT(r.out, HasSubstr("adj=0"));
}

TEST(ChangeReportEndToEnd, FlipsOfAmidesAndHistidinesAreMarkedOnTheirAtoms) {
  const RunResult r = runHapsel({"-FLIP", testDataFile("3mht.pdb")});
  ASSERT_FALSE(r.crashed) << r.err;
  // The clique of the N-terminal NH3+ of Met 1 and Asn 309 ends with both groups
  // where they started (NH3+ at 180 degrees, amide kept): a search that keeps
  // every group as it was is a success like any other.
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.out, HasSubstr("USER  MOD Set 2.1: A   1 MET N   :NH3+    180:"));
  EXPECT_THAT(r.out, ::testing::ContainsRegex("USER  MOD Set 2.2: A 309 ASN     :      amide:sc=.{9} K\\("));
  EXPECT_THAT(r.err, ::testing::Not(HasSubstr("Abandoned Optimization")));
  const std::vector<std::string> lines = linesOf(r.out);
  const Report rep = reportOf(lines);

  // Residues whose chosen orientation is flipped, by chain and number.
  std::set<std::pair<char, int>> flipped;
  int flipLines = 0;
  for (const std::string& g : rep.groups) {
    EXPECT_TRUE(std::regex_match(g, GroupLine)) << g;
    const std::string d = descrOf(g);
    const std::string res = d.substr(7, 3);
    if (res != "ASN" && res != "GLN" && res != "HIS") continue;
    ++flipLines;
    EXPECT_THAT(g, ::testing::ContainsRegex(" [KCXF]\\(o=")) << g;
    const std::size_t orient = g.find(':', g.find(d) + d.size()) + 1;
    if (g.compare(orient, 4, "FLIP") == 0) flipped.insert({d[1], std::stoi(d.substr(2, 4))});
  }
  EXPECT_GT(flipLines, 10);
  ASSERT_FALSE(flipped.empty()) << r.out.substr(0, 8000);

  // Every flipped residue has the swapped heavy atoms marked, and no other
  // residue has marks.
  std::set<std::pair<char, int>> marked;
  for (const OutAtom& a : atomsOf(r.out))
    if (a.annotation == "flip") marked.insert({a.chain, a.resSeq});
  EXPECT_EQ(marked, flipped);
  EXPECT_THAT(r.out, HasSubstr("F(o="));
}

// Asn 12 of crambin (1ejg) has two conformations; written with lower-case codes
// they are flipped and reported just as with upper-case ones, under their own
// codes.
TEST(ChangeReportEndToEnd, LowerCaseConformationCodesKeepTheirFlips) {
  const std::string input = readWholeFile(testDataFile("1ejg.pdb"));
  std::string lowered;
  for (std::string line : linesOf(input)) {
    const bool record = line.rfind("ATOM  ", 0) == 0 || line.rfind("ANISOU", 0) == 0;
    if (record && line.size() > 26 && line.compare(17, 9, "ASN A  12") == 0 &&
        (line[16] == 'A' || line[16] == 'B'))
      line[16] = static_cast<char>(line[16] - 'A' + 'a');
    lowered += line + "\n";
  }
  const RunResult upper = runHapsel({"-FLIP", "-"}, input);
  const RunResult lower = runHapsel({"-FLIP", "-"}, lowered);
  ASSERT_EQ(upper.status, 0) << upper.err;
  ASSERT_EQ(lower.status, 0) << lower.err;
  for (const char code : {'A', 'B'}) {
    const std::string key = std::string(" A  12 ASN    ") + code + ":";
    const std::string lowerKey =
        std::string(" A  12 ASN    ") + static_cast<char>(code - 'A' + 'a') + ":";
    const std::size_t u = upper.out.find(key);
    ASSERT_NE(u, std::string::npos) << key;
    const std::string upperLine = upper.out.substr(u, upper.out.find('\n', u) - u);
    const std::size_t l = lower.out.find(lowerKey);
    ASSERT_NE(l, std::string::npos) << lowerKey << "\n" << lower.out.substr(0, 6000);
    const std::string lowerLine = lower.out.substr(l, lower.out.find('\n', l) - l);
    EXPECT_EQ(lowerLine.substr(key.size()), upperLine.substr(key.size()));
  }
  // Nothing else changes but the codes.
  EXPECT_EQ(atomsOf(lower.out).size(), atomsOf(upper.out).size());
}

}  // namespace
