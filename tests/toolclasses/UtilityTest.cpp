#include "toolclasses/utility.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

struct ArgCase {
  const char* arg;
  const char* keyword;
  int minLength;
  int expected;
};

TEST(CompArgStrTest, AbbreviationRule) {
  const ArgCase cases[] = {
      {"DENS", "DENSity", 4, 4},       // shortest accepted abbreviation
      {"dens", "DENSity", 4, 4},       // case is ignored
      {"DENS16", "DENSity", 4, 4},     // a digit ends the abbreviation
      {"dens2.0", "DENSity", 4, 4},    // ... and the value follows
      {"DENS.5", "DENSity", 4, 4},     // a '.' ends it too
      {"DENSI", "DENSity", 4, 5},
      {"DENSITY16", "DENSity", 4, 7},  // whole keyword, value after it
      {"DEN", "DENSity", 4, 0},        // too short
      {"DEN5", "DENSity", 4, 0},       // a digit before the minimum length
      {"DENSE", "DENSity", 4, 0},      // a wrong letter after the minimum
      {"FLIP", "FLIP", 4, 4},
      {"flip", "FLIP", 4, 4},
      {"FLIPPED", "FLIP", 4, 4},       // whatever follows a full match
      {"fl", "FLIP", 4, 0},
      {"", "FLIP", 4, 0},
      {"x", "", 0, 0},                 // empty keyword
      {"Q", "Quiet", 1, 1},
      {"q7", "Quiet", 1, 1},
      {"Qx", "Quiet", 1, 0},
  };
  for (const ArgCase& c : cases) {
    EXPECT_EQ(compArgStr(c.arg, c.keyword, c.minLength), c.expected)
        << c.arg << " vs " << c.keyword << " min " << c.minLength;
  }
}

TEST(CompArgStrTest, NullTextsDoNotMatch) {
  EXPECT_EQ(compArgStr(nullptr, "FLIP", 4), 0);
  EXPECT_EQ(compArgStr("FLIP", nullptr, 4), 0);
}

struct IntCase {
  const char* text;
  int start;
  int maxChars;
  int expected;
};

TEST(ParseIntegerTest, ReadsWithinTheWindow) {
  const IntCase cases[] = {
      {"  -12x", 0, 10, -12},
      {"+-3", 0, 10, 0},          // a second sign ends the number
      {"+7", 0, 10, 7},
      {"- 7", 0, 10, 0},          // whitespace after the sign ends it
      {"12 34", 0, 10, 12},
      {"abc", 0, 10, 0},
      {"", 0, 10, 0},
      {"M42", 1, 10, 42},         // read from the start index (e.g. after "M")
      {"n12345678901234", 1, 10, 1234567890},  // no more than 10 characters
      {"123456", 0, 3, 123},
      {"    7", 0, 3, 0},         // only blanks inside the window
      {"\t 9", 0, 10, 9},         // any whitespace is skipped
      {"12", 5, 10, 0},           // start past the end of the text
  };
  for (const IntCase& c : cases) {
    EXPECT_EQ(parseInteger(c.text, c.start, c.maxChars), c.expected)
        << '"' << c.text << "\" from " << c.start << " max " << c.maxChars;
  }
}

TEST(ParseIntegerTest, NullTextOrNegativeStartGivesZero) {
  EXPECT_EQ(parseInteger(nullptr, 0, 10), 0);
  EXPECT_EQ(parseInteger("12", -1, 10), 0);
}

struct RealCase {
  const char* text;
  int start;
  int maxChars;
  double defaultValue;
  double expected;
};

TEST(ParseRealTest, ReadsDigitByDigit) {
  const RealCase cases[] = {
      {"", 0, 10, 7.5, 7.5},        // no digit: the default
      {"abc", 0, 10, 7.5, 7.5},
      {"-", 0, 10, 7.5, 7.5},
      {".", 0, 10, 7.5, 7.5},
      {"e", 0, 10, 7.5, 7.5},
      {"+-1", 0, 10, 7.5, 7.5},     // a second sign ends the number
      {"- 1", 0, 10, 7.5, 7.5},     // whitespace after the sign ends it
      {".5", 0, 10, 0, 0.5},
      {"e3", 0, 10, 0, 1000.0},     // a mantissa of 1 is assumed
      {"-e2", 0, 10, 0, -100.0},
      {"  2.5", 0, 10, 0, 2.5},
      {"-2.5", 0, 10, 0, -2.5},
      {"+16", 0, 10, 0, 16.0},
      {"2..5", 0, 10, 0, 2.0},      // a second point ends it
      {"3 4", 0, 10, 0, 3.0},
      {"1.5e2", 0, 10, 0, 150.0},
      {"1.5E+2", 0, 10, 0, 150.0},
      {"5e", 0, 10, 0, 5.0},        // no exponent digits: exponent 0
      {"1e+-2", 0, 10, 0, 1.0},     // a second exponent sign ends it
      {"2e1-3", 0, 10, 0, 20.0},    // a sign after exponent digits ends it
      {"x16.0", 1, 10, 0, 16.0},    // from the start index
      {"12345678901", 0, 10, 0, 1234567890.0},  // no more than 10 characters
      {"1.25", 0, 3, 0, 1.2},       // the window cuts the fraction
      {"12", 5, 10, 7.5, 7.5},      // start past the end of the text
  };
  for (const RealCase& c : cases) {
    EXPECT_DOUBLE_EQ(parseReal(c.text, c.start, c.maxChars, c.defaultValue), c.expected)
        << '"' << c.text << "\" from " << c.start << " max " << c.maxChars;
  }
}

