/*
 * These tests compare the output of the PDB formatted writer with exact expected fields. The
 * tables send one format and one value through format1 to PDB::vsnprintf, grouped into integers,
 * reals and texts. The later tests call PDB::sprintf and PDB::snprintf directly for what a single
 * value cannot show: several fields, missing values, a bounded buffer and an unfinished
 * conversion. A value that does not fit its width is expected to fill the field with asterisks, so
 * the columns after it stay in place.
 */
#include "pdb/PDB.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

// One conversion, one value, the exact field it must produce.
struct FieldCase {
  const char* format;
  // The tables initialise this from integers, characters, reals and string literals alike, so a
  // case can pair a conversion with a value of another type.
  PrintArg value;
  const char* expected;
};

std::string format1(const char* format, const PrintArg& value) {
  char buf[256];
  int n = PDB::vsnprintf(buf, sizeof buf, format, &value, 1);
  // The returned count must match the text length without the NUL. EXPECT is needed here, since
  // ASSERT cannot be used in a function that returns a value.
  EXPECT_EQ(n, static_cast<int>(std::strlen(buf)));
  return buf;
}

class WriterIntegers : public ::testing::TestWithParam<FieldCase> {};
TEST_P(WriterIntegers, Field) {
  EXPECT_EQ(format1(GetParam().format, GetParam().value), GetParam().expected)
      << GetParam().format;
}
// Zero padding goes between sign and digits, so -5 in %04d gives -005. INT_MIN needs eleven
// columns and therefore overflows %10d. The length letters l and h, and a blank before the
// conversion letter, change nothing in the result.
INSTANTIATE_TEST_SUITE_P(
    Cases, WriterIntegers,
    ::testing::Values(
        FieldCase{"%3D", 0, "   "},  // a zero record number vanishes
        FieldCase{"%3d", 0, "  0"}, FieldCase{"%D", 0, " "}, FieldCase{"%3D", 7, "  7"},
        FieldCase{"%3d", 12345, "***"},  // overflow fill, never a wider field
        FieldCase{"%3d", -12, "-12"}, FieldCase{"%03d", -12, "-12"},
        FieldCase{"%04d", -5, "-005"}, FieldCase{"%4d", -5, "  -5"},
        FieldCase{"%-4d", -5, "-5  "}, FieldCase{"%-4d", 42, "42  "},
        FieldCase{"%2d", -10, "**"},  // the sign takes a column
        FieldCase{"%d", INT_MIN, "-2147483648"}, FieldCase{"%10d", INT_MIN, "**********"},
        FieldCase{"%ld", 99, "99"}, FieldCase{"%hd", 99, "99"}, FieldCase{"%5 d", 99, "   99"},
        // A value of the wrong type prints as zero, never as garbage.
        FieldCase{"%3d", "text", "  0"}));

class WriterReals : public ::testing::TestWithParam<FieldCase> {};
TEST_P(WriterReals, Field) {
  EXPECT_EQ(format1(GetParam().format, GetParam().value), GetParam().expected)
      << GetParam().format << " " << GetParam().value.d;
}
// 0.125 and 2.5 are exact in binary, so they are true halves: rounding to even would give 0.12 and
// 2 instead of 0.13 and 3. Fit is judged after rounding: 999.995 becomes 1000.00, seven columns,
// and overflows %6.2f. A bare %f takes precision 6 and thus width 10.
INSTANTIATE_TEST_SUITE_P(
    Cases, WriterReals,
    ::testing::Values(
        FieldCase{"%5.2f", 0.125, " 0.13"},  // an exact half rounds away from zero
        FieldCase{"%8.3f", 12345.6789, "********"}, FieldCase{"%8.3f", -0.0004, "  -0.000"},
        FieldCase{"%.3f", 0.5, "  0.500"},  // no width: precision + 4
        FieldCase{"%8.3f", 27.34, "  27.340"}, FieldCase{"%9.3f", -1234.567, "-1234.567"},
        FieldCase{"%8.3f", -1234.567, "********"},
        FieldCase{"%8.3f", -12345.678, "********"},  // no column left for the sign
        FieldCase{"%6.2f", -99.99, "-99.99"}, FieldCase{"%6.2f", -100.0, "******"},
        FieldCase{"%6.2f", 999.995, "******"}, FieldCase{"%6.2f", 999.994, "999.99"},
        FieldCase{"%-8.3f", -1.5, "-1.500  "}, FieldCase{"%-8.3f", 1.5, "1.500   "},
        FieldCase{"%08.3f", -1.5, "-001.500"}, FieldCase{"%08.3f", 1.5, "0001.500"},
        FieldCase{"%3.2f", 1.0, "***"},  // narrower than precision + 2
        FieldCase{"%1.0f", 7.0, "7"}, FieldCase{"%2.0f", 2.5, " 3"}, FieldCase{"%.0f", 1.0, "   1"},
        FieldCase{"%5.0f", -0.4, "   -0"},  // a negative value rounding to zero keeps its sign
        FieldCase{"%6.3f", -0.0, "-0.000"},   // so does a negative zero read from a file
        FieldCase{"%f", 1.0, "  1.000000"},
        FieldCase{"%12.3f", 3e9, "************"},  // scaled value beyond 32 bits
        FieldCase{"%8.3f", std::numeric_limits<double>::quiet_NaN(), "********"},
        FieldCase{"%8.3f", std::numeric_limits<double>::infinity(), "********"},
        FieldCase{"%.30f", 1.0, "**********************************"}));

