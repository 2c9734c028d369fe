#include "optimize/NodeAndEdgeManager.h"

#include <iostream>
#include <memory>

#include "optimize/OptimizerMessages.h"
#include "score/AtomPositions.h"
#include "score/InternalCheck.h"

NodeAndEdgeManager* NodeAndEdgeManager::getInstance() {
  // One per thread, as long as the thread lives: threads search cliques of their
  // own at the same time.
  thread_local const std::unique_ptr<NodeAndEdgeManager> instance(new NodeAndEdgeManager());
  return instance.get();
}

bool NodeAndEdgeManager::verbose() const { return _atomPositions && _atomPositions->verbose(); }

std::ostream& NodeAndEdgeManager::messages() const { return optimizerMessageStream(); }

void NodeAndEdgeManager::clear() {
  // Nodes destroy the hyperedges still registered with them; each hyperedge
  // unregisters from its other nodes, which are still alive.
  _nodes.clear();
  _edges.clear();
  _adjacency.clear();
  _degree.clear();
  _eliminatedNodes.clear();
  _optimalNetworkState.clear();
  _lastEdgeQuery = EdgeQuery{};
  _numNodes = 0;
  numUnEliminatedNodes = 0;
  _networkComplete = false;
  _cycleReductionBegun = false;
  _safeS3ReductionBegun = false;
  _unsafeS3ReductionBegun = false;
  _optimalConfigurationComputed = false;
  _optimalNetworkScore = 0.0;
  _hasTimeLimit = false;
  _timeLimit = -1.0;
}

// --- building the network ---------------------------------------------------------------

void NodeAndEdgeManager::beginNetwork(int n, const AtomPositions* atomPositions) {
  _atomPositions = atomPositions;
  setOptimizerMessageStream(atomPositions ? &atomPositions->messageStream() : nullptr);
  _numNodes = numUnEliminatedNodes = n;
  _nodes.resize(n);
  _optimalNetworkState.assign(n, 0);
  _adjacency.assign(static_cast<std::size_t>(n) * n, false);
  _degree.assign(n, 0);
}

void NodeAndEdgeManager::reportNodeWithoutStates(int i) {
  messages() << "Critical error in initialization: vertex " << i << " with 0 states.\n";
}

MoveableNode* NodeAndEdgeManager::createNode(int i, int numStates) {
  _nodes[i] = std::make_unique<MoveableNode>(*this, i, numStates);
  return _nodes[i].get();
}

EdgeBetweenMoveableNodes* NodeAndEdgeManager::createInitialEdge(int i, int j) {
  HAPSEL_CHECK(0 <= i && i < j && j < _numNodes);
  MoveableNode* a = getNode(i);
  MoveableNode* b = getNode(j);
  _edges.push_back(std::make_unique<EdgeBetweenMoveableNodes>(a, b));
  EdgeBetweenMoveableNodes* e = _edges.back().get();
  _adjacency[i * _numNodes + j] = _adjacency[j * _numNodes + i] = true;
  ++_degree[i];
  ++_degree[j];
  a->addEdge(e);
  b->addEdge(e);
  return e;
}

Degree3Hyperedge* NodeAndEdgeManager::createInitialHyperedge(int i, int j, int k) {
  HAPSEL_CHECK(0 <= i && i < j && j < k && k < _numNodes);
  // Registers itself with the three nodes, which own it.
  return new Degree3Hyperedge(getNode(i), getNode(j), getNode(k));
}

// --- edge lookups ------------------------------------------------------------------------

EdgeBetweenMoveableNodes* NodeAndEdgeManager::findEdge(int a, int b) {
  if (_lastEdgeQuery.a == a && _lastEdgeQuery.b == b) return _lastEdgeQuery.edge;
  _lastEdgeQuery = EdgeQuery{a, b, nullptr};
  const MoveableNode* na = getNode(a);
  const MoveableNode* nb = getNode(b);
  const MoveableNode* shorter = nb->getNumEdges() < na->getNumEdges() ? nb : na;
  const int other = shorter == na ? b : a;
  for (EdgeBetweenMoveableNodes* e : shorter->getEdgeList()) {
    if (e->getFirstNodeIndex() == other || e->getSecondNodeIndex() == other) {
      _lastEdgeQuery.edge = e;
      break;
    }
  }
  return _lastEdgeQuery.edge;
}

