// Whether an ATOM or HETATM line can be read as an atom.
//
// The fixed-column reader takes what stands in an atom's columns.  Some damage
// would still give it an atom, with values the file never held: a line cut before
// the end of its z coordinate reads the missing coordinates as 0.000, a tab moves
// every later field out of its columns, and a NUL byte ends the line where it
// stands.  Other damage (a coordinate, occupancy or B-factor that is not a finite
// number) makes the reader refuse the line.  Such a line is no atom: it is kept as
// the text it was and reported, and hydrogens are placed as if it were absent.
//
//     std::string why = atomLineProblem(line, length);   // empty: an atom
//     // why == "the x coordinate \"abc.de\" is not a number"
#ifndef HAPSEL_PDB_ATOMLINECHECK_H
#define HAPSEL_PDB_ATOMLINECHECK_H

#include <cstddef>
#include <string>

// The column that ends the z coordinate: an atom line must reach it.
inline constexpr std::size_t AtomLineMinLength = 54;

// What keeps an ATOM or HETATM line from being read as an atom, in words for a
// warning, or an empty text when nothing does.  The line holds `length` characters
// without its line end and may contain NUL bytes.  Checked in this order: a NUL
// byte or a carriage return inside the line, a tab followed by further text, a
// line shorter than 54 columns, a blank coordinate, and a coordinate, occupancy or
// B-factor that is not a finite number.
std::string atomLineProblem(const char* line, std::size_t length);

// The same checks but the last: the damage that the fixed-column reader does not
// refuse by itself.  Enough for a line whose fields the reader has accepted.
std::string atomLineLayoutProblem(const char* line, std::size_t length);

#endif
