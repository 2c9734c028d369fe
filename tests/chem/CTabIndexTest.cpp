// Indexing the het dictionary's headers: the block reader against a plain
// line-by-line reading of the same file, across block boundaries and overlong
// lines, and the index kept for later readings of an unchanged file.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "chem/CTab.h"
#include "toolclasses/column_sscanf.h"

namespace {

std::string writeTemp(const std::string& name, const std::string& content) {
  std::string path = testing::TempDir() + name;
  std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
  return path;
}

// The headers as a reader that takes lines in pieces of 499 characters sees them:
// name -> (position after the header piece, atom count), first header of a name
// kept; and the number of headers that fail their scan.
struct Reference {
  std::map<std::string, std::pair<std::streamoff, int>> headers;
  int scanErrors = 0;
};

Reference readReference(const std::string& text) {
  Reference ref;
  std::istringstream in(text);
  char buf[CTab::DBbufsz];
  for (;;) {
    if (!in.getline(buf, sizeof buf)) {
      if (in.eof() || in.bad()) break;
      in.clear();  // a full piece of a longer line
    }
    if (strncasecmp(buf, "RESIDUE", 7) != 0) continue;
    char name[4] = "";
    int32_t count = 0;
    if (column_sscanf(buf, "%10 %3s %6d", &name[0], &count) < 0) {
      ++ref.scanErrors;
      continue;
    }
    if (in.eof()) in.clear();
    const std::streamoff pos = in.tellg();
    ref.headers.emplace(name, std::make_pair(pos, static_cast<int>(count)));
  }
  return ref;
}

void expectIndexMatches(const std::string& path, const std::string& text) {
  const Reference ref = readReference(text);
  testing::internal::CaptureStderr();
  CTab dict(path, 7);
  const std::size_t indexed = dict.numIndexed();  // the first use makes the index
  const std::string err = testing::internal::GetCapturedStderr();
  std::string expectedErr;
  for (int i = 0; i < ref.scanErrors; ++i) expectedErr += "ERROR CTab(" + path + ", 7): scan error\n";
  if (ref.headers.empty())
    expectedErr += "WARNING CTab(" + path + "): the dictionary holds no residues\n";
  EXPECT_EQ(err, expectedErr);
  EXPECT_EQ(indexed, ref.headers.size());
  for (const auto& [name, where] : ref.headers) {
    const FileLoc* loc = dict.location(name);
    ASSERT_NE(loc, nullptr) << "'" << name << "'";
    EXPECT_EQ(static_cast<std::streamoff>(loc->pos()), where.first) << "'" << name << "'";
    EXPECT_EQ(loc->atomCount(), where.second) << "'" << name << "'";
  }
}

std::string header(const std::string& name, int count) {
  char line[64];
  std::snprintf(line, sizeof line, "RESIDUE   %-3s %6d", name.c_str(), count);
  return line;
}

// A dictionary several read blocks long with every kind of awkward line: overlong
// lines with headers at piece starts (and one column off), lines of exactly 499
// and 500 characters, lower-case record names, carriage returns, NULs, blank and
// signed counts, scan errors, repeated names out of order, and a last header
// without a line feed.
TEST(CTabIndex, BlockReaderAgreesWithLineByLineReading) {
  std::mt19937 rng(11);
  std::string text;
  const std::string conect = "CONECT      C1     2 C2   O1\n";
  for (int i = 0; i < 2500; ++i) {
    const std::string name = std::string(1, static_cast<char>('A' + (i * 7) % 26)) +
                             static_cast<char>('A' + i % 26) + static_cast<char>('0' + i % 10);
    switch (rng() % 13) {
      case 0: text += std::string(499, 'x') + header(name, i) + "\n"; break;
      case 1: text += std::string(498, 'x') + header(name, i) + "\n"; break;
      case 2: text += std::string(998, 'y') + header(name, i) + "\n"; break;
      case 3: text += std::string(499, 'z') + "\n" + header(name, i) + "\n"; break;
      case 4: text += std::string(500, 'z') + "\n" + header(name, i) + "\r\n"; break;
      case 5: text += "residue   " + name + "     " + std::to_string(i % 9) + "\n"; break;
      case 6: text += "RESIDUE   " + name + "   x12\n"; break;  // a scan error
      case 7: text += "RESIDUE   " + name + "\n"; break;         // no count: 0
      case 8: text += "RESIDUE   " + name + "    -4\n"; break;
      case 9: text += std::string("RESIDUE   A") + '\0' + "C      5\n"; break;
      case 11: text += header(name, i) + std::string(479 + i % 2, ' ') + "\n"; break;  // 499, 500
      case 10: text += "RESIDUE   " + name.substr(0, 1) + "      " + std::to_string(i) + "\n"; break;
      default: text += header(name, i) + "\n"; break;
    }
    for (unsigned k = rng() % 40; k > 0; --k) text += conect;
    text += "END\n";
  }
  // One line of 400 full pieces, longer than a read block, with headers at the
  // starts of some of its pieces.
  for (int k = 0; k < 400; ++k) {
    std::string piece = k % 37 == 0 ? header(std::string("L").append(std::to_string(k % 100)), k) : "";
    text += piece + std::string(499 - piece.size(), 'w');
  }
  text += "\n";
  text += header("LST", 3);  // no line feed
  ASSERT_GT(text.size(), 3u * 65536u);
  const std::string path = writeTemp("ctab_blocks.txt", text);
  expectIndexMatches(path, text);
  std::remove(path.c_str());
}

TEST(CTabIndex, OverlongLastLineAndEmptyFile) {
  const std::string longLast = "END\n" + std::string(499 * 3, 'q') + header("EOF", 2);
  std::string path = writeTemp("ctab_longlast.txt", longLast);
  expectIndexMatches(path, longLast);
  std::remove(path.c_str());

  path = writeTemp("ctab_empty.txt", "");
  expectIndexMatches(path, "");
  std::remove(path.c_str());
}

// A second reading of the same file uses the index of the first, reports its scan
// errors again under its own number, and reads entries as the first one does; a
// changed file is indexed anew.
TEST(CTabIndex, LaterReadingsOfAnUnchangedFileReuseTheIndex) {
  const std::string text = header("ONE", 1) + "\nCONECT      C1     0\nEND\n" +
                           "RESIDUE   BAD   x\n" + header("TWO", 1) + "\nCONECT      N1     0\nEND\n";
  const std::string path = writeTemp("ctab_reuse.txt", text);
  const std::string msg = "): scan error\n";
  for (int number : {1000, 1001}) {
    testing::internal::CaptureStderr();
    CTab dict(path, number);
    EXPECT_EQ(dict.numIndexed(), 2u);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ERROR CTab(" + path + ", " + std::to_string(number) + msg);
    ASSERT_NE(dict.findTable("TWO"), nullptr);
    EXPECT_NE(dict.findTable("TWO")->get(" N1"), nullptr);
  }

  const std::string changed = text + header("TRI", 0) + "\nEND\n";
  std::ofstream(path, std::ios::binary | std::ios::trunc) << changed;
  testing::internal::CaptureStderr();
  CTab again(path, 1000);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(again.numIndexed(), 3u);
  EXPECT_NE(again.location("TRI"), nullptr);
  std::remove(path.c_str());
}

// Opening a dictionary reads nothing: a run whose structure has no het group
// never pays for the index.  The first lookup makes it, and only then are its
// header scan errors reported.
TEST(CTabIndex, IndexIsMadeOnTheFirstLookup) {
  const std::string text = header("ONE", 1) + "\nCONECT      C1     0\nEND\nRESIDUE   BAD   x\n";
  const std::string path = writeTemp("ctab_lazy.txt", text);
  testing::internal::CaptureStderr();
  CTab dict(path, 5);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  testing::internal::CaptureStderr();
  EXPECT_NE(dict.findTable("ONE"), nullptr);
  EXPECT_EQ(dict.findTable("BAD"), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR CTab(" + path + ", 5): scan error\n");
  std::remove(path.c_str());
}

// Every header of a dictionary, as a CTab indexes it, and what its first use
// reports on standard error.
struct IndexView {
  std::vector<std::tuple<std::string, std::streamoff, int>> entries;
  std::string errors;
};
IndexView viewOf(const std::string& path, const std::vector<std::string>& names) {
  IndexView v;
  testing::internal::CaptureStderr();
  CTab dict(path, 3);
  dict.numIndexed();
  v.errors = testing::internal::GetCapturedStderr();
  for (const std::string& n : names)
    if (const FileLoc* loc = dict.location(n))
      v.entries.emplace_back(n, static_cast<std::streamoff>(loc->pos()), loc->atomCount());
  return v;
}

// The prebuilt index gives what scanning the dictionary gives (entries, positions,
// counts and the scan errors to report), and is set aside once the dictionary is
// rewritten: the new version is scanned.
TEST(CTabIndex, PrebuiltIndexAgreesWithTheScanAndIsIgnoredWhenStale) {
  const std::vector<std::string> names = {"ONE", "TWO", "BAD", "NEW"};
  const std::string text = header("ONE", 1) + "\nCONECT      C1     0\nEND\n" + "RESIDUE   BAD   x\n" +
                           header("TWO", 3) + "\nCONECT      N1     0\nEND\n" + header("ONE", 7) + "\n";
  const std::string scanned = writeTemp("ctab_scanned.txt", text);
  const std::string prebuilt = writeTemp("ctab_prebuilt.txt", text);
  std::remove(CTab::prebuiltIndexName(scanned).c_str());
  ASSERT_TRUE(CTab::writePrebuiltIndex(prebuilt));
  const IndexView fromScan = viewOf(scanned, names), fromIndex = viewOf(prebuilt, names);
  EXPECT_EQ(fromIndex.entries, fromScan.entries);
  EXPECT_EQ(fromIndex.entries.size(), 2u);
  EXPECT_EQ(fromIndex.errors, "ERROR CTab(" + prebuilt + ", 3): scan error\n");

  // Rewritten with another size: the index no longer describes it.
  writeTemp("ctab_prebuilt.txt", header("NEW", 2) + "\nCONECT      O1     0\nEND\n");
  const IndexView rewritten = viewOf(prebuilt, names);
  ASSERT_EQ(rewritten.entries.size(), 1u);
  EXPECT_EQ(std::get<0>(rewritten.entries[0]), "NEW");
  EXPECT_EQ(rewritten.errors, "");
  for (const std::string& p : {scanned, prebuilt}) {
    std::remove(p.c_str());
    std::remove(CTab::prebuiltIndexName(p).c_str());
  }
}

}  // namespace
