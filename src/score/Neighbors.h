// Neighbour queries over a 3.2 angstrom cell grid.
//
// The grid is a flat CellGrid or a multimap from cell key to entry (an atom
// record or a bumper point).  A query visits the cells that the sphere of the maximum distance
// overlaps, x slowest, then y, then z, and within a cell the entries in
// insertion order; that order is the tie-break order of the contact score, so it
// is part of the result.
#ifndef HAPSEL_SCORE_NEIGHBORS_H
#define HAPSEL_SCORE_NEIGHBORS_H

#include <cmath>
#include <list>
#include <vector>
#include <map>

#include "model/PDBrec.h"
#include "score/BumperPoint.h"
#include "score/CellGrid.h"
#include "score/LocBlk.h"

// Where an entry of a grid sits.
inline Point3d gridLocation(const PDBrec* r) { return r->loc(); }
inline const Point3d& gridLocation(const BumperPoint* b) { return b->loc(); }

// The cell numbers a query reaches along one axis: `count` cells from `first` on.
// The cells are counted as integers, so the walk ends for every coordinate: far
// from the origin, where one cell step is lost in rounding, the same cell number
// comes again instead of the walk stalling.  A coordinate that is not finite
// reaches no cell.
struct QueryCellSpan {
  double first = 0.0;
  long count = 0;

  QueryCellSpan(double c, double maxDist) {
    constexpr double s = LocBlk::CellScale;
    first = std::floor((c - maxDist) * s);
    const double steps = std::floor((c + maxDist) * s) - first;
    // At most the cells of the sphere's diameter, whatever rounding says.
    const double widest = std::ceil(2.0 * maxDist * s) + 1.0;
    if (steps >= 0.0 && steps <= widest) count = static_cast<long>(steps) + 1;
  }
};

// The cells a query of radius maxDist around p visits, in visiting order: x
// slowest, then y, then z, by cell number from the lowest corner of the cube
// around the sphere.  Cells the sphere (widened by a safety margin far above
// rounding) does not reach are passed over: their entries could not pass the
// distance test, so leaving them out changes neither the entries found nor their
// order.  startColumn() is called before the first cell of each (x, y) column
// that has one, then visitCell(cell) for each of its cells.
template <typename StartColumn, typename VisitCell>
void forEachQueryCell(const Point3d& p, double maxDist, StartColumn&& startColumn,
                      VisitCell&& visitCell) {
  constexpr double e = LocBlk::CellEdge;
  const QueryCellSpan sx(p.x(), maxDist), sy(p.y(), maxDist), sz(p.z(), maxDist);
  const double reach = maxDist + 0.01;
  const double reachSq = reach * reach;
  // Distance from c to the interval [k*e, (k+1)*e] of cell number k.
  const auto gapTo = [](double c, double k) {
    const double a = k * e, b = (k + 1.0) * e;
    return c < a ? a - c : (c > b ? c - b : 0.0);
  };

  for (long i = 0; i < sx.count; ++i) {
    const double x = sx.first + static_cast<double>(i);
    const double gx = gapTo(p.x(), x);
    for (long j = 0; j < sy.count; ++j) {
      const double y = sy.first + static_cast<double>(j);
      const double gy = gapTo(p.y(), y);
      const double planeSq = gx * gx + gy * gy;
      if (planeSq > reachSq) continue;
      const double halfHeight = std::sqrt(reachSq - planeSq);
      startColumn();
      for (long k = 0; k < sz.count; ++k) {
        const double z = sz.first + static_cast<double>(k);
        if (gapTo(p.z(), z) > halfHeight) continue;
        visitCell(LocBlk::fromCellNumbers(x, y, z));
      }
    }
  }
}

// The distance test of a query: minDist <= |q - p| <= maxDist, compared as squares.
struct DistanceWindow {
  DistanceWindow(const Point3d& p, double minDist, double maxDist)
      : p(p), minSq(minDist * minDist), maxSq(maxDist * maxDist) {}
  bool contains(const Point3d& q) const {
    const double dx = q.x() - p.x(), dy = q.y() - p.y(), dz = q.z() - p.z();
    const double d2 = dx * dx + dy * dy + dz * dz;
    return minSq <= d2 && d2 <= maxSq;
  }
  Point3d p;
  double minSq, maxSq;
};

// Calls visit(entry) for every entry whose distance d from p satisfies
// minDist <= d <= maxDist (compared as squares), in cell order.  Allocates
// nothing.  The cells of one (x, y) column are adjacent in the map's order, so a
// column costs one tree descent to its lowest cell and then a forward walk along z.
template <typename T, typename Compare, typename Alloc, typename Visit>
void forEachNeighbor(const Point3d& p, double minDist, double maxDist,
                     const std::multimap<LocBlk, T, Compare, Alloc>& blks, Visit&& visit) {
  const DistanceWindow window(p, minDist, maxDist);
  const auto end = blks.end();
  auto it = end;         // first entry not below the current cell
  auto cellBegin = end;  // first entry of the previous cell
  LocBlk prevCell;
  bool first = true;
  forEachQueryCell(
      p, maxDist, [&] { first = true; },
      [&](const LocBlk& cell) {
        if (first) {
          it = blks.lower_bound(cell);
          first = false;
        } else if (!(prevCell < cell)) {
          it = cellBegin;  // the same cell again
        } else {
          while (it != end && it->first < cell) ++it;
        }
        cellBegin = it;
        prevCell = cell;
        for (; it != end && !(cell < it->first); ++it) {
          if (window.contains(gridLocation(it->second))) visit(it->second);
        }
      });
}

// The same query over a flat grid: each cell visited is looked up on its own.
template <typename T, typename Visit>
void forEachNeighbor(const Point3d& p, double minDist, double maxDist, const CellGrid<T>& grid,
                     Visit&& visit) {
  const DistanceWindow window(p, minDist, maxDist);
  forEachQueryCell(
      p, maxDist, [] {},
      [&](const LocBlk& cell) {
        grid.forEachInCell(cell, [&](const T& entry) {
          if (window.contains(gridLocation(entry))) visit(entry);
        });
      });
}

// The entries whose distance from p lies in [minDist, maxDist], in cell order.
template <typename T>
std::vector<T> neighbors(const Point3d& p, double minDist, double maxDist,
                         const CellGrid<T>& grid) {
  std::vector<T> found;
  forEachNeighbor(p, minDist, maxDist, grid, [&found](T e) { found.push_back(e); });
  return found;
}

// The entries whose distance from p lies in [minDist, maxDist], in cell order.
template <typename T, typename Compare, typename Alloc>
std::list<T> neighbors(const Point3d& p, double minDist, double maxDist,
                       const std::multimap<LocBlk, T, Compare, Alloc>& blks) {
  std::list<T> found;
  forEachNeighbor(p, minDist, maxDist, blks, [&found](T e) { found.push_back(e); });
  return found;
}

#endif
