#include "pdb/hybrid_36_c.h"

#include <cstdio>

namespace {

const char* const OutOfRange = "value out of range.";
const char* const UnsupportedWidth = "unsupported width.";
const char* const InvalidLiteral = "invalid number literal.";

const char UpperDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
const char LowerDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";

// 36^(width-1) and 10^width for the supported widths.
long power36(unsigned width) { return width == 4 ? 46656L : 1679616L; }
long power10(unsigned width) { return width == 4 ? 10000L : 100000L; }

void fillStars(unsigned width, char* result) {
  for (unsigned i = 0; i < width; ++i) result[i] = '*';
  result[width] = '\0';
}

// Writes `value` (non-negative) in base 36 over exactly `width` characters.
void encodeBase36(unsigned width, long value, const char* digits, char* result) {
  for (unsigned i = width; i > 0; --i) {
    result[i - 1] = digits[value % 36];
    value /= 36;
  }
  result[width] = '\0';
}

// Value of one base-36 digit in the given alphabet, or -1.
int digitValue(char c, bool upper) {
  if (c >= '0' && c <= '9') return c - '0';
  if (upper && c >= 'A' && c <= 'Z') return c - 'A' + 10;
  if (!upper && c >= 'a' && c <= 'z') return c - 'a' + 10;
  return -1;
}

// Leading blanks are ignored, a blank after a digit counts as the digit 0; `allowSign`
// lets one '-' stand before the digits.  An all-blank text is 0.
bool decodeDigits(const char* text, unsigned length, int base, bool upper, bool allowSign,
                  long* value) {
  unsigned i = 0;
  while (i < length && text[i] == ' ') ++i;
  bool negative = false;
  if (allowSign && i < length && text[i] == '-') {
    negative = true;
    ++i;
    if (i == length) return false;
  }
  long v = 0;
  for (; i < length; ++i) {
    int d = (text[i] == ' ') ? 0 : digitValue(text[i], upper);
    if (d < 0 || d >= base) return false;
    v = v * base + d;
  }
  *value = negative ? -v : v;
  return true;
}

}  // namespace

const char* hy36encode(unsigned width, int value, char* result) {
  if (width != 4 && width != 5) {
    fillStars(width, result);
    return UnsupportedWidth;
  }
  const long v = value;
  const long decimalLimit = power10(width);
  const long blockSize = 26 * power36(width);  // numbers per letter case
  const long decimalFloor = -(decimalLimit / 10 - 1);
  if (v >= decimalFloor && v < decimalLimit) {
    std::snprintf(result, width + 1, "%*ld", static_cast<int>(width), v);
    return nullptr;
  }
  // The first base-36 number with a letter in front is 10 * 36^(width-1).
  const long firstLetter = 10 * power36(width);
  if (v >= decimalLimit && v < decimalLimit + blockSize) {
    encodeBase36(width, v - decimalLimit + firstLetter, UpperDigits, result);
    return nullptr;
  }
  if (v >= decimalLimit + blockSize && v < decimalLimit + 2 * blockSize) {
    encodeBase36(width, v - decimalLimit - blockSize + firstLetter, LowerDigits, result);
    return nullptr;
  }
  fillStars(width, result);
  return OutOfRange;
}

const char* hy36decode(unsigned width, const char* text, unsigned length, int* result) {
  *result = 0;
  if (length != width) return InvalidLiteral;
  const unsigned char first = static_cast<unsigned char>(length > 0 ? text[0] : ' ');
  const bool upper = first >= 'A' && first <= 'Z';
  const bool lower = first >= 'a' && first <= 'z';
  if (width != 4 && width != 5) return UnsupportedWidth;
  long value = 0;
  if (!upper && !lower) {
    if (!decodeDigits(text, length, 10, false, true, &value)) return InvalidLiteral;
    *result = static_cast<int>(value);
    return nullptr;
  }
  if (!decodeDigits(text, length, 36, upper, false, &value)) return InvalidLiteral;
  const long decimalLimit = power10(width);
  const long firstLetter = 10 * power36(width);
  // Upper case continues the decimal range; lower case follows the upper-case block.
  value += decimalLimit - firstLetter;
  if (lower) value += 26 * power36(width);
  *result = static_cast<int>(value);
  return nullptr;
}
