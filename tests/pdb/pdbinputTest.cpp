// Reading records from streams: line limits, line ends, and real entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "PDBTestSupport.h"
#include "pdb/PDB.h"

namespace {

class StreamReading : public PDBVersionsReset {};

// Reads every record of the stream with the record reader.
std::vector<std::string> readAll(std::istream& in) {
  std::vector<std::string> out;
  PDB rec;
  while (readPDBrecord(in, rec)) out.emplace_back(rec.chars());
  return out;
}

TEST_F(StreamReading, ReadsUntilNothingIsConsumedAndLeavesTheTargetAlone) {
  std::istringstream in("END\n\nTER\nREMARK   1 no final line feed");
  PDB rec;
  ASSERT_TRUE(readPDBrecord(in, rec));
  EXPECT_EQ(rec.type(), PDB::END);
  ASSERT_TRUE(readPDBrecord(in, rec));  // an empty line consumes its line feed
  EXPECT_STREQ(rec.chars(), " ");
  ASSERT_TRUE(readPDBrecord(in, rec));
  EXPECT_EQ(rec.type(), PDB::TER);
  ASSERT_TRUE(readPDBrecord(in, rec));
  EXPECT_STREQ(rec.chars(), "REMARK   1 no final line feed");
  const PDB before = rec;
  EXPECT_FALSE(readPDBrecord(in, rec));
  EXPECT_EQ(PDB::byteCmp(before, rec), 0);
  EXPECT_EQ(pdbLinesRead(in), 4);
}

TEST_F(StreamReading, ExtractionOperatorLoop) {
  std::istringstream in("MODEL        1\nATOM      1  N   MET A   1      27.340  24.430   2.614\nENDMDL\n");
  std::vector<PDB::RecordType> kinds;
  PDB rec;
  while (in >> rec) kinds.push_back(rec.type());
  EXPECT_EQ(kinds, (std::vector<PDB::RecordType>{PDB::MODEL, PDB::ATOM, PDB::ENDMDL}));
}

TEST_F(StreamReading, EmptyInputYieldsNoRecord) {
  std::istringstream in("");
  PDB rec;
  EXPECT_FALSE(readPDBrecord(in, rec));
  EXPECT_EQ(rec.type(), PDB::UNKNOWN);
}

// The record limit is 403 characters.  A longer line keeps its first 403, loses only
// the rest of itself (with one warning naming it), and the following lines are read.
struct LongLineCase {
  std::size_t length;
  bool warned;
};

class LongLines : public PDBVersionsReset, public ::testing::WithParamInterface<LongLineCase> {};

TEST_P(LongLines, KeepFirst403AndGoOn) {
  const std::size_t length = GetParam().length;
  // A USER line shows its text up to column 101; the rest of it only counts for length.
  std::string longLine = "USER  " + std::string(length - 6, 'x');
  std::string input = "HEADER    FIRST LINE\n" + longLine + "\nEND\n";
  std::istringstream in(input);
  ::testing::internal::CaptureStderr();
  std::vector<std::string> lines = readAll(in);
  std::string err = ::testing::internal::GetCapturedStderr();

  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "HEADER    FIRST LINE");
  EXPECT_EQ(lines[1], longLine.substr(0, 101));
  EXPECT_EQ(lines[2], "END");
  if (GetParam().warned) {
    EXPECT_NE(err.find("line 2 "), std::string::npos) << err;
    EXPECT_NE(err.find("403"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  } else {
    EXPECT_EQ(err, "");
  }
}

INSTANTIATE_TEST_SUITE_P(Lengths, LongLines,
                         ::testing::Values(LongLineCase{402, false}, LongLineCase{403, false},
                                           LongLineCase{404, true}, LongLineCase{405, true},
                                           LongLineCase{100000, true}));

// The discarded rest of an overlong line never becomes a record of its own, even when
// it looks like one.
TEST_F(StreamReading, RestOfAnOverlongLineIsNotAnotherRecord) {
  std::string line(403, 'a');
  line += "ATOM      1  N   MET A   1      27.340  24.430   2.614";
  std::istringstream in(line + "\nEND");
  ::testing::internal::CaptureStderr();
  std::vector<std::string> lines = readAll(in);
  ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::string(80, 'a'));
  EXPECT_EQ(lines[1], "END");
}

TEST_F(StreamReading, OverlongLastLineWithoutLineFeed) {
  std::istringstream in("END\n" + std::string(1000, 'z'));
  ::testing::internal::CaptureStderr();
  std::vector<std::string> lines = readAll(in);
  std::string err = ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], std::string(80, 'z'));
  EXPECT_NE(err.find("line 2 "), std::string::npos);
}

