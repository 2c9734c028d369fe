// Small structures for the contact-score tests: atoms built from ATOM lines with
// a chosen atom type, and an atom position index with the run's default scoring
// settings over them.
#ifndef HAPSEL_TESTS_SCORE_SCOREATOMS_H
#define HAPSEL_TESTS_SCORE_SCOREATOMS_H

#include <cstdio>
#include <iostream>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "chem/ElementInfo.h"
#include "model/PDBrec.h"
#include "pdb/PDB.h"
#include "score/AtomPositions.h"
#include "score/DotSph.h"

struct TestAtom {
  const char* name = " C";    // as stored: leading blank kept, no trailing blanks
  const char* resName = "ALA";
  int resSeq = 1;
  Point3d xyz = Point3d();
  const char* type = "C";     // key of the atom type in the standard table
  char altLoc = ' ';
  const char* chain = " A";
  double occupancy = 1.0;
  int flags = 0;              // record flags: charges
  const char* kind = "ATOM";
  char iCode = ' ';
};

inline const ElementInfo& atomType(const char* key) {
  const ElementInfo* e = ElementInfo::StdElemTbl().element(key);
  if (e == nullptr) {
    std::fprintf(stderr, "no atom type %s\n", key);
    std::abort();
  }
  return *e;
}

inline std::unique_ptr<PDBrec> makeAtom(const TestAtom& s) {
  char line[128];
  std::snprintf(line, sizeof line,
                "%-6s%5d %-4s%c%-3s%2s%4d%c   %8.3f%8.3f%8.3f%6.2f%6.2f",
                s.kind, 1, s.name, s.altLoc, s.resName, s.chain, s.resSeq, s.iCode,
                s.xyz.x(), s.xyz.y(), s.xyz.z(), s.occupancy, 10.0);
  auto r = std::make_unique<PDBrec>(PDB(line));
  r->elem(atomType(s.type));
  r->flags(s.flags);
  // Exact coordinates: the line holds only three decimals.
  r->loc(s.xyz);
  r->occupancy(s.occupancy);
  return r;
}

// Default scoring settings: regular and charged H-bond allowances 0.6 and 0.8,
// bad-bump cut 0.4, occupancy cutoff 0.01, 16 dots per square angstrom.
struct ScoreSettings {
  bool onlyA = false;
  int nBondCutoff = 3;
  float minRegHBgap = 0.6f;
  float minChargedHBgap = 0.8f;
  float badBumpGapCut = 0.4f;
  float probeRadius = 0.0f;
  float occCutoff = 0.01f;
  float density = 16.0f;
};

// A model under construction: owns the records (as the record list does) and an
// index over them.
class TestModel {
public:
  explicit TestModel(const ScoreSettings& s = ScoreSettings())
      : settings(s), dots(s.density),
        index(s.onlyA, false, false, false, s.nBondCutoff, s.minRegHBgap,
              s.minChargedHBgap, s.badBumpGapCut, dots, s.probeRadius, 0.0f, s.occCutoff,
              false, false, false, std::cerr) {}

  // Adds an atom to the records and to the index.
  PDBrec* add(const TestAtom& s) {
    records.push_back(makeAtom(s));
    index.put(records.back().get());
    return records.back().get();
  }

  struct Score {
    double total;
    float bump;
    float hb;
    bool badBump;
  };
  // Scores atom a where it is, on the sphere of its own radius, with a nearby
  // radius large enough for every atom type.
  Score score(const PDBrec& a, const std::list<PDBrec*>& exclude = {},
              bool onlyBumps = false, float probe = -1.0f) {
    Score s{};
    const float p = probe < 0.0f ? settings.probeRadius : probe;
    const float nearby = 2.5f + p + a.elem().explicitHRadius();
    s.total = index.atomScore(a, a.loc(), nearby, exclude,
                              dots.fetch(a.elem().explicitHRadius()), p, onlyBumps,
                              s.bump, s.hb, s.badBump);
    return s;
  }

  ScoreSettings settings;
  DotSphManager dots;
  PDBrecList records;
  AtomPositions index;
};

#endif
