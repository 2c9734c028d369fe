// Reading the het connection dictionary: indexing, lazy entry reading, the cache and
// the reading rules of connection lines, on small hand-made dictionaries.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "chem/CTab.h"

namespace {

const std::string kDictDir = std::string(HAPSEL_TEST_DATA) + "/dict";
const std::string kFormat = kDictDir + "/format.txt";

std::vector<std::string> conns(const AtomConn& a) { return a.connections(); }

std::string writeTemp(const std::string& name, const std::string& content) {
  std::string path = testing::TempDir() + name;
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

TEST(CTab, MissingFileGivesOneMessageAndAnEmptyDictionary) {
  const std::string path = kDictDir + "/no-such-dictionary.txt";
  testing::internal::CaptureStderr();
  CTab dict(path, 1000);
  ResConn* t = dict.findTable("ATP");
  int n = dict.numConn("ATP", " N1");
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "ERROR CTab(" + path + "): could not open\n");
  EXPECT_FALSE(dict.isOpen());
  EXPECT_EQ(t, nullptr);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(dict.numIndexed(), 0u);
}

class FormatDict : public testing::Test {
protected:
  void SetUp() override {
    testing::internal::CaptureStderr();
    dict_ = std::make_unique<CTab>(kFormat, 1000);
    dict_->numIndexed();  // the first use makes the index
    indexErrors_ = testing::internal::GetCapturedStderr();
  }
  std::unique_ptr<CTab> dict_;
  std::string indexErrors_;
};

TEST_F(FormatDict, HeaderScanErrorsAreReportedAndSkipped) {
  const std::string msg = "ERROR CTab(" + kFormat + ", 1000): scan error\n";
  EXPECT_EQ(indexErrors_, msg + msg);  // "BIG" with a bad count, "WIDE" with a 4-letter name
  EXPECT_EQ(dict_->location("BIG"), nullptr);
  EXPECT_EQ(dict_->location("WID"), nullptr);
  EXPECT_EQ(dict_->findTable("BIG"), nullptr);
  // Indexing went on past them.
  EXPECT_NE(dict_->location("SCN"), nullptr);
  EXPECT_NE(dict_->location("EOF"), nullptr);
  EXPECT_EQ(dict_->numCached(), 0u);  // entries are read only when asked for
}

TEST_F(FormatDict, FirstOfTwoHeadersWins) {
  ASSERT_NE(dict_->location("DUP"), nullptr);
  EXPECT_EQ(dict_->location("DUP")->atomCount(), 2);
  ResConn* t = dict_->findTable("DUP");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->size(), 2u);
  EXPECT_NE(t->get(" C1"), nullptr);
  EXPECT_EQ(t->get(" N1"), nullptr);
}

TEST_F(FormatDict, ConnectionCountsAndNames) {
  ResConn* t = dict_->findTable("CNT");
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->size(), 4u);
  // A count of 12 keeps the nine names the line can hold.
  const AtomConn* c1 = t->get(" C1");
  ASSERT_NE(c1, nullptr);
  EXPECT_EQ(conns(*c1), (std::vector<std::string>{" C2", " C3", " C4", " C5", " C6", " C7",
                                                  " C8", " C9", " C10"}));
  // A count of 0: no connections.
  EXPECT_EQ(t->get(" C2")->num(), 0);
  // A count of 4 with three names: the fourth is the empty name.
  EXPECT_EQ(conns(*t->get(" C3")), (std::vector<std::string>{" C1", " C4", " C5", ""}));
  // The repeated C1 line is ignored but still counts for the order of C4.
  EXPECT_EQ(c1->order(), 1);
  EXPECT_EQ(t->get(" C2")->order(), 2);
  EXPECT_EQ(t->get(" C3")->order(), 3);
  EXPECT_EQ(t->get(" C4")->order(), 5);
  // Names are in ascending byte order.
  std::string prev;
  for (const auto& [name, atom] : t->atoms()) {
    EXPECT_LT(prev, name);
    prev = name;
  }
}

TEST_F(FormatDict, ConnectionScanErrorEndsTheEntryOnce) {
  // A count that is no number (SCN), a name in the blank column 16 (SP1) or 60 (SP2).
  const struct {
    const char* res;
    const char* kept;
    const char* lost;
  } cases[] = {{"SCN", " C1", " C3"}, {"SP1", " C1", " C2"}, {"SP2", " C3", " C1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.res);
    testing::internal::CaptureStderr();
    ResConn* t = dict_->findTable(c.res);
    ResConn* again = dict_->findTable(c.res);
    int n = dict_->numConn(c.res, c.lost);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, std::string("ERROR CTab::findTable(") + c.res + "): scan error\n");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t, again);
    EXPECT_EQ(t->size(), 1u);  // only the line before the bad one
    EXPECT_NE(t->get(c.kept), nullptr);
    EXPECT_EQ(n, 0);
  }
  EXPECT_EQ(dict_->numConn("SP2", " C3"), 9);
}

