// The score hypergraph: its vertices, its degree-2 and degree-3 hyperedges, and
// the graph that builds, splits and scores them.  The internal consistency
// checks of all of them report this file.
#include "optimize/GraphToHoldScores.h"

#include <algorithm>
#include <iostream>
#include <list>
#include <ostream>

#include "optimize/AtomOverlap.h"
#include "optimize/CoarseStateWalk.h"
#include "optimize/DegreeThreeEdge_ths.h"
#include "optimize/DegreeTwoEdge_ths.h"
#include "optimize/Vertex_ths.h"
#include "score/AtomPositions.h"
#include "score/InternalCheck.h"
#include "score/Mover.h"

// --- Vertex_ths ------------------------------------------------------------------------

Vertex_ths::Vertex_ths(int index, Mover* mover, int numStates, AtomPositions* xyz,
                       DotSphManager* dotBucket)
    : index_(index), mover_(mover), num_states_(numStates), xyz_(xyz),
      scores_(numStates, 0.0f), penalties_(numStates, 0.0f) {
  // The group reports its positions already sorted and merged; they are sorted
  // and merged again so that the atom order here never depends on that.  The
  // largest-radius argument is part of the groups' interface but not used.
  float maxRadius = xyz->maxAtomRadius();
  std::list<AtomDescr> all = mover->getAtDescOfAllPos(maxRadius);
  std::vector<AtomDescr> sorted(all.begin(), all.end());
  // Sorting brings equal positions next to each other, which the merge below needs because it
  // compares each entry with the last one kept and no other.
  std::stable_sort(sorted.begin(), sorted.end());
  // Same residue number and radius, and within 0.001 angstrom of the last
  // position kept: the same atom position.
  for (const AtomDescr& d : sorted)
    if (atoms_.empty() || !(d == atoms_.back())) atoms_.push_back(d);

  // The dot sets get their final size before finalizeScoreVector stores pointers to them; a later
  // resize could leave those pointers dangling.
  dotsToScore_.resize(atoms_.size());
  for (std::size_t a = 0; a < atoms_.size(); ++a) {
    dotsToScore_[a].setDotSphereManager(dotBucket);
    dotsToScore_[a].setAtom(atoms_[a]);
    // Every dot starts on the vertex, and the hyperedges later take away the ones they score. A
    // dot that no hyperedge claims therefore stays here.
    dotsToScore_[a].turnOnAllDots();
  }
  setAllStatesEnabled();
}

// The hyperedges copy the atoms in this order and then use the same index for their own atom and
// the vertex's, so the vertex's list must not be reordered once a hyperedge exists.
void Vertex_ths::copyAtoms(std::vector<AtomDescr>& atoms) const {
  atoms = atoms_;
  HAPSEL_CHECK(atoms_.size() == atoms.size());
}

// Compares the distinct positions over all states, so two members count as overlapping even if
// just one pair of their states brings two atoms together. The search ends at the first hit.
bool Vertex_ths::overlaps(const Vertex_ths& other) const {
  for (const AtomDescr& a : atoms_)
    for (const AtomDescr& b : other.atoms_)
      if (atomsOverlap(a, b)) return true;
  return false;
}

// Looks for triples of atoms, one per member, that overlap pairwise. Pairs that fail the first
// test skip the innermost loop. The hyperedge is created at the first triple found, so three
// members that are connected pairwise but share no such triple get none.
void Vertex_ths::detectThreeWayOverlap(Vertex_ths* other1, Vertex_ths* other2,
                                       GraphToHoldScores& graph) {
  HAPSEL_CHECK(index_ < other1->index_ && other1->index_ < other2->index_);
  DegreeThreeEdge_ths* edge = nullptr;
  for (std::size_t a = 0; a < atoms_.size(); ++a) {
    for (std::size_t b = 0; b < other1->atoms_.size(); ++b) {
      if (!atomsOverlap(atoms_[a], other1->atoms_[b])) continue;
      for (std::size_t c = 0; c < other2->atoms_.size(); ++c) {
        if (!atomsOverlap(atoms_[a], other2->atoms_[c]) ||
            !atomsOverlap(other1->atoms_[b], other2->atoms_[c]))
          continue;
        if (edge == nullptr) {
          edge = graph.getD3Edge(index_, other1->index_, other2->index_);
          if (edge == nullptr) edge = graph.addD3Edge(index_, other1->index_, other2->index_);
        }
        // One atom can take part in many triples, so the same atom may be marked repeatedly.
        edge->setThreeWayAtom(0, static_cast<int>(a));
        edge->setThreeWayAtom(1, static_cast<int>(b));
        edge->setThreeWayAtom(2, static_cast<int>(c));
      }
    }
  }
}

