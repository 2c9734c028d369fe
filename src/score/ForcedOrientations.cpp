#include "score/ForcedOrientations.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "score/AtomPositions.h"
#include "toolclasses/utility.h"

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the decimal integer (optional sign, digits) at the start of s; 0
// when there is none.
std::size_t integerLength(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  const std::size_t digits = i;
  while (i < s.size() && isDigit(s[i])) ++i;
  return i > digits ? i : 0;
}

// Length of the real number in decimal or exponent notation (optional sign,
// digits with at most one point, optional exponent) at the start of s; 0 when
// there is none.  An exponent marker without digits is not part of the number.
std::size_t realLength(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < s.size() && isDigit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && isDigit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    const std::size_t expDigits = j;
    while (j < s.size() && isDigit(s[j])) ++j;
    if (j > expDigits) i = j;
  }
  return i;
}

// Reads the number of an F or R line at the start of s into req; returns how
// many characters it took (0 when no number could be read: the value stays 0).
std::size_t readNumber(std::string_view s, OrientationRequest& req) {
  if (req.mode == OrientationRequest::FLIP) {
    const std::size_t n = integerLength(s);
    if (n > 0) {
      // Out-of-range numbers saturate; they are then reported as out of range.
      const long long v = std::strtoll(std::string(s.substr(0, n)).c_str(), nullptr, 10);
      req.number = static_cast<int>(v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : v);
    }
    return n;
  }
  const std::size_t n = realLength(s);
  if (n > 0) req.angle = std::strtod(std::string(s.substr(0, n)).c_str(), nullptr);
  return n;
}

OrientationRequest::Mode modeOf(char c) {
  switch (std::toupper(static_cast<unsigned char>(c))) {
    case 'O': return OrientationRequest::ORIGINAL;
    case 'F': return OrientationRequest::FLIP;
    case 'R': return OrientationRequest::ROTATE;
    default: return OrientationRequest::NONE;
  }
}

// The position just after the colon that opens the key, or npos when the line
// names no key (a comment mark or the end of the line comes first).
std::size_t scanToKey(std::string_view line, OrientationRequest& req) {
  if (line[0] == ':') return 1;
  req.mode = modeOf(line[0]);
  for (std::size_t i = 1; i < line.size(); ++i) {
    const char c = line[i];
    if (c == ':') return i + 1;
    if (c == '#') return std::string_view::npos;
    if (req.mode == OrientationRequest::NONE) {
      req.mode = modeOf(c);
    } else if (req.mode != OrientationRequest::ORIGINAL &&
               (c == '+' || c == '-' || isDigit(c))) {
      // Whatever lies between the number and the colon is passed over.
      readNumber(line.substr(i), req);
      const std::size_t colon = line.find(':', i);
      return colon == std::string_view::npos ? colon : colon + 1;
    }
  }
  return std::string_view::npos;
}

// --- applying a request ------------------------------------------------------------

std::string formatInt(int v) { return std::to_string(v); }

