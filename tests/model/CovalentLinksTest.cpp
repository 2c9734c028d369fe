// Covalent links named by records: the atoms of a LINK record read from their
// columns, the two SG atoms of an SSBOND record, and the matching of an end to
// atom records (exact names, blank alternate location fits every conformation).
#include "model/CovalentLinks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/PDBrec.h"
#include "pdb/PDB.h"

namespace {

// Feeds single PDB lines to CovalentLinks and inspects the links that result. The record tests
// pass their lines through linksRead, which fills a fresh collection, and check the parsed fields
// of both ends. The match tests read one LINK line the same way, build an atom record from an ATOM
// or HETATM line, and ask both ends whether they name it.
PDBrec atomLine(const char* line) { return PDBrec(PDB(line)); }

std::vector<CovalentLink> linksRead(const std::vector<const char*>& lines) {
  CovalentLinks links;
  for (const char* l : lines) links.readRecord(PDB(l));
  // The links are copied out because the collection that holds them ends with this function.
  return std::vector<CovalentLink>(links.begin(), links.end());
}

TEST(CovalentLinksRecords, LinkRecordNamesTwoAtomsByTheirColumns) {
  const auto links = linksRead(
      {"LINK         ND2 ASN A 349                 C1  NAG C   1     1555   1555  1.60  "});
  ASSERT_EQ(links.size(), 1u);
  const LinkedAtomName& a = links[0].ends[0];
  const LinkedAtomName& b = links[0].ends[1];
  // Atom names keep their leading blank and lose trailing ones, since the starting column is part
  // of the name. The chain keeps both of its columns, while the residue number is text without
  // padding, "349" or "1".
  EXPECT_EQ(a.atomName, " ND2");
  EXPECT_EQ(a.resName, "ASN");
  EXPECT_EQ(a.chainID, " A");
  EXPECT_EQ(a.resSeq, "349");
  EXPECT_EQ(a.iCode, ' ');
  EXPECT_EQ(a.altLoc, ' ');
  EXPECT_EQ(b.atomName, " C1");
  EXPECT_EQ(b.resName, "NAG");
  EXPECT_EQ(b.chainID, " C");
  EXPECT_EQ(b.resSeq, "1");
  EXPECT_FALSE(links[0].disulfide);
}

TEST(CovalentLinksRecords, LinkRecordKeepsCodesAndAShortLineReadsBlank) {
  // The line stops right after the second residue number, so the insertion code column of the
  // second end lies past its end and has to read as a blank.
  const auto links = linksRead({"LINK        ZN  B ZN A 201A                SG  CYS B 107"});
  ASSERT_EQ(links.size(), 1u);
  // The zinc name starts in the first name column and so has no leading blank, unlike " SG" at the
  // other end.
  EXPECT_EQ(links[0].ends[0].atomName, "ZN");
  EXPECT_EQ(links[0].ends[0].altLoc, 'B');
  EXPECT_EQ(links[0].ends[0].resName, "ZN");
  EXPECT_EQ(links[0].ends[0].iCode, 'A');
  EXPECT_EQ(links[0].ends[1].atomName, " SG");
  EXPECT_EQ(links[0].ends[1].chainID, " B");
  EXPECT_EQ(links[0].ends[1].resSeq, "107");
  EXPECT_EQ(links[0].ends[1].iCode, ' ');
}

TEST(CovalentLinksRecords, SsbondBondsTheTwoSulfurs) {
  const auto links = linksRead(
      {"SSBOND   1 CYS A    3    CYS A   40                          1555   1555  2.03  "});
  ASSERT_EQ(links.size(), 1u);
  EXPECT_TRUE(links[0].disulfide);
  // An SSBOND line gives two residues but no atom names, so the reader itself has to supply " SG"
  // for both ends.
  for (const LinkedAtomName& e : links[0].ends) {
    EXPECT_EQ(e.atomName, " SG");
    EXPECT_EQ(e.resName, "CYS");
    EXPECT_EQ(e.chainID, " A");
  }
  EXPECT_EQ(links[0].ends[0].resSeq, "3");
  EXPECT_EQ(links[0].ends[1].resSeq, "40");
}

TEST(CovalentLinksRecords, OtherRecordsNameNoLink) {
  // LINKR is a record name of its own, the REMARK has the word LINK only further along the line,
  // and the bare LINK has the right record name but no atoms to read.
  const auto links = linksRead({
      "LINKR        C   LYS A  12                 N   GLY A  76                gap",
      "REMARK 350 LINK         ND2 ASN A 349",
      "ATOM      1  N   ASN A 349      27.340  24.430   2.614  1.00  9.67           N",
      "LINK",
  });
  EXPECT_TRUE(links.empty());
}

struct MatchCase {
  const char* name;
  const char* atom;
  bool named;
};

class LinkEndMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(LinkEndMatch, NamesExactlyTheAtomOfItsResidue) {
  const auto links =
      linksRead({"LINK         ND2 ASN A 349                 C1 ANAG C   1     1555   1555  1.60"});
  ASSERT_EQ(links.size(), 1u);
  const PDBrec r = atomLine(GetParam().atom);
  // A record counts as named if either end fits, so one link serves the asparagine and the sugar
  // cases alike.
  const bool named = links[0].ends[0].names(r) || links[0].ends[1].names(r);
  EXPECT_EQ(named, GetParam().named);
}

// The rejected nitrogen cases each change one part of the key: chain B, number 348, insertion code
// A or atom OD1. The alternate location works one way: ND2 of conformation B fits the first end,
// whose location is blank, while C1 of conformation B does not fit the second end, which asks for
// A.
const MatchCase matchCases[] = {
    {"asnNitrogen", "ATOM   5577  ND2 ASN A 349       0.421 -26.108  -0.715  1.00 37.59           N", true},
    {"asnNitrogenOfEveryConformation", "ATOM   5577  ND2BASN A 349       0.421 -26.108  -0.715  0.50 37.59           N", true},
    {"otherChain", "ATOM   5577  ND2 ASN B 349       0.421 -26.108  -0.715  1.00 37.59           N", false},
    {"otherNumber", "ATOM   5577  ND2 ASN A 348       0.421 -26.108  -0.715  1.00 37.59           N", false},
    {"insertionCode", "ATOM   5577  ND2 ASN A 349A      0.421 -26.108  -0.715  1.00 37.59           N", false},
    {"otherAtom", "ATOM   5577  OD1 ASN A 349       0.421 -26.108  -0.715  1.00 37.59           O", false},
    {"sugarCarbonOfItsConformation", "HETATM 5920  C1 ANAG C   1      10.357 -29.963 -31.124  0.50 51.59           C", true},
    {"sugarCarbonOfAnotherConformation", "HETATM 5920  C1 BNAG C   1      10.357 -29.963 -31.124  0.50 51.59           C", false},
    {"calciumIsNotACarbonAlpha", "HETATM 5920 C1   NAG C   1      10.357 -29.963 -31.124  1.00 51.59           C", false},
};

INSTANTIATE_TEST_SUITE_P(CovalentLinks, LinkEndMatch, ::testing::ValuesIn(matchCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
