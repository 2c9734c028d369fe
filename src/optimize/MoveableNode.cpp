/*
 * Eliminates one node at a time from the network and later recovers the state it should take.
 * eliminate() picks a rule from the current number of states and edges; the rule pushes the node's
 * best contribution into neighbours, edges or a hyperedge and, where it had neighbours to choose
 * against, fills a table of winning states. Detaching then shrinks the neighbours' edge lists,
 * which can queue them for elimination in turn. Once the rest of the network is settled,
 * getNodeStateInOptimalNetworkConf looks the node's state up in what its rule stored.
 */
#include "optimize/MoveableNode.h"

#include <algorithm>
#include <cstdlib>
#include <ostream>

#include "optimize/Degree3Hyperedge.h"
#include "optimize/EdgeBetweenMoveableNodes.h"
#include "optimize/NodeAndEdgeManager.h"
#include "optimize/QueueOfToBeEliminatedNodes.h"
#include "score/InternalCheck.h"

MoveableNode::MoveableNode(NodeAndEdgeManager& manager, int nodeIndex, int maxNodeStates)
    : _manager(manager), _nodeIndex(nodeIndex), _maxNodeStates(maxNodeStates),
      _nodeScores(maxNodeStates) {}

MoveableNode::~MoveableNode() { destroyDegree3Hyperedges(); }

void MoveableNode::addDegree3Hyperedge(Degree3Hyperedge* h) {
  _degree3hyperedges.push_back(h);
  _hasDegree3Hyperedges = true;
}

void MoveableNode::removeDegree3Hyperedge(Degree3Hyperedge* h) {
  auto it = std::find(_degree3hyperedges.begin(), _degree3hyperedges.end(), h);
  if (it == _degree3hyperedges.end())
    _manager.messages() << "Error in deleting degree three hyperedge from graph!\n";
  else
    _degree3hyperedges.erase(it);
  // The flag mirrors the list, so it has to be refreshed after each change; the cycle rule relies
  // on it before taking front().
  _hasDegree3Hyperedges = !_degree3hyperedges.empty();
}

// The list shrinks with each deletion, so back() is read afresh each time; an iterator over the
// list would be invalidated.
void MoveableNode::destroyDegree3Hyperedges() {
  // Each hyperedge removes itself from this node's list (and its other two
  // nodes') as it goes.
  while (!_degree3hyperedges.empty()) delete _degree3hyperedges.back();
}

// The node's own index goes along so that callers can put their state first, whichever end of the
// edge this node is.
double MoveableNode::edgeScore(const EdgeBetweenMoveableNodes* e, int sv, int su) const {
  return e->getScoreFrom(_nodeIndex, sv, su);
}

// --- choice of rule -------------------------------------------------------------------

void MoveableNode::eliminate() {
  if (_isEliminated) return;
  // Tested before the edge counts because this rule works for any number of neighbours: a
  // one-state node with five edges is still eliminated.
  if (_maxNodeStates == 1) {
    eliminateOneStateVertex();
    _eliminationOrder = SINGLETON_OR_ONE_STATE;
  } else if (_edgeList.empty()) {
    eliminateSingleton();
    _eliminationOrder = SINGLETON_OR_ONE_STATE;
  } else if (_edgeList.size() == 1) {
    eliminateThroughTreeReduction();
    _eliminationOrder = TREE_REDUCTION;
  } else if (_edgeList.size() == 2) {
    eliminateThroughCycleReduction();
    _eliminationOrder = CYCLE_REDUCTION;
  } else if (_edgeList.size() == 3) {
    eliminateThroughS3Reduction();
    _eliminationOrder = S3_REDUCTION;
  } else {
    // Returning here skips the detaching, so the node keeps its edges and stays NOT_ELIMINATED.
    return;  // four or more neighbours: left for enumeration
  }
  // Comes after the rule, which still needs the edge list and may have added edges between the
  // neighbours. In a cycle reduction that creates an edge, each neighbour gains one and loses one,
  // so its count is unchanged; if the edge existed, the count drops by one.
  detachFromNeighbors();
}

void MoveableNode::detachFromNeighbors() {
  // The manager's adjacency flags still include this node while the
  // neighbours are told.
  for (EdgeBetweenMoveableNodes* e : _edgeList) {
    e->setEliminated();
    // The neighbour edits its own list, not the one being iterated here.
    e->getPointerToOtherNode(_nodeIndex)->beNotifiedDependencyEliminated(_nodeIndex);
  }
  // An empty list also keeps eliminated nodes out of the manager's scan for nodes with exactly two
  // edges.
  _edgeList.clear();
  _isEliminated = true;
  _manager.BeNotifiedOfEliminatedNode(_nodeIndex);
}

