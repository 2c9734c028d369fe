// Residues with adjustable groups for the mover-creation and orientation-file
// tests: Asn 25 and His 68 of ubiquitin (1ubq heavy atoms, amide and ring
// hydrogens placed 1 angstrom out from their atoms), and a methionine methyl
// whose three hydrogens are staggered about the SD-CE bond.
#ifndef HAPSEL_TESTS_SCORE_MOVERFIXTURE_H
#define HAPSEL_TESTS_SCORE_MOVERFIXTURE_H

#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ScoreAtoms.h"
#include "model/ResBlk.h"

// The atoms of one residue: name, atom type, position.
struct ResidueAtom {
  const char* name;
  const char* type;
  Point3d xyz;
};

inline const std::vector<ResidueAtom>& asn25Atoms() {
  static const std::vector<ResidueAtom> atoms = {
      {" N", "N", {35.139, 21.624, 14.662}},      {" CA", "C", {35.590, 21.945, 13.302}},
      {" C", "C", {35.238, 23.382, 12.920}},      {" O", "O", {36.066, 24.109, 12.333}},
      {" CB", "C", {35.064, 20.957, 12.255}},     {" CG", "C", {35.541, 21.418, 10.871}},
      {" OD1", "O", {36.772, 21.623, 10.676}},    {" ND2", "N", {34.628, 21.595, 9.920}},
      {"HD21", "Hpol", {34.930, 21.760, 8.981}},  {"HD22", "Hpol", {33.645, 21.559, 10.110}},
  };
  return atoms;
}

inline const std::vector<ResidueAtom>& his68Atoms() {
  static const std::vector<ResidueAtom> atoms = {
      {" N", "N", {25.621, 32.945, 16.950}},     {" CA", "C", {26.179, 34.127, 17.650}},
      {" C", "C", {27.475, 33.651, 18.304}},     {" O", "O", {27.507, 32.587, 18.958}},
      {" CB", "C", {25.214, 34.565, 18.780}},    {" CG", "C", {23.978, 35.121, 18.126}},
      {" ND1", "N", {23.853, 36.432, 17.781}},   {" CD2", "C", {22.824, 34.514, 17.782}},
      {" CE1", "C", {22.674, 36.627, 17.200}},   {" NE2", "N", {22.045, 35.455, 17.173}},
      {" HD1", "Hpol", {24.560, 37.110, 17.960}}, {" HD2", "H", {22.560, 33.490, 17.900}},
      {" HE1", "H", {22.260, 37.580, 16.860}},   {" HE2", "Hpol", {21.150, 35.370, 16.740}},
  };
  return atoms;
}

// Methionine 1: SD on the axis, CE 1.8 angstrom out along x, CG in the xy plane,
// and the methyl hydrogens at dihedrals 180, 60 and -60 from CG.
inline const std::vector<ResidueAtom>& met1Atoms() {
  static const std::vector<ResidueAtom> atoms = {
      {" CG", "C", {-0.6, 1.7, 0.0}},     {" SD", "S", {0.0, 0.0, 0.0}},
      {" CE", "C", {1.8, 0.0, 0.0}},      {" HE1", "H", {2.163, -1.027, 0.0}},
      {" HE2", "H", {2.163, 0.514, 0.889}}, {" HE3", "H", {2.163, 0.514, -0.889}},
  };
  return atoms;
}

// A model built residue by residue: records in the record list and the index,
// whose messages are kept in `messages`.
class MoverModel {
public:
  explicit MoverModel(const ScoreSettings& s = ScoreSettings(), bool verbose = false)
      : dots(s.density),
        index(s.onlyA, false, false, false, s.nBondCutoff, s.minRegHBgap, s.minChargedHBgap,
              s.badBumpGapCut, dots, s.probeRadius, 1.0f, s.occCutoff, verbose, false, false,
              messages) {}

  // Adds an atom to the records and to the index.
  PDBrec* add(const TestAtom& s) {
    records.push_back(makeAtom(s));
    index.put(records.back().get());
    return records.back().get();
  }

  // Adds the residue's atoms (those not in skip), all in conformation alt, except
  // those named in altB, which get conformation 'A' and a 'B' copy moved 0.3
  // angstrom along x.
  void addResidue(const char* resName, int resSeq, const std::vector<ResidueAtom>& atoms,
                  const std::set<std::string>& skip = {},
                  const std::set<std::string>& altB = {}) {
    for (const ResidueAtom& a : atoms) {
      if (skip.count(a.name)) continue;
      TestAtom t{.name = a.name, .resName = resName, .resSeq = resSeq, .xyz = a.xyz,
                 .type = a.type};
      if (altB.count(a.name)) {
        t.altLoc = 'A';
        add(t);
        t.altLoc = 'B';
        t.xyz = a.xyz + Point3d(0.3, 0.0, 0.0);
      }
      add(t);
    }
  }

  // The record named name (conformation alt) of residue resSeq.
  PDBrec* atom(int resSeq, const char* name, char alt = ' ') {
    for (auto& r : records)
      if (r->resno() == resSeq && std::string(r->atomname()) == name && r->alt() == alt)
        return r.get();
    return nullptr;
  }

  // The residue block of residue resSeq.
  std::unique_ptr<ResBlk> block(int resSeq) {
    PDBrecList::iterator pos = records.begin();
    while (pos != records.end()) {
      auto blk = std::make_unique<ResBlk>(records, pos);
      if (blk->hasAtoms() && blk->firstRec().resno() == resSeq) return blk;
    }
    return nullptr;
  }

  std::vector<std::string> keys() const {
    std::vector<std::string> k;
    for (const auto& [key, m] : index.movers()) k.push_back(key);
    return k;
  }

  std::ostringstream messages;
  DotSphManager dots;
  PDBrecList records;
  AtomPositions index;
};

#endif
