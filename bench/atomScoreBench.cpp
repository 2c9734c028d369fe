// Time of the dot-contact score: every atom of ubiquitin (1ubq) scored once with
// atomScore, each against its own bonded atoms, as the adjustable groups do.
// The same is repeated on a structure of eight translated copies, so the time
// per atom shows whether the neighbour search stays local as structures grow.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <list>
#include <memory>
#include <vector>

#include "chem/ElementInfo.h"
#include "model/PDBrec.h"
#include "pdb/PDB.h"
#include "score/AtomPositions.h"
#include "score/BondedList.h"
#include "score/DotSph.h"
#include "timing.h"

namespace {

struct Model {
  PDBrecList records;
  std::vector<std::list<PDBrec*>> bonded;  // per atom, owned handles
  ~Model() {
    for (auto& l : bonded)
      for (PDBrec* r : l) delete r;
  }
};

bool readAtoms(const char* path, int copies, Model& m) {
  std::ifstream in(path);
  if (!in) return false;
  std::vector<PDB> atoms;
  PDB rec;
  while (readPDBrecord(in, rec))
    if (rec.type() == PDB::ATOM || rec.type() == PDB::HETATM) atoms.push_back(rec);
  for (int c = 0; c < copies; ++c)
    for (const PDB& a : atoms) {
      auto r = std::make_unique<PDBrec>(a);
      r->loc(r->loc() + Point3d(100.0 * (c & 1), 100.0 * ((c >> 1) & 1), 100.0 * (c >> 2)));
      m.records.push_back(std::move(r));
    }
  return true;
}

void run(const char* label, int copies) {
  const float density = 16.0f, probe = 0.0f;
  Model m;
  if (!readAtoms(HAPSEL_TEST_DATA "/1ubq.pdb", copies, m)) {
    std::fprintf(stderr, "cannot read 1ubq.pdb\n");
    return;
  }
  DotSphManager dots(density);
  AtomPositions xyz(false, false, false, false, 3, 0.6f, 0.8f, 0.4f, dots, probe, 1.0f, 0.01f,
                    false, false, false, std::cerr);
  for (auto& r : m.records) xyz.put(r.get());

  const std::list<PDBrec*> noGroup;
  for (auto& r : m.records) {
    const auto nearby = xyz.neighbors(r->loc(), r->elem().covalentRadius(), 4.5);
    m.bonded.emplace_back();
    bondedList(*r, nearby, 3, noGroup, m.bonded.back());
  }

  const float maxR = ElementInfo::StdElemTbl().maxExplicitHRadius();
  const int n = static_cast<int>(m.records.size());
  double total = 0;
  const double us = timeIt(label, 5, [&] {
    total = 0;
    int i = 0;
    for (auto& r : m.records) {
      const float rad = r->elem().explicitHRadius();
      float bump, hb;
      bool bad;
      total += xyz.atomScore(*r, r->loc(), maxR + probe + rad, m.bonded[i++], dots.fetch(rad),
                             probe, false, bump, hb, bad);
    }
    keep(total);
  });
  std::printf("  %d atoms, %.3f us per atom, total score %.3f\n", n, us / n, total);
}

}  // namespace

int main() {
  run("atomScore, every atom of 1ubq once", 1);
  run("atomScore, every atom of 8 copies of 1ubq once", 8);
}
