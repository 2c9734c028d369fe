// column_sscanf: a scanf-like reader of fixed-column text.
//
// PDB-format files and the het connection dictionary are fixed-column text: every
// field owns a column range, blanks are significant, and a line may end early.  The
// reader walks the format and the line together and consumes exactly the columns the
// format names.  An end-of-line character is NUL, line feed or carriage return; no
// rule ever reads past one, so a carriage return left by CR LF line ends behaves like
// the end of the string.
//
// Format language (w is an optional decimal width; missing or 0 means 1):
//   any character but %   a literal: matched and passed when equal, ignored at the end
//                         of the line, any other character is a mismatch (-1)
//   %w<blank>             skip up to w columns
//   %wc                   copy up to w characters over w blanks (no NUL appended)
//   %ws                   copy up to w characters, add a NUL, drop trailing whitespace;
//                         empty at the end of the line; leading blanks stay
//   %wd                   base-10 32-bit integer (leading blanks and sign allowed, the
//                         rest of the field must be digits); all blank or past the end
//                         of the line gives 0; a value outside 32 bits is a mismatch
//   %wf                   decimal floating number into a double, likewise (0.0)
// Every conversion that starts before the end of the line counts one; the count is
// returned, or -1 at the first mismatch (destinations already filled keep their
// values).
//
// Destinations, in conversion order: char arrays for c and s (large enough for w or
// w+1 characters), int32_t for d, double for f.  They are passed as typed pointers
// and checked against the conversions: a destination of the wrong type, or a missing
// one, makes the reader return -1 rather than write through it.
#ifndef HAPSEL_TOOLCLASSES_COLUMN_SSCANF_H
#define HAPSEL_TOOLCLASSES_COLUMN_SSCANF_H

#include <cstddef>
#include <cstdint>

// One destination of the reader, tagged with its type.
struct ScanDest {
  enum Kind { NONE, TEXT, INT, REAL };
  Kind kind = NONE;
  void* ptr = nullptr;

  ScanDest() = default;
  ScanDest(char* p) : kind(TEXT), ptr(p) {}
  ScanDest(int32_t* p) : kind(INT), ptr(p) {}
  ScanDest(double* p) : kind(REAL), ptr(p) {}
};

// The reader over an array of destinations.  With `acceptDefaultOne` the conversion R
// is also known: as f, but a field that starts at or after the end of the line gives
// 1.0 (the occupancy of an atom line that stops before its occupancy columns).
int column_vsscanf(const char* line, const char* format, const ScanDest* dests,
                   std::size_t count, bool acceptDefaultOne = false);

template <typename... Dest>
int column_sscanf(const char* line, const char* format, Dest*... dests) {
  const ScanDest d[] = {ScanDest(dests)..., ScanDest()};
  return column_vsscanf(line, format, d, sizeof...(Dest));
}

#endif
