// A degree-3 hyperedge of the score hypergraph: three members with atoms a, b
// and c that overlap pairwise.  A dot of such an atom that can lie inside atoms
// of both other members is scored here, for every triple of states; the table
// is indexed in node order (first, second, third, ascending node indices).
#ifndef HAPSEL_OPTIMIZE_DEGREETHREEEDGE_THS_H
#define HAPSEL_OPTIMIZE_DEGREETHREEEDGE_THS_H

#include <vector>

#include "optimize/EdgeSide_ths.h"

class AtomPositions;
class DegreeTwoEdge_ths;
class DotSphManager;
class GraphToHoldScores;
class Vertex_ths;

class DegreeThreeEdge_ths {
public:
  // The vertices in ascending index order, with the degree-2 hyperedges of
  // their three pairs taken from the graph; an all-zero table.
  DegreeThreeEdge_ths(Vertex_ths* first, Vertex_ths* second, Vertex_ths* third,
                      const GraphToHoldScores& graph, DotSphManager* dotBucket);
  DegreeThreeEdge_ths(const DegreeThreeEdge_ths&) = delete;
  DegreeThreeEdge_ths& operator=(const DegreeThreeEdge_ths&) = delete;

  int firstIndex() const;
  int secondIndex() const;
  int thirdIndex() const;
  // 0, 1 or 2 for the node's side; any other node is a fatal error.
  int whichVertex(int vertexIndex) const;
  // Marks an atom of a side as overlapping atoms of both other sides.
  void setThreeWayAtom(int side, int atom) { threeWayAtoms_[side][atom] = 1; }
  bool threeWayAtom(int side, int atom) const { return threeWayAtoms_[side][atom] != 0; }
  const DotsForAtom& dotsToScore(int side, int atom) const {
    return sides_[side].dotsToScore_[atom];
  }
  const AtomPositions::AtomsToScore& atomsToScore(int side) const {
    return sides_[side].atomsToScore_;
  }

  // Each marked atom gets the dots that its two degree-2 hyperedges here both
  // score: the dots inside atoms of both other members.
  void detectDotsToScoreOnEdge();
  // The degree-2 hyperedges no longer score the dots scored here.
  void tellD2EdgesToNotScoreDotsScoredOnD3Edge();
  void finalizeScoreVectors();
  // Fills the table by walking the three members over their states (nothing
  // when no side kept dots).
  void score(AtomPositions& xyz);

  // The term for state indices (not enabled indices) of the three nodes.
  float getScore(int s1, int s2, int s3) const {
    return scores_[(static_cast<std::size_t>(s1) * sides_[1].num_states_ + s2) *
                       sides_[2].num_states_ + s3];
  }

private:
  // The two degree-2 hyperedges of this triple that contain the side's vertex.
  void d2EdgesOfSide(int side, DegreeTwoEdge_ths* found[2]) const;

  EdgeSide_ths sides_[3];
  std::vector<char> threeWayAtoms_[3];  // per side, per atom
  DegreeTwoEdge_ths* d2edges_[3];       // (first, second), (first, third), (second, third)
  std::vector<float> scores_;
};

#endif
