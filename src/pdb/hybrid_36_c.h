// Hybrid-36: atom serial numbers (5 columns) and residue numbers (4 columns) beyond
// the decimal range of their fields.
//
// A field of width w holds decimal numbers up to 10^w - 1; above that come base-36
// numbers written with upper-case digits (0-9, A-Z) whose first character is a
// letter, starting at A000 (width 4) or A0000 (width 5), and after them the same
// with lower-case letters, ending at zzzz or zzzzz:
//
//   width 4: -999 .. 9999, 10000 .. 1223055 (A000..ZZZZ), 1223056 .. 2436111 (a000..zzzz)
//   width 5: -9999 .. 99999, 100000 .. 43770015 (A0000..ZZZZZ),
//            43770016 .. 87440031 (a0000..zzzzz)
//
// Only widths 4 and 5 are supported.  Both functions return a null pointer on success
// and otherwise one of the texts "value out of range.", "unsupported width." or
// "invalid number literal."; the result is then defined (a field of `*` for encode,
// 0 for decode) and the caller decides whether to report the error.
#ifndef HAPSEL_PDB_HYBRID_36_C_H
#define HAPSEL_PDB_HYBRID_36_C_H

// Writes exactly `width` characters and a NUL into `result` (width+1 characters).
// Decimal values are right-justified with blanks.
const char* hy36encode(unsigned width, int value, char* result);

// Decodes `length` characters of `text`, which must equal the width.  Leading blanks
// are ignored, a blank after a digit counts as a zero digit, one '-' may precede the
// digits of a decimal number; an all-blank field is 0.
const char* hy36decode(unsigned width, const char* text, unsigned length, int* result);

#endif
