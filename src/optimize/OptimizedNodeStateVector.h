// What a node eliminated by tree reduction remembers: for every state of its one
// neighbour, the node's own state that scored best with it.  Entries start at
// -1 (no state chosen).
#ifndef HAPSEL_OPTIMIZE_OPTIMIZEDNODESTATEVECTOR_H
#define HAPSEL_OPTIMIZE_OPTIMIZEDNODESTATEVECTOR_H

#include <vector>

class OptimizedNodeStateVector {
public:
  explicit OptimizedNodeStateVector(int neighborMaxStates)
      : _states(neighborMaxStates > 0 ? neighborMaxStates : 0, -1) {}

  int size() const { return static_cast<int>(_states.size()); }
  // Out-of-range indices are reported; reading gives -1, writing does nothing.
  int getOptimumNodeState(int s) const;
  void setOptimizedNodeState(int s, int state);

private:
  std::vector<int> _states;
};

#endif
