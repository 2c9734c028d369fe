// A large synthetic structure made of translated copies of a real one, for timing
// the program at the size of the largest deposited assemblies (~165,000 atoms).
//
//     SyntheticStructure s = SyntheticStructure::fromFile(".../3mht.pdb");
//     long atoms = s.write("/tmp/big.pdb", s.copiesFor(165000));
//
// Only the first model of the source is used: its ATOM, HETATM, ANISOU and TER
// records.  Copy k is moved by whole multiples of the source's extent plus a gap,
// on a cubic lattice, so that no two copies touch; every chain of copy k gets the
// k-th character of a fixed alphabet in column 21, which makes the two-character
// chain identifiers of all copies distinct while the residue numbers stay those of
// the source.  Atom serials (and TER serials, which take a number of their own as
// in deposited files) run on from 1 through the whole file and are written in
// Hybrid-36 past 99,999.  Everything is written with the record writer of the
// program itself, so the file is what the program writes back under -Trim.
#ifndef HAPSEL_BENCH_SYNTHETIC_STRUCTURE_H
#define HAPSEL_BENCH_SYNTHETIC_STRUCTURE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "pdb/PDB.h"
#include "pdb/hybrid_36_c.h"

class SyntheticStructure {
public:
  // Characters put in column 21 of the chain identifier, one per copy.
  static constexpr const char* CopyTags =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static constexpr int MaxCopies = 62;
  // Empty space between neighbouring copies, well beyond any contact distance.
  static constexpr double Gap = 10.0;

  // The first model's atom and TER records of a PDB file; empty when the file cannot
  // be read or holds no atoms.
  static SyntheticStructure fromFile(const std::string& path) {
    SyntheticStructure s;
    std::ifstream in(path);
    PDB rec;
    while (readPDBrecord(in, rec)) {
      const PDB::RecordType t = rec.type();
      if (t == PDB::ENDMDL) break;
      if (t == PDB::ATOM || t == PDB::HETATM || t == PDB::ANISOU || t == PDB::TER)
        s._records.push_back(rec);
      if (t == PDB::ATOM || t == PDB::HETATM) s.extend(rec.atom.xyz);
    }
    return s;
  }

  // ATOM and HETATM records of one copy.
  long atomsPerCopy() const { return _atoms; }

  // Number of copies whose atoms come closest to `targetAtoms`.
  int copiesFor(long targetAtoms) const {
    if (_atoms == 0) return 0;
    const long n = std::lround(static_cast<double>(targetAtoms) / static_cast<double>(_atoms));
    return static_cast<int>(std::clamp<long>(n, 1, MaxCopies));
  }

  // Writes `copies` translated copies and an END record; returns the number of atom
  // records written, or -1 when the file cannot be written, the copy count is out of
  // range, or a coordinate would not fit its eight columns.
  long write(const std::string& path, int copies) const {
    if (copies < 1 || copies > MaxCopies || _atoms == 0) return -1;
    const int perSide = latticeSide(copies);
    const double step[3] = {extent(0) + Gap, extent(1) + Gap, extent(2) + Gap};
    for (int axis = 0; axis < 3; ++axis)
      if (!fitsColumns(_lo[axis]) || !fitsColumns(_hi[axis] + (perSide - 1) * step[axis]))
        return -1;

    std::ofstream out(path);
    if (!out) return -1;
    int serial = 0;
    for (int k = 0; k < copies; ++k) {
      const double shift[3] = {(k % perSide) * step[0], (k / perSide % perSide) * step[1],
                               (k / (perSide * perSide)) * step[2]};
      for (PDB rec : _records) {
        place(rec, CopyTags[k], shift, serial);
        out << rec.chars() << '\n';
      }
    }
    out << PDB(PDB::END).chars() << '\n';
    out.flush();
    return out ? _atoms * copies : -1;
  }

private:
  void extend(const double xyz[3]) {
    for (int axis = 0; axis < 3; ++axis) {
      _lo[axis] = _atoms == 0 ? xyz[axis] : std::min(_lo[axis], xyz[axis]);
      _hi[axis] = _atoms == 0 ? xyz[axis] : std::max(_hi[axis], xyz[axis]);
    }
    ++_atoms;
  }
  double extent(int axis) const { return _hi[axis] - _lo[axis]; }

  // Smallest n with n^3 >= copies.
  static int latticeSide(int copies) {
    int n = 1;
    while (n * n * n < copies) ++n;
    return n;
  }
  // The %8.3f coordinate columns hold -999.999 to 9999.999.
  static bool fitsColumns(double v) { return v > -999.9995 && v < 9999.9995; }

  // Renumbers, re-chains and moves one record of copy `tag`.  An ANISOU record keeps
  // the serial of the atom it follows.
  static void place(PDB& rec, char tag, const double shift[3], int& serial) {
    switch (rec.type()) {
      case PDB::ATOM:
      case PDB::HETATM:
        hy36encode(5, ++serial, rec.atom.serial);
        for (int axis = 0; axis < 3; ++axis) rec.atom.xyz[axis] += shift[axis];
        retag(rec.atom.residue.chainID, tag);
        break;
      case PDB::ANISOU:
        hy36encode(5, serial, rec.atom.serial);
        retag(rec.atom.residue.chainID, tag);
        break;
      case PDB::TER:
        hy36encode(5, ++serial, rec.ter.serial);
        retag(rec.ter.residue.chainID, tag);
        break;
      default:
        break;
    }
  }
  // Column 21 becomes the copy's tag; column 22, the source's chain, is kept.  Text
  // fields lose their trailing blanks, so a chain stored as "" or "B" has a blank
  // column 22.
  static void retag(char chainID[3], char tag) {
    const char col22 = chainID[0] != '\0' && chainID[1] != '\0' ? chainID[1] : ' ';
    chainID[0] = tag;
    chainID[1] = col22 == ' ' ? '\0' : col22;
    chainID[2] = '\0';
  }

  std::vector<PDB> _records;
  long _atoms = 0;
  std::array<double, 3> _lo{}, _hi{};
};

#endif
