// An edge of the optimiser network: the pairwise score of two groups (nodes)
// for every pair of their states.  The lower node index is always the first
// node, and the score matrix is indexed [state of the first][state of the
// second].
#ifndef HAPSEL_OPTIMIZE_EDGEBETWEENMOVEABLENODES_H
#define HAPSEL_OPTIMIZE_EDGEBETWEENMOVEABLENODES_H

#include <memory>

#include "optimize/EdgeScoreMatrix.h"

class MoveableNode;

class EdgeBetweenMoveableNodes {
public:
  EdgeBetweenMoveableNodes(MoveableNode* first, MoveableNode* second);

  int getFirstNodeIndex() const { return _firstNodeIndex; }
  int getSecondNodeIndex() const { return _secondNodeIndex; }
  MoveableNode* getFirstNode() const { return _firstNode; }
  MoveableNode* getSecondNode() const { return _secondNode; }

  // The endpoint that is not node i; an edge that does not contain i reports
  // it and answers -1 or null.
  int getIndexOfOtherNode(int i) const;
  MoveableNode* getPointerToOtherNode(int i) const;

  EdgeScoreMatrix& scores() { return *_edgeScores; }
  const EdgeScoreMatrix& scores() const { return *_edgeScores; }
  // The score with node i in state si and the other node in state so, whatever
  // the order of the two nodes.
  double getScoreFrom(int i, int si, int so) const {
    return i == _firstNodeIndex ? _edgeScores->getEdgeScore(si, so)
                                : _edgeScores->getEdgeScore(so, si);
  }

  bool isEliminated() const { return _isEliminated; }
  void setEliminated() { _isEliminated = true; }

private:
  std::unique_ptr<EdgeScoreMatrix> _edgeScores;
  bool _isEliminated = false;
  int _firstNodeIndex;
  int _secondNodeIndex;
  MoveableNode* _firstNode;
  MoveableNode* _secondNode;
};

#endif
