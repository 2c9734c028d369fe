// Three-component double-precision vectors, rotation transforms, and the
// distance, angle and dihedral measures used by hydrogen placement and the
// rotating groups.
//
// Angles cross every interface in degrees.  Conversions use the factors
// 0.017453 (degrees to radians) and 57.29578 (radians to degrees) to exactly
// these digits: rotations and measured angles depend on them bit for bit, so the
// full value of pi/180 must not be substituted.
#ifndef HAPSEL_TOOLCLASSES_POINT3D_H
#define HAPSEL_TOOLCLASSES_POINT3D_H

#include <cmath>
#include <iosfwd>

inline constexpr double DegreesToRadians = 0.017453;
inline constexpr double RadiansToDegrees = 57.29578;

// Products of vector lengths below this make an angle or dihedral undefined.
inline constexpr double AngleDegeneracyThreshold = 0.0001;

// A point or vector in space, coordinates in angstrom.
class Point3d {
public:
  constexpr Point3d() = default;
  constexpr Point3d(double x, double y, double z) : _x(x), _y(y), _z(z) {}

  constexpr double x() const { return _x; }
  constexpr double y() const { return _y; }
  constexpr double z() const { return _z; }
  Point3d& x(double v) { _x = v; return *this; }
  Point3d& y(double v) { _y = v; return *this; }
  Point3d& z(double v) { _z = v; return *this; }

  Point3d& operator+=(const Point3d& p) { _x += p._x; _y += p._y; _z += p._z; return *this; }
  Point3d& operator-=(const Point3d& p) { _x -= p._x; _y -= p._y; _z -= p._z; return *this; }
  Point3d& operator*=(double s) { _x *= s; _y *= s; _z *= s; return *this; }
  // Division by zero leaves the vector as it is.
  Point3d& operator/=(double s) {
    if (s != 0.0) { _x /= s; _y /= s; _z /= s; }
    return *this;
  }

  // Euclidean length; the sum of squares is formed in extended precision.
  double length() const {
    long double sq = (long double)_x * _x + (long double)_y * _y + (long double)_z * _z;
    return (double)std::sqrt(sq);
  }

  // Makes this a unit vector in place (a zero vector stays zero).
  Point3d& normalize() { return *this /= length(); }
  // Makes this a vector of length len in place (a zero vector stays zero).
  Point3d& scaleTo(double len) { normalize(); return *this *= len; }

  // A unit vector in this direction (this vector itself when its length is 0).
  Point3d normal() const { Point3d p(*this); return p.normalize(); }
  // A vector of length len in this direction (zero for a zero vector).
  Point3d scaled(double len) const { Point3d p(*this); return p.scaleTo(len); }

  // This point rotated by theta degrees about the line through a and b; a
  // positive angle turns counter-clockwise seen from b looking back at a.
  Point3d rotate(double theta, const Point3d& a, const Point3d& b) const;

  friend constexpr bool operator==(const Point3d&, const Point3d&) = default;

private:
  double _x = 0.0;
  double _y = 0.0;
  double _z = 0.0;
};

inline Point3d operator+(Point3d a, const Point3d& b) { return a += b; }
inline Point3d operator-(Point3d a, const Point3d& b) { return a -= b; }
inline Point3d operator-(const Point3d& a) { return Point3d(-a.x(), -a.y(), -a.z()); }
inline Point3d operator*(Point3d a, double s) { return a *= s; }
inline Point3d operator*(double s, Point3d a) { return a *= s; }
// Division by zero leaves the vector as it is, like operator/=.
inline Point3d operator/(Point3d a, double s) { return a /= s; }

// Writes "{x, y, z}" with the stream's current number formatting.
std::ostream& operator<<(std::ostream& os, const Point3d& p);

inline double dot(const Point3d& a, const Point3d& b) {
  return a.x() * b.x() + a.y() * b.y() + a.z() * b.z();
}

// The cross product a x b.
inline Point3d cross(const Point3d& a, const Point3d& b) {
  return Point3d(a.y() * b.z() - a.z() * b.y(),
                 a.z() * b.x() - a.x() * b.z(),
                 a.x() * b.y() - a.y() * b.x());
}

// Linear interpolation a + t (b - a).
inline Point3d lerp(const Point3d& a, const Point3d& b, double t) {
  return Point3d(a.x() + t * (b.x() - a.x()),
                 a.y() + t * (b.y() - a.y()),
                 a.z() + t * (b.z() - a.z()));
}

// Whether every coordinate of p is a finite number.
inline bool isFinite(const Point3d& p) {
  return std::isfinite(p.x()) && std::isfinite(p.y()) && std::isfinite(p.z());
}

// The distance between a and b (the true distance, not its square).
inline double distance2(const Point3d& a, const Point3d& b) { return (a - b).length(); }

// The unit vector pointing from b towards a; zero when the points coincide.
inline Point3d makeVec(const Point3d& a, const Point3d& b) { return (a - b).normal(); }

// The bond angle a-b-c at vertex b, in degrees; 0 when a or c coincides with b.
double angle(const Point3d& a, const Point3d& b, const Point3d& c);

// The torsion angle a-b-c-d about the axis b-c, in degrees.  Positive when,
// looking along b towards c, the bond to a turns clockwise to cover the bond to d.
double dihedral(const Point3d& a, const Point3d& b, const Point3d& c, const Point3d& d);

// A 4 x 4 transform acting on row vectors (x, y, z, 1); translation, if any, sits
// in row 3.
class Matrix4d {
public:
  // The identity.
  Matrix4d() { makeIdentity(); }
  // Rotation by theta degrees about the unit vector axis through the origin
  // (right-hand rule).  The axis is used as given, not normalised again.
  Matrix4d(const Point3d& axis, double theta);

  Matrix4d& makeIdentity();

  double element(int row, int col) const { return _m[row][col]; }
  Matrix4d& element(int row, int col, double v) { _m[row][col] = v; return *this; }

  // Maps a point: (x, y, z, 1) times the matrix, divided by w unless w is 0.
  Point3d operator*(const Point3d& p) const;

private:
  double _m[4][4];
};

#endif
