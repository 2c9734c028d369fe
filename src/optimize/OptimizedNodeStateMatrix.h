// What a node eliminated by cycle reduction remembers: for every pair of states
// of its two neighbours, indexed [state of the lower-index neighbour][state of
// the higher], the node's own state that scored best with them.  Entries start
// at -1.
#ifndef HAPSEL_OPTIMIZE_OPTIMIZEDNODESTATEMATRIX_H
#define HAPSEL_OPTIMIZE_OPTIMIZEDNODESTATEMATRIX_H

#include <vector>

class OptimizedNodeStateMatrix {
public:
  OptimizedNodeStateMatrix(int firstNodeMaxStates, int secondNodeMaxStates);

  // Out-of-range indices are reported; reading gives -1, writing does nothing.
  int getOptimumNodeState(int s1, int s2) const {
    return inRange(s1, s2) ? _states[s1 * _second + s2] : -1;
  }
  void setOptimumNodeState(int s1, int s2, int state) {
    if (inRange(s1, s2)) _states[s1 * _second + s2] = state;
  }

private:
  bool inRange(int s1, int s2) const;

  int _first;
  int _second;
  std::vector<int> _states;
};

#endif
