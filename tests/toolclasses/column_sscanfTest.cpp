#include "toolclasses/column_sscanf.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// One text conversion over a line: the count and what the destination holds.
struct TextCase {
  const char* line;
  const char* format;
  int count;
  const char* text;
};

class ColumnTextFields : public ::testing::TestWithParam<TextCase> {};

TEST_P(ColumnTextFields, CountAndStoredText) {
  const TextCase& c = GetParam();
  char text[64];
  std::memset(text, 'Z', sizeof text);
  text[sizeof text - 1] = '\0';
  EXPECT_EQ(column_sscanf(c.line, c.format, text), c.count);
  EXPECT_STREQ(text, c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ColumnTextFields,
    ::testing::Values(
        // The skip finds text, the string starts at the end of the line.
        TextCase{"ATOM  ", "%6 %5s", 1, ""},
        // Leading blanks stay, trailing blanks go.
        TextCase{"ATOM      1", "%6 %5s", 2, "    1"},
        TextCase{"  C1  x", "%6s", 1, "  C1"},
        // A field cut by the end of the line keeps what is there.
        TextCase{"ATOM    12", "%6 %5s", 2, "  12"},
        // A carriage return ends the line like a NUL.
        TextCase{"ATOM  12\r\n", "%6 %5s", 2, "12"},
        TextCase{"\r", "%5s", 0, ""},
        // A literal meeting the end of the line is passed over silently.
        TextCase{"AB", "%2s-+", 1, "AB"},
        // Tabs count as trailing whitespace.
        TextCase{"ab\t\t", "%4s", 1, "ab"}));

TEST(ColumnSscanf, CharacterFieldPastTheEndReadsAsBlank) {
  char c = 'Q';
  EXPECT_EQ(column_sscanf("ATOM", "%6 %c", &c), 1);
  EXPECT_EQ(c, ' ');
  char four[5] = "ZZZZ";
  EXPECT_EQ(column_sscanf("ab", "%4c", four), 1);
  EXPECT_STREQ(four, "ab  ");  // copied over blanks, no NUL appended
}

TEST(ColumnSscanf, LiteralMismatchFailsAndKeepsEarlierFields) {
  char first[8] = "";
  char second[8] = "unset";
  EXPECT_EQ(column_sscanf("AB+CD", "%2s-%2s", first, second), -1);
  EXPECT_STREQ(first, "AB");
  EXPECT_STREQ(second, "unset");
}

struct IntCase {
  const char* line;
  const char* format;
  int count;
  int32_t value;
};

class ColumnIntegers : public ::testing::TestWithParam<IntCase> {};

TEST_P(ColumnIntegers, Conversion) {
  const IntCase& c = GetParam();
  int32_t v = 777;
  EXPECT_EQ(column_sscanf(c.line, c.format, &v), c.count) << '"' << c.line << '"';
  if (c.count >= 0) {
    EXPECT_EQ(v, c.value);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ColumnIntegers,
    ::testing::Values(IntCase{"  -12", "%5d", 1, -12}, IntCase{"+7   ", "%5d", 1, 7},
                      IntCase{"     ", "%5d", 1, 0},   // all blank
                      IntCase{"", "%5d", 0, 0},        // past the end of the line
                      IntCase{"123456", "%3d", 1, 123},
                      IntCase{"12 3", "%4d", -1, 0},   // inner blank
                      IntCase{"1a", "%2d", -1, 0},     // letters
                      IntCase{"-", "%1d", -1, 0},      // sign alone
                      IntCase{"2147483647", "%10d", 1, 2147483647},
                      IntCase{"-2147483648", "%11d", 1, INT32_MIN},
                      // Beyond 32 bits: refused rather than wrapped.
                      IntCase{"9999999999", "%10d", -1, 0},
                      IntCase{"-2147483649", "%11d", -1, 0}));

struct RealCase {
  const char* line;
  const char* format;
  int count;
  double value;
};

class ColumnReals : public ::testing::TestWithParam<RealCase> {};

TEST_P(ColumnReals, Conversion) {
  const RealCase& c = GetParam();
  double v = 777.0;
  EXPECT_EQ(column_sscanf(c.line, c.format, &v), c.count) << '"' << c.line << '"';
  if (c.count >= 0) {
    EXPECT_DOUBLE_EQ(v, c.value);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ColumnReals,
    ::testing::Values(RealCase{"        ", "%8f", 1, 0.0},   // eight blanks succeed
                      RealCase{"1.5 x", "%8f", -1, 0.0},     // text after the number
                      RealCase{"  27.340", "%8f", 1, 27.34}, RealCase{" -0.5", "%5f", 1, -0.5},
                      RealCase{"1e3", "%3f", 1, 1000.0}, RealCase{".5", "%2f", 1, 0.5},
                      RealCase{"5.", "%2f", 1, 5.0}, RealCase{"", "%8f", 0, 0.0},
                      // Not decimal numbers: words and hexadecimal forms.
                      RealCase{"inf", "%3f", -1, 0.0}, RealCase{"nan", "%3f", -1, 0.0},
                      RealCase{"0x1p3", "%5f", -1, 0.0}, RealCase{".", "%1f", -1, 0.0},
                      RealCase{"1e", "%2f", -1, 0.0},
                      // Outside the range of a double.
                      RealCase{"1e999", "%5f", -1, 0.0}));

TEST(ColumnSscanf, CountsEveryConversionThatStartsOnTheLine) {
  char name[5], code[5];
  int32_t n = 0;
  // Skip, name, skip and number start on the line; the code starts past its end.
  EXPECT_EQ(column_sscanf("RESIDUE   ALA  12", "%10 %3s %6d%4s", name, &n, code), 3);
  EXPECT_STREQ(name, "ALA");
  EXPECT_EQ(n, 12);
  EXPECT_STREQ(code, "");
}

TEST(ColumnSscanf, ReadsAConnectionLineOfTheHetDictionary) {
  const char* line = "CONECT      C1     4 C2   N1   H11  H12";
  char atom[5], c[9][5];
  int32_t count = 0;
  int n = column_sscanf(line, "%11 %4s %4d%4s %4s %4s %4s %4s %4s %4s %4s %4s", atom, &count,
                        c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8]);
  EXPECT_EQ(n, 7);
  EXPECT_STREQ(atom, " C1");
  EXPECT_EQ(count, 4);
  EXPECT_STREQ(c[0], " C2");
  EXPECT_STREQ(c[3], " H12");
  EXPECT_STREQ(c[4], "");
}

TEST(ColumnSscanf, FormatEdgeCases) {
  EXPECT_EQ(column_sscanf("anything", ""), 0);
  double d = 0.0;
  // R belongs to the atom record layouts only.
  EXPECT_EQ(column_sscanf("1.0", "%3R", &d), -1);
  EXPECT_EQ(column_sscanf("abc", "%3q"), -1);
  EXPECT_EQ(column_sscanf("abc", "%3"), -1);
  // A missing width, or width 0, means one column.
  char a[4], b[4];
  EXPECT_EQ(column_sscanf("xyz", "%s%0s", a, b), 2);
  EXPECT_STREQ(a, "x");
  EXPECT_STREQ(b, "y");
}

TEST(ColumnSscanf, RefusesDestinationsOfTheWrongTypeOrMissingOnes) {
  int32_t i = 5;
  double d = 1.0;
  char s[8];
  EXPECT_EQ(column_sscanf("12", "%2s", &i), -1);
  EXPECT_EQ(column_sscanf("12", "%2d", &d), -1);
  EXPECT_EQ(column_sscanf("12", "%2f", s), -1);
  EXPECT_EQ(column_sscanf("12", "%1d%1d", &i), -1);
  EXPECT_EQ(i, 1);
}

}  // namespace