// --- the rules ----------------------------------------------------------------------------

void MoveableNode::eliminateOneStateVertex() {
  HAPSEL_CHECK(_maxNodeStates == 1);
  // With its only state fixed, each edge is a score over the neighbour alone.
  for (EdgeBetweenMoveableNodes* e : _edgeList) {
    MoveableNode* u = e->getPointerToOtherNode(_nodeIndex);
    for (int su = 0; su < u->getNumStates(); ++su) u->addToNodeScore(su, edgeScore(e, 0, su));
  }
  // ... and each hyperedge a score over the pair of its other two nodes.
  for (Degree3Hyperedge* h : _degree3hyperedges) {
    int others[2], n = 0;
    for (int k = 0; k < 3; ++k)
      if (h->getVertexIndex(k) != _nodeIndex) others[n++] = h->getVertexIndex(k);
    const int p = others[0], q = others[1];
    // The hyperedge's scores need an edge between p and q to move into, so one must already exist.
    EdgeBetweenMoveableNodes* pq = _manager.getEdgeBetweenMoveableNodes(p, q);
    HAPSEL_CHECK(pq != nullptr);
    h->setVertexOrder(p, q, _nodeIndex);
    const int np = _manager.getNode(p)->getNumStates();
    const int nq = _manager.getNode(q)->getNumStates();
    for (int sp = 0; sp < np; ++sp)
      for (int sq = 0; sq < nq; ++sq)
        pq->scores().addEdgeScore(sp, sq, h->getScoreGivenSetVertexOrdering(sp, sq, 0));
  }
  // Only now may the hyperedges go: each deletion changes the list that the loop above walks.
  destroyDegree3Hyperedges();
  _bestState = 0;
  _manager.addToOptimalNetworkScore(_nodeScores.getNodeScore(0));
  _manager.setOptimalConfigurationComputed();
}

void MoveableNode::eliminateSingleton() {
  int best = 0;
  for (int s = 1; s < _maxNodeStates; ++s)
    if (getNodeScore(s) > getNodeScore(best)) best = s;
  _bestState = best;
  // The node's scores already hold whatever eliminated neighbours folded in, so this adds the
  // optimum of everything that was reduced into it. With scores 1, 4, 4 the node takes state 1 and
  // adds 4.
  _manager.addToOptimalNetworkScore(getNodeScore(best));
  _manager.setOptimalConfigurationComputed();
}

// For each state of the neighbour, finds the best own state and its score. With node scores 1 and
// 3 and edge scores 5 and 2 for some su, the candidates are 6 and 5, so state 0 is recorded and 6
// is passed on. The network total is not touched here; the maximum travels in the neighbour's
// score.
void MoveableNode::eliminateThroughTreeReduction() {
  if (_hasDegree3Hyperedges)
    _manager.messages() << "Critical Error: degree three hyperedge on node with only one "
                           "neighbor; d3he requires node have two neighbors! \n";
  EdgeBetweenMoveableNodes* e = _edgeList.front();
  MoveableNode* u = e->getPointerToOtherNode(_nodeIndex);
  const int nu = u->getNumStates();
  _optStateVector = std::make_unique<OptimizedNodeStateVector>(nu);
  _treeNeighbor = u->getNodeIndex();
  std::vector<double> best(nu);
  for (int su = 0; su < nu; ++su) {
    int arg = 0;
    double max = getNodeScore(0) + edgeScore(e, 0, su);
    for (int sv = 1; sv < _maxNodeStates; ++sv) {
      const double cand = getNodeScore(sv) + edgeScore(e, sv, su);
      if (cand > max) max = cand, arg = sv;
    }
    _optStateVector->setOptimizedNodeState(su, arg);
    best[su] = max;
  }
  for (int su = 0; su < nu; ++su) u->addToNodeScore(su, best[su]);
}

