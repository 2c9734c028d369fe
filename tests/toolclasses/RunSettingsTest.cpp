/*
 * Resets the global run settings, then checks the defaults that the reset must restore.
 */
#include "toolclasses/RunSettings.h"

#include <gtest/gtest.h>

TEST(RunSettings, InitialValuesAreTheDocumentedDefaults) {
  resetRunSettings();
  EXPECT_FLOAT_EQ(GapWidth, 0.3f);
  EXPECT_FLOAT_EQ(MetalBumpBias, 0.865f);
  EXPECT_EQ(ExhaustiveLimit, 600);
  EXPECT_EQ(ModelToProcess, 1);
  EXPECT_TRUE(Verbose);
  EXPECT_FALSE(RemoveHydrogens);
  // A substring match, so any directory prefix passes.
  EXPECT_NE(DBfilename.find("hapsel_wwPDB_het_dict.txt"), std::string::npos);
}
