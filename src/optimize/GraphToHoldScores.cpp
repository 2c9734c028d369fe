#include "optimize/GraphToHoldScores.h"

#include <ostream>

#include "optimize/DegreeThreeEdge_ths.h"
#include "optimize/DegreeTwoEdge_ths.h"
#include "optimize/Vertex_ths.h"
#include "score/AtomPositions.h"
#include "score/InternalCheck.h"

GraphToHoldScores::GraphToHoldScores(AtomPositions* xyz, DotSphManager* dotBucket,
                                     const std::vector<int>& numStates,
                                     const std::vector<Mover*>& members)
    : xyz_(xyz), dotBucket_(dotBucket) {
  createVertices(numStates, members);
  createD2Edges();
  detectD2Dots();
  // Three members are needed for a three-way overlap.
  if (getNumNodes() > 2) {
    createD3Edges();
    detectD3Dots();
  }
  cascadeScoringInfo();
  finalizeScoreVectors();
  if (xyz_->verbose()) xyz_->messageStream() << " Computing dot scores" << std::endl;
  score();
  d2eIter_ = d2edges_.begin();
  d3eIter_ = d3edges_.begin();
}

GraphToHoldScores::~GraphToHoldScores() = default;

// --- construction ---------------------------------------------------------------------

void GraphToHoldScores::createVertices(const std::vector<int>& numStates,
                                       const std::vector<Mover*>& members) {
  const int n = static_cast<int>(members.size());
  vertices_.reserve(n);
  for (int v = 0; v < n; ++v)
    vertices_.push_back(std::make_unique<Vertex_ths>(v, members[v], numStates[v], xyz_, dotBucket_));
  connected_.assign(n, std::vector<char>(n, 0));
}

void GraphToHoldScores::createD2Edges() {
  const int n = getNumNodes();
  for (int i = 0; i < n; ++i) {
    for (int j = i + 1; j < n; ++j) {
      if (!vertices_[i]->overlaps(*vertices_[j])) continue;
      auto edge = std::make_unique<DegreeTwoEdge_ths>(vertices_[i].get(), vertices_[j].get(),
                                                      dotBucket_);
      vertices_[i]->addD2Edge(edge.get());
      vertices_[j]->addD2Edge(edge.get());
      d2edges_.push_front(std::move(edge));
      connected_[i][j] = connected_[j][i] = 1;
      ++numD2Edges_;
    }
  }
}

void GraphToHoldScores::detectD2Dots() {
  for (auto& e : d2edges_) e->detectDotsToScoreOnEdge();
}

void GraphToHoldScores::createD3Edges() {
  const int n = getNumNodes();
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j) {
      if (!connected_[i][j]) continue;
      for (int k = j + 1; k < n; ++k)
        if (connected_[i][k] && connected_[j][k])
          vertices_[i]->detectThreeWayOverlap(vertices_[j].get(), vertices_[k].get(), *this);
    }
}

void GraphToHoldScores::detectD3Dots() {
  for (auto& e : d3edges_) e->detectDotsToScoreOnEdge();
}

DegreeThreeEdge_ths* GraphToHoldScores::addD3Edge(int first, int second, int third) {
  HAPSEL_CHECK(first < second && second < third);
  auto edge = std::make_unique<DegreeThreeEdge_ths>(
      vertices_[first].get(), vertices_[second].get(), vertices_[third].get(), *this, dotBucket_);
  DegreeThreeEdge_ths* e = edge.get();
  vertices_[first]->addD3Edge(e);
  vertices_[second]->addD3Edge(e);
  vertices_[third]->addD3Edge(e);
  d3edges_.push_front(std::move(edge));
  ++numD3Edges_;
  return e;
}

// Degree-2 dots leave the vertices first, then degree-3 dots leave the degree-2
// hyperedges; a degree-3 dot is a degree-2 dot of both its pairs, so the
// vertices have lost it too.
void GraphToHoldScores::cascadeScoringInfo() {
  for (auto& e : d2edges_) e->tellVerticesToNotScoreDotsScoredOnD2Edge();
  for (auto& e : d3edges_) e->tellD2EdgesToNotScoreDotsScoredOnD3Edge();
}

void GraphToHoldScores::finalizeScoreVectors() {
  for (auto& v : vertices_) v->finalizeScoreVector();
  for (auto& e : d2edges_) e->finalizeScoreVectors();
  for (auto& e : d3edges_) e->finalizeScoreVectors();
}

void GraphToHoldScores::score() {
  for (auto& v : vertices_) v->score();
  for (auto& e : d2edges_) e->score(*xyz_);
  for (auto& e : d3edges_) e->score(*xyz_);
}

// --- lookups -------------------------------------------------------------------------

void GraphToHoldScores::checkNode(int node) const {
  HAPSEL_CHECK(0 <= node && node < getNumNodes());
}

