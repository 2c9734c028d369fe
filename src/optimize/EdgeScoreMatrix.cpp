/*
 * Sizes the pairwise score table and words the messages for index pairs that fall outside it.
 */
#include "optimize/EdgeScoreMatrix.h"

#include <ostream>

#include "optimize/OptimizerMessages.h"

// A count of zero or less becomes 0, leaving an empty table in which every index pair is out of
// range.
EdgeScoreMatrix::EdgeScoreMatrix(int firstNodeMaxStates, int secondNodeMaxStates)
    : _first(firstNodeMaxStates > 0 ? firstNodeMaxStates : 0),
      _second(secondNodeMaxStates > 0 ? secondNodeMaxStates : 0),
      _scores(static_cast<std::size_t>(_first) * _second, 0.0) {}

void EdgeScoreMatrix::report(int s1, int s2) const {
  std::ostream& os = optimizerMessageStream();
  if (s1 < 0 || s1 >= _first)
    os << "EdgeScoreMatrix: First node index negative or exceeding firstNodeMaxStates: " << s1
       << "\n";
  if (s2 < 0 || s2 >= _second)
    os << "EdgeScoreMatrix: Second node index negative or exceeding secondNodeMaxStates: "
       << s2 << "\n";
}