// Must run after the hyperedges have taken their dots, since the list reflects the dot counts at
// this moment. The entries point into dotsToScore_.
void Vertex_ths::finalizeScoreVector() {
  atomsToScore_.clear();
  for (std::size_t a = 0; a < atoms_.size(); ++a)
    if (dotsToScore_[a].numDotsOn() > 0) atomsToScore_.emplace_back(atoms_[a], &dotsToScore_[a]);
}

void Vertex_ths::score() {
  // A vertex is scored even when it kept no dots: the penalty of every state is
  // needed all the same.
  for (int s = 0; s < num_states_; ++s) {
    // The member has to stand in state s before the scorer runs, as the score is computed from the
    // positions held in xyz_.
    walkToCoarseState(*mover_, *xyz_, s);
    double penalty = 0.0;
    scores_[s] = xyz_->determineScoreForMover(mover_, atomsToScore_, penalty);
    penalties_[s] = static_cast<float>(penalty);
  }
}

// Rebuilds both the flags and the index list, so no separate renumbering is needed and earlier
// disabling is forgotten.
void Vertex_ths::setAllStatesEnabled() {
  stateEnabled_.assign(num_states_, 1);
  enabledStates_.resize(num_states_);
  for (int s = 0; s < num_states_; ++s) enabledStates_[s] = s;
  numEnabledStates_ = num_states_;
}

// Clears the flag alone. The index list and the count stay as they were, so several states can be
// disabled in a row by their state indices.
void Vertex_ths::disableState(int state) {
  HAPSEL_CHECK(0 <= state && state < num_states_);
  stateEnabled_[state] = 0;
}

// Rebuilds the list from the flags. With four states and state 2 disabled it becomes 0, 1, 3, so
// enabled index 2 now means state 3. With every state disabled the list is empty and the count 0.
void Vertex_ths::setStateDisablingCompleteForNow() {
  enabledStates_.clear();
  for (int s = 0; s < num_states_; ++s)
    if (stateEnabled_[s] != 0) enabledStates_.push_back(s);
  numEnabledStates_ = static_cast<int>(enabledStates_.size());
}

// The bound is the count from the last renumbering; on a vertex without enabled states every index
// fails the check.
int Vertex_ths::enabledState(int enabled_state) const {
  HAPSEL_CHECK(enabled_state >= 0 && enabled_state < numEnabledStates_);
  return enabledStates_[enabled_state];
}

// --- DegreeTwoEdge_ths -----------------------------------------------------------------

DegreeTwoEdge_ths::DegreeTwoEdge_ths(Vertex_ths* first, Vertex_ths* second,
                                     DotSphManager* dotBucket) {
  const int fn = first->index();
  const int sn = second->index();
  // The order of the nodes fixes which one is side 0 and so which one selects the row of the
  // table. Passing them the other way round would transpose every lookup.
  HAPSEL_CHECK(fn < sn);
  sides_[0].init(first, dotBucket);
  sides_[1].init(second, dotBucket);
  for (int s = 0; s < 2; ++s) overlappingAtoms_[s].resize(sides_[s].atoms_.size());
  // One term per pair of states: with 2 states on the first node and 3 on the second there are 6,
  // and the pair (1, 2) sits at 1 * 3 + 2 = 5.
  scores_.assign(static_cast<std::size_t>(sides_[0].num_states_) * sides_[1].num_states_, 0.0f);
}

int DegreeTwoEdge_ths::firstIndex() const { return sides_[0].vertex_->index(); }
int DegreeTwoEdge_ths::secondIndex() const { return sides_[1].vertex_->index(); }

