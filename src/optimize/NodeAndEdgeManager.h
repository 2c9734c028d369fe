// The exact optimiser of a clique's coarse states.
//
// Given the score hypergraph of a clique (a term per group state, per pair of
// group states and per triple of group states, over the states left enabled),
// NodeAndEdgeManager finds one state per group whose total is largest.  It
// copies the hypergraph into a network of its own (MoveableNode,
// EdgeBetweenMoveableNodes, Degree3Hyperedge), eliminates nodes by dynamic
// programming in phases (one-state and singleton nodes, then tree, cycle, safe
// S3 and unsafe S3 reductions), enumerates whatever is left exhaustively, and
// reads the elimination tables backwards to recover every node's state.  Only
// the enumeration can take long, and only it watches the time limit: it gives
// up when a sample of its work projects a running time beyond the limit.
//
// One problem at a time, through the process-wide instance:
//
//     NodeAndEdgeManager* opt = NodeAndEdgeManager::getInstance();
//     opt->InitializeNetwork(graph);   // resets, then copies the enabled states
//     opt->setTimeLimit(seconds);      // optional; holds for this problem only
//     if (!opt->computeOptimalNetworkConfiguration()) {
//       const std::vector<int>& states = opt->getOptimalNetworkState();
//       double best = opt->getScoreOfOptimalNetworkConfiguration();
//     }
//     opt->clear();
//
// The graph is any object with the query interface of GraphToHoldScores:
// getNumNodes, getNumEnabledStatesForNode, getNodeScoreForState, the degree-2
// and degree-3 hyperedge cursors with their index and score queries, and
// getAtomPositionsPointer (whose Verbose copy and message stream the optimiser
// uses; it may be null, which means quiet and standard error).
//
// A larger score is better; a candidate replaces the incumbent only when it is
// strictly greater, so ties keep the lower state or the earlier combination.
#ifndef HAPSEL_OPTIMIZE_NODEANDEDGEMANAGER_H
#define HAPSEL_OPTIMIZE_NODEANDEDGEMANAGER_H

#include <iosfwd>
#include <memory>
#include <vector>

#include "optimize/Degree3Hyperedge.h"
#include "optimize/EdgeBetweenMoveableNodes.h"
#include "optimize/MoveableNode.h"
#include "optimize/QueueOfToBeEliminatedNodes.h"

class AtomPositions;

class NodeAndEdgeManager {
public:
  // A clock in microseconds; the default is the steady wall clock.
  using ClockUs = long long (*)();

  static NodeAndEdgeManager* getInstance();

  // --- one problem ---------------------------------------------------------------
  // Resets, then copies the graph's enabled states and terms.  A vertex without
  // enabled states is reported and leaves the network incomplete.
  template <class Graph>
  void InitializeNetwork(Graph& graph);
  void setTimeLimit(double seconds) {
    _hasTimeLimit = true;
    _timeLimit = seconds;
  }
  // False when the optimum was found; true when the enumeration of the
  // irreducible remainder projected that it would overrun the time limit.
  bool computeOptimalNetworkConfiguration();
  // Entry i: the optimal enabled-state index of node i.
  const std::vector<int>& getOptimalNetworkState() const { return _optimalNetworkState; }
  // The optimal total; runs the computation first if it has not run.
  double getScoreOfOptimalNetworkConfiguration();
  // Destroys the network and forgets the time limit.
  void clear();

  // --- the network, for the elimination rules and the enumeration ------------------
  int getNumNodes() const { return _numNodes; }
  int getNumUnEliminatedNodes() const { return numUnEliminatedNodes; }
  MoveableNode* getNode(int i) const { return _nodes[i].get(); }
  const std::vector<std::unique_ptr<EdgeBetweenMoveableNodes>>& getEdges() const {
    return _edges;
  }
  bool adjacent(int a, int b) const { return _adjacency[a * _numNodes + b]; }
  int getDegree(int i) const { return _degree[i]; }
  const std::vector<int>& getEliminatedNodes() const { return _eliminatedNodes; }

  bool existsEdgeBetween(int a, int b);
  EdgeBetweenMoveableNodes* getEdgeBetweenMoveableNodes(int a, int b);
  // a must be below b (reported otherwise, and the edge is made all the same).
  EdgeBetweenMoveableNodes* addNewEdge(int a, int b);
  // a < b < c.
  bool d3edgeExistsBetween(int a, int b, int c) const { return getD3Edge(a, b, c) != nullptr; }
  Degree3Hyperedge* getD3Edge(int a, int b, int c) const;

  // The last step of every elimination.
  void BeNotifiedOfEliminatedNode(int v);
  bool cycleReductionHasBegun() const { return _cycleReductionBegun; }
  bool safeS3ReductionHasBegun() const { return _safeS3ReductionBegun; }
  void addToOptimalNetworkScore(double v) { _optimalNetworkScore += v; }
  void setOptimalConfigurationComputed() { _optimalConfigurationComputed = true; }
  bool optimalConfigurationComputed() const { return _optimalConfigurationComputed; }
  double optimalNetworkScoreSoFar() const { return _optimalNetworkScore; }

