// A node of the optimiser network: one adjustable group (a clique member) with
// its enabled states, its own score per state, and its edges and degree-3
// hyperedges to the groups it interacts with.
//
// Optimisation eliminates nodes one at a time by dynamic programming.  An
// eliminated node folds its best contribution, as a function of its
// neighbours' states, into the terms that remain, and keeps a table of which of
// its own states achieved it; once the neighbours' optimal states are known the
// table gives the node's.  The rule is chosen by the node's number of states
// and of edges:
//
//   one state                one-state elimination (its edges go into the
//                            neighbours' node scores)
//   no edge                  singleton: it takes its best state
//   one edge                 tree reduction: folded into the neighbour's node score
//   two edges                cycle reduction: folded into the edge between the
//                            two neighbours (created if need be)
//   three edges              S3 reduction: folded into the degree-3 hyperedge of
//                            the three neighbours (created with their edges if
//                            need be)
//   four or more             left for exhaustive enumeration
//
// Every rule is exact.  On ties the lowest state wins.
#ifndef HAPSEL_OPTIMIZE_MOVEABLENODE_H
#define HAPSEL_OPTIMIZE_MOVEABLENODE_H

#include <memory>
#include <vector>

#include "optimize/NodeScoreVector.h"
#include "optimize/OptimizedNodeStateMatrix.h"
#include "optimize/OptimizedNodeStateMatrix3.h"
#include "optimize/OptimizedNodeStateVector.h"

class Degree3Hyperedge;
class EdgeBetweenMoveableNodes;
class NodeAndEdgeManager;

class MoveableNode {
public:
  // What eliminated the node (0 while it is not eliminated).
  enum EliminationOrder {
    NOT_ELIMINATED = 0,
    TREE_REDUCTION = 1,
    CYCLE_REDUCTION = 2,
    SINGLETON_OR_ONE_STATE = 3,
    S3_REDUCTION = 4
  };

  MoveableNode(NodeAndEdgeManager& manager, int nodeIndex, int maxNodeStates);
  MoveableNode(const MoveableNode&) = delete;
  MoveableNode& operator=(const MoveableNode&) = delete;
  // Destroys the degree-3 hyperedges still registered with the node.
  ~MoveableNode();

  int getNodeIndex() const { return _nodeIndex; }
  int getNumStates() const { return _maxNodeStates; }

  double getNodeScore(int s) const { return _nodeScores.getNodeScore(s); }
  void setNodeScore(int s, double v) { _nodeScores.setNodeScore(s, v); }
  void addToNodeScore(int s, double v) { _nodeScores.addToNodeScore(s, v); }

  // Incident edges in order of addition.
  const std::vector<EdgeBetweenMoveableNodes*>& getEdgeList() const { return _edgeList; }
  int getNumEdges() const { return static_cast<int>(_edgeList.size()); }
  void addEdge(EdgeBetweenMoveableNodes* e) { _edgeList.push_back(e); }

  // Hyperedges containing the node, in order of registration.
  const std::vector<Degree3Hyperedge*>& getDegree3Hyperedges() const {
    return _degree3hyperedges;
  }
  bool hasDegree3Hyperedges() const { return _hasDegree3Hyperedges; }
  void addDegree3Hyperedge(Degree3Hyperedge* h);
  // Reports a hyperedge the node does not list.
  void removeDegree3Hyperedge(Degree3Hyperedge* h);

  bool isEliminated() const { return _isEliminated; }
  int getEliminationOrder() const { return _eliminationOrder; }
  int getBestState() const { return _bestState; }
  int getTreeNeighbor() const { return _treeNeighbor; }
  const int* getCycleNeighbors() const { return _cycleNeighbors; }
  const int* getS3Neighbors() const { return _s3Neighbors; }

  // Applies the rule that fits the node now, then detaches it from its
  // neighbours and tells the manager; nothing for an eliminated node or one with
  // four or more edges.
  void eliminate();

  // The rules themselves, without the detaching that eliminate() adds.
  void eliminateOneStateVertex();
  void eliminateSingleton();
  void eliminateThroughTreeReduction();
  void eliminateThroughCycleReduction();
  void eliminateThroughS3Reduction();

  // Node v, a neighbour, has been eliminated: drop the edge to it and offer this
  // node for tree (one edge left) or, once the cycle phase has begun, cycle
  // reduction (two edges left).  A missing edge means a corrupt network and
  // ends the program.
  void beNotifiedDependencyEliminated(int v);

  // The node's optimal state, given the optimal states of the nodes it was
  // eliminated against (entries of states, indexed by node index).
  int getNodeStateInOptimalNetworkConf(const std::vector<int>& states) const;

private:
  // e_v,u(sv, su) for the edge to u.
  double edgeScore(const EdgeBetweenMoveableNodes* e, int sv, int su) const;
  void destroyDegree3Hyperedges();
  void detachFromNeighbors();

  NodeAndEdgeManager& _manager;
  int _nodeIndex;
  int _maxNodeStates;
  std::vector<EdgeBetweenMoveableNodes*> _edgeList;  // owned by the manager
  NodeScoreVector _nodeScores;
  bool _isEliminated = false;
  int _eliminationOrder = NOT_ELIMINATED;
  int _bestState = -1;
  std::unique_ptr<OptimizedNodeStateVector> _optStateVector;
  int _treeNeighbor = -1;
  std::unique_ptr<OptimizedNodeStateMatrix> _optStateMatrix;
  int _cycleNeighbors[2] = {-1, -1};
  std::unique_ptr<OptimizedNodeStateMatrix3> _optStateMatrix3;
  int _s3Neighbors[3] = {-1, -1, -1};
  std::vector<Degree3Hyperedge*> _degree3hyperedges;  // owned jointly with the other two nodes
  bool _hasDegree3Hyperedges = false;
};

#endif
