// Stepping a group through its coarse orientations (states).
//
// State s of a group is the s-th coarse orientation reached from orientation 0
// by stepping to the next orientation while there is one.  Every walk over the
// states of a group, in the clique search and in the score hypergraph, uses the
// same stepping, so that a state index names the same orientation everywhere.
//
//     for (int s = 0; s < numStates; ++s) {
//       if (s == 0) moveToFirstCoarseState(m, xyz); else stepToNextCoarseState(m, xyz);
//       ... score state s ...
//     }
#ifndef HAPSEL_OPTIMIZE_COARSESTATEWALK_H
#define HAPSEL_OPTIMIZE_COARSESTATEWALK_H

#include "score/AtomPositions.h"
#include "score/Mover.h"

// Puts the group into coarse orientation 0.
inline void moveToFirstCoarseState(Mover& m, AtomPositions& xyz) {
  m.setOrientation(0, xyz, Mover::LOW_RES);
}

// Moves the group on to its next coarse orientation, when there is one.
inline void stepToNextCoarseState(Mover& m, AtomPositions& xyz) {
  if (m._orientation + 1 < m.numOrientations(Mover::LOW_RES))
    m.setOrientation(m._orientation + 1, xyz, Mover::LOW_RES);
}

// State s of a walk: the first state starts the walk, each later one steps on.
inline void walkToCoarseState(Mover& m, AtomPositions& xyz, int s) {
  if (s == 0)
    moveToFirstCoarseState(m, xyz);
  else
    stepToNextCoarseState(m, xyz);
}

#endif
