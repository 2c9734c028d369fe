// Duplicate atoms through the built program: a file concatenated with itself is
// processed as before, with one warning for each residue that it repeats.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "RunBinary.h"

namespace {

std::vector<std::string> linesStartingWith(const std::string& text, const std::string& head) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(head, 0) == 0) out.push_back(line);
  return out;
}

const std::string duplicateWarning = "*WARNING*: Residue ";

// `cat 1ubq.pdb 1ubq.pdb`: 76 amino acids and 58 waters, each held twice.
TEST(DuplicateAtomsEndToEnd, ConcatenatedFileWarnsOncePerResidue) {
  const std::string once = readWholeFile(testDataFile("1ubq.pdb"));
  for (const char* mode : {"-NOADJust", "-Trim"}) {
    SCOPED_TRACE(mode);
    RunResult single = runHapsel({"-Quiet", mode, "-"}, once);
    EXPECT_EQ(single.status, 0);
    EXPECT_TRUE(linesStartingWith(single.err, duplicateWarning).empty()) << single.err;

    RunResult twice = runHapsel({"-Quiet", mode, "-"}, once + once);
    EXPECT_EQ(twice.status, 0);
    const std::vector<std::string> warnings = linesStartingWith(twice.err, duplicateWarning);
    ASSERT_EQ(warnings.size(), 134u) << twice.err;
    EXPECT_EQ(std::set<std::string>(warnings.begin(), warnings.end()).size(), 134u);
    EXPECT_EQ(warnings.front(),
              "*WARNING*: Residue MET 1 in chain A has 8 duplicate atom records (same atom name "
              "and alternate location as an earlier record, first \" N\"); the input may be "
              "damaged or concatenated");
    EXPECT_EQ(warnings.back().rfind("*WARNING*: Residue HOH 134 in chain A has 1 duplicate", 0),
              0u);
  }
}

// Processing goes on as for any input: every copy gets its hydrogens.
TEST(DuplicateAtomsEndToEnd, ConcatenatedFileIsStillProtonated) {
  const std::string once = readWholeFile(testDataFile("1ubq.pdb"));
  RunResult r = runHapsel({"-Quiet", "-"}, once + once);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.rfind("USER  MOD hapsel.3.16.111118 H: found=0, std=0, add=1234, rem=0,", 0),
            0u);
}

}  // namespace
