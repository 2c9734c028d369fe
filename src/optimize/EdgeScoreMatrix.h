// The score of an edge of the optimiser network for every pair of states of its
// two nodes, indexed [state of the lower-index node][state of the higher].
// Doubles, initially 0.
#ifndef HAPSEL_OPTIMIZE_EDGESCOREMATRIX_H
#define HAPSEL_OPTIMIZE_EDGESCOREMATRIX_H

#include <vector>

class EdgeScoreMatrix {
public:
  EdgeScoreMatrix(int firstNodeMaxStates, int secondNodeMaxStates);

  int firstNodeMaxStates() const { return _first; }
  int secondNodeMaxStates() const { return _second; }
  // Indices out of range are reported; reading gives 0, writing does nothing.
  double getEdgeScore(int s1, int s2) const {
    return inRange(s1, s2) ? _scores[s1 * _second + s2] : 0.0;
  }
  void setEdgeScore(int s1, int s2, double value) {
    if (inRange(s1, s2)) _scores[s1 * _second + s2] = value;
  }
  void addEdgeScore(int s1, int s2, double value) {
    if (inRange(s1, s2)) _scores[s1 * _second + s2] += value;
  }

private:
  bool inRange(int s1, int s2) const {
    if (s1 >= 0 && s1 < _first && s2 >= 0 && s2 < _second) return true;
    report(s1, s2);
    return false;
  }
  void report(int s1, int s2) const;

  int _first;
  int _second;
  std::vector<double> _scores;
};

#endif
