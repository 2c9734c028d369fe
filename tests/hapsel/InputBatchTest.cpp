// Reading a structure a batch of lines at a time, the lines made into records on
// several threads: the records and every warning come out as a line-by-line read
// gives them, in file order, whatever the number of threads.
#include "hapsel/InputBatch.h"

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hapsel/InputReport.h"
#include "hapsel/RunDriver.h"
#include "toolclasses/RunSettings.h"

namespace {

std::string atomLine(int serial, const char* name, const char* resName, int resSeq) {
  char line[128];
  std::snprintf(line, sizeof line,
                "ATOM  %5d %4s %3s A%4d    %8.3f%8.3f%8.3f  1.00 10.00           C",
                serial % 100000, name, resName, resSeq % 10000, (serial % 1000) * 0.731,
                (serial % 97) * 0.5, (serial % 89) * -0.25);
  return line;
}

// More lines than two batches hold, with warnings of every kind spread over the
// batches and their parallel pieces: atom names whose element is guessed, lines
// longer than a record, lines that cannot be read as
// atoms, carriage returns, a NUL byte, and model blocks; and USER records under
// changing USER PDBRUN versions, which decide how the USER lines after them are
// read.  `expected` receives the beginning of every warning, in file order.
std::string mixedStructure(int lines, std::vector<std::string>& expected) {
  std::string text;
  int number = 0;
  const auto add = [&](const std::string& line) {
    text += line;
    text += '\n';
    ++number;
  };
  add("HEADER    MIXED");
  int unreadable = 0;
  while (number < lines) {
    const int serial = number;
    switch (serial % 997) {
      case 10:
        add(atomLine(serial, "QQ1 ", "XYZ", serial));
        expected.push_back("WARNING: atom QQ1 from XYZ will be treated as");
        break;
      case 400:
        add(atomLine(serial, " CA ", "GLY", serial) + std::string(500, ' '));
        expected.push_back("WARNING: input line " + std::to_string(number) +
                           " is longer than");
        break;
      case 600:
        add("ATOM  garbled atom line");
        if (++unreadable <= InputReport::MaxListedLines)
          expected.push_back("WARNING: input line " + std::to_string(number) +
                             " is not a readable atom record");
        break;
      case 700:
        add(atomLine(serial, " CB ", "ALA", serial) + "\r");
        add("REMARK 700 A SHORT LINE\r");
        add(atomLine(serial, " CG ", "ALA", serial).substr(0, 40) + '\0' +
            atomLine(serial, " CG ", "ALA", serial).substr(41));
        if (++unreadable <= InputReport::MaxListedLines)
          expected.push_back("WARNING: input line " + std::to_string(number) +
                             " is not a readable atom record");
        break;
      case 800:
        add(std::string("REMARK   1 A NUL") + '\0' + "BYTE");
        break;
      case 900:
        add("MODEL        1");
        break;
      case 950:
        add("ENDMDL");
        break;
      case 300:
        add(serial % 2 ? "USER  PDBRUN   5.0" : "USER  PDBRUN   6.0");
        break;
      case 5:  // read under the version of a PDBRUN line far before it
      case 301:
      case 500:
        add("USER  MOD a note");
        add("USER  OBJECT");  // a sub-record of version 6 only
        add("USER  COLOR   0.500 0.250 1.000 blue");
        break;
      default:
        add(atomLine(serial, " CA ", "GLY", serial));
        break;
    }
  }
  return text;
}

struct Read {
  std::string records;  // every record's kind and text
  std::string err;
};

Read readWith(int threads, const std::string& text) {
  const int saved = ThreadCount;
  ThreadCount = threads;
  PDB::pdbrunInputVersion = PDB::pdbrunOutputVersion = 6;  // as at the start of a run
  std::istringstream in(text);
  PDBrecList records;
  InputReport report(true);
  testing::internal::CaptureStderr();
  inputRecords(in, records, report);
  Read r;
  r.err = testing::internal::GetCapturedStderr();
  ThreadCount = saved;
  for (const auto& rec : records) {
    const std::string* verbatim = rec->verbatimText();
    r.records += std::to_string(rec->record().type()) + ' ';
    r.records += verbatim ? *verbatim : std::string(rec->record().chars());
    r.records += '\n';
  }
  return r;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(InputBatch, AnyThreadCountReadsTheSameRecordsAndWarnsInFileOrder) {
  std::vector<std::string> expected;
  const std::string text =
      mixedStructure(static_cast<int>(InputBatch::LinesPerBatch * 2 + 3000), expected);
  const Read one = readWith(1, text);

  // Every expected warning, in order (the lines of skipped models come between).
  std::size_t found = 0;
  for (const std::string& line : linesOf(one.err))
    if (found < expected.size() && line.compare(0, expected[found].size(), expected[found]) == 0)
      ++found;
  EXPECT_EQ(found, expected.size()) << one.err;

  for (int threads : {2, 3, 8}) {
    const Read many = readWith(threads, text);
    EXPECT_EQ(many.err, one.err) << threads << " threads";
    EXPECT_EQ(many.records, one.records) << threads << " threads";
  }
}

// The batch keeps its lines' characters packed together; the records it makes
// of them, carriage returns, NUL bytes, cut and garbled lines included, are
// those a reader taking one line at a time makes.
TEST(InputBatch, MakesTheRecordsOfALineByLineReader) {
  std::vector<std::string> expected;
  const std::string text = mixedStructure(6000, expected);
  testing::internal::CaptureStderr();

  PDB::pdbrunInputVersion = PDB::pdbrunOutputVersion = 6;
  std::istringstream batchIn(text);
  InputBatch batch;
  std::vector<PDB> records;
  std::vector<std::string> problems;
  while (batch.read(batchIn, 4)) {
    for (InputBatch::Line& line : batch.lines()) {
      if (!line.record) batch.makeUserRecord(line);
      records.push_back(line.record->record());
      problems.push_back(line.unreadable.problem);
    }
  }

  PDB::pdbrunInputVersion = PDB::pdbrunOutputVersion = 6;
  std::istringstream lineIn(text);
  PDB rec;
  UnreadableAtomLine unreadable;
  std::size_t i = 0;
  while (readPDBrecord(lineIn, rec, &unreadable)) {
    ASSERT_LT(i, records.size());
    EXPECT_EQ(PDB::byteCmp(PDBrec(rec).record(), records[i]), 0) << "line " << i + 1;
    EXPECT_EQ(unreadable.problem, problems[i]) << "line " << i + 1;
    ++i;
  }
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(i, records.size());
}

TEST(InputBatch, ReadsAnEmptyInputAndALastLineWithoutLineFeed) {
  InputBatch batch;
  std::istringstream empty("");
  EXPECT_FALSE(batch.read(empty, 4));

  std::istringstream in("HEADER    X\nATOM      1  CA  GLY A   1       1.000   2.000   3.000");
  ASSERT_TRUE(batch.read(in, 4));
  ASSERT_EQ(batch.lines().size(), 2u);
  EXPECT_EQ(batch.lines()[1].number, 2);
  EXPECT_TRUE(batch.lines()[1].record->isAtom());
  EXPECT_FALSE(batch.read(in, 4));
}

}  // namespace