void MoveableNode::eliminateThroughCycleReduction() {
  EdgeBetweenMoveableNodes* eu = _edgeList[0];
  EdgeBetweenMoveableNodes* ew = _edgeList[1];
  // Ascending order matches the layout of the edge's matrix and the order addNewEdge expects.
  if (eu->getIndexOfOtherNode(_nodeIndex) > ew->getIndexOfOtherNode(_nodeIndex))
    std::swap(eu, ew);
  const int u = eu->getIndexOfOtherNode(_nodeIndex);
  const int w = ew->getIndexOfOtherNode(_nodeIndex);
  const int nu = _manager.getNode(u)->getNumStates();
  const int nw = _manager.getNode(w)->getNumStates();
  _optStateMatrix = std::make_unique<OptimizedNodeStateMatrix>(nu, nw);
  _cycleNeighbors[0] = u;
  _cycleNeighbors[1] = w;

  // The best of this node's states for one pair of neighbour states.
  Degree3Hyperedge* h = nullptr;
  // Captures h by reference, so the hyperedge assigned further down is included. A negative arg
  // marks the first candidate, which replaces max whatever its value, so all-negative scores work.
  auto bestOver = [&](int su, int sw, double& max) {
    int arg = -1;
    for (int sv = 0; sv < _maxNodeStates; ++sv) {
      double cand = getNodeScore(sv) + edgeScore(eu, sv, su) + edgeScore(ew, sv, sw);
      if (h) cand += h->getScoreGivenSetVertexOrdering(su, sw, sv);
      if (arg < 0 || cand > max) max = cand, arg = sv;
    }
    return arg;
  };

  if (!_manager.existsEdgeBetween(u, w)) {
    EdgeBetweenMoveableNodes* uw = _manager.addNewEdge(u, w);
    for (int su = 0; su < nu; ++su)
      for (int sw = 0; sw < nw; ++sw) {
        double max = 0.0;
        _optStateMatrix->setOptimumNodeState(su, sw, bestOver(su, sw, max));
        // A new edge has no score of its own, so the maximum is set; the existing edge below keeps
        // its score and has the maximum added.
        uw->scores().setEdgeScore(su, sw, max);
      }
    return;
  }
  EdgeBetweenMoveableNodes* uw = _manager.getEdgeBetweenMoveableNodes(u, w);
  if (_hasDegree3Hyperedges) {
    // With only two neighbours left, u and w are the only possible partners in a hyperedge.
    h = _degree3hyperedges.front();  // the hyperedge of v, u and w
    // Puts this node last, to match the (su, sw, sv) arguments in bestOver.
    h->setVertexOrder(u, w, _nodeIndex);
  }
  for (int su = 0; su < nu; ++su)
    for (int sw = 0; sw < nw; ++sw) {
      double max = 0.0;
      _optStateMatrix->setOptimumNodeState(su, sw, bestOver(su, sw, max));
      uw->scores().addEdgeScore(su, sw, max);
    }
  // Deleted only after the loops, since bestOver reads it for every pair; its scores now live in
  // the edge between u and w.
  if (h) delete h;
}

void MoveableNode::eliminateThroughS3Reduction() {
  HAPSEL_CHECK(_edgeList.size() == 3);
  // Edges to x < y < z.
  EdgeBetweenMoveableNodes* e[3] = {_edgeList[0], _edgeList[1], _edgeList[2]};
  // Sorting fixes one axis order for the table, the hyperedge and the stored neighbours, and gives
  // addNewEdge its smaller index first.
  std::sort(e, e + 3, [this](const EdgeBetweenMoveableNodes* a, const EdgeBetweenMoveableNodes* b) {
    return a->getIndexOfOtherNode(_nodeIndex) < b->getIndexOfOtherNode(_nodeIndex);
  });
  int nb[3], ns[3];
  for (int k = 0; k < 3; ++k) {
    nb[k] = e[k]->getIndexOfOtherNode(_nodeIndex);
    ns[k] = _manager.getNode(nb[k])->getNumStates();
    _s3Neighbors[k] = nb[k];
  }
  _optStateMatrix3 = std::make_unique<OptimizedNodeStateMatrix3>(ns[0], ns[1], ns[2]);

  // The three neighbours become pairwise joined and share a hyperedge that
  // receives this node's whole contribution.
  const int pairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
  for (const auto& pr : pairs)
    if (!_manager.existsEdgeBetween(nb[pr[0]], nb[pr[1]]))
      _manager.addNewEdge(nb[pr[0]], nb[pr[1]]);
  // An existing hyperedge is reused so that the three nodes share a single one and its earlier
  // scores are kept.
  Degree3Hyperedge* xyz = _manager.getD3Edge(nb[0], nb[1], nb[2]);
  if (!xyz)
    xyz = new Degree3Hyperedge(_manager.getNode(nb[0]), _manager.getNode(nb[1]),
                               _manager.getNode(nb[2]));

  // This node's own hyperedges, each addressed (its other two nodes, this one);
  // pos[] says which of x, y, z those two nodes are.
  struct Own {
    Degree3Hyperedge* h;
    int pos[2];
  };
  std::vector<Own> own;
  for (Degree3Hyperedge* h : _degree3hyperedges) {
    Own o{h, {-1, -1}};
    int n = 0, idx[2];
    for (int k = 0; k < 3; ++k)
      if (h->getVertexIndex(k) != _nodeIndex) idx[n++] = h->getVertexIndex(k);
    // Translates node indices to loop positions: with neighbours 2, 5 and 9, a hyperedge to 5 and
    // 9 gets pos 1 and 2, so it is read with s[1] and s[2].
    for (int m = 0; m < 2; ++m)
      for (int k = 0; k < 3; ++k)
        if (nb[k] == idx[m]) o.pos[m] = k;
    HAPSEL_CHECK(o.pos[0] >= 0 && o.pos[1] >= 0);
    h->setVertexOrder(idx[0], idx[1], _nodeIndex);
    own.push_back(o);
  }

  int s[3];
  // The work is the product of all four state counts: ten states each means 10000 candidates.
  for (s[0] = 0; s[0] < ns[0]; ++s[0])
    for (s[1] = 0; s[1] < ns[1]; ++s[1])
      for (s[2] = 0; s[2] < ns[2]; ++s[2]) {
        int arg = 0;
        float max = 0.0f;
        for (int sv = 0; sv < _maxNodeStates; ++sv) {
          // Single precision, rounded after each edge term.
          float cand = static_cast<float>(getNodeScore(sv) + edgeScore(e[0], sv, s[0]));
          cand = static_cast<float>(cand + edgeScore(e[1], sv, s[1]));
          cand = static_cast<float>(cand + edgeScore(e[2], sv, s[2]));
          for (const Own& o : own)
            cand += o.h->getScoreGivenSetVertexOrdering(s[o.pos[0]], s[o.pos[1]], sv);
          // Candidates that differ only beyond single precision can round to the same value, and
          // then the lower state is kept.
          if (sv == 0 || cand > max) max = cand, arg = sv;
        }
        _optStateMatrix3->setOptimumNodeState(s[0], s[1], s[2], arg);
        xyz->setScore(s[0], s[1], s[2], xyz->getScore(s[0], s[1], s[2]) + max);
      }
  // Removes only hyperedges containing this node; the one joining the three neighbours is not in
  // this list and survives.
  destroyDegree3Hyperedges();
}