TEST_F(FormatDict, NamesKeepLeadingBlanksAndRecordNamesIgnoreCase) {
  EXPECT_NE(dict_->findTable(" ZN"), nullptr);
  EXPECT_EQ(dict_->findTable("ZN"), nullptr);
  EXPECT_NE(dict_->findTable(" ZN")->get("ZN"), nullptr);
  ResConn* low = dict_->findTable("low");
  ASSERT_NE(low, nullptr);
  EXPECT_NE(low->get(" c1"), nullptr);
  EXPECT_EQ(dict_->findTable("LOW"), nullptr);  // residue names compare with case
}

TEST_F(FormatDict, EntryWithoutEndStopsAtNextHeaderOrEndOfFile) {
  ResConn* noe = dict_->findTable("NOE");
  ASSERT_NE(noe, nullptr);
  EXPECT_EQ(noe->size(), 1u);
  EXPECT_EQ(noe->get(" C3"), nullptr);
  ResConn* nxt = dict_->findTable("NXT");
  ASSERT_NE(nxt, nullptr);
  EXPECT_EQ(nxt->size(), 2u);  // ENDMDL begins with END: C9 is not part of it
  ResConn* eof = dict_->findTable("EOF");
  ASSERT_NE(eof, nullptr);
  EXPECT_EQ(eof->size(), 1u);
}

TEST_F(FormatDict, NumConnReadsAndCachesTheEntry) {
  EXPECT_EQ(dict_->numConn("ATP", " N1"), 0);  // residue not in the dictionary
  EXPECT_EQ(dict_->numCached(), 0u);
  EXPECT_EQ(dict_->numConn("NXT", " C1"), 1);
  EXPECT_EQ(dict_->numCached(), 1u);
  EXPECT_EQ(dict_->numConn("NXT", " O9"), 0);  // atom not in the residue
  ResConn* t = dict_->findTable("NXT");
  EXPECT_EQ(dict_->numCached(), 1u);
  EXPECT_EQ(t, dict_->findTable("NXT"));
  // Entries read out of file order still come from their own position.
  EXPECT_EQ(dict_->numConn("DUP", " C1"), 1);
  EXPECT_EQ(dict_->numConn("CNT", " C1"), 9);
}

TEST(CTab, CarriageReturnsLongLinesAndAHeaderOnTheLastLine) {
  std::string longLine(1200, 'x');
  std::string text = "RESIDUE   CRL      2\r\n"
                     "CONECT      C1     1 O1\r\n"
                     "CONECT      O1     1 C1\r\n"
                     "END\r\n" +
                     longLine + "\n" +
                     "RESIDUE   AFT      1\n"
                     "CONECT      C1     0\n"
                     "END\n"
                     "RESIDUE   LST      0";
  std::string path = writeTemp("ctab_crlf.txt", text);
  testing::internal::CaptureStderr();
  CTab dict(path, 1000);
  ResConn* crl = dict.findTable("CRL");
  ResConn* aft = dict.findTable("AFT");
  ResConn* lst = dict.findTable("LST");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  ASSERT_NE(crl, nullptr);
  EXPECT_EQ(conns(*crl->get(" C1")), (std::vector<std::string>{" O1"}));
  ASSERT_NE(aft, nullptr);
  EXPECT_EQ(aft->size(), 1u);
  ASSERT_NE(lst, nullptr);
  EXPECT_EQ(lst->size(), 0u);
  std::remove(path.c_str());
}

// Lines are read in pieces of 499 characters, and each piece is looked at as a line
// of its own: text that starts at column 500 of a long line is recognised as a
// record, text that starts at column 499 is not.
TEST(CTab, LongLinesAreReadInPiecesOf499Characters) {
  const std::string fill499(499, 'x'), fill498(498, 'x');
  std::string text = "RESIDUE   PCE      3\n" +
                     fill499 + "CONECT      C1     1 O1\n" +
                     fill498 + "CONECT      C2     1 O1\n" +
                     fill499 + "\n" +  // exactly one piece: its line feed is no extra line
                     "CONECT      O1     2 C1   C2\n"
                     "END\n" +
                     fill499 + "RESIDUE   HID      0\n" +
                     fill498 + "RESIDUE   NOT      0\n";
  std::string path = writeTemp("ctab_pieces.txt", text);
  testing::internal::CaptureStderr();
  CTab dict(path, 1000);
  ResConn* pce = dict.findTable("PCE");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  ASSERT_NE(pce, nullptr);
  EXPECT_NE(pce->get(" C1"), nullptr);
  EXPECT_EQ(pce->get(" C2"), nullptr);
  ASSERT_NE(pce->get(" O1"), nullptr);
  EXPECT_EQ(pce->get(" C1")->order(), 1);
  EXPECT_EQ(pce->get(" O1")->order(), 2);
  EXPECT_NE(dict.location("HID"), nullptr);
  EXPECT_EQ(dict.location("NOT"), nullptr);
  EXPECT_EQ(dict.numIndexed(), 2u);
  std::remove(path.c_str());
}

TEST(CTab, ADirectoryIsNoDictionary) {
  const std::string dir = testing::TempDir();
  testing::internal::CaptureStderr();
  CTab dict(dir, 1000);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR CTab(" + dir + "): could not open\n");
  EXPECT_FALSE(dict.isOpen());
  EXPECT_EQ(dict.findTable("ATP"), nullptr);
}

}  // namespace
