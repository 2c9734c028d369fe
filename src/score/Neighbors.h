// Neighbour queries over a 3.2 angstrom cell grid.
//
// The grid is a multimap from cell key to entry (an atom record or a bumper
// point).  A query visits the cells that the sphere of the maximum distance
// overlaps, x slowest, then y, then z, and within a cell the entries in
// insertion order; that order is the tie-break order of the contact score, so it
// is part of the result.
#ifndef HAPSEL_SCORE_NEIGHBORS_H
#define HAPSEL_SCORE_NEIGHBORS_H

#include <cmath>
#include <list>
#include <map>

#include "model/PDBrec.h"
#include "score/BumperPoint.h"
#include "score/LocBlk.h"

// Where an entry of a grid sits.
inline Point3d gridLocation(const PDBrec* r) { return r->loc(); }
inline const Point3d& gridLocation(const BumperPoint* b) { return b->loc(); }

// Calls visit(entry) for every entry whose distance d from p satisfies
// minDist <= d <= maxDist (compared as squares), in cell order.  Allocates
// nothing.
template <typename T, typename Visit>
void forEachNeighbor(const Point3d& p, double minDist, double maxDist,
                     const std::multimap<LocBlk, T>& blks, Visit&& visit) {
  constexpr double s = LocBlk::CellScale;
  const double lo[3] = {std::floor((p.x() - maxDist) * s) / s,
                        std::floor((p.y() - maxDist) * s) / s,
                        std::floor((p.z() - maxDist) * s) / s};
  const double hi[3] = {std::floor((p.x() + maxDist) * s) / s + 1e-5,
                        std::floor((p.y() + maxDist) * s) / s + 1e-5,
                        std::floor((p.z() + maxDist) * s) / s + 1e-5};
  const double minSq = minDist * minDist;
  const double maxSq = maxDist * maxDist;

  for (double x = lo[0]; x <= hi[0]; x += LocBlk::CellEdge) {
    for (double y = lo[1]; y <= hi[1]; y += LocBlk::CellEdge) {
      for (double z = lo[2]; z <= hi[2]; z += LocBlk::CellEdge) {
        const LocBlk cell(Point3d(x + 1e-5, y + 1e-5, z + 1e-5));
        const auto range = blks.equal_range(cell);
        for (auto it = range.first; it != range.second; ++it) {
          const Point3d q = gridLocation(it->second);
          const double dx = q.x() - p.x(), dy = q.y() - p.y(), dz = q.z() - p.z();
          const double d2 = dx * dx + dy * dy + dz * dz;
          if (minSq <= d2 && d2 <= maxSq) visit(it->second);
        }
      }
    }
  }
}

// The entries whose distance from p lies in [minDist, maxDist], in cell order.
template <typename T>
std::list<T> neighbors(const Point3d& p, double minDist, double maxDist,
                       const std::multimap<LocBlk, T>& blks) {
  std::list<T> found;
  forEachNeighbor(p, minDist, maxDist, blks, [&found](T e) { found.push_back(e); });
  return found;
}

#endif
