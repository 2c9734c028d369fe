// The program with a dictionary path that does not exist: one message, and the run
// still completes with its output.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

int occurrences(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1))
    ++n;
  return n;
}

// The run completes, but it did not use the dictionary it was asked to: status 1.
TEST(CTabEndToEnd, MissingDictionaryGivesOneMessageAndTheRunCompletesWithStatus1) {
  const std::string dict = "/nonexistent-dir/no_het_dict.txt";
  const std::string out = testing::TempDir() + "ctab_e2e.out";
  const std::string err = testing::TempDir() + "ctab_e2e.err";
  const std::string cmd = std::string("'") + HAPSEL_BINARY + "' -DB " + dict + " '" +
                          HAPSEL_TEST_DATA + "/1ubq.pdb' >'" + out + "' 2>'" + err + "'";
  int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::string errText = readFile(err);
  EXPECT_EQ(occurrences(errText, "ERROR CTab(" + dict + "): could not open\n"), 1) << errText;
  EXPECT_EQ(occurrences(errText, "ERROR CTab("), 1) << errText;
  std::string outText = readFile(out);
  EXPECT_GT(occurrences(outText, "\nATOM  "), 500);
  std::remove(out.c_str());
  std::remove(err.c_str());
}

// Without -DB, HAPSEL_HET_DICT or a dictionary in the current directory, the binary
// uses the dictionary the build generated.
TEST(CTabEndToEnd, BuiltBinaryFindsTheGeneratedDictionary) {
  const std::string generated =
      std::string(HAPSEL_BUILD_DATADIR) + "/hapsel_wwPDB_het_dict.txt";
  struct stat st;
  if (stat(generated.c_str(), &st) != 0)
    GTEST_SKIP() << "no generated dictionary at " << generated;
  const std::string dir = testing::TempDir();
  if (stat((dir + "/hapsel_wwPDB_het_dict.txt").c_str(), &st) == 0)
    GTEST_SKIP() << "a dictionary lies in " << dir;
  const std::string err = dir + "ctab_default.err";
  const std::string cmd = "cd '" + dir + "' && env -u HAPSEL_HET_DICT '" + HAPSEL_BINARY +
                          "' '" + HAPSEL_TEST_DATA + "/1ubq.pdb' >/dev/null 2>'" + err + "'";
  int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::string errText = readFile(err);
  EXPECT_EQ(occurrences(errText, "ERROR CTab("), 0) << errText;
  // The installed copy, when there is one, comes first; else the build tree's.
  size_t pos = errText.find("Database of HETATM connections: \"");
  ASSERT_NE(pos, std::string::npos) << errText;
  std::string shown = errText.substr(pos, errText.find('\n', pos) - pos);
  EXPECT_NE(shown.find("/hapsel_wwPDB_het_dict.txt\""), std::string::npos) << shown;
  std::remove(err.c_str());
}

}  // namespace