  // Whether eliminating the degree-3 node v by S3 reduction cannot make the
  // remaining network harder: two of its neighbours are joined, or the
  // neighbourhood matches one of two patterns that keep the treewidth.
  bool considerNodeForSafeS3Reduction(int v) const;
  bool matchesAP86_CPrime(int v, const int neighbors[3]) const;
  bool matchesAP86_CDoublePrime(int v, const int neighbors[3]) const;

  // Tries every combination of the remaining nodes' states (see the .cpp).
  bool bruteForceIrreducibleSubgraph();

  bool hasTimeLimit() const { return _hasTimeLimit; }
  double timeLimit() const { return _timeLimit; }
  // Replaces the clock of the time projection; null restores the steady clock.
  void setClock(ClockUs clock);

  bool verbose() const;
  std::ostream& messages() const;

private:
  NodeAndEdgeManager() = default;

  // Pieces of InitializeNetwork that need no knowledge of the graph's type.
  void beginNetwork(int n, const AtomPositions* atomPositions);
  void reportNodeWithoutStates(int i);
  MoveableNode* createNode(int i, int numStates);
  EdgeBetweenMoveableNodes* createInitialEdge(int i, int j);
  Degree3Hyperedge* createInitialHyperedge(int i, int j, int k);
  EdgeBetweenMoveableNodes* findEdge(int a, int b);

  void initiateTreeReduction();
  void initiateCycleReduction();
  void initiateSafeS3Reduction();
  void initiateUnsafeS3Reduction();
  void eliminateQueuedNodes();
  // Three neighbours of a degree-3 node, ascending, from the adjacency flags.
  void neighborsOf(int v, int out[3]) const;

  std::vector<std::unique_ptr<MoveableNode>> _nodes;
  std::vector<std::unique_ptr<EdgeBetweenMoveableNodes>> _edges;
  int _numNodes = 0;
  int numUnEliminatedNodes = 0;
  bool _networkComplete = false;
  std::vector<int> _eliminatedNodes;  // most recently eliminated first
  std::vector<bool> _adjacency;       // _numNodes x _numNodes
  std::vector<int> _degree;
  bool _cycleReductionBegun = false;
  bool _safeS3ReductionBegun = false;
  bool _unsafeS3ReductionBegun = false;
  bool _optimalConfigurationComputed = false;
  std::vector<int> _optimalNetworkState;
  double _optimalNetworkScore = 0.0;
  struct EdgeQuery {
    int a = -1;
    int b = -1;
    EdgeBetweenMoveableNodes* edge = nullptr;
  } _lastEdgeQuery;
  const AtomPositions* _atomPositions = nullptr;
  bool _hasTimeLimit = false;
  double _timeLimit = -1.0;
  ClockUs _clock = nullptr;
};

template <class Graph>
void NodeAndEdgeManager::InitializeNetwork(Graph& graph) {
  clear();
  const int n = graph.getNumNodes();
  beginNetwork(n, graph.getAtomPositionsPointer());
  for (int i = 0; i < n; ++i) {
    const int k = graph.getNumEnabledStatesForNode(i);
    if (k == 0) {
      reportNodeWithoutStates(i);
      return;
    }
    MoveableNode* node = createNode(i, k);
    for (int s = 0; s < k; ++s) node->setNodeScore(s, graph.getNodeScoreForState(i, s));
  }
  for (graph.setD2EIteratorAtBegining(); !graph.getD2EIteratorAtEnd();
       graph.incrementD2EIterator()) {
    const int i = graph.getFirstIndexFocusedD2E();
    const int j = graph.getSecondIndexFocusedD2E();
    EdgeBetweenMoveableNodes* e = createInitialEdge(i, j);
    const int ki = getNode(i)->getNumStates();
    const int kj = getNode(j)->getNumStates();
    for (int si = 0; si < ki; ++si)
      for (int sj = 0; sj < kj; ++sj)
        e->scores().setEdgeScore(si, sj, graph.getScoreForFocusedD2E(si, sj));
  }
  for (graph.setD3EIteratorAtBegining(); !graph.getD3EIteratorAtEnd();
       graph.incrementD3EIterator()) {
    const int i = graph.getFirstIndexFocusedD3E();
    const int j = graph.getSecondIndexFocusedD3E();
    const int k = graph.getThirdIndexFocusedD3E();
    Degree3Hyperedge* h = createInitialHyperedge(i, j, k);
    const int ki = getNode(i)->getNumStates();
    const int kj = getNode(j)->getNumStates();
    const int kk = getNode(k)->getNumStates();
    for (int si = 0; si < ki; ++si)
      for (int sj = 0; sj < kj; ++sj)
        for (int sk = 0; sk < kk; ++sk)
          h->setScore(si, sj, sk, static_cast<float>(graph.getScoreForFocusedD3E(si, sj, sk)));
  }
  _networkComplete = true;
}

#endif
