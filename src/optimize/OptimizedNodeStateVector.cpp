/*
 * Reads and writes a node's best state per neighbour state, turning a bad index into a report.
 */
#include "optimize/OptimizedNodeStateVector.h"

#include <ostream>

#include "optimize/OptimizerMessages.h"

int OptimizedNodeStateVector::getOptimumNodeState(int s) const {
  // A bad index yields the same -1 as an entry not yet set; only the report tells them apart.
  if (s >= 0 && s < size()) return _states[s];
  optimizerMessageStream()
      << "Error Accessing Negative or Out of Bounds Index for OptimizedNodeStateVector. -1 returned: "
      << s << "\n";
  return -1;
}

void OptimizedNodeStateVector::setOptimizedNodeState(int s, int state) {
  if (s >= 0 && s < size()) {
    _states[s] = state;
    return;
  }
  optimizerMessageStream() << "Error in Assigning with Negative or Out of Bounds Index for "
                              "OptimizedNodeStateVector. No assignment Performed: "
                           << s << "\n";
}
