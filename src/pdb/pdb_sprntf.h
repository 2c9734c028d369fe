// The fixed-width writer behind PDB::sprintf: a printf-like routine for the record
// layouts that never lets a value spill out of its field.
//
// Conversions: % [-] [0] [width] [.precision] [l|h] letter, blanks before the letter
// skipped.  `-` left-justifies, `0` pads with zeros; l and h are ignored.
//   d   signed 32-bit decimal; the sign takes one column of the width
//   D   as d, but zero prints blank (record and continuation numbers that vanish)
//   c   one character; NUL prints as a blank
//   s   the string, cut to the precision when one is given
//   f   fixed notation, precision 6 by default, width precision+4 by default; rounds
//       half away from zero in extended precision
//   any other letter prints itself (so %% prints one %)
// A field whose value does not fit its width is filled with `*` over the whole width
// (the overflow fill), so a misfit value is always visible and never shifts the
// columns that follow.
#ifndef HAPSEL_PDB_PDB_SPRNTF_H
#define HAPSEL_PDB_PDB_SPRNTF_H

#include <cstddef>
#include <cstdint>
#include <string>

// One value handed to the writer, tagged with its type.  Characters travel as int.
struct PrintArg {
  enum Kind { NONE, INT, REAL, TEXT };
  Kind kind = NONE;
  int32_t i = 0;
  double d = 0.0;
  const char* s = nullptr;

  PrintArg() = default;
  PrintArg(int v) : kind(INT), i(v) {}
  // Wider integers are clamped to 32 bits; a clamped value shows as an overflow fill
  // in any field narrower than ten columns.
  PrintArg(long v) : kind(INT), i(clamp(v)) {}
  PrintArg(long long v) : kind(INT), i(clamp(v)) {}
  PrintArg(unsigned v) : kind(INT), i(clamp(static_cast<long long>(v))) {}
  PrintArg(unsigned long v) : kind(INT), i(clampUnsigned(v)) {}
  PrintArg(unsigned long long v) : kind(INT), i(clampUnsigned(v)) {}
  PrintArg(char v) : kind(INT), i(static_cast<unsigned char>(v)) {}
  PrintArg(double v) : kind(REAL), d(v) {}
  PrintArg(const char* v) : kind(TEXT), s(v) {}
  PrintArg(char* v) : kind(TEXT), s(v) {}
  template <std::size_t N>
  PrintArg(const char (&v)[N]) : kind(TEXT), s(v) {}
  template <std::size_t N>
  PrintArg(char (&v)[N]) : kind(TEXT), s(v) {}
  // The text must outlive the call (a temporary lives until the end of the statement).
  PrintArg(const std::string& v) : kind(TEXT), s(v.c_str()) {}

private:
  static int32_t clamp(long long v) {
    return v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v));
  }
  static int32_t clampUnsigned(unsigned long long v) {
    return v > static_cast<unsigned long long>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(v);
  }
};

#endif
