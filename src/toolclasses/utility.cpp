#include "toolclasses/utility.h"

#include <cctype>
#include <cmath>
#include <cstring>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// One past the last index a number reader may look at: the window of maxChars
// characters from start, cut short by the end of the text.  A start beyond the
// end of the text gives an empty window rather than a read past the string.
std::size_t windowEnd(const char* s, int start, int maxChars) {
  const std::size_t len = std::strlen(s);
  const std::size_t from = static_cast<std::size_t>(start);
  if (from >= len || maxChars <= 0) return from;
  const std::size_t end = from + static_cast<std::size_t>(maxChars);
  return end < len ? end : len;
}

// Folding by repeated subtraction is exact for the angles met in practice;
// values so large that 360 is below their rounding step are reduced first, so
// the loops always end.
constexpr double LargeAngle = 1.0e6;

// Exponents of real numbers are held below this (see parseReal).
constexpr int MaxExponent = 100000;

}  // namespace

int compArgStr(const char* arg, const char* keyword, int minLength) {
  if (arg == nullptr || keyword == nullptr || keyword[0] == '\0') return 0;
  const int len = static_cast<int>(std::strlen(keyword));
  for (int i = 0; i < len; ++i) {
    const char a = arg[i];
    // An abbreviation of sufficient length, possibly followed by a value.
    if (i >= minLength && (a == '\0' || a == '.' || isDigit(a))) return i;
    // Also stops at the end of a shorter argument, since '\0' matches nothing.
    if (upper(a) != upper(keyword[i])) return 0;
  }
  return len;
}

int parseInteger(const char* s, int start, int maxChars) {
  if (s == nullptr || start < 0) return 0;
  const std::size_t end = windowEnd(s, start, maxChars);
  // At most a handful of digits fit the window; accumulate unsigned so that an
  // over-long number wraps instead of overflowing.
  unsigned int value = 0;
  bool negative = false;
  bool begun = false;  // a sign or digit has been read
  for (std::size_t i = static_cast<std::size_t>(start); i < end; ++i) {
    const char c = s[i];
    if (isSpace(c)) {
      if (begun) break;
    } else if (c == '+' || c == '-') {
      if (begun) break;
      negative = (c == '-');
      begun = true;
    } else if (isDigit(c)) {
      value = value * 10u + static_cast<unsigned int>(c - '0');
      begun = true;
    } else {
      break;
    }
  }
  if (negative) value = 0u - value;
  return static_cast<int>(value);
}

double parseReal(const char* s, int start, int maxChars, double defaultValue) {
  if (s == nullptr || start < 0) return 0.0;
  const std::size_t end = windowEnd(s, start, maxChars);
  double mantissa = 0.0;
  double scale = 1.0;     // sign, and 0.1 per digit after the point
  double expBase = 10.0;  // 0.1 for a negative exponent
  int exponent = 0;
  bool begun = false, seenPoint = false, mantissaDigit = false;
  bool inExponent = false, expSign = false, expDigit = false;
  for (std::size_t i = static_cast<std::size_t>(start); i < end; ++i) {
    const char c = s[i];
    if (inExponent) {
      if ((c == '+' || c == '-') && !expSign && !expDigit) {
        expSign = true;
        if (c == '-') expBase = 0.1;
      } else if (isDigit(c)) {
        // Past a few hundred the power is already 0 or infinite, so a longer
        // exponent is held at a cap instead of overflowing.
        if (exponent < MaxExponent) exponent = exponent * 10 + (c - '0');
        expDigit = true;
      } else {
        break;
      }
    } else if (isSpace(c)) {
      if (begun) break;
    } else if (c == '+' || c == '-') {
      if (begun) break;
      scale = (c == '-') ? -1.0 : 1.0;
      begun = true;
    } else if (isDigit(c)) {
      mantissa = 10.0 * mantissa + (c - '0');
      if (seenPoint) scale *= 0.1;
      mantissaDigit = true;
      begun = true;
    } else if (c == '.') {
      if (seenPoint) break;
      seenPoint = true;
      begun = true;
    } else if (c == 'e' || c == 'E') {
      if (!mantissaDigit && !seenPoint) mantissa = 1.0;  // "e3" means 1e3
      inExponent = true;
      begun = true;
    } else {
      break;
    }
  }
  if (!mantissaDigit && !expDigit) return defaultValue;
  double power = 1.0;
  for (int k = 0; k < exponent; ++k) {
    power *= expBase;
    if (power == 0.0 || std::isinf(power)) break;  // no further change
  }
  return mantissa * scale * power;
}

namespace {

// Skips an optional sign and the digits that follow; returns how many digits.
int skipSignedDigits(const char*& s) {
  if (*s == '+' || *s == '-') ++s;
  int digits = 0;
  for (; isDigit(*s); ++s) ++digits;
  return digits;
}

}  // namespace

bool isIntegerText(const char* s) {
  if (s == nullptr) return false;
  return skipSignedDigits(s) > 0 && *s == '\0';
}

bool isRealText(const char* s) {
  if (s == nullptr) return false;
  int digits = skipSignedDigits(s);
  if (*s == '.') {
    for (++s; isDigit(*s); ++s) ++digits;
  }
  if (digits == 0) return false;
  if (*s == 'e' || *s == 'E') {
    ++s;
    if (skipSignedDigits(s) == 0) return false;
  }
  return *s == '\0';
}

double clampAngle(double angle, int base) {
  if (!std::isfinite(angle)) return angle;
  if (std::fabs(angle) > LargeAngle) angle = std::fmod(angle, 360.0);
  if (base == 0) {
    while (angle >= 360.0) angle -= 360.0;
    while (angle < 0.0) angle += 360.0;
  } else {
    const double low = base;
    const double high = low + 360.0;
    while (angle > high) angle -= 360.0;
    while (angle <= low) angle += 360.0;
  }
  return angle;
}

std::string toUppercase(const char* text) {
  return text == nullptr ? std::string() : toUppercase(std::string(text));
}

std::string toUppercase(const std::string& text) {
  std::string out(text);
  for (char& c : out) c = upper(c);
  return out;
}
