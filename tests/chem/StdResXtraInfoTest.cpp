// Tests of the residue attribute table: residue classes and atom attribute bits.
#include "chem/StdResXtraInfo.h"

#include "chem/StdResH.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Hands out the single shared table, which the tests only read.
const StdResXtraInfo& info() { return StdResXtraInfo::table(); }

// Counts of the built-in facts, worked out from the attribute lists: a missing,
// misspelt or repeated name changes a count or a sum.
TEST(StdResXtraInfo, CountsAndSumsMatchTheAttributeLists) {
  // The raw list has 322 rows, and the lookup table keeps one entry for each distinct key, so the
  // repeated row leaves 321.
  EXPECT_EQ(StdResXtraInfo::raw_info_count, 322);  // ABU:AminoAcid is listed twice
  EXPECT_EQ(info().size(), 321);

  // Groups the entries by their complete value, not by single bits. The six groups checked below
  // add up to the table size: 50 + 6 + 181 + 3 + 52 + 29 = 321.
  std::map<int, int> byValue;
  long sum = 0;
  for (const auto& [key, value] : info().entries()) {
    ++byValue[value];
    sum += value;
  }
  EXPECT_EQ(byValue[1], 50);  // 26 amino acids, 19 nucleic acids, 5 charged residues
  EXPECT_EQ(byValue[StdResXtraInfo::CARBONYL_C], 6);
  EXPECT_EQ(byValue[StdResXtraInfo::AROMATIC_ATOM | StdResXtraInfo::RING_ACCEPTOR], 181);
  // These three are the histidine carbons that are listed without attributes, which
  // HistidineCarbonsAreListedWithoutAttributes looks up by name.
  EXPECT_EQ(byValue[0], 3);
  EXPECT_EQ(byValue[StdResXtraInfo::POSITIVE_ATOM], 52);
  EXPECT_EQ(byValue[StdResXtraInfo::NEGATIVE_ATOM], 29);
  // The lookups above insert their key if it is missing, so the map holds at least these six
  // values by now; a seventh would mean an entry with an unexpected combination of bits. This
  // check has to stay after them.
  EXPECT_EQ(byValue.size(), 6u);
  // The counts use the named constants as keys and would still agree if a constant changed its
  // value. The sum is a fixed number and catches that.
  EXPECT_EQ(sum, 2367282);
}

// Number of entries under each first name, for names spanning every group.
TEST(StdResXtraInfo, EntriesPerResidue) {
  std::map<std::string, int> perFirst;
  // A key is the two names joined by a colon, so the part before the first colon is the residue
  // or, for facts shared by a whole class, the class name. "HIS: ND1" counts under HIS,
  // "AminoAcid: NT" under AminoAcid.
  for (const auto& [key, value] : info().entries()) ++perFirst[key.substr(0, key.find(':'))];
  // Class membership counts as an entry too. HIS has 6: its AminoAcid row, three carbons with
  // value 0, and the ring nitrogens ND1 and NE2. ABU has 1, because its repeated row collapses
  // into one.
  const std::map<std::string, int> expected = {
      {"AminoAcid", 22}, {"NucleicAcid", 18}, {"HEM", 25}, {"ARG", 22}, {"LYS", 15},
      {"HIS", 6},        {"ASP", 5},          {"GLU", 5},  {"ASN", 2},  {"GLN", 2},
      {"ASX", 2},        {"GLX", 2},          {"PHE", 7},  {"TYR", 7},  {"TRP", 10},
      {"  A", 10},       {"A", 10},           {"ADE", 10}, {" DA", 10}, {"  G", 10},
      {" DG", 10},       {"  C", 7},          {" DC", 7},  {"  T", 7},  {"THY", 7},
      {" DT", 7},        {"  U", 7},          {"U", 7},    {"URA", 7},  {"GLY", 1},
      {"MSE", 1},        {"PCA", 1},          {"ABU", 1},  {"AIB", 1}};
  for (const auto& [name, count] : expected) EXPECT_EQ(perFirst[name], count) << name;
  // The names not spelt out above are covered by this total alone: 26 + 19 + 1 + 2 = 48.
  EXPECT_EQ(perFirst.size(), 48u);  // 26 amino acids, 19 nucleic acids, heme, two classes
}