TEST(ParseRealTest, DiffersFromCorrectlyRoundedConversion) {
  // 0.3 reads as 3 x 0.1, one bit above the nearest double to 0.3.
  EXPECT_EQ(parseReal("0.3", 0, 10, 0), 3.0 * 0.1);
  EXPECT_NE(parseReal("0.3", 0, 10, 0), 0.3);
  // 0.25 reads as 25 x (0.1 x 0.1).
  EXPECT_EQ(parseReal("0.25", 0, 10, 0), 25.0 * (0.1 * 0.1));
  // A negative exponent multiplies by 0.1 repeatedly.
  EXPECT_EQ(parseReal("1e-2", 0, 10, 0), 0.1 * 0.1);
  EXPECT_EQ(parseReal("-1.5e-3", 0, 10, 0), 15.0 * -0.1 * (0.1 * 0.1 * 0.1));
}

TEST(ParseRealTest, HugeExponentsSaturate) {
  EXPECT_TRUE(std::isinf(parseReal("1e99999999", 0, 10, 0)));
  EXPECT_EQ(parseReal("1e-9999999", 0, 10, 0), 0.0);
  // Exponents with more digits than an int holds.
  EXPECT_TRUE(std::isinf(parseReal("2e999999999999999999", 0, 40, 0)));
  EXPECT_EQ(parseReal("2e-999999999999999999", 0, 40, 0), 0.0);
}

TEST(ParseRealTest, NullTextOrNegativeStartGivesZero) {
  EXPECT_EQ(parseReal(nullptr, 0, 10, 7.5), 0.0);
  EXPECT_EQ(parseReal("12", -1, 10, 7.5), 0.0);
}

// The complete-number tests that option values pass before they are read.
TEST(NumberTextTest, WholeNumbersOnly) {
  for (const char* yes : {"0", "7", "-5", "+12", "0002", "99999999999999999999"})
    EXPECT_TRUE(isIntegerText(yes)) << yes;
  for (const char* no : {"", "-", "+", "1.5", "1e3", "1,5", " 2", "2 ", "2x", "--2", "nan"})
    EXPECT_FALSE(isIntegerText(no)) << '"' << no << '"';
  EXPECT_FALSE(isIntegerText(nullptr));
}

TEST(NumberTextTest, RealNumbersOnly) {
  for (const char* yes : {"0", "16", "-2.5", "+.5", "5.", "1e3", "1.5E+2", "2e-7", "1e400"})
    EXPECT_TRUE(isRealText(yes)) << yes;
  for (const char* no : {"", ".", "-", "e3", ".e3", "1e", "1e+", "1.5.2", "1,5", "nan", "inf",
                         "abc", " 1", "1 ", "1e3x", "0x10", "--1"})
    EXPECT_FALSE(isRealText(no)) << '"' << no << '"';
  EXPECT_FALSE(isRealText(nullptr));
}

struct AngleCase {
  double angle;
  int base;
  double expected;
};

TEST(ClampAngleTest, FoldsIntoTheBaseRange) {
  const AngleCase cases[] = {
      {360, 0, 0},       {0, 0, 0},          {-90, 0, 270},     {720, 0, 0},
      {370.5, 0, 10.5},  {359.5, 0, 359.5},  {-360, 0, 0},
      {-180, -180, 180}, {180, -180, 180},   {-181, -180, 179}, {181, -180, -179},
      {540, -180, 180},  {10, -180, 10},     {-540, -180, 180}, {0, -180, 0},
      {90, 90, 450},     {450, 90, 450},     {451, 90, 91},
  };
  for (const AngleCase& c : cases) {
    EXPECT_DOUBLE_EQ(clampAngle(c.angle, c.base), c.expected)
        << c.angle << " base " << c.base;
  }
}

TEST(ClampAngleTest, PathologicalAnglesTerminate) {
  const double big = clampAngle(1e20, -180);
  EXPECT_GT(big, -180.0);
  EXPECT_LE(big, 180.0);
  const double small = clampAngle(-1e20, 0);
  EXPECT_GE(small, 0.0);
  EXPECT_LT(small, 360.0);
  EXPECT_TRUE(std::isnan(clampAngle(std::numeric_limits<double>::quiet_NaN(), -180)));
  EXPECT_TRUE(std::isinf(clampAngle(std::numeric_limits<double>::infinity(), 0)));
}

TEST(ToUppercaseTest, ConvertsEveryCharacter) {
  EXPECT_EQ(toUppercase("hd1'"), "HD1'");
  EXPECT_EQ(toUppercase(std::string(" cA ")), " CA ");
  EXPECT_EQ(toUppercase(""), "");
  EXPECT_EQ(toUppercase(static_cast<const char*>(nullptr)), "");
}

}  // namespace