bool NodeAndEdgeManager::existsEdgeBetween(int a, int b) { return findEdge(a, b) != nullptr; }

EdgeBetweenMoveableNodes* NodeAndEdgeManager::getEdgeBetweenMoveableNodes(int a, int b) {
  return findEdge(a, b);
}

EdgeBetweenMoveableNodes* NodeAndEdgeManager::addNewEdge(int a, int b) {
  if (a > b)
    messages() << "Critical Error: firstNodeIndex greater than secondNodeIndex in call to "
                  "addNewEdge! \n";
  MoveableNode* na = getNode(a);
  MoveableNode* nb = getNode(b);
  // The edge keeps its nodes in ascending order whatever the call said, so that
  // its matrix layout matches every reader's.
  _edges.push_back(a < b ? std::make_unique<EdgeBetweenMoveableNodes>(na, nb)
                         : std::make_unique<EdgeBetweenMoveableNodes>(nb, na));
  EdgeBetweenMoveableNodes* e = _edges.back().get();
  na->addEdge(e);
  nb->addEdge(e);
  _adjacency[a * _numNodes + b] = _adjacency[b * _numNodes + a] = true;
  ++_degree[a];
  ++_degree[b];
  _lastEdgeQuery = EdgeQuery{a, b, e};
  return e;
}

Degree3Hyperedge* NodeAndEdgeManager::getD3Edge(int a, int b, int c) const {
  for (Degree3Hyperedge* h : getNode(a)->getDegree3Hyperedges())
    if (h->sameEdge(a, b, c)) return h;
  return nullptr;
}

// --- elimination ---------------------------------------------------------------------------

void NodeAndEdgeManager::BeNotifiedOfEliminatedNode(int v) {
  _eliminatedNodes.insert(_eliminatedNodes.begin(), v);
  --numUnEliminatedNodes;
  _degree[v] = 0;
  for (int u = 0; u < _numNodes; ++u) {
    if (!_adjacency[v * _numNodes + u]) continue;
    --_degree[u];
    _adjacency[v * _numNodes + u] = _adjacency[u * _numNodes + v] = false;
  }
}

void NodeAndEdgeManager::eliminateQueuedNodes() {
  QueueOfToBeEliminatedNodes* queue = QueueOfToBeEliminatedNodes::getInstance();
  while (!queue->isEmpty()) {
    const int i = queue->nextNodeForReduction();
    if (!getNode(i)->isEliminated()) getNode(i)->eliminate();
  }
}

void NodeAndEdgeManager::initiateTreeReduction() {
  // One-state nodes first, whatever their edges: they only pass scores on.
  for (int i = 0; i < _numNodes; ++i)
    if (!getNode(i)->isEliminated() && getNode(i)->getNumStates() == 1) getNode(i)->eliminate();
  QueueOfToBeEliminatedNodes* queue = QueueOfToBeEliminatedNodes::getInstance();
  for (int i = 0; i < _numNodes; ++i) {
    MoveableNode* node = getNode(i);
    if (node->isEliminated()) continue;
    if (node->getNumEdges() == 0)
      node->eliminate();
    else if (node->getNumEdges() == 1)
      queue->addNodeIndexForTreeReduction(i);
  }
  eliminateQueuedNodes();
}

void NodeAndEdgeManager::initiateCycleReduction() {
  QueueOfToBeEliminatedNodes* queue = QueueOfToBeEliminatedNodes::getInstance();
  for (int i = 0; i < _numNodes; ++i)
    if (getNode(i)->getNumEdges() == 2) queue->addNodeIndexForCycleReduction(i);
  _cycleReductionBegun = true;
  eliminateQueuedNodes();
}

