#include "optimize/Vertex_ths.h"

#include <algorithm>
#include <list>

#include "optimize/AtomOverlap.h"
#include "optimize/CoarseStateWalk.h"
#include "optimize/DegreeThreeEdge_ths.h"
#include "optimize/GraphToHoldScores.h"
#include "score/InternalCheck.h"
#include "score/Mover.h"

Vertex_ths::Vertex_ths(int index, Mover* mover, int numStates, AtomPositions* xyz,
                       DotSphManager* dotBucket)
    : index_(index), mover_(mover), num_states_(numStates), xyz_(xyz),
      scores_(numStates, 0.0f), penalties_(numStates, 0.0f) {
  // The group reports its positions already sorted and merged; they are sorted
  // and merged again so that the atom order here never depends on that.  The
  // largest-radius argument is part of the groups' interface but not used.
  float maxRadius = xyz->maxAtomRadius();
  std::list<AtomDescr> all = mover->getAtDescOfAllPos(maxRadius);
  std::vector<AtomDescr> sorted(all.begin(), all.end());
  std::stable_sort(sorted.begin(), sorted.end());
  // Same residue number and radius, and within 0.001 angstrom of the last
  // position kept: the same atom position.
  for (const AtomDescr& d : sorted)
    if (atoms_.empty() || !(d == atoms_.back())) atoms_.push_back(d);

  dotsToScore_.resize(atoms_.size());
  for (std::size_t a = 0; a < atoms_.size(); ++a) {
    dotsToScore_[a].setDotSphereManager(dotBucket);
    dotsToScore_[a].setAtom(atoms_[a]);
    dotsToScore_[a].turnOnAllDots();
  }
  setAllStatesEnabled();
}

void Vertex_ths::copyAtoms(std::vector<AtomDescr>& atoms) const {
  atoms = atoms_;
  HAPSEL_CHECK(atoms_.size() == atoms.size());
}

bool Vertex_ths::overlaps(const Vertex_ths& other) const {
  for (const AtomDescr& a : atoms_)
    for (const AtomDescr& b : other.atoms_)
      if (atomsOverlap(a, b)) return true;
  return false;
}

void Vertex_ths::detectThreeWayOverlap(Vertex_ths* other1, Vertex_ths* other2,
                                       GraphToHoldScores& graph) {
  HAPSEL_CHECK(index_ < other1->index_ && other1->index_ < other2->index_);
  DegreeThreeEdge_ths* edge = nullptr;
  for (std::size_t a = 0; a < atoms_.size(); ++a) {
    for (std::size_t b = 0; b < other1->atoms_.size(); ++b) {
      if (!atomsOverlap(atoms_[a], other1->atoms_[b])) continue;
      for (std::size_t c = 0; c < other2->atoms_.size(); ++c) {
        if (!atomsOverlap(atoms_[a], other2->atoms_[c]) ||
            !atomsOverlap(other1->atoms_[b], other2->atoms_[c]))
          continue;
        if (edge == nullptr) {
          edge = graph.getD3Edge(index_, other1->index_, other2->index_);
          if (edge == nullptr) edge = graph.addD3Edge(index_, other1->index_, other2->index_);
        }
        edge->setThreeWayAtom(0, static_cast<int>(a));
        edge->setThreeWayAtom(1, static_cast<int>(b));
        edge->setThreeWayAtom(2, static_cast<int>(c));
      }
    }
  }
}

void Vertex_ths::finalizeScoreVector() {
  atomsToScore_.clear();
  for (std::size_t a = 0; a < atoms_.size(); ++a)
    if (dotsToScore_[a].numDotsOn() > 0) atomsToScore_.emplace_back(atoms_[a], &dotsToScore_[a]);
}

void Vertex_ths::score() {
  // A vertex is scored even when it kept no dots: the penalty of every state is
  // needed all the same.
  for (int s = 0; s < num_states_; ++s) {
    walkToCoarseState(*mover_, *xyz_, s);
    double penalty = 0.0;
    scores_[s] = xyz_->determineScoreForMover(mover_, atomsToScore_, penalty);
    penalties_[s] = static_cast<float>(penalty);
  }
}

void Vertex_ths::setAllStatesEnabled() {
  stateEnabled_.assign(num_states_, 1);
  enabledStates_.resize(num_states_);
  for (int s = 0; s < num_states_; ++s) enabledStates_[s] = s;
  numEnabledStates_ = num_states_;
}

void Vertex_ths::disableState(int state) {
  HAPSEL_CHECK(0 <= state && state < num_states_);
  stateEnabled_[state] = 0;
}

void Vertex_ths::setStateDisablingCompleteForNow() {
  enabledStates_.clear();
  for (int s = 0; s < num_states_; ++s)
    if (stateEnabled_[s] != 0) enabledStates_.push_back(s);
  numEnabledStates_ = static_cast<int>(enabledStates_.size());
}

int Vertex_ths::enabledState(int enabled_state) const {
  HAPSEL_CHECK(enabled_state >= 0 && enabled_state < numEnabledStates_);
  return enabledStates_[enabled_state];
}
