// One member's side of a hyperedge of the score hypergraph: the member, a copy
// of its atom positions (in the vertex's order, so that atom indices agree with
// the vertex), the dots of each atom scored on this hyperedge, and the list of
// atoms that kept dots, handed to the contact scorer's dot-subset hook.
#ifndef HAPSEL_OPTIMIZE_EDGESIDE_THS_H
#define HAPSEL_OPTIMIZE_EDGESIDE_THS_H

#include <vector>

#include "model/AtomDescr.h"
#include "optimize/Vertex_ths.h"
#include "score/AtomPositions.h"
#include "score/DotsForAtom.h"

class DotSphManager;
class Mover;

struct EdgeSide_ths {
  // Copies the vertex's atoms, each with a dot set with every dot off.
  void init(Vertex_ths* vertex, DotSphManager* dotBucket) {
    vertex_ = vertex;
    num_states_ = vertex->numStates();
    mover_ = vertex->mover();
    vertex->copyAtoms(atoms_);
    dotsToScore_.resize(atoms_.size());
    for (std::size_t a = 0; a < atoms_.size(); ++a) {
      dotsToScore_[a].setDotSphereManager(dotBucket);
      dotsToScore_[a].setAtom(atoms_[a]);
    }
  }
  // Lists the atoms that kept at least one dot, in atom order.
  void finalizeScoreVector() {
    atomsToScore_.clear();
    for (std::size_t a = 0; a < atoms_.size(); ++a)
      if (dotsToScore_[a].numDotsOn() > 0) atomsToScore_.emplace_back(atoms_[a], &dotsToScore_[a]);
  }

  Vertex_ths* vertex_ = nullptr;  // not owned
  int num_states_ = 0;
  Mover* mover_ = nullptr;        // not owned
  std::vector<AtomDescr> atoms_;
  std::vector<DotsForAtom> dotsToScore_;
  AtomPositions::AtomsToScore atomsToScore_;  // points into dotsToScore_
};

#endif
