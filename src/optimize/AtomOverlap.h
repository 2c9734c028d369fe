// Whether two possible atom positions overlap: the centres lie closer than the
// sum of the two van der Waals radii.  Atoms that just touch do not overlap.
#ifndef HAPSEL_OPTIMIZE_ATOMOVERLAP_H
#define HAPSEL_OPTIMIZE_ATOMOVERLAP_H

#include "model/AtomDescr.h"

inline bool atomsOverlap(const AtomDescr& a, const AtomDescr& b) {
  const Point3d v = a.getLoc() - b.getLoc();
  const double distSq = v.x() * v.x() + v.y() * v.y() + v.z() * v.z();
  const double reach = a.getVdwRad() + b.getVdwRad();
  return distSq < reach * reach;
}

#endif
