// A small model run through hydrogen building in-process: the records read from
// PDB text, an atom position index over them, a het dictionary, and what the walk
// wrote to standard error.
#ifndef HAPSEL_TESTS_HAPSEL_WALKFIXTURE_H
#define HAPSEL_TESTS_HAPSEL_WALKFIXTURE_H

#include <gtest/gtest.h>

#include <cstring>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "chem/CTab.h"
#include "hapsel/RecordList.h"
#include "hapsel/ResidueWalk.h"
#include "hapsel/RunDriver.h"
#include "hapsel/Tally.h"
#include "model/PDBrec.h"
#include "score/AtomPositions.h"
#include "score/DotSph.h"
#include "toolclasses/RunSettings.h"

// The hand-made het dictionary of the chemistry tests.
inline std::string handMadeDictionary() {
  return std::string(HAPSEL_TEST_DATA) + "/dict/plans.txt";
}

// Collects standard error while alive.
class CaptureStderr {
public:
  CaptureStderr() : _old(std::cerr.rdbuf(_buf.rdbuf())) {}
  ~CaptureStderr() { std::cerr.rdbuf(_old); }
  std::string text() const { return _buf.str(); }

private:
  std::ostringstream _buf;
  std::streambuf* _old;
};

class WalkModel {
public:
  explicit WalkModel(const std::string& pdbText,
                     const std::string& dictFile = handMadeDictionary()) {
    std::istringstream in(pdbText);
    {
      CaptureStderr quiet;  // element-guess warnings of odd test names
      inputRecords(in, records);
      dict = std::make_unique<CTab>(dictFile, 1000);
    }
    dots = std::make_unique<DotSphManager>(VdwDotDensity);
    xyz = std::make_unique<AtomPositions>(
        DoOnlyAltA, UseXplorNames, UseOldNames, BackBoneModel, NBondCutoff, MinRegHBgap,
        MinChargedHBgap, BadBumpGapCut, *dots, ProbeRadius, PenaltyMagnitude, OccupancyCutoff,
        Verbose, ShowOrientScore, ShowCliqueTicks, std::cerr);
    for (auto& r : records) {
      if (r->isAtom()) xyz->put(r.get());
    }
  }

  // Runs the residue walk; returns what it wrote to standard error.
  std::string build() {
    CaptureStderr capture;
    hapselList(*dict, records, *xyz, notes);
    err = capture.text();
    return err;
  }

  // The valid atom records of residue resSeq named name (all conformations),
  // in list order.
  std::vector<PDBrec*> atoms(int resSeq, const char* name) const {
    std::vector<PDBrec*> found;
    for (const auto& r : records) {
      if (r->valid() && r->isAtom() && r->resno() == resSeq && std::strcmp(r->atomname(), name) == 0) {
        found.push_back(r.get());
      }
    }
    return found;
  }
  PDBrec* atom(int resSeq, const char* name, char alt = ' ') const {
    for (PDBrec* r : atoms(resSeq, name)) {
      if (r->alt() == alt) return r;
    }
    return nullptr;
  }
  // The names of the valid atoms in list order, for order checks.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& r : records) {
      if (r->valid() && r->isAtom()) out.push_back(std::to_string(r->resno()) + r->atomname());
    }
    return out;
  }
  int newHydrogens() const {
    int n = 0;
    for (const auto& r : records) {
      if (r->valid() && r->isAtom() && std::strcmp(r->annotation(), "new") == 0) ++n;
    }
    return n;
  }

  PDBrecList records;
  std::unique_ptr<CTab> dict;
  std::unique_ptr<DotSphManager> dots;
  std::unique_ptr<AtomPositions> xyz;
  AdjustmentNotes notes;
  std::string err;
};

// Every test starts from the default settings and zero counts.
class WalkTest : public ::testing::Test {
protected:
  void SetUp() override {
    resetRunSettings();
    Tally = TallyCounts{};
  }
  void TearDown() override {
    resetRunSettings();
    Tally = TallyCounts{};
  }
};

// An ATOM line in fixed columns.
inline std::string atomLine(const char* name, const char* resName, int resSeq, double x, double y,
                            double z, char alt = ' ', double occ = 1.0, double b = 10.0,
                            const char* kind = "ATOM", char chain = 'A') {
  char line[100];
  std::snprintf(line, sizeof line, "%-6s%5d %-4s%c%-3s %c%4d    %8.3f%8.3f%8.3f%6.2f%6.2f\n",
                kind, 1, name, alt, resName, chain, resSeq, x, y, z, occ, b);
  return line;
}

#endif
