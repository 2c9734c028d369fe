/*
 * Sizes the table of best states per pair of neighbour states and checks both indices before each
 * access. A negative dimension becomes 0, so every index is then out of range.
 */
#include "optimize/OptimizedNodeStateMatrix.h"

#include <ostream>

#include "optimize/OptimizerMessages.h"

OptimizedNodeStateMatrix::OptimizedNodeStateMatrix(int firstNodeMaxStates,
                                                   int secondNodeMaxStates)
    : _first(firstNodeMaxStates > 0 ? firstNodeMaxStates : 0),
      _second(secondNodeMaxStates > 0 ? secondNodeMaxStates : 0),
      _states(static_cast<std::size_t>(_first) * _second, -1) {}

bool OptimizedNodeStateMatrix::inRange(int s1, int s2) const {
  // Both indices are tested before returning, so a call with two bad ones writes two lines.
  bool ok = true;
  std::ostream& os = optimizerMessageStream();
  if (s1 < 0 || s1 >= _first) {
    os << "First node index negative or exceeding firstNodeMaxStates: " << s1 << "\n";
    ok = false;
  }
  if (s2 < 0 || s2 >= _second) {
    os << "Second node index negative or exceeding secondNodeMaxStates: " << s2 << "\n";
    ok = false;
  }
  return ok;
}
