// The lines of the change report: one per adjustable group, the header block
// around them, and the clique summary written on standard error.
#include <gtest/gtest.h>

#include <sstream>

#include "ScoreAtoms.h"
#include "ScriptedMover.h"

namespace {

using O = ScriptedMover::Orientation;

// No score is ever set here, so movers from this helper print the unset best score, sc=-9.9e+99,
// in the notes below. The caller owns the mover and must keep it alive while a CliqueList holds
// the plain pointer.
std::unique_ptr<ScriptedMover> named(const std::string& descr, int kind = 1) {
  auto m = std::make_unique<ScriptedMover>(kind, std::vector<O>{{.text = "rot 180"}});
  m->_descr = descr;
  return m;
}

struct MoverLineCase {
  const char* what;
  // Selects the tail of the line: the cases show 0 adding the 180deg start score, 1 adding nothing
  // and 2 adding the category with both flip scores.
  int kind;
  double best;
  bool bestBad;
  double init;
  bool initBad;
  double flipO, flipF;
  bool badO, badF;
  // Flip state of the mover's single orientation, which decides between K and F once neither C nor
  // X applies.
  int flip;
  const char* expected;
};

class MoverLine : public ::testing::TestWithParam<MoverLineCase> {};

// Sets the score fields directly instead of running a search, so only the formatting is under
// test. The orientation text X lands between the description and the score.
TEST_P(MoverLine, FormatsScoreMarkAndTail) {
  const MoverLineCase& c = GetParam();
  ScriptedMover m(c.kind, {{.flip = c.flip, .text = "X"}});
  m._descr = " A  12 SER OG ";
  m._bestScore = c.best;
  m._bestHasBadBump = c.bestBad;
  m._initScore = c.init;
  m._initHasBadBump = c.initBad;
  m._flipMaxScore[0] = c.flipO;
  m._flipMaxScore[1] = c.flipF;
  m._flipMaxBadBump[0] = c.badO;
  m._flipMaxBadBump[1] = c.badF;
  EXPECT_EQ(CliqueList::formatMover("USER  MOD Single :", m), c.expected) << c.what;
}

// The score takes eight columns with three significant digits, so -1.234 prints as three blanks
// and -1.23, while -9.9e+99 fills the field exactly. One column follows for the clash mark, '!' or
// a blank, and it is there even when a tail comes after it. Scores inside the tail are not padded
// and get a '!' only on a clash. For flips, -3.5 against -7.25 is a clear gap and state 0 gives K,
// while 1 against 0.5 gives X.
INSTANTIATE_TEST_SUITE_P(
    Kinds, MoverLine,
    ::testing::Values(
        MoverLineCase{"donor: eight columns, three digits", 1, -1.234, false, 0, false, 0, 0,
                      false, false, 0, "USER  MOD Single : A  12 SER OG :X:sc=   -1.23 "},
        MoverLineCase{"donor with a bad bump", 1, 0.5, true, 0, false, 0, 0, false, false, 0,
                      "USER  MOD Single : A  12 SER OG :X:sc=     0.5!"},
        MoverLineCase{"abandoned search score in exponent form", 1, -9.9e+99, false, 0, false,
                      0, 0, false, false, 0,
                      "USER  MOD Single : A  12 SER OG :X:sc=-9.9e+99 "},
        MoverLineCase{"methyl: 180deg start clashed, best did not", 0, 1.5, false, -2.25, true,
                      0, 0, false, false, 0,
                      "USER  MOD Single : A  12 SER OG :X:sc=     1.5   (180deg=-2.25!)"},
        MoverLineCase{"methyl without clash", 0, 12.3456, false, 0.125, false, 0, 0, false,
                      false, 0, "USER  MOD Single : A  12 SER OG :X:sc=    12.3   (180deg=0.125)"},
        MoverLineCase{"flip kept", 2, -3.5, false, 0, false, -3.5, -7.25, false, false, 0,
                      "USER  MOD Single : A  12 SER OG :X:sc=    -3.5  K(o=-3.5,f=-7.2)"},
        MoverLineCase{"flip flipped", 2, 2, false, 0, false, -1, 2, false, false, 1,
                      "USER  MOD Single : A  12 SER OG :X:sc=       2  F(o=-1,f=2)"},
        MoverLineCase{"flip states 0.5 apart are uncertain", 2, 1, false, 0, false, 1, 0.5,
                      false, false, 0, "USER  MOD Single : A  12 SER OG :X:sc=       1  X(o=1,f=0.5)"},
        MoverLineCase{"both states clash whatever the scores", 2, 1, true, 0, false, 5, -5,
                      true, true, 1,
                      "USER  MOD Single : A  12 SER OG :X:sc=       1! C(o=5!,f=-5!)"},
        MoverLineCase{"one state clashes", 2, 4, false, 0, false, 4, -5, false, true, 0,
                      "USER  MOD Single : A  12 SER OG :X:sc=       4  K(o=4,f=-5!)"}));

// The orientation stays in flip state 1 throughout, so each change of letter comes from the scores
// or the clash flags alone. A gap of 0.5000001 still counts as decided and gives F, while a gap of
// exactly 0.5 is already uncertain.
TEST(FlipCategory, ClashBeforeUncertainBeforeFlipped) {
  ScriptedMover m(2, {{.flip = 1}});
  m._flipMaxScore[0] = 1.0;
  m._flipMaxScore[1] = 1.5000001;
  EXPECT_EQ(CliqueList::flipCategory(m), 'F');
  m._flipMaxScore[1] = 1.5;
  EXPECT_EQ(CliqueList::flipCategory(m), 'X');
  // One clashing state is not enough for C; the equal-within-0.5 rule still decides until both
  // flags are set.
  m._flipMaxBadBump[0] = true;
  EXPECT_EQ(CliqueList::flipCategory(m), 'X');
  m._flipMaxBadBump[1] = true;
  EXPECT_EQ(CliqueList::flipCategory(m), 'C');
}

// Inserted as 20 SER, 3 THR OG1, 3 THR and printed in the opposite order. The residue numbers are
// right-aligned, so plain text comparison puts 3 before 20, because a blank sorts below '2'.
TEST(FormatClique, MembersSortedByDescriptionNumberedFromOne) {
  auto b = named(" A  20 SER OG "), a = named(" A   3 THR OG1"), c = named(" A   3 THR");
  CliqueList cl;
  cl.insertClique({b.get(), a.get(), c.get()});
  std::vector<std::string> notes{"USER  MOD earlier note"};
  // The index counts from 0 but the printed set number from 1. Lines are appended, so notes
  // already in the vector stay in front.
  cl.formatClique(notes, 0);
  ASSERT_EQ(notes.size(), 4u);
  EXPECT_EQ(notes[0], "USER  MOD earlier note");
  // A description that is a prefix of another comes first.
  EXPECT_EQ(notes[1], "USER  MOD Set 1.1: A   3 THR:rot 180:sc=-9.9e+99 ");
  EXPECT_EQ(notes[2], "USER  MOD Set 1.2: A   3 THR OG1:rot 180:sc=-9.9e+99 ");
  EXPECT_EQ(notes[3], "USER  MOD Set 1.3: A  20 SER OG :rot 180:sc=-9.9e+99 ");
  // The clique keeps its search order.
  EXPECT_EQ(cl.clique(0).front(), b.get());
}

// The set number is two columns wide: index 0 prints as "Set 1.1" and index 9 as "Set10.1". With
// ten cliques the valid indices are 0 to 9, so 10 and -1 must leave the notes untouched.
TEST(FormatClique, TenthCliqueHasNoBlankAndOutOfRangeGivesNothing) {
  std::vector<std::unique_ptr<ScriptedMover>> movers;
  CliqueList cl;
  for (int i = 0; i < 10; ++i) {
    movers.push_back(named(" A" + std::to_string(100 + i)));
    cl.insertClique({movers.back().get()});
  }
  std::vector<std::string> notes;
  cl.formatClique(notes, 10);
  cl.formatClique(notes, -1);
  EXPECT_TRUE(notes.empty());
  cl.formatClique(notes, 9);
  ASSERT_EQ(notes.size(), 1u);
  // Searching backwards from position 0 can only match at the start, which makes this a prefix
  // test.
  EXPECT_EQ(notes[0].rfind("USER  MOD Set10.1: A109:", 0), 0u) << notes[0];
}

// The three go in already ascending and come out as c, b, a; a plain ascending sort would fail
// here.
TEST(FormatSingles, InListOrderAfterTheReversal) {
  auto a = named("a"), b = named("b"), c = named("c");
  CliqueList cl;
  cl.insertSingleton(a.get());
  cl.insertSingleton(b.get());
  cl.insertSingleton(c.get());
  cl.sortSingletonsByDescr();
  std::vector<std::string> notes;
  cl.formatSingles(notes);
  ASSERT_EQ(notes.size(), 3u);
  EXPECT_EQ(notes[0], "USER  MOD Single :c:rot 180:sc=-9.9e+99 ");
  EXPECT_EQ(notes[2], "USER  MOD Single :a:rot 180:sc=-9.9e+99 ");
}

// Twelve names split as 4, 5 and 3, with continuation lines indented. Unlike formatClique, this
// summary keeps the members of a set in insertion order, hence y before x.
TEST(DescribeCliques, FourNamesOnTheFirstLineThenFive) {
  std::vector<std::unique_ptr<ScriptedMover>> movers;
  CliqueList cl;
  for (int i = 1; i <= 12; ++i) {
    movers.push_back(named(std::string("s").append(std::to_string(i))));
    cl.insertSingleton(movers.back().get());
  }
  auto x = named("x"), y = named("y");
  cl.insertClique({y.get(), x.get()});
  std::ostringstream os;
  cl.describe(os);
  EXPECT_EQ(os.str(),
            " Singles(size 12):s1:s2:s3:s4\n"
            "  :s5:s6:s7:s8:s9\n"
            "  :s10:s11:s12\n"
            " Set 1 (size 2):y:x\n");
}

// The singleton line is written even when there is nothing to list, and no set lines follow it.
TEST(DescribeCliques, NoSingletons) {
  CliqueList cl;
  std::ostringstream os;
  cl.describe(os);
  EXPECT_EQ(os.str(), " Singles(size 0)\n");
}

TEST(DescribeChanges, HeaderNotesAndRuleJustBeforeTheInsertionPoint) {
  TestModel m;
  PDBrecList records;
  records.push_back(std::make_unique<PDBrec>(PDB("HEADER    TEST")));
  records.push_back(makeAtom({}));
  // The insertion point is the atom, the second of two records, so the block has to land between
  // the header and the atom.
  auto firstAtom = std::next(records.begin());
  m.index.describeChanges(records, firstAtom,
                          {"USER  MOD Single : A   1 SER OG :rot 180:sc=       1 "});
  std::vector<std::string> text;
  for (const auto& r : records)
    if (r->type() == PDB::USER) text.push_back(r->record().chars());
  // Seven new records: the opening rule, four lines of explanation, the one note and the closing
  // rule.
  ASSERT_EQ(records.size(), 2u + 7u);
  const std::string rule =
      "USER  MOD -----------------------------------------------------------------";
  const std::vector<std::string> expected{
      rule,
      "USER  MOD scores for adjustable sidechains, with \"set\" totals for H,N and Q",
      "USER  MOD \"o\" means original, \"f\" means flipped, \"180deg\" is methyl default",
      "USER  MOD \"!\" flags a clash with an overlap of 0.40A or greater",
      "USER  MOD flip categories: \"K\"=keep, \"C\"=clashes, \"X\"=uncertain, \"F\"=flip",
      // The record writer drops the blank that marks "no clash" at the line end.
      "USER  MOD Single : A   1 SER OG :rot 180:sc=       1",
      rule};
  EXPECT_EQ(text, expected);
  EXPECT_EQ(records.front()->type(), PDB::HEADER);
  EXPECT_TRUE(records.back()->isAtom());
  // Together with the atom still being last, this shows that the block ends directly before the
  // insertion point.
  EXPECT_EQ((*std::prev(records.end(), 2))->type(), PDB::USER);
}

// Without notes even the rules and the explanation are left out, so an unchanged model gains no
// records.
TEST(DescribeChanges, NoNotesNoBlock) {
  TestModel m;
  PDBrecList records;
  records.push_back(makeAtom({}));
  m.index.describeChanges(records, records.begin(), {});
  EXPECT_EQ(records.size(), 1u);
}

}  // namespace
