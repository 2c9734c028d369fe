/*
 * Reports a bad state index and returns the 0.0 that reads pass on and writes discard.
 */
#include "optimize/NodeScoreVector.h"

#include <ostream>

#include "optimize/OptimizerMessages.h"

double NodeScoreVector::outOfBounds(int state) {
  optimizerMessageStream()
      << "Out of bounds index into NodeScoreVector (neg or >= MaxStates).  Zero returned: "
      << state << "\n";
  return 0.0;
}
