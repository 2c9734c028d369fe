// The fixed-width writer of the record layouts.
#include "pdb/pdb_sprntf.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "pdb/PDB.h"

namespace {

// Appends characters to a bounded buffer; keeps room for the closing NUL.
class Output {
public:
  Output(char* buf, std::size_t size) : _buf(buf), _size(size) {}
  void put(char c) {
    if (_buf != nullptr && _n + 1 < _size) _buf[_n++] = c;
  }
  // count copies of c, as many as there is room for.
  void put(char c, long count) {
    if (count <= 0) return;
    const std::size_t n = std::min(room(), static_cast<std::size_t>(count));
    if (n == 0) return;
    std::memset(_buf + _n, c, n);
    _n += n;
  }
  // The first len characters of s, as many as there is room for.
  void put(const char* s, std::size_t len) {
    const std::size_t n = std::min(room(), len);
    if (n == 0) return;
    std::memcpy(_buf + _n, s, n);
    _n += n;
  }
  int finish() {
    if (_buf != nullptr && _size > 0) _buf[_n] = '\0';
    return static_cast<int>(_n);
  }

private:
  // The characters that still fit before the closing NUL.
  std::size_t room() const { return _buf != nullptr && _n + 1 < _size ? _size - 1 - _n : 0; }

  char* _buf;
  std::size_t _size;
  std::size_t _n = 0;
};

struct Conversion {
  bool left = false;
  char pad = ' ';
  long width = -1;      // -1: no width
  long precision = -1;  // -1: no precision
  char letter = '\0';
};

// Parses "% [-] [0] [width] [.precision] [l|h] letter" after the '%'; returns the
// position after the letter (or of the closing NUL when the format ends early).
const char* parseConversion(const char* f, Conversion& conv) {
  for (; *f == '-' || *f == '0'; ++f) {
    if (*f == '-') conv.left = true;
    else conv.pad = '0';
  }
  auto number = [&f]() {
    long v = 0;
    for (; *f >= '0' && *f <= '9'; ++f)
      if (v < 100000) v = v * 10 + (*f - '0');
    return v;
  };
  if (*f >= '1' && *f <= '9') conv.width = number();
  if (*f == '.') {
    ++f;
    conv.precision = number();
  }
  if (*f == 'l' || *f == 'h') ++f;
  while (*f == ' ') ++f;
  conv.letter = *f;
  return *f ? f + 1 : f;
}

void overflowFill(Output& out, long width) { out.put('*', width); }

// Right- or left-justifies `body` (sign included) in the field; a zero pad goes
// between the sign and the digits.
void emitJustified(Output& out, const Conversion& conv, bool negative, const char* digits,
                   std::size_t len) {
  long used = static_cast<long>(len) + (negative ? 1 : 0);
  long pad = conv.width > used ? conv.width - used : 0;
  if (conv.left) {
    if (negative) out.put('-');
    out.put(digits, len);
    out.put(' ', pad);
  } else if (conv.pad == '0') {
    if (negative) out.put('-');
    out.put('0', pad);
    out.put(digits, len);
  } else {
    out.put(' ', pad);
    if (negative) out.put('-');
    out.put(digits, len);
  }
}

void writeInteger(Output& out, const Conversion& conv, int32_t value, bool zeroIsBlank) {
  char digits[16];
  std::size_t len = 0;
  const bool negative = value < 0;
  unsigned long long magnitude =
      negative ? static_cast<unsigned long long>(-static_cast<long long>(value))
               : static_cast<unsigned long long>(value);
  if (magnitude == 0) {
    digits[len++] = zeroIsBlank ? ' ' : '0';
  } else {
    char reversed[16];
    std::size_t r = 0;
    for (; magnitude > 0; magnitude /= 10) reversed[r++] = static_cast<char>('0' + magnitude % 10);
    while (r > 0) digits[len++] = reversed[--r];
  }
  if (conv.width >= 0 && static_cast<long>(len) + (negative ? 1 : 0) > conv.width) {
    overflowFill(out, conv.width);
    return;
  }
  emitJustified(out, conv, negative, digits, len);
}

void writeCharacter(Output& out, const Conversion& conv, char c) {
  if (c == '\0') c = ' ';
  long pad = conv.width > 1 ? conv.width - 1 : 0;
  if (!conv.left) out.put(conv.pad, pad);
  out.put(c);
  if (conv.left) out.put(conv.pad, pad);
}

void writeString(Output& out, const Conversion& conv, const char* s) {
  if (s == nullptr) s = "";
  std::size_t len = conv.precision >= 0 ? strnlen(s, static_cast<std::size_t>(conv.precision))
                                        : std::strlen(s);
  if (conv.width >= 0 && static_cast<long>(len) > conv.width) {
    overflowFill(out, conv.width);  // a name is never cut silently
    return;
  }
  long pad = conv.width > static_cast<long>(len) ? conv.width - static_cast<long>(len) : 0;
  if (!conv.left) out.put(conv.pad, pad);
  out.put(s, len);
  if (conv.left) out.put(conv.pad, pad);
}

// Fixed notation built from the last column backwards, so that a value too large
// for its columns is detected instead of widening the field.
void writeReal(Output& out, const Conversion& conv, double value) {
  const long precision = conv.precision >= 0 ? conv.precision : 6;
  const long width = conv.width >= 0 ? conv.width : precision + 4;
  constexpr long MaxField = 128;
  if (width < (precision > 0 ? precision + 2 : 1) || width > MaxField || !std::isfinite(value)) {
    overflowFill(out, width);
    return;
  }
  long double scaled = std::fabs(static_cast<long double>(value));
  for (long i = 0; i < precision && scaled <= 2147483647.0L; ++i) scaled *= 10.0L;
  scaled += 0.5L;
  if (scaled > 2147483647.0L) {
    overflowFill(out, width);
    return;
  }
  unsigned long n = static_cast<unsigned long>(scaled);

  char field[MaxField];
  long pos = width;
  for (long i = 0; i < precision; ++i, n /= 10) field[--pos] = static_cast<char>('0' + n % 10);
  if (precision > 0) field[--pos] = '.';
  if (n == 0) field[--pos] = '0';
  for (; n > 0 && pos > 0; n /= 10) field[--pos] = static_cast<char>('0' + n % 10);
  const bool negative = std::signbit(value);
  if (n > 0 || (negative && pos == 0)) {
    overflowFill(out, width);
    return;
  }
  const std::size_t len = static_cast<std::size_t>(width - pos);
  if (conv.left) {
    if (negative) out.put('-');
    out.put(field + pos, len);
    out.put(' ', width - static_cast<long>(len) - (negative ? 1 : 0));
  } else if (conv.pad == '0') {
    if (negative) out.put('-');
    out.put('0', pos - (negative ? 1 : 0));
    out.put(field + pos, len);
  } else {
    out.put(' ', pos - (negative ? 1 : 0));
    if (negative) out.put('-');
    out.put(field + pos, len);
  }
}

// Hands out the values in order.  A value of the wrong type (a fault in a layout)
// reads as zero or as an empty text, never as an arbitrary pointer.
class Values {
public:
  Values(const PrintArg* v, std::size_t n) : _v(v), _n(n) {}
  const PrintArg& next() {
    static const PrintArg none;
    return _i < _n ? _v[_i++] : none;
  }

private:
  const PrintArg* _v;
  std::size_t _n;
  std::size_t _i = 0;
};

int32_t asInt(const PrintArg& a) { return a.kind == PrintArg::INT ? a.i : 0; }
double asReal(const PrintArg& a) { return a.kind == PrintArg::REAL ? a.d : 0.0; }
const char* asText(const PrintArg& a) { return a.kind == PrintArg::TEXT ? a.s : ""; }

}  // namespace

int PDB::vsnprintf(char* buffer, std::size_t size, const char* format, const PrintArg* values,
                   std::size_t count) {
  Output out(buffer, size);
  Values args(values, count);
  if (format == nullptr) return out.finish();
  for (const char* f = format; *f != '\0';) {
    if (*f != '%') {
      out.put(*f++);
      continue;
    }
    Conversion conv;
    f = parseConversion(f + 1, conv);
    switch (conv.letter) {
      case '\0': break;
      case 'd': writeInteger(out, conv, asInt(args.next()), false); break;
      case 'D': writeInteger(out, conv, asInt(args.next()), true); break;
      case 'c': writeCharacter(out, conv, static_cast<char>(asInt(args.next()))); break;
      case 's': writeString(out, conv, asText(args.next())); break;
      case 'f': writeReal(out, conv, asReal(args.next())); break;
      default: writeCharacter(out, conv, conv.letter); break;
    }
  }
  return out.finish();
}
