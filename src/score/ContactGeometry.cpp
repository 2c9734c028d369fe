#include "score/ContactGeometry.h"

#include <cmath>

#include "model/PDBrec.h"

double vdwGap(const PDBrec& a, const Point3d& pa, const PDBrec& b, const Point3d& pb) {
  return distance2(pa, pb) - (a.elem().explicitHRadius() + b.elem().explicitHRadius());
}

double dot2srcCenter(const Point3d& dot, const PDBrec& src, const PDBrec& target) {
  const Point3d srcLoc = src.loc();
  const Point3d facing =
      srcLoc + (target.loc() - srcLoc).scaled(src.elem().explicitHRadius());
  return distance2(dot, facing);
}

bool annularDots(const Point3d& dot, const PDBrec& src, const PDBrec& target,
                 float probeRadius) {
  const double rs = src.elem().explicitHRadius();
  const double rt = target.elem().explicitHRadius();
  const double rp = probeRadius;
  // Radius of the circle about the facing point: a probe touching both spheres
  // rolls within it.
  const double denominator = (rt + rs) * (rs + rp);
  // Without radii (two unknown atom types, no probe) the circle is undefined and
  // no dot lies outside it.
  if (!(denominator > 0.0)) return false;
  const double ringRadius = 2.0 * rs * std::sqrt((rt * rp) / denominator);
  return dot2srcCenter(dot, src, target) > ringRadius;
}
