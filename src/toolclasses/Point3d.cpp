#include "toolclasses/Point3d.h"

#include <algorithm>
#include <ostream>

namespace {

// Arc cosine in degrees.  Rounding can carry the cosine of nearly parallel
// vectors just outside [-1, 1]; it is clamped so the result is 0 or 180 rather
// than NaN.
double acosDegrees(double cosine) {
  return std::acos(std::clamp(cosine, -1.0, 1.0)) * RadiansToDegrees;
}

}  // namespace

Point3d Point3d::rotate(double theta, const Point3d& a, const Point3d& b) const {
  const Matrix4d m(makeVec(b, a), theta);
  return m * (*this - b) + b;
}

std::ostream& operator<<(std::ostream& os, const Point3d& p) {
  return os << "{" << p.x() << ", " << p.y() << ", " << p.z() << "}";
}

double angle(const Point3d& a, const Point3d& b, const Point3d& c) {
  const Point3d u = a - b;
  const Point3d v = c - b;
  const double r = u.length() * v.length();
  if (r < AngleDegeneracyThreshold) return 0.0;
  return acosDegrees(dot(u, v) / r);
}

double dihedral(const Point3d& a, const Point3d& b, const Point3d& c, const Point3d& d) {
  // Normals of the planes a-b-c and b-c-d.
  const Point3d p = cross(a - b, c - b);
  const Point3d q = cross(b - c, d - c);
  const double pq = p.length() * q.length();
  double phi = 0.0;  // radians
  if (pq >= AngleDegeneracyThreshold) {
    phi = std::acos(std::clamp(dot(p, q) / pq, -1.0, 1.0));
  }
  // The sign: r lies in plane a-b-c, perpendicular to the axis; d on the far
  // side of it from q's direction makes the torsion negative.  For an exactly
  // planar arrangement r is perpendicular to q, and 90 degrees measured with
  // the rounded factor is just above 90, so the sign flips.
  const Point3d r = cross(p, b - c);
  const double rq = r.length() * q.length();
  if (rq >= AngleDegeneracyThreshold && acosDegrees(dot(r, q) / rq) > 90.0) {
    phi = -phi;
  }
  return phi * RadiansToDegrees;
}

Matrix4d::Matrix4d(const Point3d& axis, double theta) {
  makeIdentity();
  const double x = axis.x(), y = axis.y(), z = axis.z();
  const double c = std::cos(theta * DegreesToRadians);
  const double s = std::sin(theta * DegreesToRadians);
  const double t = 1.0 - c;
  _m[0][0] = c + x * x * t;
  _m[0][1] = z * s + x * y * t;
  _m[0][2] = x * z * t - y * s;
  _m[1][0] = x * y * t - z * s;
  _m[1][1] = c + y * y * t;
  _m[1][2] = x * s + y * z * t;
  _m[2][0] = y * s + x * z * t;
  _m[2][1] = y * z * t - x * s;
  _m[2][2] = c + z * z * t;
}

Matrix4d& Matrix4d::makeIdentity() {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) _m[i][j] = (i == j) ? 1.0 : 0.0;
  return *this;
}

Point3d Matrix4d::operator*(const Point3d& p) const {
  const double x = p.x(), y = p.y(), z = p.z();
  const double xp = x * _m[0][0] + y * _m[1][0] + z * _m[2][0] + _m[3][0];
  const double yp = x * _m[0][1] + y * _m[1][1] + z * _m[2][1] + _m[3][1];
  const double zp = x * _m[0][2] + y * _m[1][2] + z * _m[2][2] + _m[3][2];
  const double w = x * _m[0][3] + y * _m[1][3] + z * _m[2][3] + _m[3][3];
  Point3d out(xp, yp, zp);
  if (w != 0.0) out /= w;
  return out;
}
