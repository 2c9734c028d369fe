// Geometry for the rotating-group tests: a rotation axis along z with the
// axis atom at the origin, the heavy atom above it and the dihedral reference
// atom in the xz plane, and points placed at a chosen dihedral about that axis.
#ifndef HAPSEL_TESTS_SCORE_ROTORFIXTURE_H
#define HAPSEL_TESTS_SCORE_ROTORFIXTURE_H

#include <cmath>

#include "toolclasses/Point3d.h"

struct RotorGeometry {
  Point3d axis{0.0, 0.0, 0.0};
  Point3d heavy{0.0, 0.0, 1.53};
  Point3d ref{1.36, 0.0, -0.50};

  // The point len from the heavy atom, at the tetrahedral angle to the axis bond,
  // whose dihedral (point, heavy atom, axis atom, reference atom) is phi degrees.
  // Built with exact trigonometry; the program's own rotations and dihedrals use
  // five-digit degree conversions, good to about 2e-5 of the angle.
  Point3d at(double phi, double len) const {
    const double sign = phiOf(around(90.0, len)) > 0.0 ? 1.0 : -1.0;
    return around(sign * phi, len);
  }
  // The dihedral of p about the axis.
  double phiOf(const Point3d& p) const { return dihedral(p, heavy, axis, ref); }

private:
  // The point at azimuth theta degrees about z, measured from +x (the side of
  // the reference atom).
  Point3d around(double theta, double len) const {
    const double t = (180.0 - 109.5) * M_PI / 180.0;
    const double a = theta * M_PI / 180.0;
    return heavy + Point3d(len * std::sin(t) * std::cos(a), len * std::sin(t) * std::sin(a),
                           len * std::cos(t));
  }
};

// The angular distance between two angles in degrees, across the fold at 180.
inline double angleApart(double a, double b) {
  double d = std::fmod(std::fabs(a - b), 360.0);
  return d > 180.0 ? 360.0 - d : d;
}

#endif
