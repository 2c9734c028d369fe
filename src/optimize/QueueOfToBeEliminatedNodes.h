// The nodes of the optimiser network waiting for elimination, one list per
// rule.
//
// Tree, cycle and safe S3 candidates are served first in, first out, and all
// tree candidates before any cycle candidate, all cycle candidates before any
// S3 candidate: cheap eliminations that a costly one creates are done before
// the next costly one.  Unsafe S3 candidates are served by descending number of
// states (a node added goes in front of every node with as many states or
// fewer), so that the groups with the most states leave the remainder first.
// A node may be queued more than once; the optimiser skips nodes already
// eliminated.
//
// Process-wide singleton; every optimisation runs its phases until all four
// lists are empty, so the queue needs no reset between problems.
#ifndef HAPSEL_OPTIMIZE_QUEUEOFTOBEELIMINATEDNODES_H
#define HAPSEL_OPTIMIZE_QUEUEOFTOBEELIMINATEDNODES_H

#include <deque>
#include <list>

class QueueOfToBeEliminatedNodes {
public:
  static QueueOfToBeEliminatedNodes* getInstance();

  void addNodeIndexForTreeReduction(int i) { _treeQueue.push_back(i); }
  void addNodeIndexForCycleReduction(int i) { _cycleQueue.push_back(i); }
  void addNodeIndexForSafeS3Reduction(int i) { _safeS3Queue.push_back(i); }
  // The node's place follows its number of states in the optimiser's network.
  void addNodeIndexForUnsafeS3Reduction(int i);

  // Removes and returns the front of the first non-empty list (tree, cycle,
  // safe S3, unsafe S3); -1 when all are empty.
  int nextNodeForReduction();
  bool isEmpty() const {
    return _treeQueue.empty() && _cycleQueue.empty() && _safeS3Queue.empty() &&
           _unsafeS3Queue.empty();
  }
  // Empties all four lists (used by tests that leave nodes queued).
  void clear();

private:
  QueueOfToBeEliminatedNodes() = default;

  struct UnsafeEntry {
    int node;
    int numStates;
  };
  std::deque<int> _treeQueue;
  std::deque<int> _cycleQueue;
  std::deque<int> _safeS3Queue;
  std::list<UnsafeEntry> _unsafeS3Queue;
};

#endif
