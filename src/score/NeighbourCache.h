// The neighbourhood of one scored atom, gathered once for all the positions the
// atom takes as its group turns.
//
// A rotating group is scored in dozens of orientations, and each scoring call
// used to walk the grid cells around the atom afresh.  The atoms of a hydroxyl
// or methyl stay within a fixed distance of their heavy atom, so the grid entries
// within (that distance + the scoring radius) of the heavy atom hold every
// neighbour of every orientation.  The cache keeps those entries, in the grid's
// visiting order, less the ones that can never take part (the atom itself, the
// bonded atoms it excludes, and atoms of alternate conformations it does not
// see).  A scoring call then applies
// only the distance test and the tests that depend on where atoms are, so the
// neighbours it keeps, and their order, are those a fresh walk would give.
//
// The cache is valid while the grid around it is unchanged.  Each thread counts
// the grid changes it makes and remembers the last few.  A cache is only trusted
// on the thread that gathered it and within one era of that thread's log: a new
// era begins with every group a pass runs on several threads, since the groups
// run before it on other threads may have changed the grid (groups running at
// the same time are too far away to matter).  A change of an atom that is always
// excluded from the score (the atom itself, its bonded atoms: the group's own
// turning hydrogens), one that stays outside the cached cells, or a move within
// one grid cell of an atom already gathered or of one that stays beyond the
// gathered reach leaves the cache valid; any other change (or too many changes
// to tell) makes it gathered again.
#ifndef HAPSEL_SCORE_NEIGHBOURCACHE_H
#define HAPSEL_SCORE_NEIGHBOURCACHE_H

#include <cstdint>
#include <list>
#include <vector>

#include "model/PDBrec.h"
#include "toolclasses/Point3d.h"

class AtomPositions;

struct NeighbourCache {
  // What the entries were gathered for; a call for anything else gathers again.
  const AtomPositions* grid = nullptr;
  const PDBrec* atom = nullptr;
  const std::list<PDBrec*>* exclude = nullptr;
  float nearbyRadius = -1.0f;
  Point3d pivot;          // the point the atom turns about
  double reach = -1.0;    // entries within reach of the pivot were gathered
  double cellLo[3] = {0, 0, 0}, cellHi[3] = {0, 0, 0};  // cell numbers walked
  std::uint64_t era = 0;    // the change log's era when gathered (0: none)
  std::uint64_t stamp = 0;  // that log's change count when last checked
  std::vector<const PDBrec*> entries;  // in visiting order
  std::vector<const void*> quiet;      // bodies never scored against the atom

  // Forgets the entries (the exclusion list changed, or the group was rebuilt).
  void reset() {
    grid = nullptr;
    era = 0;
    atom = nullptr;
    exclude = nullptr;
    entries.clear();
    quiet.clear();
  }
};

#endif
