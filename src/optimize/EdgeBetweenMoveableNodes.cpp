/*
 * Builds the score table of one pair of nodes, sized by their state counts, and answers from
 * either endpoint which node lies at the other end.
 */
#include "optimize/EdgeBetweenMoveableNodes.h"

#include <ostream>

#include "optimize/MoveableNode.h"
#include "optimize/OptimizerMessages.h"

// Both pointers are dereferenced here, so neither may be null; the indices and table size are
// taken once and not refreshed by this class.
EdgeBetweenMoveableNodes::EdgeBetweenMoveableNodes(MoveableNode* first, MoveableNode* second)
    : _edgeScores(std::make_unique<EdgeScoreMatrix>(first->getNumStates(),
                                                    second->getNumStates())),
      _firstNodeIndex(first->getNodeIndex()), _secondNodeIndex(second->getNodeIndex()),
      _firstNode(first), _secondNode(second) {}

int EdgeBetweenMoveableNodes::getIndexOfOtherNode(int i) const {
  if (i == _firstNodeIndex) return _secondNodeIndex;
  if (i == _secondNodeIndex) return _firstNodeIndex;
  optimizerMessageStream() << "getIndexOfOtherNode() called on edge(" << _firstNodeIndex << ", "
                           << _secondNodeIndex << ") lacking the calling node: " << i << "\n";
  return -1;
}

// The match is on node index, not on pointer; for an edge of nodes 2 and 7, i = 7 yields node 2.
MoveableNode* EdgeBetweenMoveableNodes::getPointerToOtherNode(int i) const {
  if (i == _firstNodeIndex) return _secondNode;
  if (i == _secondNodeIndex) return _firstNode;
  optimizerMessageStream() << "getPointerToOtherNode() called on edge(" << _firstNodeIndex
                           << ", " << _secondNodeIndex << ") lacking the calling node:" << i
                           << "\n";
  return nullptr;
}