// --- notification and back-substitution ------------------------------------------------

void MoveableNode::beNotifiedDependencyEliminated(int v) {
  auto it = std::find_if(_edgeList.begin(), _edgeList.end(),
                         [&](const EdgeBetweenMoveableNodes* e) {
                           return e->getFirstNodeIndex() == v || e->getSecondNodeIndex() == v;
                         });
  if (it == _edgeList.end()) {
    std::ostream& os = _manager.messages();
    os << "Edge between this node and the other node (" << _nodeIndex << " and " << v
       << " ) not found\n."
       << "Critical Error: Graph incorrectly initialized!\n";
    os.flush();
    std::exit(1);
  }
  // Only the pointer is dropped; the manager still owns the edge.
  _edgeList.erase(it);
  QueueOfToBeEliminatedNodes* queue = QueueOfToBeEliminatedNodes::getInstance();
  // Two edges count only after the cycle phase begins, because its opening scan collects such
  // nodes itself. A count of zero needs no entry: the node was a tree candidate while it had one
  // edge, or the tree phase's scan finds it.
  if (_edgeList.size() == 1)
    queue->addNodeIndexForTreeReduction(_nodeIndex);
  else if (_manager.cycleReductionHasBegun() && _edgeList.size() == 2)
    queue->addNodeIndexForCycleReduction(_nodeIndex);
}

// The entries read from states must already be final, which is why the manager visits nodes from
// the last eliminated to the first. Each table is indexed in the neighbour order its rule stored.
int MoveableNode::getNodeStateInOptimalNetworkConf(const std::vector<int>& states) const {
  switch (_eliminationOrder) {
  case TREE_REDUCTION:
    return _optStateVector->getOptimumNodeState(states[_treeNeighbor]);
  case CYCLE_REDUCTION:
    return _optStateMatrix->getOptimumNodeState(states[_cycleNeighbors[0]],
                                                states[_cycleNeighbors[1]]);
  case SINGLETON_OR_ONE_STATE:
    return _bestState;
  case S3_REDUCTION:
    return _optStateMatrix3->getOptimumNodeState(
        states[_s3Neighbors[0]], states[_s3Neighbors[1]], states[_s3Neighbors[2]]);
  case NOT_ELIMINATED:
    _manager.messages() << "Node not eliminated, internal error in calling of "
                           "getNodeStateInOptimalNetworkConf.  Node index: "
                        << _nodeIndex << "\n";
    return -1;
  default:
    _manager.messages()
        << "CRITICAL ERROR: Unrecognized elimination order in getNodeStateInOptimalNetworkConf: "
        << _eliminationOrder << "\n";
    return -1;
  }
}