int DegreeTwoEdge_ths::whichVertex(int vertexIndex) const {
  if (vertexIndex == firstIndex()) return 0;
  if (vertexIndex == secondIndex()) return 1;
  std::cerr << "CRITICAL ERROR IN whichVertex(" << vertexIndex << ") called on edge ["
            << firstIndex() << ", " << secondIndex() << "]" << std::endl;
  internalCheckFailed("vertex lies on the degree-2 hyperedge", __FILE__, __LINE__);
}

// Each overlap is entered on both sides: if atom 2 of the first member meets atom 5 of the second,
// list 2 of side 0 gains the one and list 5 of side 1 the other. The lists are only appended to,
// so a second call would enter each overlap twice.
void DegreeTwoEdge_ths::detectDotsToScoreOnEdge() {
  const std::vector<AtomDescr>& atoms0 = sides_[0].atoms_;
  const std::vector<AtomDescr>& atoms1 = sides_[1].atoms_;
  for (std::size_t a = 0; a < atoms0.size(); ++a) {
    for (std::size_t b = 0; b < atoms1.size(); ++b) {
      if (!atomsOverlap(atoms0[a], atoms1[b])) continue;
      overlappingAtoms_[0][a].push_back(atoms1[b]);
      overlappingAtoms_[1][b].push_back(atoms0[a]);
    }
  }
  // The dots are tested after all pairs have been collected, so that each atom is checked once
  // against its complete list of overlapping atoms.
  for (int s = 0; s < 2; ++s)
    for (std::size_t a = 0; a < sides_[s].atoms_.size(); ++a)
      sides_[s].dotsToScore_[a].findContained(overlappingAtoms_[s][a]);
}

// Atom a of a side is atom a of its vertex, because init copied the vertex's list in order; the
// two dot sets therefore describe the same atom.
void DegreeTwoEdge_ths::tellVerticesToNotScoreDotsScoredOnD2Edge() {
  for (EdgeSide_ths& side : sides_)
    for (std::size_t a = 0; a < side.atoms_.size(); ++a)
      side.vertex_->dotsToScore(static_cast<int>(a)).subtractDotsOn(side.dotsToScore_[a]);
}

void DegreeTwoEdge_ths::finalizeScoreVectors() {
  for (EdgeSide_ths& side : sides_) side.finalizeScoreVector();
}

void DegreeTwoEdge_ths::score(AtomPositions& xyz) {
  EdgeSide_ths& si = sides_[0];
  EdgeSide_ths& sj = sides_[1];
  // With no dots on either side the table keeps the zeros it was built with, and neither member is
  // moved.
  if (si.atomsToScore_.empty() && sj.atomsToScore_.empty()) return;
  double penalty = 0.0;  // the vertices hold the penalties
  for (int a = 0; a < si.num_states_; ++a) {
    walkToCoarseState(*si.mover_, xyz, a);
    for (int b = 0; b < sj.num_states_; ++b) {
      walkToCoarseState(*sj.mover_, xyz, b);
      // Both sides add to the same term, since the dots of each member depend on where the other
      // one stands. Because the term is added to and never reset, scoring a second time would
      // double it.
      float& term = scores_[static_cast<std::size_t>(a) * sj.num_states_ + b];
      if (!si.atomsToScore_.empty())
        term += xyz.determineScoreForMover(si.mover_, si.atomsToScore_, penalty);
      if (!sj.atomsToScore_.empty())
        term += xyz.determineScoreForMover(sj.mover_, sj.atomsToScore_, penalty);
    }
  }
}

// --- DegreeThreeEdge_ths ---------------------------------------------------------------

