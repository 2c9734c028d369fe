// Builders of ATOM-format lines for the record model tests, so that each test
// names only the fields it is about.
#ifndef HAPSEL_TESTS_MODEL_ATOMLINES_H
#define HAPSEL_TESTS_MODEL_ATOMLINES_H

#include <cstdio>
#include <string>

#include "model/PDBrec.h"
#include "pdb/PDB.h"

struct AtomSpec {
  const char* name = " CA ";  // columns 13-16, as in the file
  const char* resName = "ALA";
  const char* chain = " A";   // columns 21-22
  int resSeq = 1;
  char iCode = ' ';
  char altLoc = ' ';
  double x = 0.0, y = 0.0, z = 0.0;
  const char* segID = "";
  const char* kind = "ATOM";  // ATOM, HETATM, SIGATM
};

// A full ATOM/HETATM/SIGATM line in standard columns.
inline std::string atomLine(const AtomSpec& s) {
  char buf[128];
  std::snprintf(buf, sizeof buf,
                "%-6s%5d %-4s%c%-3s%2s%4d%c   %8.3f%8.3f%8.3f%6.2f%6.2f      %-4s",
                s.kind, 1, s.name, s.altLoc, s.resName, s.chain, s.resSeq, s.iCode, s.x,
                s.y, s.z, 1.0, 10.0, s.segID);
  return buf;
}

// An ANISOU or SIGUIJ line for an atom.
inline std::string anisouLine(const AtomSpec& s, const char* kind = "ANISOU") {
  char buf[128];
  std::snprintf(buf, sizeof buf,
                "%-6s%5d %-4s%c%-3s%2s%4d%c %7d%7d%7d%7d%7d%7d", kind, 1, s.name,
                s.altLoc, s.resName, s.chain, s.resSeq, s.iCode, 100, 200, 300, 0, 0, 0);
  return buf;
}

inline PDBrec atomRec(const AtomSpec& s) { return PDBrec(PDB(atomLine(s).c_str())); }

#endif
