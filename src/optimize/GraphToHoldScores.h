// The score hypergraph of one clique of adjustable groups.
//
// The joint optimisation of a clique needs the total contact score for every
// combination of its members' coarse orientations (states), but scoring every
// combination costs too much.  The hypergraph splits the total into terms that
// each depend on the states of one, two or three members and computes each term
// once per state combination of its members:
//
//   - a dot of a member's atom that can lie inside no atom of any other member
//     is scored on the member's vertex (Vertex_ths);
//   - a dot that can lie inside atoms of exactly one other member is scored on
//     the degree-2 hyperedge of the two (DegreeTwoEdge_ths);
//   - a dot that can lie inside atoms of two other members whose atoms overlap
//     pairwise is scored on the degree-3 hyperedge of the three
//     (DegreeThreeEdge_ths).
//
// "Can lie inside" means in any state of the other member: every distinct
// position of every atom over all states takes part.  The graph also carries
// the orientation penalty of every state and a set of enabled states per
// vertex, through which the clique search poses restricted problems to the
// dynamic-programming optimiser.  Enabled indices count only a vertex's enabled
// states, in ascending state order; every query below that takes a state takes
// an enabled index unless it says otherwise.
//
//     GraphToHoldScores g(&xyz, &dotBucket, numStates, members);
//     g.setAllStatesEnabled();
//     g.disableStateOnNode(0, 2);
//     g.setStateDisablingCompleteForNow();
//     for (g.setD2EIteratorAtBegining(); !g.getD2EIteratorAtEnd();
//          g.incrementD2EIterator())
//       use(g.getFirstIndexFocusedD2E(), g.getSecondIndexFocusedD2E(),
//           g.getScoreForFocusedD2E(e1, e2));
#ifndef HAPSEL_OPTIMIZE_GRAPHTOHOLDSCORES_H
#define HAPSEL_OPTIMIZE_GRAPHTOHOLDSCORES_H

#include <list>
#include <memory>
#include <vector>

class AtomPositions;
class DotSphManager;
class Mover;
class Vertex_ths;
class DegreeTwoEdge_ths;
class DegreeThreeEdge_ths;

class GraphToHoldScores {
public:
  // Builds the vertices and hyperedges of the members (node index = position
  // in the vector), splits their dots among them and scores every term.
  // numStates[i] is member i's number of coarse states.  Every member is left
  // in the state the last scoring walk left it in: normally its last coarse
  // state.
  GraphToHoldScores(AtomPositions* xyz, DotSphManager* dotBucket,
                    const std::vector<int>& numStates, const std::vector<Mover*>& members);
  GraphToHoldScores(const GraphToHoldScores&) = delete;
  GraphToHoldScores& operator=(const GraphToHoldScores&) = delete;
  ~GraphToHoldScores();

  // --- enabled states --------------------------------------------------------------
  // Enables every state of every vertex (enabled index = state index).
  void setAllStatesEnabled();
  // Disables one state (a state index, not an enabled index).  The enabled
  // indices are stale until setStateDisablingCompleteForNow.
  void disableStateOnNode(int node, int state);
  // Renumbers the enabled states of every vertex, ascending.
  void setStateDisablingCompleteForNow();
  bool anyNodeWithAllStatesDisabled() const;
  // The state index of a node's enabled state.
  int convertEnabledState2OriginalStateEnumerationOnNode(int node, int enabledState) const;

  // --- queries -----------------------------------------------------------------------
  int getNumNodes() const { return static_cast<int>(vertices_.size()); }
  int getNumStatesForNode(int node) const;
  int getNumEnabledStatesForNode(int node) const;
  // The vertex term of the node's enabled state.
  float getNodeScoreForState(int node, int enabledState) const;
  Mover* getMoverForNode(int node) const;
  AtomPositions* getAtomPositionsPointer() const { return xyz_; }
  int getNumD2Edges() const { return numD2Edges_; }
  int getNumD3Edges() const { return numD3Edges_; }
  // Whether a degree-2 hyperedge joins the two nodes.
  bool nodesConnected(int node1, int node2) const;

  // --- degree-2 hyperedges, newest first -----------------------------------------------
  void setD2EIteratorAtBegining();
  void incrementD2EIterator();
  bool getD2EIteratorAtEnd() const;
  // Node indices of the focused hyperedge, first < second.
  int getFirstIndexFocusedD2E() const;
  int getSecondIndexFocusedD2E() const;
  // Its term for enabled states of its first and second node.
  float getScoreForFocusedD2E(int enabledState1, int enabledState2) const;

  // --- degree-3 hyperedges, newest first -----------------------------------------------
  void setD3EIteratorAtBegining();
  void incrementD3EIterator();
  bool getD3EIteratorAtEnd() const;
  // Node indices of the focused hyperedge, first < second < third.
  int getFirstIndexFocusedD3E() const;
  int getSecondIndexFocusedD3E() const;
  int getThirdIndexFocusedD3E() const;
  float getScoreForFocusedD3E(int enabledState1, int enabledState2, int enabledState3) const;

  // Copies each vertex's penalty per state into its row of penalties (the row
  // is made to fit), appends every penalty to distinctPenalties, then sorts that
  // list ascending and drops repeated values.
  void getPenalties(std::vector<std::vector<float>>& penalties,
                    std::list<float>& distinctPenalties) const;

  // --- construction steps, used by the vertices and hyperedges ------------------------
  // The degree-2 hyperedge of nodes first < second, or null.
  DegreeTwoEdge_ths* getD2Edge(int first, int second) const;
  // The degree-3 hyperedge of nodes first < second < third, or null.
  DegreeThreeEdge_ths* getD3Edge(int first, int second, int third) const;
  // Creates the degree-3 hyperedge of three nodes (ascending) at the front of
  // the lists and returns it.
  DegreeThreeEdge_ths* addD3Edge(int first, int second, int third);
  DotSphManager* dotSphereManager() const { return dotBucket_; }

private:
  void createVertices(const std::vector<int>& numStates, const std::vector<Mover*>& members);
  void createD2Edges();
  void detectD2Dots();
  void createD3Edges();
  void detectD3Dots();
  void cascadeScoringInfo();
  void finalizeScoreVectors();
  void score();
  void checkNode(int node) const;

  AtomPositions* xyz_;
  DotSphManager* dotBucket_;
  std::vector<std::unique_ptr<Vertex_ths>> vertices_;
  std::vector<std::vector<char>> connected_;  // n x n: a degree-2 hyperedge joins them
  std::list<std::unique_ptr<DegreeTwoEdge_ths>> d2edges_;    // newest first
  std::list<std::unique_ptr<DegreeThreeEdge_ths>> d3edges_;  // newest first
  int numD2Edges_ = 0;
  int numD3Edges_ = 0;
  std::list<std::unique_ptr<DegreeTwoEdge_ths>>::const_iterator d2eIter_;
  std::list<std::unique_ptr<DegreeThreeEdge_ths>>::const_iterator d3eIter_;
};

#endif