struct ClassCase {
  const char* resName;
  bool aminoAcid, nucleicAcid, charged;
};

class ResidueClass : public ::testing::TestWithParam<ClassCase> {};

// The three classes are checked independently of each other, since a residue can be in two of
// them, as ASP is, or in ChargedResidue alone, as HEM is.
TEST_P(ResidueClass, Membership) {
  const ClassCase& c = GetParam();
  EXPECT_EQ(info().isA(c.resName, "AminoAcid"), c.aminoAcid);
  EXPECT_EQ(info().isA(c.resName, "NucleicAcid"), c.nucleicAcid);
  EXPECT_EQ(info().isA(c.resName, "ChargedResidue"), c.charged);
}

INSTANTIATE_TEST_SUITE_P(
    Residues, ResidueClass,
    ::testing::Values(ClassCase{"GLY", true, false, false}, ClassCase{"PCA", true, false, false},
                      ClassCase{"ABU", true, false, false}, ClassCase{"ASX", true, false, false},
                      ClassCase{"ASP", true, false, true}, ClassCase{"ARG", true, false, true},
                      ClassCase{"HIS", true, false, false}, ClassCase{"HEM", false, false, true},
                      ClassCase{"  U", false, true, false}, ClassCase{"U", false, true, false},
                      ClassCase{"URA", false, true, false}, ClassCase{" DG", false, true, false},
                      // Names without their blanks are other keys.
                      ClassCase{"DG", false, false, false}, ClassCase{" U", false, false, false},
                      ClassCase{"HOH", false, false, false}, ClassCase{"ala", false, false, false},
                      ClassCase{"", false, false, false}));

// The value is the complete attribute word; 0 stands for an atom without attributes as well as for
// a name that isn't in the table.
struct AttribCase {
  const char* first;
  const char* atom;
  int value;
};

class AtomAttributes : public ::testing::TestWithParam<AttribCase> {};

// The lookup by two names and the lookup by the joined key, such as "ASP: CG", must give the same
// answer.
TEST_P(AtomAttributes, ExactValue) {
  const AttribCase& c = GetParam();
  EXPECT_EQ(info().getInfo(c.first, c.atom), c.value);
  EXPECT_EQ(info().getInfo(std::string(c.first) + ":" + c.atom), c.value);
}

// Both bits together, so an atom that has only one of them fails the exact comparison.
constexpr int kRing = StdResXtraInfo::AROMATIC_ATOM | StdResXtraInfo::RING_ACCEPTOR;
constexpr int kPos = StdResXtraInfo::POSITIVE_ATOM;
constexpr int kNeg = StdResXtraInfo::NEGATIVE_ATOM;
constexpr int kCO = StdResXtraInfo::CARBONYL_C;

// The cases with 0 sit close to real keys: HEM has " N A" but not " NA", and LYS has " NZ" but
// neither "NZ" nor " NZ ". Atoms common to a class are found under the class name, such as
// AminoAcid with " NT", and not under each residue.
INSTANTIATE_TEST_SUITE_P(
    Atoms, AtomAttributes,
    ::testing::Values(
        AttribCase{"ASP", " CG", kCO}, AttribCase{"GLX", " CD", kCO}, AttribCase{"GLU", " CG", 0},
        AttribCase{"HIS", " ND1", kRing}, AttribCase{"HIS", " NE2", kRing},
        AttribCase{"  A", " N9", kRing}, AttribCase{"ADE", " C8", kRing},
        AttribCase{" DG", " N7", kRing}, AttribCase{"  C", " N3", kRing},
        AttribCase{"CYT", " C6", kRing}, AttribCase{"  C", " N7", 0},
        AttribCase{"URA", " N3", kRing}, AttribCase{" DT", " C5", kRing},
        AttribCase{"HEM", " N A", kRing}, AttribCase{"HEM", " C4D", kRing},
        AttribCase{"HEM", " NA", 0}, AttribCase{"TYR", " CZ", kRing},
        AttribCase{"PHE", " CG", kRing}, AttribCase{"TRP", " NE1", kRing},
        AttribCase{"TRP", " CH2", kRing}, AttribCase{"TRP", " CB", 0},
        AttribCase{"AminoAcid", " NT", kPos}, AttribCase{"AminoAcid", "3H", kPos},
        AttribCase{"AminoAcid", " DT3", kPos}, AttribCase{"LYS", " NZ", kPos},
        AttribCase{"LYS", " DZ3", kPos}, AttribCase{"ARG", " HE", kPos},
        AttribCase{"ARG", "DH22", kPos}, AttribCase{"AminoAcid", "2OXT", kNeg},
        AttribCase{"NucleicAcid", " P", kNeg}, AttribCase{"NucleicAcid", " S1G", kNeg},
        AttribCase{"ASP", " OD2", kNeg}, AttribCase{"GLU", " OE1", kNeg},
        AttribCase{"HEM", " O2D", kNeg}, AttribCase{"HEM", " O1B", 0},
        AttribCase{"LYS", "NZ", 0}, AttribCase{"LYS", " NZ ", 0}, AttribCase{"XXX", " CA", 0}));

