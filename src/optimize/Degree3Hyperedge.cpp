/*
 * Keeps one flat score table over the state combinations of three network nodes, sorted by node
 * index so that the constructor accepts them in any order. Every table access goes through
 * orderedIndex, which uses the stored vertex order to put the given states back into ascending
 * node order. That order is shared state: getScore and setScore reset it, so setVertexOrder has to
 * be called again before the next access by a special ordering.
 */
#include "optimize/Degree3Hyperedge.h"

#include <algorithm>

#include "optimize/MoveableNode.h"
#include "score/InternalCheck.h"

Degree3Hyperedge::Degree3Hyperedge(MoveableNode* a, MoveableNode* b, MoveableNode* c) {
  MoveableNode* nodes[3] = {a, b, c};
  std::sort(nodes, nodes + 3, [](const MoveableNode* x, const MoveableNode* y) {
    return x->getNodeIndex() < y->getNodeIndex();
  });
  _total_state_combos = 1;
  for (int k = 0; k < 3; ++k) {
    _vertices[k] = nodes[k];
    _vertexIndex[k] = nodes[k]->getNodeIndex();
    _numStates[k] = nodes[k]->getNumStates();
    _total_state_combos *= _numStates[k];
  }
  _scores.assign(_total_state_combos, 0.0f);
  // Registration comes last, when indices, state counts and table are complete.
  for (MoveableNode* n : _vertices) n->addDegree3Hyperedge(this);
}

Degree3Hyperedge::~Degree3Hyperedge() {
  for (MoveableNode* n : _vertices) n->removeDegree3Hyperedge(this);
}

int Degree3Hyperedge::getVertexIndex(int ind) const {
  HAPSEL_CHECK(ind >= 0 && ind < 3);
  return _vertexIndex[ind];
}

MoveableNode* Degree3Hyperedge::getVertex(int ind) const {
  HAPSEL_CHECK(ind >= 0 && ind < 3);
  return _vertices[ind];
}

int Degree3Hyperedge::getNumStates(int ind) const {
  HAPSEL_CHECK(ind >= 0 && ind < 3);
  return _numStates[ind];
}

float Degree3Hyperedge::getScore(int s1, int s2, int s3) {
  _order[0] = 0, _order[1] = 1, _order[2] = 2;
  return _scores[orderedIndex(s1, s2, s3)];
}

void Degree3Hyperedge::setScore(int s1, int s2, int s3, float value) {
  _order[0] = 0, _order[1] = 1, _order[2] = 2;
  _scores[orderedIndex(s1, s2, s3)] = value;
}

void Degree3Hyperedge::setVertexOrder(int p, int q, int r) {
  const int given[3] = {p, q, r};
  for (int k = 0; k < 3; ++k) {
    // An index that is not on this hyperedge leaves pos at -1 and fails the check.
    int pos = -1;
    for (int n = 0; n < 3; ++n)
      if (_vertexIndex[n] == given[k]) pos = n;
    HAPSEL_CHECK(pos >= 0);
    _order[k] = pos;
  }
  // A repeated index passes the lookup above but would leave an entry of natural unset in
  // orderedIndex.
  HAPSEL_CHECK(_order[0] != _order[1] && _order[0] != _order[2] && _order[1] != _order[2]);
}

// With nodes 2, 5, 9 and the order (5, 9, 2), _order is {1, 2, 0}, so sp goes to natural[1], sq to
// natural[2] and sr to natural[0].
int Degree3Hyperedge::orderedIndex(int sp, int sq, int sr) const {
  int natural[3];
  natural[_order[0]] = sp;
  natural[_order[1]] = sq;
  natural[_order[2]] = sr;
  // Each state must lie in its node's range, or the flat index would land on
  // another combination's entry.
  for (int k = 0; k < 3; ++k) HAPSEL_CHECK(natural[k] >= 0 && natural[k] < _numStates[k]);
  // The last node's state varies fastest: with 2, 3 and 4 states, the states (1, 2, 3) give (1 * 3
  // + 2) * 4 + 3 = 23, the last of 24 entries.
  const int index = (natural[0] * _numStates[1] + natural[1]) * _numStates[2] + natural[2];
  HAPSEL_CHECK(0 <= index && index < _total_state_combos);
  return index;
}
