// One member of a clique in the score hypergraph: its atoms at every position
// they can take, the dots of those atoms that only this member's state can
// change, and per state the score of those dots and the orientation penalty.
// The vertex also keeps which of its states the current optimisation problem
// allows (the enabled states) and the hyperedges it lies on.
#ifndef HAPSEL_OPTIMIZE_VERTEX_THS_H
#define HAPSEL_OPTIMIZE_VERTEX_THS_H

#include <list>
#include <vector>

#include "model/AtomDescr.h"
#include "score/AtomPositions.h"
#include "score/DotsForAtom.h"

class DegreeThreeEdge_ths;
class DegreeTwoEdge_ths;
class DotSphManager;
class GraphToHoldScores;
class Mover;

class Vertex_ths {
public:
  // Collects the member's distinct atom positions over all its states, each with
  // every dot on; every state enabled, scores and penalties 0.
  Vertex_ths(int index, Mover* mover, int numStates, AtomPositions* xyz,
             DotSphManager* dotBucket);
  Vertex_ths(const Vertex_ths&) = delete;
  Vertex_ths& operator=(const Vertex_ths&) = delete;

  int index() const { return index_; }
  Mover* mover() const { return mover_; }
  int numStates() const { return num_states_; }

  const std::vector<AtomDescr>& atoms() const { return atoms_; }
  // Copies the atoms into a hyperedge's side (same order, so atom indices agree).
  void copyAtoms(std::vector<AtomDescr>& atoms) const;
  DotsForAtom& dotsToScore(int atom) { return dotsToScore_[atom]; }
  const DotsForAtom& dotsToScore(int atom) const { return dotsToScore_[atom]; }
  const AtomPositions::AtomsToScore& atomsToScore() const { return atomsToScore_; }

  // Whether some atom position of this member overlaps one of the other's.
  bool overlaps(const Vertex_ths& other) const;

  // Hyperedges are listed newest first.
  void addD2Edge(DegreeTwoEdge_ths* e) { d2edges_.push_front(e); }
  void addD3Edge(DegreeThreeEdge_ths* e) { d3edges_.push_front(e); }
  const std::list<DegreeTwoEdge_ths*>& d2Edges() const { return d2edges_; }
  const std::list<DegreeThreeEdge_ths*>& d3Edges() const { return d3edges_; }

  // Looks for atoms a of this vertex, b of other1 and c of other2 that overlap
  // pairwise (the three in ascending index order); each such triple puts the
  // three atoms on the degree-3 hyperedge of the three members, which is made
  // when first needed.
  void detectThreeWayOverlap(Vertex_ths* other1, Vertex_ths* other2, GraphToHoldScores& graph);

  // Lists the atoms that kept at least one dot, in atom order.
  void finalizeScoreVector();
  // Walks the member over its states, scoring its listed dots and recording the
  // orientation penalty of each state.
  void score();

  float scoreForState(int state) const { return scores_[state]; }
  const std::vector<float>& penalties() const { return penalties_; }

  // --- enabled states ---------------------------------------------------------------
  void setAllStatesEnabled();
  void disableState(int state);
  void setStateDisablingCompleteForNow();
  int numEnabledStates() const { return numEnabledStates_; }
  bool stateEnabled(int state) const { return stateEnabled_[state] != 0; }
  // The state index of an enabled index.
  int enabledState(int enabled_state) const;

private:
  int index_;
  Mover* mover_;  // not owned
  int num_states_;
  AtomPositions* xyz_;
  std::vector<AtomDescr> atoms_;
  std::vector<DotsForAtom> dotsToScore_;
  AtomPositions::AtomsToScore atomsToScore_;
  std::vector<float> scores_;
  std::vector<float> penalties_;
  std::vector<char> stateEnabled_;
  std::vector<int> enabledStates_;
  int numEnabledStates_;
  std::list<DegreeTwoEdge_ths*> d2edges_;    // not owned
  std::list<DegreeThreeEdge_ths*> d3edges_;  // not owned
};

#endif