void NodeAndEdgeManager::initiateSafeS3Reduction() {
  QueueOfToBeEliminatedNodes* queue = QueueOfToBeEliminatedNodes::getInstance();
  for (int i = 0; i < _numNodes; ++i)
    if (_degree[i] == 3 && considerNodeForSafeS3Reduction(i))
      queue->addNodeIndexForSafeS3Reduction(i);
  _safeS3ReductionBegun = true;
  eliminateQueuedNodes();
}

void NodeAndEdgeManager::initiateUnsafeS3Reduction() {
  QueueOfToBeEliminatedNodes* queue = QueueOfToBeEliminatedNodes::getInstance();
  for (int i = 0; i < _numNodes; ++i)
    if (_degree[i] == 3) queue->addNodeIndexForUnsafeS3Reduction(i);
  _unsafeS3ReductionBegun = true;
  eliminateQueuedNodes();
}

bool NodeAndEdgeManager::computeOptimalNetworkConfiguration() {
  // Optimising a network whose initialisation stopped at a vertex without
  // states would read nodes that were never made.
  HAPSEL_CHECK(_networkComplete);
  if (verbose()) messages() << " Beginning Optimization\n";
  initiateTreeReduction();
  initiateCycleReduction();
  initiateSafeS3Reduction();
  initiateUnsafeS3Reduction();
  if (numUnEliminatedNodes == 0) {
    if (verbose()) messages() << " Dynamic programming succeeded to fully optimize hypergraph\n";
    _optimalConfigurationComputed = true;
  } else if (bruteForceIrreducibleSubgraph()) {
    return true;
  }
  // The most recently eliminated node first: every node it was eliminated
  // against went later or never, so its state is already final.
  for (int v : _eliminatedNodes)
    _optimalNetworkState[v] = getNode(v)->getNodeStateInOptimalNetworkConf(_optimalNetworkState);
  return false;
}

double NodeAndEdgeManager::getScoreOfOptimalNetworkConfiguration() {
  if (!_optimalConfigurationComputed) computeOptimalNetworkConfiguration();
  return _optimalNetworkScore;
}

// --- the safe S3 test ------------------------------------------------------------------------

void NodeAndEdgeManager::neighborsOf(int v, int out[3]) const {
  int n = 0;
  for (int u = 0; u < _numNodes && n < 3; ++u)
    if (adjacent(v, u)) out[n++] = u;
}

bool NodeAndEdgeManager::considerNodeForSafeS3Reduction(int v) const {
  if (_degree[v] != 3) return false;
  int nb[3];
  neighborsOf(v, nb);
  const int a = nb[0], b = nb[1], c = nb[2];
  // Joining the neighbours adds at most two new edges when two are joined
  // already.
  if (adjacent(a, b) || adjacent(a, c) || adjacent(b, c)) return true;
  if (matchesAP86_CPrime(v, nb)) return true;
  return matchesAP86_CDoublePrime(v, nb);
}

bool NodeAndEdgeManager::matchesAP86_CPrime(int v, const int nb[3]) const {
  // Exactly one neighbour k of degree 3, the other two of degree 4 or more.
  // When all three have degree 4 or more there is no k and the pattern does
  // not match: the node then waits for the unsafe phase.
  int k = -1;
  for (int m = 0; m < 3; ++m) {
    const int d = _degree[nb[m]];
    if (d < 3) return false;
    if (d == 3) {
      if (k >= 0) return false;
      k = m;
    }
  }
  if (k < 0) return false;
  int x[2], n = 0;
  for (int u = 0; u < _numNodes && n < 2; ++u)
    if (u != v && adjacent(nb[k], u)) x[n++] = u;
  if (n < 2) return false;
  for (int m = 0; m < 3; ++m) {
    if (m == k) continue;
    if (!adjacent(nb[m], x[0]) || !adjacent(nb[m], x[1])) return false;
  }
  return true;
}

bool NodeAndEdgeManager::matchesAP86_CDoublePrime(int v, const int nb[3]) const {
  for (int x = 0; x < _numNodes; ++x)
    if (x != v && adjacent(x, nb[0]) && adjacent(x, nb[1]) && adjacent(x, nb[2])) return true;
  return false;
}

void NodeAndEdgeManager::setClock(ClockUs clock) { _clock = clock; }
