// Helpers shared by the record tests.
#ifndef HAPSEL_TESTS_PDB_PDBTESTSUPPORT_H
#define HAPSEL_TESTS_PDB_PDBTESTSUPPORT_H

#include <gtest/gtest.h>

#include <string>

#include "pdb/PDB.h"

// The USER sub-record versions are process-wide; every test starts from 6 and leaves
// them there.
class PDBVersionsReset : public ::testing::Test {
protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  static void reset() {
    PDB::pdbrunInputVersion = 6;
    PDB::pdbrunOutputVersion = 6;
  }
};

// What a line must come back as: the line without its trailing blanks (and without
// the carriage return of CR LF line ends), a single blank when nothing is left.
inline std::string withoutTrailingBlanks(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r' || s.back() == '\t')) s.pop_back();
  return s.empty() ? std::string(" ") : s;
}

#endif