DegreeThreeEdge_ths::DegreeThreeEdge_ths(Vertex_ths* first, Vertex_ths* second,
                                         Vertex_ths* third, const GraphToHoldScores& graph,
                                         DotSphManager* dotBucket) {
  const int fn = first->index();
  const int sn = second->index();
  const int tn = third->index();
  HAPSEL_CHECK(fn < sn && sn < tn);
  Vertex_ths* vertices[3] = {first, second, third};
  // Each side starts with all dots off and no atom marked; detectThreeWayOverlap sets the marks
  // once the hyperedge exists.
  for (int s = 0; s < 3; ++s) {
    sides_[s].init(vertices[s], dotBucket);
    threeWayAtoms_[s].assign(sides_[s].atoms_.size(), 0);
  }
  // The three pairs are looked up here once, so their degree-2 hyperedges must already be in the
  // graph. A missing pair is stored as null and makes the check in d2EdgesOfSide fail.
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

// Picks the two of the three pairs that contain the side's node. For nodes 3, 5 and 8, side 1
// (node 5) gets the hyperedges (3, 5) and (5, 8). A null entry is skipped, which leaves the count
// below 2.
void DegreeThreeEdge_ths::d2EdgesOfSide(int side, DegreeTwoEdge_ths* found[2]) const {
  const int v = sides_[side].vertex_->index();
  int count = 0;
  for (DegreeTwoEdge_ths* e : d2edges_) {
    if (e == nullptr || (e->firstIndex() != v && e->secondIndex() != v)) continue;
    if (count < 2) found[count] = e;
    ++count;
  }
  HAPSEL_CHECK(count == 2);
}

// A dot belongs here when it is on in both degree-2 hyperedges of its member, so the sets are
// intersected. This reads the degree-2 dots before any are subtracted, which is why the graph
// detects on all degree-3 hyperedges before it cascades.
void DegreeThreeEdge_ths::detectDotsToScoreOnEdge() {
  for (int s = 0; s < 3; ++s) {
    DegreeTwoEdge_ths* edges[2];
    d2EdgesOfSide(s, edges);
    const int v = sides_[s].vertex_->index();
    // The same node can be on different sides of its two pairs: node 5 is side 1 of (3, 5) but
    // side 0 of (5, 8).
    const int side0 = edges[0]->whichVertex(v);
    const int side1 = edges[1]->whichVertex(v);
    for (std::size_t a = 0; a < sides_[s].atoms_.size(); ++a) {
      // An atom may overlap atoms of both other members without those overlapping each other. It
      // is then unmarked, and its dots stay on the degree-2 hyperedges.
      if (threeWayAtoms_[s][a] == 0) continue;
      const int ai = static_cast<int>(a);
      const DotsForAtom& dots0 = edges[0]->dotsToScore(side0, ai);
      const DotsForAtom& dots1 = edges[1]->dotsToScore(side1, ai);
      if (dots0.numDotsOn() > 0 && dots1.numDotsOn() > 0)
        dots0.intersect(dots1, sides_[s].dotsToScore_[a]);
    }
  }
}

// Each dot leaves both pairs of its own member. A dot of node 3 on the hyperedge (3, 5, 8) is
// taken from (3, 5) and (3, 8), while (5, 8) holds no dots of node 3 and is not touched for it.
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
  if (sides_[0].atomsToScore_.empty() && sides_[1].atomsToScore_.empty() &&
      sides_[2].atomsToScore_.empty())
    return;
  double penalty = 0.0;  // the vertices hold the penalties
  const int n1 = sides_[1].num_states_;
  const int n2 = sides_[2].num_states_;
  for (int a = 0; a < sides_[0].num_states_; ++a) {
    walkToCoarseState(*sides_[0].mover_, xyz, a);
    for (int b = 0; b < n1; ++b) {
      walkToCoarseState(*sides_[1].mover_, xyz, b);
      for (int c = 0; c < n2; ++c) {
        walkToCoarseState(*sides_[2].mover_, xyz, c);
        // The third node's state varies fastest. With n1 = 3 and n2 = 4, states (1, 2, 3) land at
        // (1 * 3 + 2) * 4 + 3 = 23. The index must agree with the one getScore uses.
        float& term = scores_[(static_cast<std::size_t>(a) * n1 + b) * n2 + c];
        for (EdgeSide_ths& side : sides_)
          if (!side.atomsToScore_.empty())
            term += xyz.determineScoreForMover(side.mover_, side.atomsToScore_, penalty);
      }
    }
  }
}

