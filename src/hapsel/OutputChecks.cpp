/*
 * Detects a failed output stream and coordinates too wide for their columns, and reports each on
 * standard error. Two file-wide flags silence repeats until resetOutputChecks clears them;
 * outputWritten still returns false on every call after a failure.
 */
#include "hapsel/OutputChecks.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "model/PDBrec.h"

namespace {

bool writeFailureReported = false;
bool wideCoordinateReported = false;

// Whether a coordinate prints as %8.3f in at most eight characters.  Values well
// inside the range need no printing; near its ends the rounding decides.
bool fitsColumns(double v) {
  if (v > -999.9 && v < 9999.9)
    return true;
  char text[64];
  const int n = std::snprintf(text, sizeof text, "%.3f", v);
  // Rounding can add a digit: 9999.9996 prints as "10000.000", nine characters, and fails, while
  // 9999.9994 prints as "9999.999" and fits. snprintf returns the untruncated length, so a huge
  // value fails too.
  return n > 0 && n <= 8;
}

}  // namespace

void resetOutputChecks() {
  writeFailureReported = false;
  wideCoordinateReported = false;
}

bool outputWritten(std::ostream& out) {
  if (out.good())
    return true;
  if (!writeFailureReported) {
    writeFailureReported = true;
    // Saved before anything is written to cerr, which could change errno.
    const int reason = errno;
    std::cerr << "hapsel: cannot write to " << OutputName;
    if (reason != 0)
      std::cerr << ": " << std::strerror(reason);
    std::cerr << std::endl;
  }
  return false;
}

bool outputFlushed(std::ostream& out) {
  // The flush itself can fail and set the stream's state, so the check comes after it.
  if (out.good())
    out.flush();
  return outputWritten(out);
}

bool coordinatesFitColumns(const PDBrec& atom) {
  return fitsColumns(atom.x()) && fitsColumns(atom.y()) && fitsColumns(atom.z());
}

bool coordinateWarningDue(const PDBrec& record) {
  return !wideCoordinateReported && record.isAtom() && !coordinatesFitColumns(record);
}

void checkCoordinateColumns(const PDBrec& record) {
  if (!coordinateWarningDue(record))
    return;
  wideCoordinateReported = true;
  std::cerr << "WARNING: atom \"" << record.recName() << "\" at (" << record.x() << ", "
            << record.y() << ", " << record.z()
            << ") has a coordinate outside the PDB columns (-999.999 to 9999.999), written as"
            << " ********; it and any others are kept in full by mmCIF output (-CIFout)"
            << std::endl;
}
