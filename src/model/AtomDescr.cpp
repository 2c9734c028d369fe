/*
 * Compares, orders and prints candidate atom positions; the record pointer plays no part in any of
 * these.
 */
#include "model/AtomDescr.h"

#include <ostream>

namespace {

double squaredDistance(const Point3d& a, const Point3d& b) {
  const Point3d d = a - b;
  return dot(d, d);
}

}  // namespace

// Comparing squares avoids a square root: locations 0.0005 apart give 2.5e-7, below 1e-6, and
// match, while 0.002 apart gives 4e-6 and does not.
bool AtomDescr::operator==(const AtomDescr& other) const {
  return _resno == other._resno && _vdwRad == other._vdwRad &&
         squaredDistance(_loc, other._loc) < AtomDescrSamePositionSq;
}

bool AtomDescr::operator<(const AtomDescr& other) const {
  if (_resno != other._resno) return _resno < other._resno;
  if (_vdwRad != other._vdwRad) return _vdwRad < other._vdwRad;
  if (_loc.x() != other._loc.x()) return _loc.x() < other._loc.x();
  if (_loc.y() != other._loc.y()) return _loc.y() < other._loc.y();
  return _loc.z() < other._loc.z();
}

std::ostream& operator<<(std::ostream& os, const AtomDescr& d) {
  return os << d.getResno() << ' ' << d.getVdwRad() << ' ' << d.getLoc();
}
