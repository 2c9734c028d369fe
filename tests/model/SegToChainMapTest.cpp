// The segment-to-chain map of -SEGIDmap: keys, installing, mapping records and
// the dump written to standard error and into the output.
#include "model/SegToChainMap.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "AtomLines.h"
#include "model/PDBrec.h"

namespace {

// Checks how a comma-separated list of segment and chain names becomes a lookup table, and how
// that table then rewrites the chain of atom records. PDBrec's static functions parse the text,
// format keys and print the table, while SegToChainMap holds the entries that the tests read back.
// That table is static state shared by the whole process, so the fixture empties it before and
// after each test; otherwise pairs installed by one test would still win over those of the next.
class SegToChainMapTest : public ::testing::Test {
protected:
  void SetUp() override { SegToChainMap::clear(); }
  void TearDown() override { SegToChainMap::clear(); }

  static std::string dump(const char* prefix) {
    std::ostringstream os;
    PDBrec::DumpSEGIDtoChainMap(os, prefix);
    return os.str();
  }
};

struct KeyCase {
  const char* segment;
  const char* key;
};

// Needs no clearing of the map, because its cases only format keys and install no pairs.
class SegToChainKey : public ::testing::TestWithParam<KeyCase> {};

TEST_P(SegToChainKey, IsFourUpperCaseCharactersWithUnderscoreAsBlank) {
  EXPECT_EQ(PDBrec::FormatSegToChainKey(GetParam().segment), GetParam().key);
}

// Short names are padded with blanks to four characters and longer ones cut, so "segment" gives
// "SEGM"; the last underscore of "_AB_" becomes a blank that still counts towards the four.
INSTANTIATE_TEST_SUITE_P(Cases, SegToChainKey,
                         ::testing::Values(KeyCase{"a_b", "A B "}, KeyCase{"", "    "},
                                           KeyCase{"x", "X   "}, KeyCase{"prot", "PROT"},
                                           KeyCase{"segment", "SEGM"},
                                           KeyCase{"_AB_", " AB "}, KeyCase{" a1", " A1 "}));

TEST_F(SegToChainMapTest, FirstPairForAKeyWinsAndEveryPairIsCounted) {
  // The third pair, A to Z, is counted but not stored, hence a result of 3 with only two entries.
  EXPECT_EQ(PDBrec::InstallMapOfSEGIDstoChains("A,X,B,Y,A,Z"), 3);
  EXPECT_TRUE(SegToChainMap::active());
  EXPECT_EQ(SegToChainMap::entries().size(), 2u);
  EXPECT_EQ(SegToChainMap::chainFor("A"), 'X');
  EXPECT_EQ(SegToChainMap::chainFor("B"), 'Y');
}

TEST_F(SegToChainMapTest, SingleTokenInstallsNothingAndMappingStaysOff) {
  EXPECT_EQ(PDBrec::InstallMapOfSEGIDstoChains("A"), 0);
  EXPECT_FALSE(SegToChainMap::active());
  EXPECT_EQ(PDBrec::InstallMapOfSEGIDstoChains(""), 0);
  EXPECT_EQ(PDBrec::InstallMapOfSEGIDstoChains(nullptr), 0);
  EXPECT_FALSE(SegToChainMap::active());
  EXPECT_EQ(dump("Mapping "), "");
}

TEST_F(SegToChainMapTest, RunsOfCommasAreOneSeparatorAndATrailingSegmentEndsTheScan) {
  // The tokens are p1, q and p2; p2 has no chain after it, so one pair results.
  EXPECT_EQ(PDBrec::InstallMapOfSEGIDstoChains(",,p1,,,q,,p2"), 1);
  EXPECT_EQ(SegToChainMap::chainFor("P1"), 'Q');
  // The entries are keyed by the padded form, so a direct lookup must spell out the blanks, unlike
  // chainFor, which finds "P1" unpadded.
  EXPECT_EQ(SegToChainMap::entries().count("P2  "), 0u);
}

TEST_F(SegToChainMapTest, ChainTokenGivesItsFirstCharacterUpperCasedOrABlank) {
  EXPECT_EQ(PDBrec::InstallMapOfSEGIDstoChains("s1,abc,s2,_"), 2);
  EXPECT_EQ(SegToChainMap::entries().at("S1  "), 'A');
  EXPECT_EQ(SegToChainMap::entries().at("S2  "), ' ');
}

TEST_F(SegToChainMapTest, OnlyTheFirstFiveHundredCharactersAreRead) {
  std::string text = "A,X";
  while (text.size() < 497) text += ",A,X";  // repeated keys: counted, not stored
  // Three characters plus 124 repeats of four make 499, which leaves the next comma as character
  // 500.
  ASSERT_EQ(text.size(), 499u);
  text += ",B,Y";  // "B" would be character 501
  const int pairs = PDBrec::InstallMapOfSEGIDstoChains(text.c_str());
  EXPECT_EQ(pairs, 125);  // the 250 tokens of the first 499 characters; "," ends it
  EXPECT_EQ(SegToChainMap::entries().count("B   "), 0u);
}

TEST_F(SegToChainMapTest, SeveralOptionsAddToOneMap) {
  PDBrec::InstallMapOfSEGIDstoChains("A,X");
  PDBrec::InstallMapOfSEGIDstoChains("B,Y,A,W");
  EXPECT_EQ(SegToChainMap::chainFor("A"), 'X');
  EXPECT_EQ(SegToChainMap::chainFor("B"), 'Y');
}

TEST_F(SegToChainMapTest, MappedRecordGetsChainInSecondColumnUnmappedABlankChain) {
  // The key is stored in upper case, which is why "prA" matches the record's "PRA".
  PDBrec::InstallMapOfSEGIDstoChains("prA,X");
  PDBrec mapped = atomRec({.chain = " Q", .segID = "PRA"});
  PDBrec unmapped = atomRec({.chain = " Q", .segID = "PRB"});
  mapped.MapSEGIDtoChain();
  unmapped.MapSEGIDtoChain();
  EXPECT_STREQ(mapped.chain(), " X");
  EXPECT_STREQ(unmapped.chain(), "  ");
  // Written with a blank chain identifier (columns 21-22).
  EXPECT_EQ(std::string(unmapped.record().chars()).substr(20, 2), "  ");
  EXPECT_EQ(std::string(mapped.record().chars()).substr(20, 2), " X");
}

// An empty map leaves " Q" alone, whereas an active map blanks the chain of a segment it lacks.
TEST_F(SegToChainMapTest, WithoutAMapRecordsKeepTheirChain) {
  PDBrec r = atomRec({.chain = " Q", .segID = "PRA"});
  r.MapSEGIDtoChain();
  EXPECT_STREQ(r.chain(), " Q");
}

TEST_F(SegToChainMapTest, DumpListsEntriesInKeyOrderAfterThePrefix) {
  // Installed in reverse order: "A 1 " sorts before "B   ", so the dump must not follow insertion
  // order.
  PDBrec::InstallMapOfSEGIDstoChains("b,y,a_1,x");
  EXPECT_EQ(dump("Mapping "),
            "Mapping segID \"A 1 \" to chainID \"X\"\n"
            "Mapping segID \"B   \" to chainID \"Y\"\n");
  EXPECT_EQ(dump("USER  MOD mapped "),
            "USER  MOD mapped segID \"A 1 \" to chainID \"X\"\n"
            "USER  MOD mapped segID \"B   \" to chainID \"Y\"\n");
}

}  // namespace
