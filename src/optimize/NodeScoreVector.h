// The score of each state of one node of the optimiser network.
//
// A node's score is what its state contributes on its own: first the vertex
// term of the score hypergraph, later also what eliminated neighbours folded
// into it.  Scores are doubles, initially 0.
#ifndef HAPSEL_OPTIMIZE_NODESCOREVECTOR_H
#define HAPSEL_OPTIMIZE_NODESCOREVECTOR_H

#include <vector>

class NodeScoreVector {
public:
  explicit NodeScoreVector(int maxStates) : _scores(maxStates > 0 ? maxStates : 0, 0.0) {}

  int maxStates() const { return static_cast<int>(_scores.size()); }
  // A state outside 0..maxStates-1 is reported; reading it gives 0 and writing
  // it does nothing.
  double getNodeScore(int state) const {
    return inRange(state) ? _scores[state] : outOfBounds(state);
  }
  void setNodeScore(int state, double value) {
    if (inRange(state)) _scores[state] = value;
    else outOfBounds(state);
  }
  void addToNodeScore(int state, double value) {
    if (inRange(state)) _scores[state] += value;
    else outOfBounds(state);
  }

private:
  bool inRange(int state) const { return state >= 0 && state < maxStates(); }
  static double outOfBounds(int state);

  std::vector<double> _scores;
};

#endif
