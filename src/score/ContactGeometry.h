// Geometry of van der Waals contacts between two atoms: the gap between their
// surfaces, and the annulus on one atom's surface within which a probe sphere
// can touch both atoms at once.  Radii are explicit-hydrogen van der Waals radii.
#ifndef HAPSEL_SCORE_CONTACTGEOMETRY_H
#define HAPSEL_SCORE_CONTACTGEOMETRY_H

#include "toolclasses/Point3d.h"

class PDBrec;

inline double squaredDistance(const Point3d& a, const Point3d& b) {
  const double dx = a.x() - b.x(), dy = a.y() - b.y(), dz = a.z() - b.z();
  return dx * dx + dy * dy + dz * dz;
}

// The distance between the two surfaces when a sits at pa and b at pb: negative
// when the spheres overlap.
double vdwGap(const PDBrec& a, const Point3d& pa, const PDBrec& b, const Point3d& pb);

// The distance from a dot to the point of src's surface that faces target.
double dot2srcCenter(const Point3d& dot, const PDBrec& src, const PDBrec& target);

// True when the dot lies outside the circle on src's surface within which a
// probe of radius probeRadius can touch both src and target: such a dot is not
// in contact with target.
bool annularDots(const Point3d& dot, const PDBrec& src, const PDBrec& target,
                 float probeRadius);

#endif
