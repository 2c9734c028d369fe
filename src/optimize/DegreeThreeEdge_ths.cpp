/*
 * Scores the dots shared by two pairwise hyperedges of a triple, for each combination of the three
 * members' coarse states. The work runs in a fixed order: atoms are marked with setThreeWayAtom,
 * detection intersects the dot sets of the degree-2 hyperedges, those hyperedges then give up the
 * shared dots, the score vectors are finalized, and score fills the table. Detection reads the
 * sets that the subtraction shrinks, so triples sharing a degree-2 hyperedge should all detect
 * before one of them subtracts.
 */
#include "optimize/DegreeThreeEdge_ths.h"

#include <iostream>

#include "optimize/CoarseStateWalk.h"
#include "optimize/DegreeTwoEdge_ths.h"
#include "optimize/GraphToHoldScores.h"
#include "optimize/Vertex_ths.h"
#include "score/InternalCheck.h"

DegreeThreeEdge_ths::DegreeThreeEdge_ths(Vertex_ths* first, Vertex_ths* second,
                                         Vertex_ths* third, const GraphToHoldScores& graph,
                                         DotSphManager* dotBucket) {
  const int fn = first->index();
  const int sn = second->index();
  const int tn = third->index();
  // Ascending order fixes the table layout and lets each pair below be requested with its lower
  // index first.
  HAPSEL_CHECK(fn < sn && sn < tn);
  Vertex_ths* vertices[3] = {first, second, third};
  for (int s = 0; s < 3; ++s) {
    sides_[s].init(vertices[s], dotBucket);
    threeWayAtoms_[s].assign(sides_[s].atoms_.size(), 0);
  }
  // A null entry is skipped by d2EdgesOfSide, whose count check then fails for the sides that
  // needed it.
  d2edges_[0] = graph.getD2Edge(fn, sn);
  d2edges_[1] = graph.getD2Edge(fn, tn);
  d2edges_[2] = graph.getD2Edge(sn, tn);
  scores_.assign(static_cast<std::size_t>(sides_[0].num_states_) * sides_[1].num_states_ *
                     sides_[2].num_states_,
                 0.0f);
}

int DegreeThreeEdge_ths::firstIndex() const { return sides_[0].vertex_->index(); }
int DegreeThreeEdge_ths::secondIndex() const { return sides_[1].vertex_->index(); }
int DegreeThreeEdge_ths::thirdIndex() const { return sides_[2].vertex_->index(); }

int DegreeThreeEdge_ths::whichVertex(int vertexIndex) const {
  for (int s = 0; s < 3; ++s)
    if (sides_[s].vertex_->index() == vertexIndex) return s;
  std::cerr << "CRITICAL ERROR: did not find sought vertex: " << vertexIndex << " out of [ "
            << firstIndex() << ", " << secondIndex() << ", " << thirdIndex() << std::endl;
  internalCheckFailed("vertex lies on the degree-3 hyperedge", __FILE__, __LINE__);
}

// Fills found in the order of d2edges_; the second vertex, for example, gets (first, second) and
// then (second, third).
void DegreeThreeEdge_ths::d2EdgesOfSide(int side, DegreeTwoEdge_ths* found[2]) const {
  const int v = sides_[side].vertex_->index();
  int count = 0;
  for (DegreeTwoEdge_ths* e : d2edges_) {
    if (e == nullptr || (e->firstIndex() != v && e->secondIndex() != v)) continue;
    // The bound keeps the write inside found, while count goes on so that the check below sees the
    // true number.
    if (count < 2) found[count] = e;
    ++count;
  }
  HAPSEL_CHECK(count == 2);
}

void DegreeThreeEdge_ths::detectDotsToScoreOnEdge() {
  for (int s = 0; s < 3; ++s) {
    DegreeTwoEdge_ths* edges[2];
    d2EdgesOfSide(s, edges);
    const int v = sides_[s].vertex_->index();
    // The same vertex can have different side numbers on its two edges: the second vertex is side
    // 1 of (first, second) but side 0 of (second, third).
    const int side0 = edges[0]->whichVertex(v);
    const int side1 = edges[1]->whichVertex(v);
    for (std::size_t a = 0; a < sides_[s].atoms_.size(); ++a) {
      if (threeWayAtoms_[s][a] == 0) continue;
      const int ai = static_cast<int>(a);
      const DotsForAtom& dots0 = edges[0]->dotsToScore(side0, ai);
      const DotsForAtom& dots1 = edges[1]->dotsToScore(side1, ai);
      // If either edge has no dots on for this atom, nothing can be common to both, and the atom's
      // set here is left as it was.
      if (dots0.numDotsOn() > 0 && dots1.numDotsOn() > 0)
        dots0.intersect(dots1, sides_[s].dotsToScore_[a]);
    }
  }
}

// Relies on the sets made by detectDotsToScoreOnEdge. A shared dot is in the sets of both edges,
// so it has to leave both, or its contact would be counted again in a pair term.
void DegreeThreeEdge_ths::tellD2EdgesToNotScoreDotsScoredOnD3Edge() {
  for (int s = 0; s < 3; ++s) {
    DegreeTwoEdge_ths* edges[2];
    d2EdgesOfSide(s, edges);
    const int v = sides_[s].vertex_->index();
    for (std::size_t a = 0; a < sides_[s].atoms_.size(); ++a) {
      const DotsForAtom& mine = sides_[s].dotsToScore_[a];
      if (mine.numDotsOn() == 0) continue;
      for (DegreeTwoEdge_ths* e : edges)
        e->dotsToScore(e->whichVertex(v), static_cast<int>(a)).subtractDotsOn(mine);
    }
  }
}

void DegreeThreeEdge_ths::finalizeScoreVectors() {
  for (EdgeSide_ths& side : sides_) side.finalizeScoreVector();
}

void DegreeThreeEdge_ths::score(AtomPositions& xyz) {
  // With nothing to score on any side, the table keeps the zeros from the constructor and no
  // member is moved.
  if (sides_[0].atomsToScore_.empty() && sides_[1].atomsToScore_.empty() &&
      sides_[2].atomsToScore_.empty())
    return;
  double penalty = 0.0;  // the vertices hold the penalties
  const int n1 = sides_[1].num_states_;
  const int n2 = sides_[2].num_states_;
  for (int a = 0; a < sides_[0].num_states_; ++a) {
    // The walk only steps forward from state 0, so each loop must start at 0 and rise by one; the
    // inner members start over whenever an outer one advances. Afterwards the members stay where
    // the walk left them.
    walkToCoarseState(*sides_[0].mover_, xyz, a);
    for (int b = 0; b < n1; ++b) {
      walkToCoarseState(*sides_[1].mover_, xyz, b);
      for (int c = 0; c < n2; ++c) {
        walkToCoarseState(*sides_[2].mover_, xyz, c);
        // With n1 = 3 and n2 = 5, the states (1, 2, 4) give (1 * 3 + 2) * 5 + 4 = 29, matching
        // getScore. Terms are added to the entry, so a second call would add the scores again.
        float& term = scores_[(static_cast<std::size_t>(a) * n1 + b) * n2 + c];
        for (EdgeSide_ths& side : sides_)
          if (!side.atomsToScore_.empty())
            term += xyz.determineScoreForMover(side.mover_, side.atomsToScore_, penalty);
      }
    }
  }
}