// --- GraphToHoldScores -----------------------------------------------------------------

GraphToHoldScores::GraphToHoldScores(AtomPositions* xyz, DotSphManager* dotBucket,
                                     const std::vector<int>& numStates,
                                     const std::vector<Mover*>& members)
    : xyz_(xyz), dotBucket_(dotBucket) {
  // The order of the steps matters: degree-3 hyperedges look up the degree-2 ones and intersect
  // their dots, the cascade then removes the duplicates, and the scoring lists are made from what
  // is left. Scoring comes last because it reads those lists.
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
  // The cursors are set once the lists are complete; hyperedges are pushed to the front, so a
  // cursor taken earlier would not start at the newest.
  d2eIter_ = d2edges_.begin();
  d3eIter_ = d3edges_.begin();
}

GraphToHoldScores::~GraphToHoldScores() = default;

// --- construction ----------------------------------------------------------------------

void GraphToHoldScores::createVertices(const std::vector<int>& numStates,
                                       const std::vector<Mover*>& members) {
  // The loop index becomes both the node index and the position in vertices_, and the lookups
  // below rely on the two being equal. numStates needs an entry for every member.
  const int n = static_cast<int>(members.size());
  vertices_.reserve(n);
  for (int v = 0; v < n; ++v)
    vertices_.push_back(
        std::make_unique<Vertex_ths>(v, members[v], numStates[v], xyz_, dotBucket_));
  connected_.assign(n, std::vector<char>(n, 0));
}

void GraphToHoldScores::createD2Edges() {
  const int n = getNumNodes();
  for (int i = 0; i < n; ++i) {
    for (int j = i + 1; j < n; ++j) {
      if (!vertices_[i]->overlaps(*vertices_[j])) continue;
      auto edge = std::make_unique<DegreeTwoEdge_ths>(vertices_[i].get(), vertices_[j].get(),
                                                      dotBucket_);
      // The vertices keep plain pointers while the list owns the hyperedge. Moving the unique_ptr
      // into the list does not move the object, so these pointers stay valid.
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
      // Only triples in which all three pairs are connected go on, which guarantees that the
      // degree-3 hyperedge finds its three degree-2 hyperedges. With i < j < k each triple is
      // visited once.
      if (!connected_[i][j]) continue;
      for (int k = j + 1; k < n; ++k)
        if (connected_[i][k] && connected_[j][k])
          vertices_[i]->detectThreeWayOverlap(vertices_[j].get(), vertices_[k].get(), *this);
    }
}

void GraphToHoldScores::detectD3Dots() {
  for (auto& e : d3edges_) e->detectDotsToScoreOnEdge();
}

// Registers the hyperedge with all three vertices before the list takes ownership; getD3Edge finds
// it through the first vertex's list.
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
  // If the order were reversed, a three-way dot would already be gone from its degree-2 hyperedges
  // when the vertices are told, so its vertex would keep it and it would be counted twice.
  for (auto& e : d2edges_) e->tellVerticesToNotScoreDotsScoredOnD2Edge();
  for (auto& e : d3edges_) e->tellD2EdgesToNotScoreDotsScoredOnD3Edge();
}

void GraphToHoldScores::finalizeScoreVectors() {
  for (auto& v : vertices_) v->finalizeScoreVector();
  for (auto& e : d2edges_) e->finalizeScoreVectors();
  for (auto& e : d3edges_) e->finalizeScoreVectors();
}

// Meant to run once per graph: the vertices overwrite their scores, but the hyperedges add to
// their tables.
void GraphToHoldScores::score() {
  for (auto& v : vertices_) v->score();
  for (auto& e : d2edges_) e->score(*xyz_);
  for (auto& e : d3edges_) e->score(*xyz_);
}

// --- lookups ---------------------------------------------------------------------------

void GraphToHoldScores::checkNode(int node) const {
  HAPSEL_CHECK(0 <= node && node < getNumNodes());
}

