// An orientation file (-FIX) fixes named groups of a real structure before the
// search: the fixed groups are reported with their notes in the change report,
// are counted as adjusted (except those kept where they were), and a key that
// names no adjustable group is reported.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "OutputAtoms.h"
#include "RunBinary.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// An orientation file in a folder of its own, both removed at the end.
struct OrientationFile {
  explicit OrientationFile(const std::string& text)
      : path(dir.write("orientations.txt", text)) {}
  TemporaryDirectory dir;
  std::string path;
};

TEST(ForcedOrientationsEndToEnd, FixedGroupsAreReportedAndCounted) {
  const OrientationFile fix(
      "# ubiquitin: His 68 in its second orientation, Ser 65 as built, Met 1 methyl\n"
      "F2: A  68 HIS     :\n"
      "O: A  65 SER OG  :\n"
      "R-190: A   1 MET CE  :\n"
      "F: A  99 ASN     :\n");
  const RunResult fixed = runHapsel({"-FLIP", "-FIX", fix.path, testDataFile("1ubq.pdb")});
  ASSERT_FALSE(fixed.crashed);
  EXPECT_THAT(fixed.out, HasSubstr("USER  MOD Fix    : A  68 HIS     :     no HE2: (f 2)\n"));
  EXPECT_THAT(fixed.out, HasSubstr("USER  MOD Fix    : A  65 SER OG  :   rot  -50: (o)\n"));
  EXPECT_THAT(fixed.out, HasSubstr("USER  MOD Fix    : A   1 MET CE  :methyl  170: (r -190)\n"));
  EXPECT_THAT(fixed.err, HasSubstr("Using orientation info in \"" + fix.path + "\".\n"));
  EXPECT_THAT(fixed.err, HasSubstr("FIX rot ang=170 deg : A   1 MET CE  :\n"));
  EXPECT_THAT(fixed.err,
              HasSubstr("ERROR in Fix: A  99 ASN     : not a valid adjustable group.\n"));
  // Fixed groups take no part in the search: none of them has a Single or Set line.
  EXPECT_THAT(fixed.out, Not(HasSubstr("Single : A  68 HIS")));
  EXPECT_THAT(fixed.out, Not(HasSubstr(": A  65 SER OG  :   rot  -50:sc=")));
}


TEST(ForcedOrientationsEndToEnd, AForcedFlipIsMarkedAndALongLineIsReportedAndSkipped) {
  // Line 1 is too long to be read; line 2 flips Asn 25 of ubiquitin.
  const OrientationFile fix("O: A  68 HIS     :" + std::string(190, ' ') + "\n"
                            "F: A  25 ASN     :\n");
  const RunResult run = runHapsel({"-FLIP", "-FIX", fix.path, testDataFile("1ubq.pdb")});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_THAT(run.err, HasSubstr("ERROR in Fix: line 1 is longer than 199 characters\n"));
  EXPECT_THAT(run.out, HasSubstr("USER  MOD Fix    : A  25 ASN     :FLIP  amide: (f)\n"));
  EXPECT_THAT(run.out, Not(HasSubstr("USER  MOD Fix    : A  68 HIS")));
  // The amide oxygen and nitrogen trade places and both carry the flip mark.
  const std::string input = readWholeFile(testDataFile("1ubq.pdb"));
  std::vector<std::string> marked;
  for (const OutAtom& a : atomsOf(run.out))
    if (a.resSeq == 25 && a.chain == 'A' && a.annotation == "flip") marked.push_back(a.name);
  EXPECT_EQ(marked, (std::vector<std::string>{" OD1", " ND2"}));
  auto amideEnd = [](const OutAtom& a) {
    return a.resSeq == 25 && a.chain == 'A' && (a.name == " OD1" || a.name == " ND2");
  };
  for (const OutAtom& a : atomsOf(input)) {
    if (!amideEnd(a)) continue;
    for (const OutAtom& b : atomsOf(run.out)) {
      if (amideEnd(b) && b.name != a.name) {
        EXPECT_EQ(b.line.substr(30, 24), a.line.substr(30, 24)) << b.line;
      }
    }
  }
}

TEST(ForcedOrientationsEndToEnd, WithoutAdjustmentsTheNotesAreNotWritten) {
  const OrientationFile fix("F2: A  68 HIS     :\n");
  // Flips are registered, the file still fixes the His and counts it, but without
  // the search no change report is written.
  const RunResult run =
      runHapsel({"-FLIP", "-NOADJust", "-FIX", fix.path, testDataFile("1ubq.pdb")});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.find("USER  MOD Fix"), std::string::npos);
  EXPECT_EQ(run.out.rfind("USER  MOD hapsel.3.16.111118 H: found=0, std=0, add=", 0), 0u);
  EXPECT_NE(run.out.find(", adj=1\n"), std::string::npos);
}

// The run completes as without the file, but it did not do what it was asked: status 1.
TEST(ForcedOrientationsEndToEnd, UnreadableFileIsOneMessageAndStatus1) {
  const RunResult run = runHapsel({"-FIX", "/nonexistent/fix.txt", testDataFile("1ubq.pdb")});
  EXPECT_THAT(run.err,
              HasSubstr("ERROR in Fix: can't open orientation file \"/nonexistent/fix.txt\".\n"));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, runHapsel({"-Quiet", testDataFile("1ubq.pdb")}).out);
}

}  // namespace
