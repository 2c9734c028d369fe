// The orientation file: reading its lines, and fixing or limiting the named
// groups.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "score/ForcedOrientations.h"

namespace {

// --- reading lines ---------------------------------------------------------------------

struct LineCase {
  const char* line;
  bool hasKey;
  OrientationRequest::Mode mode;
  int number;
  double angle;
  const char* key;
  const char* text;
};

class OrientationLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(OrientationLine, ModeNumberKeyAndQuotedText) {
  const LineCase& c = GetParam();
  const std::optional<OrientationRequest> r = parseOrientationLine(c.line);
  ASSERT_EQ(r.has_value(), c.hasKey) << '"' << c.line << '"';
  if (!r) return;
  EXPECT_EQ(r->mode, c.mode) << c.line;
  EXPECT_EQ(r->number, c.number) << c.line;
  EXPECT_DOUBLE_EQ(r->angle, c.angle) << c.line;
  EXPECT_EQ(r->key, c.key) << c.line;
  EXPECT_EQ(r->text, c.text) << c.line;
}

using M = OrientationRequest::Mode;
constexpr M NONE = OrientationRequest::NONE;
constexpr M O = OrientationRequest::ORIGINAL;
constexpr M F = OrientationRequest::FLIP;
constexpr M R = OrientationRequest::ROTATE;

const LineCase kLines[] = {
    // Nothing to read.
    {"", false, NONE, 0, 0, "", ""},
    {"# F : A  68 HIS     :", false, NONE, 0, 0, "", ""},
    {"O #: A  51 ASN     :", false, NONE, 0, 0, "", ""},   // "#" before the key
    {"F 3", false, NONE, 0, 0, "", ""},                    // no colon after the number
    {"Fix this", false, NONE, 0, 0, "", ""},               // no colon at all
    {"O::", false, NONE, 0, 0, "", ""},                    // empty key
    {"O:", false, NONE, 0, 0, "", ""},
    // A colon first: no mode.
    {": A  51 ASN     :", true, NONE, 0, 0, " A  51 ASN     ", ": A  51 ASN     "},
    // The key runs to the next colon or the end of the line, blanks included.
    {"O: A   7 THR  OG1 :", true, O, 0, 0, " A   7 THR  OG1 ", "O: A   7 THR  OG1 "},
    {"o: A   7 THR  OG1 ", true, O, 0, 0, " A   7 THR  OG1 ", "o: A   7 THR  OG1 "},
    {"O:key:rest:more", true, O, 0, 0, "key", "O:key"},
    // The first mode letter counts, in either case, wherever it stands; other
    // letters are passed over.
    {"  keep Original:k:", true, O, 0, 0, "k", "  keep Original:k"},
    {"xyz o 5:k:", true, O, 0, 0, "k", "xyz o 5:k"},  // O takes no number
    {"OF:k:", true, O, 0, 0, "k", "OF:k"},
    {"ROT 30:k:", true, R, 0, 30, "k", "ROT 30:k"},
    {"zz:k:", true, NONE, 0, 0, "k", "zz:k"},
    // F numbers: decimal integers with a sign.
    {"F:k:", true, F, 0, 0, "k", "F:k"},
    {"F 4 :k:", true, F, 4, 0, "k", "F 4 :k"},
    {"F4:k:", true, F, 4, 0, "k", "F4:k"},
    {"flip -2 # a comment after the number is passed over :k:", true, F, -2, 0, "k",
     "flip -2 # a comment after the number is passed over :k"},
    {"F +3.9:k:", true, F, 3, 0, "k", "F +3.9:k"},
    {"F +x:k:", true, F, 0, 0, "k", "F +x:k"},  // no digit: 0
    {"F 99999999999:k:", true, F, INT_MAX, 0, "k", "F 99999999999:k"},
    // R numbers: reals in decimal or exponent notation.
    {"R -190:k:", true, R, 0, -190, "k", "R -190:k"},
    {"r 1.5e2 deg:k:", true, R, 0, 150, "k", "r 1.5e2 deg:k"},
    {"R -.5:k:", true, R, 0, -0.5, "k", "R -.5:k"},
    {"R 12.e:k:", true, R, 0, 12, "k", "R 12.e:k"},   // an exponent needs digits
    {"R 1E-1:k:", true, R, 0, 0.1, "k", "R 1E-1:k"},
    {"R -:k:", true, R, 0, 0, "k", "R -:k"},
    // Before the number a colon ends the scan (number 0).
    {"R:k:", true, R, 0, 0, "k", "R:k"},
};

INSTANTIATE_TEST_SUITE_P(Lines, OrientationLine, ::testing::ValuesIn(kLines));

}  // namespace
