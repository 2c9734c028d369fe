/*
 * Scores the dots of two members that lie inside each other's overlapping atoms, for each pair of
 * their coarse states. Detection finds the overlapping atoms and the dots they contain, the
 * vertices then give up those dots, the score vectors are finalized, and score fills the table.
 * Between detection and finalizing, a degree-3 hyperedge can read and reduce the dot sets through
 * dotsToScore.
 */
#include "optimize/DegreeTwoEdge_ths.h"

#include <iostream>

#include "optimize/AtomOverlap.h"
#include "optimize/CoarseStateWalk.h"
#include "optimize/Vertex_ths.h"
#include "score/InternalCheck.h"

DegreeTwoEdge_ths::DegreeTwoEdge_ths(Vertex_ths* first, Vertex_ths* second,
                                     DotSphManager* dotBucket) {
  const int fn = first->index();
  const int sn = second->index();
  // The lower index is side 0, which supplies the table's row; swapped vertices would transpose
  // the state pairs.
  HAPSEL_CHECK(fn < sn);
  sides_[0].init(first, dotBucket);
  sides_[1].init(second, dotBucket);
  for (int s = 0; s < 2; ++s) overlappingAtoms_[s].resize(sides_[s].atoms_.size());
  scores_.assign(static_cast<std::size_t>(sides_[0].num_states_) * sides_[1].num_states_, 0.0f);
}

int DegreeTwoEdge_ths::firstIndex() const { return sides_[0].vertex_->index(); }
int DegreeTwoEdge_ths::secondIndex() const { return sides_[1].vertex_->index(); }

// The result selects the side in the per-side arrays, so callers can hold a node index without
// knowing its place on the edge.
int DegreeTwoEdge_ths::whichVertex(int vertexIndex) const {
  if (vertexIndex == firstIndex()) return 0;
  if (vertexIndex == secondIndex()) return 1;
  std::cerr << "CRITICAL ERROR IN whichVertex(" << vertexIndex << ") called on edge ["
            << firstIndex() << ", " << secondIndex() << "]" << std::endl;
  internalCheckFailed("vertex lies on the degree-2 hyperedge", __FILE__, __LINE__);
}

void DegreeTwoEdge_ths::detectDotsToScoreOnEdge() {
  const std::vector<AtomDescr>& atoms0 = sides_[0].atoms_;
  const std::vector<AtomDescr>& atoms1 = sides_[1].atoms_;
  for (std::size_t a = 0; a < atoms0.size(); ++a) {
    for (std::size_t b = 0; b < atoms1.size(); ++b) {
      // An overlap is recorded on both sides, because each atom needs the other member's atoms to
      // find its own contained dots. The lists are appended to, so a second call would enter the
      // same atoms twice.
      if (!atomsOverlap(atoms0[a], atoms1[b])) continue;
      overlappingAtoms_[0][a].push_back(atoms1[b]);
      overlappingAtoms_[1][b].push_back(atoms0[a]);
    }
  }
  // Runs after the pair loops, since a side 1 atom's list is complete only when every side 0 atom
  // has been compared.
  for (int s = 0; s < 2; ++s)
    for (std::size_t a = 0; a < sides_[s].atoms_.size(); ++a)
      sides_[s].dotsToScore_[a].findContained(overlappingAtoms_[s][a]);
}

// Needs the sets from detection; a dot left on its vertex would be counted there as well as in the
// pair term.
void DegreeTwoEdge_ths::tellVerticesToNotScoreDotsScoredOnD2Edge() {
  for (EdgeSide_ths& side : sides_)
    for (std::size_t a = 0; a < side.atoms_.size(); ++a)
      side.vertex_->dotsToScore(static_cast<int>(a)).subtractDotsOn(side.dotsToScore_[a]);
}

void DegreeTwoEdge_ths::finalizeScoreVectors() {
  for (EdgeSide_ths& side : sides_) side.finalizeScoreVector();
}

void DegreeTwoEdge_ths::score(AtomPositions& xyz) {
  EdgeSide_ths& si = sides_[0];
  EdgeSide_ths& sj = sides_[1];
  // With no atoms to score on either side, the table stays all zero and the members are not moved.
  if (si.atomsToScore_.empty() && sj.atomsToScore_.empty()) return;
  double penalty = 0.0;  // the vertices hold the penalties
  for (int a = 0; a < si.num_states_; ++a) {
    walkToCoarseState(*si.mover_, xyz, a);
    for (int b = 0; b < sj.num_states_; ++b) {
      // State 0 restarts the second member's walk for each state of the first; later values step
      // on by one, so the loop cannot skip or reorder states.
      walkToCoarseState(*sj.mover_, xyz, b);
      // With 4 states on the second side, the pair (2, 1) is entry 2 * 4 + 1 = 9.
      float& term = scores_[static_cast<std::size_t>(a) * sj.num_states_ + b];
      if (!si.atomsToScore_.empty())
        term += xyz.determineScoreForMover(si.mover_, si.atomsToScore_, penalty);
      // Both sides add to the same term, as each scores only the dots on its own atoms.
      if (!sj.atomsToScore_.empty())
        term += xyz.determineScoreForMover(sj.mover_, sj.atomsToScore_, penalty);
    }
  }
}
