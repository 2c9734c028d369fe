// Checks on what a run writes to standard output.
//
// A write that fails (a full disk, /dev/full) is an error: one line
// naming the output goes to standard error, no further model is processed, and the
// exit status is 1.  The final flush is checked too, since a short output may sit
// in the buffer until the very end.
//
// An atom coordinate outside the range that the eight coordinate columns of an
// atom record hold (-999.999 to 9999.999) is written as a field of '*'.  That is
// reported once per run, naming the first such atom, since mmCIF output keeps the
// value.
#ifndef HAPSEL_HAPSEL_OUTPUTCHECKS_H
#define HAPSEL_HAPSEL_OUTPUTCHECKS_H

#include <iosfwd>

class PDBrec;

// The name of the output in messages.
inline constexpr const char* OutputName = "standard output";

// Starts a run: both reports may be written again.
void resetOutputChecks();

// Whether every write to `out` so far succeeded.  When it did not, writes the
// error line, once per run.
bool outputWritten(std::ostream& out);
// Flushes `out`, then checks it as outputWritten does.
bool outputFlushed(std::ostream& out);

// Whether each coordinate of an atom prints within its eight columns.
bool coordinatesFitColumns(const PDBrec& atom);
// Whether checkCoordinateColumns(record) would write its warning now.
bool coordinateWarningDue(const PDBrec& record);
// Warns, once per run, when an ATOM or HETATM record's coordinates do not fit.
void checkCoordinateColumns(const PDBrec& record);

#endif