TEST_F(StreamReading, CrLfLineEndsReadLikeLineFeeds) {
  const char* lines[] = {
      "HEADER    CHROMOSOMAL PROTEIN                     02-JAN-87   1UBQ",
      "HETNAM     HEM PROTOPORPHYRIN IX",
      "ATOM      1  N   MET A   1      27.340  24.430   2.614  1.00  9.67           N",
      "ATOM      2  CA  MET A   1      26.266  25.413",
      "REMARK",
      "",
      "END",
  };
  std::string lf, crlf;
  for (const char* l : lines) {
    lf += std::string(l) + "\n";
    crlf += std::string(l) + "\r\n";
  }
  std::istringstream a(lf), b(crlf);
  std::vector<std::string> fromLf = readAll(a);
  std::vector<std::string> fromCrLf = readAll(b);
  EXPECT_EQ(fromLf, fromCrLf);
  ASSERT_EQ(fromCrLf.size(), 7u);
  // An atom line cut before its z coordinate is kept as the text it was.
  EXPECT_EQ(fromCrLf[3], "ATOM      2  CA  MET A   1      26.266  25.413");
}

TEST_F(StreamReading, BinaryGarbageNeverStopsTheReading) {
  std::string garbage;
  for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 131 + 7) % 256);
  std::string input = "HEADER    BEFORE\n" + garbage + "\nATOM      1  N   MET A   1      27.340  24.430   2.614\n";
  std::istringstream in(input);
  ::testing::internal::CaptureStderr();
  std::vector<std::string> lines = readAll(in);
  ::testing::internal::GetCapturedStderr();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines.front(), "HEADER    BEFORE");
  EXPECT_EQ(lines.back(), "ATOM      1  N   MET A   1      27.340  24.430   2.614  1.00  0.00");
}

TEST_F(StreamReading, NulByteEndsTheTextOfItsLineOnly) {
  std::string input = std::string("END\0garbage\nTER\n", 16);
  std::istringstream in(input);
  std::vector<std::string> lines = readAll(in);
  EXPECT_EQ(lines, (std::vector<std::string>{"END", "TER"}));
}

// ---------------------------------------------------------------------------------
// Real entries: every line comes back as it was, apart from trailing blanks.

class EntryRoundTrip : public PDBVersionsReset, public ::testing::WithParamInterface<const char*> {};

TEST_P(EntryRoundTrip, EveryLineComesBackUnchanged) {
  const std::string path = std::string(HAPSEL_TEST_DATA) + "/" + GetParam();
  std::ifstream in(path);
  ASSERT_TRUE(in) << path;
  std::ifstream raw(path);
  std::string line;
  PDB rec;
  long n = 0, atoms = 0, mismatches = 0;
  while (readPDBrecord(in, rec)) {
    ASSERT_TRUE(std::getline(raw, line));
    ++n;
    if (rec.isAtomLike()) ++atoms;
    if (std::string(rec.chars()) != withoutTrailingBlanks(line) && ++mismatches <= 5)
      ADD_FAILURE() << GetParam() << " line " << n << "\n in: " << line << "\nout: " << rec.chars();
  }
  EXPECT_FALSE(std::getline(raw, line));
  EXPECT_EQ(mismatches, 0);
  EXPECT_GT(atoms, 100);
}

INSTANTIATE_TEST_SUITE_P(Entries, EntryRoundTrip,
                         ::testing::Values("1ubq.pdb", "1ejg.pdb", "1a1p.pdb", "1a1f.pdb",
                                           "2jo4.pdb", "3mht.pdb"));

// This entry carries footnote numbers in columns 67-72 of its ligand atoms, columns
// that belong to no atom field: the atoms are kept and so is the text there.
TEST_F(StreamReading, FootnoteColumnsOfAtomRecordsAreKept) {
  const char* line =
      "HETATM 1519  C1  478   200      11.169  14.977   2.445  1.00 29.50   1  1HPV1704";
  PDB rec(line);
  ASSERT_EQ(rec.type(), PDB::HETATM);
  EXPECT_STREQ(rec.atom.segID, "1HPV");
  EXPECT_STREQ(rec.atom.columns67to72, "   1");
  EXPECT_STREQ(rec.chars(), line);
  // A record made from scratch has nothing there.
  PDB fresh(PDB::ATOM);
  EXPECT_STREQ(fresh.atom.columns67to72, "");
}

}  // namespace
