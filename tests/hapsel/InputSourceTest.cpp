// How the input format is told from the content.
#include <gtest/gtest.h>

#include <string>

#include "hapsel/InputSource.h"

namespace {

struct DetectCase {
  // Also becomes the test's name suffix, so it must be unique and use only letters, digits or
  // underscores.
  const char* name;
  const char* text;
  bool mmcif;
};

class FormatDetection : public testing::TestWithParam<DetectCase> {};

TEST_P(FormatDetection, FirstMeaningfulLineDecides) {
  // Copied up to the terminating NUL; the call then gets pointer and length separately.
  const std::string text = GetParam().text;
  EXPECT_EQ(looksLikeMmcif(text.data(), text.size()), GetParam().mmcif);
}

// The negative cases fix the limits: "data" without the underscore is not enough, a first line of
// another kind settles the answer, and "  dat" ends after five characters, before a full match is
// possible.
INSTANTIATE_TEST_SUITE_P(
    Texts, FormatDetection,
    testing::Values(DetectCase{"DataLine", "data_1ABC\n_entry.id 1ABC\n", true},
                    DetectCase{"AfterBlankAndComments", "\n  \n# written by hand\n#\n\tdata_x\n", true},
                    DetectCase{"CrLf", "# c\r\n\r\ndata_x\r\n", true},
                    DetectCase{"PdbHeader", "HEADER    HYDROLASE\nATOM      1  N   MET A   1\n", false},
                    DetectCase{"DataWithoutUnderscore", "data\n", false},
                    DetectCase{"DataLaterInFile", "REMARK   1\ndata_x\n", false},
                    DetectCase{"OnlyComments", "# nothing\n#\n", false},
                    DetectCase{"Empty", "", false},
                    DetectCase{"Truncated", "  dat", false}),
    [](const testing::TestParamInfo<DetectCase>& info) { return std::string(info.param.name); });

}  // namespace
