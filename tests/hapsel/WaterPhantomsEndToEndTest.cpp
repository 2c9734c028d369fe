// Waters get phantom hydrogens for scoring only: whatever options a run uses, no
// phantom (or any water hydrogen) is ever written out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OutputAtoms.h"
#include "RunBinary.h"

namespace {

// Runs the program on bundled structures under different options and searches its standard output,
// first as raw text for traces of a phantom and then atom by atom for a hydrogen in an HOH
// residue. The table at the end supplies the structure, the options and the test name of each run.
struct PhantomCase {
  const char* name;
  const char* file;
  std::vector<std::string> options;
};

class WaterPhantomsEndToEnd : public ::testing::TestWithParam<PhantomCase> {};

TEST_P(WaterPhantomsEndToEnd, AreNeverWrittenOut) {
  std::vector<std::string> args = GetParam().options;
  args.push_back(testDataFile(GetParam().file));
  const RunResult run = runHapsel(args);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.find("dummy atom"), std::string::npos);
  EXPECT_EQ(run.out.find(" H? "), std::string::npos);
  std::size_t waters = 0;
  for (const OutAtom& a : atomsOf(run.out, false)) {
    if (a.resName != "HOH") continue;
    ++waters;
    EXPECT_FALSE(a.hydrogen()) << a.line;
  }
  // Without a water in the output the loop above would have checked nothing and the test would
  // still pass.
  EXPECT_GT(waters, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    RealEntries, WaterPhantomsEndToEnd,
    ::testing::Values(PhantomCase{"ubiquitin", "1ubq.pdb", {}},
                      PhantomCase{"ubiquitinNoAdjust", "1ubq.pdb", {"-NOADJust"}},
                      PhantomCase{"zincFingerFlips", "1a1f.pdb", {"-FLIP"}},
                      PhantomCase{"proteaseAllAlt", "1hpv.pdb", {"-ALLALT"}}),
    [](const ::testing::TestParamInfo<PhantomCase>& info) { return std::string(info.param.name); });

}  // namespace