DegreeTwoEdge_ths* GraphToHoldScores::getD2Edge(int fn, int sn) const {
  HAPSEL_CHECK(fn < sn);
  checkNode(fn);
  checkNode(sn);
  for (DegreeTwoEdge_ths* e : vertices_[fn]->d2Edges())
    if (e->firstIndex() == fn && e->secondIndex() == sn) return e;
  return nullptr;
}

DegreeThreeEdge_ths* GraphToHoldScores::getD3Edge(int fn, int sn, int tn) const {
  HAPSEL_CHECK(fn < sn && sn < tn);
  checkNode(fn);
  checkNode(tn);
  for (DegreeThreeEdge_ths* e : vertices_[fn]->d3Edges())
    if (e->firstIndex() == fn && e->secondIndex() == sn && e->thirdIndex() == tn) return e;
  return nullptr;
}

bool GraphToHoldScores::nodesConnected(int node1, int node2) const {
  checkNode(node1);
  checkNode(node2);
  return connected_[node1][node2] != 0;
}

// --- enabled states --------------------------------------------------------------------

void GraphToHoldScores::setAllStatesEnabled() {
  for (auto& v : vertices_) v->setAllStatesEnabled();
}

void GraphToHoldScores::disableStateOnNode(int node, int state) {
  checkNode(node);
  vertices_[node]->disableState(state);
}

void GraphToHoldScores::setStateDisablingCompleteForNow() {
  for (auto& v : vertices_) v->setStateDisablingCompleteForNow();
}

bool GraphToHoldScores::anyNodeWithAllStatesDisabled() const {
  for (const auto& v : vertices_)
    if (v->numEnabledStates() == 0) return true;
  return false;
}

int GraphToHoldScores::convertEnabledState2OriginalStateEnumerationOnNode(int node,
                                                                          int enabledState) const {
  checkNode(node);
  return vertices_[node]->enabledState(enabledState);
}

// --- queries -------------------------------------------------------------------------------

int GraphToHoldScores::getNumStatesForNode(int node) const {
  checkNode(node);
  return vertices_[node]->numStates();
}

int GraphToHoldScores::getNumEnabledStatesForNode(int node) const {
  checkNode(node);
  return vertices_[node]->numEnabledStates();
}

float GraphToHoldScores::getNodeScoreForState(int node, int enabledState) const {
  checkNode(node);
  const Vertex_ths& v = *vertices_[node];
  return v.scoreForState(v.enabledState(enabledState));
}

Mover* GraphToHoldScores::getMoverForNode(int node) const {
  checkNode(node);
  return vertices_[node]->mover();
}

void GraphToHoldScores::getPenalties(std::vector<std::vector<float>>& penalties,
                                     std::list<float>& distinctPenalties) const {
  if (penalties.size() < vertices_.size()) penalties.resize(vertices_.size());
  for (std::size_t v = 0; v < vertices_.size(); ++v) {
    penalties[v] = vertices_[v]->penalties();
    distinctPenalties.insert(distinctPenalties.end(), penalties[v].begin(), penalties[v].end());
  }
  distinctPenalties.sort();
  distinctPenalties.unique();
}

// --- hyperedge cursors ------------------------------------------------------------------------

void GraphToHoldScores::setD2EIteratorAtBegining() { d2eIter_ = d2edges_.begin(); }
void GraphToHoldScores::incrementD2EIterator() { ++d2eIter_; }
bool GraphToHoldScores::getD2EIteratorAtEnd() const { return d2eIter_ == d2edges_.end(); }
int GraphToHoldScores::getFirstIndexFocusedD2E() const { return (*d2eIter_)->firstIndex(); }
int GraphToHoldScores::getSecondIndexFocusedD2E() const { return (*d2eIter_)->secondIndex(); }

float GraphToHoldScores::getScoreForFocusedD2E(int enabledState1, int enabledState2) const {
  const DegreeTwoEdge_ths& e = **d2eIter_;
  return e.getScore(vertices_[e.firstIndex()]->enabledState(enabledState1),
                    vertices_[e.secondIndex()]->enabledState(enabledState2));
}

void GraphToHoldScores::setD3EIteratorAtBegining() { d3eIter_ = d3edges_.begin(); }
void GraphToHoldScores::incrementD3EIterator() { ++d3eIter_; }
bool GraphToHoldScores::getD3EIteratorAtEnd() const { return d3eIter_ == d3edges_.end(); }
int GraphToHoldScores::getFirstIndexFocusedD3E() const { return (*d3eIter_)->firstIndex(); }
int GraphToHoldScores::getSecondIndexFocusedD3E() const { return (*d3eIter_)->secondIndex(); }
int GraphToHoldScores::getThirdIndexFocusedD3E() const { return (*d3eIter_)->thirdIndex(); }

float GraphToHoldScores::getScoreForFocusedD3E(int enabledState1, int enabledState2,
                                               int enabledState3) const {
  const DegreeThreeEdge_ths& e = **d3eIter_;
  return e.getScore(vertices_[e.firstIndex()]->enabledState(enabledState1),
                    vertices_[e.secondIndex()]->enabledState(enabledState2),
                    vertices_[e.thirdIndex()]->enabledState(enabledState3));
}
