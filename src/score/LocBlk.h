// The key of the spatial grid: the cube of edge 3.2 angstrom that holds a point.
//
// Atoms (and the bumper points of adjustable groups) are hashed into these cells
// so that everything near a point is found by visiting the few cells around it.
#ifndef HAPSEL_SCORE_LOCBLK_H
#define HAPSEL_SCORE_LOCBLK_H

#include <cmath>

#include "toolclasses/Point3d.h"

class LocBlk {
public:
  // 1 / 3.2: multiplying a coordinate by this gives its cell number.
  static constexpr double CellScale = 0.3125;
  static constexpr double CellEdge = 3.2;

  LocBlk() = default;
  explicit LocBlk(const Point3d& p)
      : _x(std::floor(p.x() * CellScale)),
        _y(std::floor(p.y() * CellScale)),
        _z(std::floor(p.z() * CellScale)) {}

  // The cell of the given cell numbers.
  static LocBlk fromCellNumbers(double x, double y, double z) {
    LocBlk b;
    b._x = x;
    b._y = y;
    b._z = z;
    return b;
  }

  double x() const { return _x; }
  double y() const { return _y; }
  double z() const { return _z; }

  // Same cell, allowing for rounding in the stored cell numbers.
  bool sameCell(const LocBlk& o) const {
    return std::fabs(_x - o._x) < 1e-5 && std::fabs(_y - o._y) < 1e-5 &&
           std::fabs(_z - o._z) < 1e-5;
  }

  // Lexicographic: by x, then y, then z.
  friend bool operator<(const LocBlk& a, const LocBlk& b) {
    if (a._x != b._x) return a._x < b._x;
    if (a._y != b._y) return a._y < b._y;
    return a._z < b._z;
  }

private:
  double _x = 0.0;
  double _y = 0.0;
  double _z = 0.0;
};

#endif
