// A degree-3 hyperedge of the optimiser network: a score that depends on the
// states of three groups at once (a dot that lies inside atoms of two other
// groups), for every combination of their states.
//
// The three node indices are kept ascending and the table is laid out with the
// first node's state most significant.  Scores are single precision: these are
// the largest tables of the network.  A vertex order set with setVertexOrder
// lets an elimination name the states in the order that suits it (the node
// being eliminated last):
//
//     h.setVertexOrder(u, w, v);
//     float s = h.getScoreGivenSetVertexOrdering(su, sw, sv);
//
// A hyperedge registers itself with its three nodes when created and removes
// itself from them when destroyed; the nodes own it (a node destroys the
// hyperedges still registered with it).
#ifndef HAPSEL_OPTIMIZE_DEGREE3HYPEREDGE_H
#define HAPSEL_OPTIMIZE_DEGREE3HYPEREDGE_H

#include <vector>

class MoveableNode;

class Degree3Hyperedge {
public:
  // The nodes may come in any order; they are stored ascending.
  Degree3Hyperedge(MoveableNode* a, MoveableNode* b, MoveableNode* c);
  Degree3Hyperedge(const Degree3Hyperedge&) = delete;
  Degree3Hyperedge& operator=(const Degree3Hyperedge&) = delete;
  ~Degree3Hyperedge();

  // The k-th node index (k in 0..2, checked), ascending in k.
  int getVertexIndex(int k) const;
  MoveableNode* getVertex(int k) const;
  int getNumStates(int k) const;
  int getTotalStateCombos() const { return _total_state_combos; }
  bool sameEdge(int a, int b, int c) const {
    return a == _vertexIndex[0] && b == _vertexIndex[1] && c == _vertexIndex[2];
  }

  // States in ascending node order; both put the natural vertex order back.
  float getScore(int s1, int s2, int s3);
  void setScore(int s1, int s2, int s3, float value);

  // p, q and r are the three node indices in any order; later accesses by the
  // set ordering name the states in that order.
  void setVertexOrder(int p, int q, int r);
  float getScoreGivenSetVertexOrdering(int sp, int sq, int sr) const {
    return _scores[orderedIndex(sp, sq, sr)];
  }
  void addToScoreGivenSetVertexOrdering(int sp, int sq, int sr, float value) {
    _scores[orderedIndex(sp, sq, sr)] += value;
  }

private:
  int orderedIndex(int sp, int sq, int sr) const;

  int _vertexIndex[3];
  MoveableNode* _vertices[3];
  int _numStates[3];
  int _total_state_combos;
  std::vector<float> _scores;
  // For the set vertex order: the natural position (0..2) of the order's
  // first, second and third node.
  int _order[3] = {0, 1, 2};
};

#endif
