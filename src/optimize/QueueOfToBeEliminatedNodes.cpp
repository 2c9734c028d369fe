/*
 * Picks the next node to eliminate, with one queue per thread. Each call looks through the lists
 * afresh, so a tree candidate queued during a later phase overtakes the cycle and S3 nodes already
 * waiting.
 */
#include "optimize/QueueOfToBeEliminatedNodes.h"

#include <memory>

#include "optimize/MoveableNode.h"
#include "optimize/NodeAndEdgeManager.h"

QueueOfToBeEliminatedNodes* QueueOfToBeEliminatedNodes::getInstance() {
  // One per thread, like the optimiser that fills it.
  thread_local const std::unique_ptr<QueueOfToBeEliminatedNodes> instance(
      new QueueOfToBeEliminatedNodes());
  return instance.get();
}

void QueueOfToBeEliminatedNodes::addNodeIndexForUnsafeS3Reduction(int i) {
  const int numStates = NodeAndEdgeManager::getInstance()->getNode(i)->getNumStates();
  // Stops at the first entry with no more states than the new node: adding 6 to 9, 6, 4 puts it
  // right after the 9, ahead of the older 6.
  auto it = _unsafeS3Queue.begin();
  while (it != _unsafeS3Queue.end() && it->numStates > numStates) ++it;
  _unsafeS3Queue.insert(it, UnsafeEntry{i, numStates});
}

int QueueOfToBeEliminatedNodes::nextNodeForReduction() {
  for (std::deque<int>* q : {&_treeQueue, &_cycleQueue, &_safeS3Queue}) {
    if (!q->empty()) {
      const int i = q->front();
      q->pop_front();
      return i;
    }
  }
  if (!_unsafeS3Queue.empty()) {
    const int i = _unsafeS3Queue.front().node;
    _unsafeS3Queue.pop_front();
    return i;
  }
  // Node indices start at 0, so -1 cannot be mistaken for a node.
  return -1;
}

void QueueOfToBeEliminatedNodes::clear() {
  _treeQueue.clear();
  _cycleQueue.clear();
  _safeS3Queue.clear();
  _unsafeS3Queue.clear();
}
