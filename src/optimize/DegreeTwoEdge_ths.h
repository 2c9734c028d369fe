// A degree-2 hyperedge of the score hypergraph: two members some of whose atom
// positions overlap.  The dots of either member that can lie inside an atom of
// the other are scored here, for every pair of states of the two; the table is
// indexed [state of the first][state of the second], first = lower node index.
#ifndef HAPSEL_OPTIMIZE_DEGREETWOEDGE_THS_H
#define HAPSEL_OPTIMIZE_DEGREETWOEDGE_THS_H

#include <vector>

#include "model/AtomDescr.h"
#include "optimize/EdgeSide_ths.h"

class AtomPositions;
class DotSphManager;
class DotsForAtom;
class Vertex_ths;

class DegreeTwoEdge_ths {
public:
  // The vertices in ascending index order; an all-zero table.
  DegreeTwoEdge_ths(Vertex_ths* first, Vertex_ths* second, DotSphManager* dotBucket);
  DegreeTwoEdge_ths(const DegreeTwoEdge_ths&) = delete;
  DegreeTwoEdge_ths& operator=(const DegreeTwoEdge_ths&) = delete;

  int firstIndex() const;
  int secondIndex() const;
  // 0 for the first node, 1 for the second; any other node is a fatal error.
  int whichVertex(int vertexIndex) const;
  DotsForAtom& dotsToScore(int side, int atom) { return sides_[side].dotsToScore_[atom]; }
  const DotsForAtom& dotsToScore(int side, int atom) const {
    return sides_[side].dotsToScore_[atom];
  }
  int numAtoms(int side) const { return static_cast<int>(sides_[side].atoms_.size()); }
  const AtomPositions::AtomsToScore& atomsToScore(int side) const {
    return sides_[side].atomsToScore_;
  }
  // The other side's atoms that overlap an atom of this side.
  const std::vector<AtomDescr>& overlappingAtoms(int side, int atom) const {
    return overlappingAtoms_[side][atom];
  }

  // Pairs up the overlapping atoms of the two sides and turns on, for each atom,
  // the dots that lie inside one of the other side's atoms overlapping it.
  void detectDotsToScoreOnEdge();
  // The vertices no longer score the dots scored here.
  void tellVerticesToNotScoreDotsScoredOnD2Edge();
  void finalizeScoreVectors();
  // Fills the table by walking both members over their states (nothing when
  // neither side kept dots).  Penalties are left to the vertices.
  void score(AtomPositions& xyz);

  // The term for state indices (not enabled indices) of the two nodes.
  float getScore(int firstState, int secondState) const {
    return scores_[firstState * sides_[1].num_states_ + secondState];
  }

private:
  EdgeSide_ths sides_[2];
  std::vector<std::vector<AtomDescr>> overlappingAtoms_[2];  // per side, per atom
  std::vector<float> scores_;  // num_states(first) x num_states(second), row-major
};

#endif