TEST(StdResXtraInfo, LysineAmineIsPositiveOnly) {
  EXPECT_TRUE(info().atomHasAttrib("LYS", " NZ", StdResXtraInfo::POSITIVE_ATOM));
  EXPECT_FALSE(info().atomHasAttrib("LYS", " NZ", StdResXtraInfo::NEGATIVE_ATOM));
}

// getInfo returns 0 both for a listed atom without attributes and for an unknown one, so only
// contains can tell " CG" from " CB".
TEST(StdResXtraInfo, HistidineCarbonsAreListedWithoutAttributes) {
  for (const char* atom : {" CG", " CD2", " CE1"}) {
    EXPECT_TRUE(info().contains("HIS", atom)) << atom;
    EXPECT_EQ(info().getInfo("HIS", atom), 0) << atom;
  }
  EXPECT_FALSE(info().contains("HIS", " CB"));
  EXPECT_TRUE(info().atomHasAttrib("HIS", " ND1", StdResXtraInfo::AROMATIC_ATOM));
  EXPECT_TRUE(info().atomHasAttrib("HIS", " ND1", StdResXtraInfo::RING_ACCEPTOR));
}

// Scans the raw rows to prove that the repetition is really there, then checks that building the
// table from them neither added the two values nor combined them into something else.
TEST(StdResXtraInfo, RepeatedKeyKeepsItsFirstValue) {
  int abu = 0;
  for (int i = 0; i < StdResXtraInfo::raw_info_count; ++i) {
    const auto& e = StdResXtraInfo::raw_info[i];
    if (std::string(e.first) == "ABU" && std::string(e.second) == "AminoAcid") ++abu;
  }
  EXPECT_EQ(abu, 2);
  EXPECT_EQ(info().getInfo("ABU", "AminoAcid"), 1);
}

// Names far longer than any real one, and a key without a colon, must simply miss and not fail or
// match by a shortened prefix.
TEST(StdResXtraInfo, LongAndEmptyNamesAnswerZero) {
  const std::string longName(200, 'X');
  EXPECT_EQ(info().getInfo(longName, " CA"), 0);
  EXPECT_EQ(info().getInfo("HIS", longName), 0);
  EXPECT_FALSE(info().contains(longName, longName));
  EXPECT_EQ(info().getInfo("", ""), 0);
  EXPECT_EQ(info().getInfo(""), 0);
}

TEST(StdResXtraInfo, IsOneProcessWideInstance) {
  EXPECT_EQ(&StdResXtraInfo::table(), &StdResXtraInfo::table());
  // The plan table's accessor hands out the same table and keeps it.
  EXPECT_EQ(&StdResH::ResXtraInfo(), &StdResXtraInfo::table());
  // Read after the call to ResXtraInfo above, so that the accessor has already had its chance to
  // set the pointer.
  EXPECT_EQ(StdResH::TheResXtraInfo, &StdResXtraInfo::table());
}

}  // namespace