// The angle as "%.0f" writes it (whole degrees, rounded).
std::string formatWholeDegrees(double a) {
  const int n = std::snprintf(nullptr, 0, "%.0f", a);
  std::string s(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
  if (n > 0) std::snprintf(s.data(), s.size() + 1, "%.0f", a);
  return s;
}

// Fixes the group where it is now (the optimiser leaves it alone) and notes the
// orientation it is fixed in.  A flipped side chain has its swapped atoms marked
// first: once fixed, the group no longer reports its flip state.
void fixHere(Mover& m, const std::string& how, std::vector<std::string>& notes) {
  if (m.canFlip()) m.markFlipAtoms();
  notes.push_back("USER  MOD Fix    :" + m._descr + ":" + m.describeOrientation() + ": (" +
                  how + ")");
  m._valid = false;
}

std::string limitNote(const Mover& m, const char* which, const std::string& how, int states) {
  return "USER  MOD Limit  :" + m._descr + ":" + which + ": (" + how + ", " + formatInt(states) +
         " states)";
}

void dontKnowHow(const OrientationRequest& req, std::ostream& os) {
  os << "ERROR in Fix:" << req.key << ": don't know how to '" << req.text << "'\n";
}

// O: keep the input orientation.  A His keeps only its unflipped ring
// orientations and is left to the optimiser for its protonation.
int keepOriginal(const OrientationRequest& req, Mover& m, AtomPositions& xyz,
                 std::vector<std::string>& notes) {
  std::ostream& os = xyz.messageStream();
  if (m.canFlip() && m.numOrientations(Mover::LOW_RES) > 2) {
    m.limitOrientations(false, Mover::LOW_RES);
    const int n = m.numOrientations(Mover::LOW_RES);
    if (xyz.verbose())
      os << "LIM orientation=ORIG:" << req.key << ": " << n << " states\n";
    notes.push_back(limitNote(m, "           ", "o", n));
    return 0;
  }
  if (xyz.verbose()) os << "FIX orientation=ORIG:" << req.key << ":\n";
  fixHere(m, "o", notes);
  return 0;
}

// A flip that cannot take its orientation (a residue missing some of its
// atoms) is reported and left as it is, rather than noted as fixed.
bool setFlipOrientation(const OrientationRequest& req, Mover& m, int o, AtomPositions& xyz) {
  if (m.setOrientation(o, xyz, Mover::LOW_RES)) return true;
  xyz.messageStream() << "ERROR in Fix:" << req.key << ": can't set orientation to "
                      << o + 1 << ", the group is incomplete\n";
  return false;
}

// F: flip an amide; choose a His orientation, or keep its ring flipped.
int forceFlip(const OrientationRequest& req, Mover& m, AtomPositions& xyz,
              std::vector<std::string>& notes) {
  std::ostream& os = xyz.messageStream();
  const int n = m.numOrientations(Mover::LOW_RES);
  if (n <= 2) {
    if (!setFlipOrientation(req, m, 1, xyz)) return 0;
    if (xyz.verbose()) os << "FIX orientation=FLIP:" << req.key << ":\n";
    fixHere(m, "f", notes);
    return 1;
  }
  if (req.number == 0) {
    m.limitOrientations(true, Mover::LOW_RES);
    const int limited = m.numOrientations(Mover::LOW_RES);
    if (xyz.verbose())
      os << "LIM orientation=FLIP:" << req.key << ": " << limited << " states\n";
    notes.push_back(limitNote(m, "FLIP       ", "f", limited));
    return 0;
  }
  if (req.number < 0 || req.number > n) {
    os << "ERROR in Fix:" << req.key << ": can't set orientation to " << req.number
       << ", range = 1.." << n << "\n";
    return 0;
  }
  if (!setFlipOrientation(req, m, req.number - 1, xyz)) return 0;
  if (xyz.verbose()) os << "FIX orientation=  " << req.number << " :" << req.key << ":\n";
  fixHere(m, "f " + formatInt(req.number), notes);
  return 1;
}

// R: turn a rotating group to the angle given.
int forceRotation(const OrientationRequest& req, Mover& m, AtomPositions& xyz,
                  std::vector<std::string>& notes) {
  // An angle too large to hold (written with a huge exponent) would put the
  // hydrogens nowhere; such a line is refused like any line not understood.
  if (!std::isfinite(req.angle)) {
    dontKnowHow(req, xyz.messageStream());
    return 0;
  }
  const double a = clampAngle(req.angle, -180);
  m.setHydAngle(a, xyz);
  if (xyz.verbose())
    xyz.messageStream() << "FIX rot ang=" << a << " deg :" << req.key << ":\n";
  fixHere(m, "r " + formatWholeDegrees(req.angle), notes);
  return 1;
}

}  // namespace

std::optional<OrientationRequest> parseOrientationLine(std::string_view line) {
  if (line.empty() || line[0] == '#') return std::nullopt;
  OrientationRequest req;
  const std::size_t start = scanToKey(line, req);
  if (start == std::string_view::npos) return std::nullopt;
  std::size_t end = line.find(':', start);
  if (end == std::string_view::npos) end = line.size();
  if (end == start) return std::nullopt;
  req.key = std::string(line.substr(start, end - start));
  req.text = std::string(line.substr(0, end));
  return req;
}

int applyOrientationRequest(const OrientationRequest& req, AtomPositions& xyz,
                            std::vector<std::string>& notes) {
  std::ostream& os = xyz.messageStream();
  Mover* m = xyz.findMover(req.key);
  if (m == nullptr || !m->_valid) {
    os << "ERROR in Fix:" << req.key << ": not a valid adjustable group.\n";
    return 0;
  }
  switch (req.mode) {
    case OrientationRequest::ORIGINAL:
      if (m->canRotate() || m->canFlip()) return keepOriginal(req, *m, xyz, notes);
      break;
    case OrientationRequest::FLIP:
      if (m->canFlip()) return forceFlip(req, *m, xyz, notes);
      break;
    case OrientationRequest::ROTATE:
      if (m->canRotate()) return forceRotation(req, *m, xyz, notes);
      break;
    case OrientationRequest::NONE:
      break;
  }
  dontKnowHow(req, os);
  return 0;
}

int AtomPositions::forceOrientations(const std::string& fileName,
                                     std::vector<std::string>& notes) {
  // A directory opens as a stream that yields nothing; it is refused as well.
  std::error_code ec;
  std::ifstream in;
  if (!std::filesystem::is_directory(fileName, ec)) in.open(fileName);
  if (!in.is_open()) {
    _os << "ERROR in Fix: can't open orientation file \"" << fileName << "\".\n";
    return -1;
  }
  // A line longer than MaxOrientationLineLength is reported and passed over; reading goes
  // on with the next line.
  std::string line;
  int fixed = 0;
  for (long lineNumber = 1; std::getline(in, line); ++lineNumber) {
    if (line.size() > MaxOrientationLineLength) {
      _os << "ERROR in Fix: line " << lineNumber << " is longer than " << MaxOrientationLineLength
          << " characters\n";
      continue;
    }
    const std::optional<OrientationRequest> req = parseOrientationLine(line);
    if (req) fixed += applyOrientationRequest(*req, *this, notes);
  }
  return fixed;
}
