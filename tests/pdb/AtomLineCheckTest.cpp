// Atom lines that cannot be read as atoms: what the check finds, and how the
// stream reader keeps such a line as the text it was.
#include "pdb/AtomLineCheck.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "pdb/PDB.h"

namespace {

const std::string goodLine =
    "ATOM      1  N   MET A   1      27.340  24.430   2.614  1.00  9.67           N";

// The good line with `text` written over it from 1-based column `column`.
std::string damaged(std::size_t column, const std::string& text) {
  std::string line = goodLine;
  line.replace(column - 1, text.size(), text);
  return line;
}

struct LineCase {
  const char* what;
  std::string line;
  std::string problem;  // empty: an atom
};

const LineCase lineCases[] = {
    {"a good line", goodLine, ""},
    {"a HETATM line", "HETATM    2 ZN    ZN B   1      10.000  11.000  12.000  1.00 20.00          ZN", ""},
    {"ends right after z", goodLine.substr(0, 54), ""},
    {"trailing blanks", goodLine + "    ", ""},
    {"blank occupancy and B-factor", damaged(55, "            "), ""},
    {"a tab after the last field", goodLine + "\t", ""},
    {"exponent form", damaged(31, "  2.7e+1"), ""},
    {"x not a number", damaged(31, "  abc.de"), "the x coordinate \"abc.de\" is not a finite number"},
    {"y nan", damaged(39, "     nan"), "the y coordinate \"nan\" is not a finite number"},
    {"z inf", damaged(47, "     inf"), "the z coordinate \"inf\" is not a finite number"},
    {"z beyond the double range", damaged(47, "   1e999"),
     "the z coordinate \"1e999\" is not a finite number"},
    {"occupancy", damaged(55, "  1.x0"), "the occupancy \"1.x0\" is not a finite number"},
    {"B-factor", damaged(61, "   NaN"), "the B-factor \"NaN\" is not a finite number"},
    {"blank x", damaged(31, "        "), "the x coordinate is blank"},
    {"tab in the coordinates", damaged(38, "\t"), "a tab character in column 38"},
    {"tab in the name", damaged(13, "\tN "), "a tab character in column 13"},
    {"cut in y", goodLine.substr(0, 44),
     "the line ends at column 44, before the z coordinate ends at column 54"},
    {"cut inside z", goodLine.substr(0, 53),
     "the line ends at column 53, before the z coordinate ends at column 54"},
    {"NUL byte", damaged(40, std::string(1, '\0')), "a NUL byte in column 40"},
    {"NUL before a tab", damaged(20, std::string(1, '\0') + "\t"), "a NUL byte in column 20"},
    {"carriage return inside", damaged(50, "\r"), "a carriage return in column 50"},
};

class AtomLineProblem : public testing::TestWithParam<LineCase> {};

TEST_P(AtomLineProblem, NamesWhatCannotBeRead) {
  const LineCase& c = GetParam();
  SCOPED_TRACE(c.what);
  EXPECT_EQ(atomLineProblem(c.line.data(), c.line.size()), c.problem);
}

INSTANTIATE_TEST_SUITE_P(AtomLines, AtomLineProblem, testing::ValuesIn(lineCases));

// The reader keeps the whole line, past column 80 and with its NUL byte, drops the
// carriage return of a CR LF line end, and makes no atom of it.
TEST(ReadingUnreadableAtomLines, KeepTheLineAndMakeNoAtom) {
  std::string nul = damaged(40, std::string(1, '\0')) + "    a note past column 80";
  const std::string input = "HEADER    TEST\n" + damaged(31, "  abc.de") + "\r\n" + nul + "\n" +
                            goodLine.substr(0, 44) + "\n" + goodLine + "\n";
  std::istringstream in(input);
  PDB rec;
  UnreadableAtomLine bad;

  ASSERT_TRUE(readPDBrecord(in, rec, &bad));
  EXPECT_EQ(rec.type(), PDB::HEADER);
  EXPECT_TRUE(bad.problem.empty());

  ASSERT_TRUE(readPDBrecord(in, rec, &bad));
  EXPECT_EQ(rec.type(), PDB::UNKNOWN);
  EXPECT_EQ(bad.text, damaged(31, "  abc.de"));
  EXPECT_EQ(bad.problem, "the x coordinate \"abc.de\" is not a finite number");

  ASSERT_TRUE(readPDBrecord(in, rec, &bad));
  EXPECT_EQ(rec.type(), PDB::UNKNOWN);  // not an atom at the origin
  EXPECT_EQ(bad.text, nul);
  EXPECT_EQ(bad.text.size(), goodLine.size() + 25);
  EXPECT_EQ(bad.problem, "a NUL byte in column 40");

  ASSERT_TRUE(readPDBrecord(in, rec, &bad));
  EXPECT_EQ(rec.type(), PDB::UNKNOWN);  // not an atom with y = z = 0
  EXPECT_STREQ(rec.chars(), goodLine.substr(0, 44).c_str());
  EXPECT_EQ(bad.text, goodLine.substr(0, 44));

  ASSERT_TRUE(readPDBrecord(in, rec, &bad));
  EXPECT_EQ(rec.type(), PDB::ATOM);
  EXPECT_TRUE(bad.problem.empty());
  EXPECT_DOUBLE_EQ(rec.atom.xyz[2], 2.614);
  EXPECT_EQ(pdbLinesRead(in), 5);

  EXPECT_FALSE(readPDBrecord(in, rec, &bad));
}

// Other kinds are not checked: a short ANISOU or a cut REMARK reads as before.
TEST(ReadingUnreadableAtomLines, OnlyAtomAndHetatmLinesAreChecked) {
  std::istringstream in("ANISOU    1  N   MET A   1\nREMARK   1 A\tTAB\n");
  PDB rec;
  UnreadableAtomLine bad;
  ASSERT_TRUE(readPDBrecord(in, rec, &bad));
  EXPECT_EQ(rec.type(), PDB::ANISOU);
  EXPECT_TRUE(bad.problem.empty());
  ASSERT_TRUE(readPDBrecord(in, rec, &bad));
  EXPECT_EQ(rec.type(), PDB::REMARK);
  EXPECT_TRUE(bad.problem.empty());
}

}  // namespace
