#include "toolclasses/column_sscanf.h"

#include <charconv>
#include <climits>
#include <cstring>

namespace {

bool isEndOfLine(char c) { return c == '\0' || c == '\n' || c == '\r'; }

bool isWhite(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Numbers are converted from a small scratch copy of the field; no layout has a
// numeric field wider than 10 columns.
constexpr std::size_t ScratchSize = 64;

// Copies up to `width` characters of the field at `pos`, stopping at the end of the
// line, into `scratch` (at most ScratchSize-1 of them) with trailing whitespace
// removed.  Returns the number of line characters consumed.
std::size_t takeNumericField(const char* pos, int width, char* scratch) {
  std::size_t n = 0;
  while (n < static_cast<std::size_t>(width) && !isEndOfLine(pos[n])) ++n;
  std::size_t kept = n < ScratchSize - 1 ? n : ScratchSize - 1;
  std::memcpy(scratch, pos, kept);
  while (kept > 0 && isWhite(scratch[kept - 1])) --kept;
  scratch[kept] = '\0';
  return n;
}

const char* skipLeadingWhite(const char* s) {
  while (isWhite(*s)) ++s;
  return s;
}

// Base-10 integer with optional leading whitespace and sign; the whole text must be
// used.  An all-blank text is 0.  A value outside 32 bits does not fit the record
// and is treated as a mismatch, so the line is kept as raw text instead.
bool convertInt(const char* text, int32_t* out) {
  const char* s = skipLeadingWhite(text);
  if (*s == '\0') { *out = 0; return true; }
  bool negative = false;
  if (*s == '+' || *s == '-') { negative = (*s == '-'); ++s; }
  if (!isDigit(*s)) return false;
  long long v = 0;
  for (; isDigit(*s); ++s) {
    v = v * 10 + (*s - '0');
    if (v > static_cast<long long>(INT_MAX) + 1) return false;
  }
  if (*s != '\0') return false;
  if (negative) v = -v;
  if (v > INT_MAX || v < INT_MIN) return false;
  *out = static_cast<int32_t>(v);
  return true;
}

// Decimal floating number: sign, digits, point, exponent.  Words such as inf or nan
// and hexadecimal forms are not numbers in a coordinate field.
bool convertReal(const char* text, double* out) {
  const char* s = skipLeadingWhite(text);
  if (*s == '\0') { *out = 0.0; return true; }
  bool negative = false;
  if (*s == '+' || *s == '-') { negative = (*s == '-'); ++s; }
  const char* start = s;
  int mantissaDigits = 0;
  while (isDigit(*s)) { ++s; ++mantissaDigits; }
  if (*s == '.') {
    ++s;
    while (isDigit(*s)) { ++s; ++mantissaDigits; }
  }
  if (mantissaDigits == 0) return false;
  if (*s == 'e' || *s == 'E') {
    ++s;
    if (*s == '+' || *s == '-') ++s;
    if (!isDigit(*s)) return false;
    while (isDigit(*s)) ++s;
  }
  if (*s != '\0') return false;
  double v = 0.0;
  auto [end, ec] = std::from_chars(start, s, v, std::chars_format::general);
  if (ec != std::errc() || end != s) return false;  // out of the double range
  *out = negative ? -v : v;
  return true;
}

// Hands out the destinations in order, refusing one of the wrong type.
class Destinations {
public:
  Destinations(const ScanDest* d, std::size_t n) : _d(d), _n(n) {}
  void* next(ScanDest::Kind kind) {
    if (_i >= _n || _d[_i].kind != kind || _d[_i].ptr == nullptr) return nullptr;
    return _d[_i++].ptr;
  }

private:
  const ScanDest* _d;
  std::size_t _n;
  std::size_t _i = 0;
};

}  // namespace

int column_vsscanf(const char* line, const char* format, const ScanDest* dests,
                   std::size_t count, bool acceptDefaultOne) {
  if (line == nullptr || format == nullptr) return -1;
  Destinations out(dests, count);
  const char* pos = line;
  int result = 0;
  char scratch[ScratchSize];

  for (const char* f = format; *f != '\0'; ++f) {
    if (*f != '%') {
      if (*pos == *f) ++pos;
      else if (!isEndOfLine(*pos)) return -1;
      continue;
    }
    int width = 0;
    ++f;
    while (isDigit(*f)) {
      if (width < 100000) width = width * 10 + (*f - '0');
      ++f;
    }
    if (width == 0) width = 1;
    const char conversion = *f;
    if (conversion == '\0') return -1;

    const bool atEnd = isEndOfLine(*pos);
    if (!atEnd) ++result;

    switch (conversion) {
      case ' ':
        for (int i = 0; i < width && !isEndOfLine(*pos); ++i) ++pos;
        break;
      case 'c': {
        char* d = static_cast<char*>(out.next(ScanDest::TEXT));
        if (!d) return -1;
        std::memset(d, ' ', width);
        for (int i = 0; i < width && !isEndOfLine(*pos); ++i) d[i] = *pos++;
        break;
      }
      case 's': {
        char* d = static_cast<char*>(out.next(ScanDest::TEXT));
        if (!d) return -1;
        int n = 0;
        while (n < width && !isEndOfLine(*pos)) d[n++] = *pos++;
        d[n] = '\0';
        while (n > 0 && isWhite(d[n - 1])) d[--n] = '\0';
        break;
      }
      case 'd': {
        auto* d = static_cast<int32_t*>(out.next(ScanDest::INT));
        if (!d) return -1;
        if (atEnd) { *d = 0; break; }
        pos += takeNumericField(pos, width, scratch);
        if (!convertInt(scratch, d)) return -1;
        break;
      }
      case 'R':
        if (!acceptDefaultOne) return -1;
        [[fallthrough]];
      case 'f': {
        auto* d = static_cast<double*>(out.next(ScanDest::REAL));
        if (!d) return -1;
        if (atEnd) { *d = (conversion == 'R') ? 1.0 : 0.0; break; }
        pos += takeNumericField(pos, width, scratch);
        if (!convertReal(scratch, d)) return -1;
        break;
      }
      default:
        return -1;
    }
  }
  return result;
}
