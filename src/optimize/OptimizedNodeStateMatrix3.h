// What a node eliminated by S3 reduction remembers: for every combination of
// the states of its three neighbours, in ascending neighbour order, the node's
// own state that scored best with them.  Entries start at -1.
#ifndef HAPSEL_OPTIMIZE_OPTIMIZEDNODESTATEMATRIX3_H
#define HAPSEL_OPTIMIZE_OPTIMIZEDNODESTATEMATRIX3_H

#include <vector>

class OptimizedNodeStateMatrix3 {
public:
  OptimizedNodeStateMatrix3(int firstNodeMaxStates, int secondNodeMaxStates,
                            int thirdNodeMaxStates);

  // Out-of-range indices are reported; reading gives -1, writing does nothing.
  int getOptimumNodeState(int s1, int s2, int s3) const {
    return inRange(s1, s2, s3) ? _states[index(s1, s2, s3)] : -1;
  }
  void setOptimumNodeState(int s1, int s2, int s3, int state) {
    if (inRange(s1, s2, s3)) _states[index(s1, s2, s3)] = state;
  }

private:
  std::size_t index(int s1, int s2, int s3) const {
    return (static_cast<std::size_t>(s1) * _second + s2) * _third + s3;
  }
  bool inRange(int s1, int s2, int s3) const;

  int _first;
  int _second;
  int _third;
  std::vector<int> _states;
};

#endif