class WriterTexts : public ::testing::TestWithParam<FieldCase> {};
TEST_P(WriterTexts, Field) {
  EXPECT_EQ(format1(GetParam().format, GetParam().value), GetParam().expected)
      << GetParam().format;
}
// Precision cuts the text before width pads it, so "abc" in %4.2s becomes "ab" behind two blanks.
// Without a precision, a text longer than the width is an overflow. A number given to %3s counts
// as empty text.
INSTANTIATE_TEST_SUITE_P(
    Cases, WriterTexts,
    ::testing::Values(
        FieldCase{"%-3s", "ABCD", "***"},  // never truncated silently
        FieldCase{"%.3s", "ABCD", "ABC"}, FieldCase{"%-.38s", "AB", "AB"},
        FieldCase{"%-5s", "ab", "ab   "}, FieldCase{"%5s", "ab", "   ab"},
        FieldCase{"%2s", "ab", "ab"}, FieldCase{"%s", "", ""}, FieldCase{"%4.2s", "abc", "  ab"},
        FieldCase{"%c", 0, " "},  // NUL prints as a blank
        FieldCase{"%c", 'x', "x"}, FieldCase{"%3c", 'x', "  x"}, FieldCase{"%-3c", 'x', "x  "},
        FieldCase{"%%", 0, "%"}, FieldCase{"%3s", 5, "   "}));

TEST(Writer, LiteralsAndSeveralFields) {
  char buf[128];
  int n = PDB::sprintf(buf, "TER   %-5s%3d|%c|%6.2f", "  12", 7, 'A', 1.0);
  EXPECT_STREQ(buf, "TER     12   7|A|  1.00");
  // The fields add up as 6 + 5 + 3 + 1 + 1 + 1 + 6 = 23; the leading blanks of "  12" belong to
  // the text and are kept.
  EXPECT_EQ(n, 23);
}

TEST(Writer, MissingValuesPrintAsZeroOrEmpty) {
  char buf[64];
  PDB::sprintf(buf, "[%3d][%-3s][%5.1f]");
  EXPECT_STREQ(buf, "[  0][   ][  0.0]");
}

TEST(Writer, BoundedOutputStaysInsideTheBuffer) {
  char buf[8];
  // The fill makes a write past the given bound visible.
  std::memset(buf, 'Z', sizeof buf);
  int n = PDB::snprintf(buf, 5, "%10s", "abc");
  // The bound of 5 includes the NUL, leaving four characters. The count is what was stored, unlike
  // std::snprintf, which would return the full length of 10. All four are blanks because the
  // padding of %10s is seven columns wide.
  EXPECT_EQ(n, 4);
  EXPECT_STREQ(buf, "    ");
  EXPECT_EQ(buf[5], 'Z');
}

TEST(Writer, FormatEndingInsideAConversion) {
  char buf[16];
  // The format stops after flag and width with no conversion letter, so nothing is written for it
  // and the text before it stays.
  PDB::sprintf(buf, "ab%-5");
  EXPECT_STREQ(buf, "ab");
}

}  // namespace

namespace {

TEST(Writer, AcceptsEveryIntegerTypeAndStrings) {
  char buf[64];
  const std::string name = "CA";
  PDB::sprintf(buf, "%3d|%3d|%3d|%-4s|%d", 7L, 8u, static_cast<std::size_t>(9), name,
               5000000000LL);
  // 5000000000 is beyond the int range and is clamped to the largest int; wrapping to 32 bits
  // would give 705032704.
  EXPECT_STREQ(buf, "  7|  8|  9|CA  |2147483647");
}

}  // namespace
