/*
 * These tests drive hy36encode and hy36decode, which turn integers into fixed-width text fields
 * and back. Two parameterized tables pin down exact texts, values and error messages at the range
 * limits and for malformed input. A round trip then feeds the output of the encoder to the decoder
 * around each limit, and a last test looks at the carry between letter-range digits. Both
 * functions report success by returning null and failure by returning a message.
 */
#include "pdb/hybrid_36_c.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

const std::string OutOfRange = "value out of range.";
const std::string Unsupported = "unsupported width.";
const std::string Invalid = "invalid number literal.";

// A failing case still has a text: the field filled with as many asterisks as the width.
struct EncodeCase {
  unsigned width;
  int value;
  const char* text;
  const char* error;  // null on success
};

class Hybrid36Encode : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(Hybrid36Encode, Text) {
  const EncodeCase& c = GetParam();
  // The widest field in the table has six characters, so eight bytes also hold the terminating
  // NUL.
  char buf[8];
  const char* err = hy36encode(c.width, c.value, buf);
  EXPECT_STREQ(buf, c.text) << c.value;
  if (c.error) {
    // This must be an ASSERT, because building a std::string from a null pointer on the next line
    // would be undefined.
    ASSERT_NE(err, nullptr);
    EXPECT_EQ(std::string(err), c.error);
  } else {
    EXPECT_EQ(err, nullptr);
  }
}

// Each letter range starts at a leading A or a, so it holds 26 * 36^3 = 1213056 values at width 4.
// Upper case therefore runs from 10000 to 1223055 and lower case from 1223056 to 2436111. Negative
// numbers have only decimal form and lose a column to the sign, which puts the lower limit at
// -999.
INSTANTIATE_TEST_SUITE_P(
    Cases, Hybrid36Encode,
    ::testing::Values(
        EncodeCase{4, 1, "   1", nullptr}, EncodeCase{4, 9999, "9999", nullptr},
        EncodeCase{4, 10000, "A000", nullptr}, EncodeCase{4, 10001, "A001", nullptr},
        EncodeCase{4, -999, "-999", nullptr}, EncodeCase{4, 1223055, "ZZZZ", nullptr},
        EncodeCase{4, 1223056, "a000", nullptr}, EncodeCase{4, 2436111, "zzzz", nullptr},
        EncodeCase{4, -1000, "****", "value out of range."},
        EncodeCase{4, 2436112, "****", "value out of range."},
        EncodeCase{5, 1, "    1", nullptr}, EncodeCase{5, 99999, "99999", nullptr},
        EncodeCase{5, 100000, "A0000", nullptr}, EncodeCase{5, 43770015, "ZZZZZ", nullptr},
        EncodeCase{5, 43770016, "a0000", nullptr}, EncodeCase{5, 87440031, "zzzzz", nullptr},
        EncodeCase{5, -9999, "-9999", nullptr},
        EncodeCase{5, -10000, "*****", "value out of range."},
        EncodeCase{5, 87440032, "*****", "value out of range."},
        EncodeCase{5, INT32_MIN, "*****", "value out of range."},
        EncodeCase{3, 5, "***", "unsupported width."},
        EncodeCase{6, 5, "******", "unsupported width."}));

struct DecodeCase {
  unsigned width;
  const char* text;
  int value;
  const char* error;
};

class Hybrid36Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Hybrid36Decode, Value) {
  const DecodeCase& c = GetParam();
  // No case expects 12345, so a decoder that left the output untouched would be noticed, also on
  // failure, where 0 is expected.
  int v = 12345;
  // The real text length is passed rather than the width, which is what lets "12" and "12345" fail
  // at width 4.
  const char* err = hy36decode(c.width, c.text, static_cast<unsigned>(std::strlen(c.text)), &v);
  EXPECT_EQ(v, c.value) << '"' << c.text << '"';
  if (c.error) {
    ASSERT_NE(err, nullptr) << '"' << c.text << '"';
    EXPECT_EQ(std::string(err), c.error);
  } else {
    // The streamed err is evaluated only when the expectation fails, and then it is not null.
    EXPECT_EQ(err, nullptr) << '"' << c.text << '"' << err;
  }
}

// Leading blanks are skipped, but later ones count as zero digits: " 1 2 " reads as 1, 0, 2, 0.
// The literal with \xe9 is split in two because a hex escape would otherwise swallow the following
// 1 and 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, Hybrid36Decode,
    ::testing::Values(
        DecodeCase{4, "A000", 10000, nullptr}, DecodeCase{4, "9999", 9999, nullptr},
        DecodeCase{4, "ZZZZ", 1223055, nullptr}, DecodeCase{4, "a000", 1223056, nullptr},
        DecodeCase{4, "zzzz", 2436111, nullptr}, DecodeCase{5, "A0000", 100000, nullptr},
        DecodeCase{5, "99999", 99999, nullptr}, DecodeCase{5, "zzzzz", 87440031, nullptr},
        DecodeCase{5, "    1", 1, nullptr},
        DecodeCase{5, " 1 2 ", 1020, nullptr},  // a blank after a digit is a zero digit
        DecodeCase{4, "    ", 0, nullptr}, DecodeCase{4, " -12", -12, nullptr},
        DecodeCase{5, "-9999", -9999, nullptr}, DecodeCase{4, "A 00", 10000, nullptr},
        // The length must equal the width.
        DecodeCase{4, "12", 0, "invalid number literal."},
        DecodeCase{4, "12345", 0, "invalid number literal."},
        DecodeCase{4, "12x4", 0, "invalid number literal."},
        DecodeCase{4, "A00a", 0, "invalid number literal."},  // digit of the other alphabet
        DecodeCase{4, "a00A", 0, "invalid number literal."},
        DecodeCase{4, "1-23", 0, "invalid number literal."},
        DecodeCase{4, "  --", 0, "invalid number literal."},
        DecodeCase{4, "   -", 0, "invalid number literal."},
        DecodeCase{4, " \xe9" "12", 0, "invalid number literal."},  // above 127
        DecodeCase{4, "A-00", 0, "invalid number literal."},
        DecodeCase{3, "abc", 0, "unsupported width."},
        DecodeCase{3, "123", 0, "unsupported width."}));

// Every value around the edges of the three ranges survives encode then decode.
TEST(Hybrid36, RoundTripsAroundEveryBoundary) {
  const int edges4[] = {-999, -1, 0, 1, 9999, 10000, 1223055, 1223056, 2436111};
  const int edges5[] = {-9999, 0, 99999, 100000, 43770015, 43770016, 87440031};
  auto check = [](unsigned width, int centre) {
    for (int v = centre - 40; v <= centre + 40; ++v) {
      char buf[8];
      // Windows at the outer limits reach values that have no encoding, such as -1039 to -1000
      // around -999, and these are passed over.
      if (hy36encode(width, v, buf) != nullptr) continue;
      int back = 0;
      // A failed ASSERT leaves only the lambda, so the remaining edges are still checked.
      ASSERT_EQ(hy36decode(width, buf, width, &back), nullptr) << buf;
      ASSERT_EQ(back, v) << buf;
    }
  };
  for (int e : edges4) check(4, e);
  for (int e : edges5) check(5, e);
}

// Encoding is monotone in the text order of one alphabet: the next value is the next
// base-36 number.
TEST(Hybrid36, UpperCaseRangeCountsInBase36) {
  char buf[8];
  hy36encode(4, 10000 + 35, buf);
  EXPECT_STREQ(buf, "A00Z");
  hy36encode(4, 10000 + 36, buf);
  EXPECT_STREQ(buf, "A010");
}

}  // namespace
