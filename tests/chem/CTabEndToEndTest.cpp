// The program with a dictionary path that does not exist: one message, and the run
// still completes with its output.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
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

TEST(CTabEndToEnd, MissingDictionaryGivesOneMessageAndTheRunCompletes) {
  const std::string dict = "/nonexistent-dir/no_het_dict.txt";
  const std::string out = testing::TempDir() + "ctab_e2e.out";
  const std::string err = testing::TempDir() + "ctab_e2e.err";
  const std::string cmd = std::string("'") + HAPSEL_BINARY + "' -DB " + dict + " '" +
                          HAPSEL_TEST_DATA + "/1ubq.pdb' >'" + out + "' 2>'" + err + "'";
  int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::string errText = readFile(err);
  EXPECT_EQ(occurrences(errText, "ERROR CTab(" + dict + "): could not open\n"), 1) << errText;
  EXPECT_EQ(occurrences(errText, "ERROR CTab("), 1) << errText;
  std::string outText = readFile(out);
  EXPECT_GT(occurrences(outText, "\nATOM  "), 500);
  std::remove(out.c_str());
  std::remove(err.c_str());
}

}  // namespace