// Searching the first node's list is enough, because every degree-2 hyperedge is registered with
// both of its nodes.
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
  // The middle index needs no check of its own, as it lies strictly between two valid ones.
  checkNode(fn);
  checkNode(tn);
  for (DegreeThreeEdge_ths* e : vertices_[fn]->d3Edges())
    if (e->firstIndex() == fn && e->secondIndex() == sn && e->thirdIndex() == tn) return e;
  return nullptr;
}

// The table is symmetric, so the order of the nodes does not matter. Its diagonal is never set, so
// a node is not connected to itself.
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

// Uses the counts of the last renumbering, so a state disabled since then does not show yet.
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

// --- queries ---------------------------------------------------------------------------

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
  // The score is stored by state index, so the enabled index is translated first; an index out of
  // range stops at the check in enabledState.
  return v.scoreForState(v.enabledState(enabledState));
}

Mover* GraphToHoldScores::getMoverForNode(int node) const {
  checkNode(node);
  return vertices_[node]->mover();
}

void GraphToHoldScores::getPenalties(std::vector<std::vector<float>>& penalties,
                                     std::list<float>& distinctPenalties) const {
  // The outer vector only grows; rows beyond the number of vertices are left as they were.
  if (penalties.size() < vertices_.size()) penalties.resize(vertices_.size());
  for (std::size_t v = 0; v < vertices_.size(); ++v) {
    penalties[v] = vertices_[v]->penalties();
    distinctPenalties.insert(distinctPenalties.end(), penalties[v].begin(), penalties[v].end());
  }
  // The list is sorted first because unique drops only neighbouring equals: 0.5, 0, 0.5 becomes 0,
  // 0.5, 0.5 and then 0, 0.5. Values already in the list on entry take part too.
  distinctPenalties.sort();
  distinctPenalties.unique();
}

// --- hyperedge cursors -----------------------------------------------------------------

void GraphToHoldScores::setD2EIteratorAtBegining() { d2eIter_ = d2edges_.begin(); }
void GraphToHoldScores::incrementD2EIterator() { ++d2eIter_; }
bool GraphToHoldScores::getD2EIteratorAtEnd() const { return d2eIter_ == d2edges_.end(); }
// The focused queries dereference the cursor, so they may be called only while it is not at the
// end.
int GraphToHoldScores::getFirstIndexFocusedD2E() const { return (*d2eIter_)->firstIndex(); }
int GraphToHoldScores::getSecondIndexFocusedD2E() const { return (*d2eIter_)->secondIndex(); }

// Each enabled index is translated by the vertex of its own node, since the same enabled index can
// mean different states on different nodes.
float GraphToHoldScores::getScoreForFocusedD2E(int enabledState1, int enabledState2) const {
  const DegreeTwoEdge_ths& e = **d2eIter_;
  return e.getScore(vertices_[e.firstIndex()]->enabledState(enabledState1),
                    vertices_[e.secondIndex()]->enabledState(enabledState2));
}

// Independent of the degree-2 cursor. A graph of fewer than three members has no degree-3
// hyperedges, so this cursor is at the end at once.
void GraphToHoldScores::setD3EIteratorAtBegining() { d3eIter_ = d3edges_.begin(); }
void GraphToHoldScores::incrementD3EIterator() { ++d3eIter_; }
bool GraphToHoldScores::getD3EIteratorAtEnd() const { return d3eIter_ == d3edges_.end(); }
int GraphToHoldScores::getFirstIndexFocusedD3E() const { return (*d3eIter_)->firstIndex(); }
int GraphToHoldScores::getSecondIndexFocusedD3E() const { return (*d3eIter_)->secondIndex(); }
int GraphToHoldScores::getThirdIndexFocusedD3E() const { return (*d3eIter_)->thirdIndex(); }

// The enabled states must be given in ascending node order, matching the three focused indices.
float GraphToHoldScores::getScoreForFocusedD3E(int enabledState1, int enabledState2,
                                               int enabledState3) const {
  const DegreeThreeEdge_ths& e = **d3eIter_;
  return e.getScore(vertices_[e.firstIndex()]->enabledState(enabledState1),
                    vertices_[e.secondIndex()]->enabledState(enabledState2),
                    vertices_[e.thirdIndex()]->enabledState(enabledState3));
}
