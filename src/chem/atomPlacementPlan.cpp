#include "chem/atomPlacementPlan.h"

atomPlacementPlan::atomPlacementPlan(int type, const ElementInfo& element, const AtomConn& atom,
                                     float distance, float angle1, float angle2, int flags)
    : AtomConn(atom), _type(type), _element(element), _dist(distance), _ang1(angle1),
      _ang2(angle2), _flags(flags) {
  limitConnections(connectionsUsed(type));
}

int atomPlacementPlan::connectionsUsed(int type) {
  switch (type) {
    case 1: return 4;
    case 2: case 3: case 4: case 5: return 3;
    case 6: return 2;
    default: return 1;
  }
}

bool atomPlacementPlan::placeH(const std::vector<Point3d>& points, Point3d& result) const {
  const std::size_t n = points.size();
  const bool countFits = (_type == 1 && n == 4) || (_type >= 2 && _type <= 5 && n == 3) ||
                         (_type == 6 && n == 2);
  if (!countFits) return false;
  // Unused reference points of the shorter geometries are passed as the origin.
  const Point3d none;
  result = calcLoc(_type, points[0], points[1], n > 2 ? points[2] : none,
                   n > 3 ? points[3] : none, _dist, _ang1, _ang2);
  return true;
}

Point3d atomPlacementPlan::calcLoc(int type, const Point3d& a, const Point3d& b,
                                   const Point3d& c, const Point3d& d2, float dist,
                                   float ang1, float ang2) {
  switch (type) {
    case 1: return type1position(a, b, c, d2, dist);
    case 2: return type2position(a, b, c, dist, ang1, ang2);
    case 3: return type3position(a, b, c, dist, ang1, ang2);
    case 4: return type4position(a, b, c, dist, ang2);
    case 5: return type5position(a, b, c, dist, ang2);
    case 6: return type6position(a, b, dist);
    default: return NoPosition;
  }
}

Point3d atomPlacementPlan::type1position(const Point3d& a, const Point3d& b, const Point3d& c,
                                         const Point3d& d2, float dist) {
  const Point3d s = makeVec(b, a) + makeVec(c, a) + makeVec(d2, a);
  return a + s.scaled(-dist);
}

Point3d atomPlacementPlan::type2position(const Point3d& a, const Point3d& b, const Point3d& c,
                                         float dist, float ang1, float ang2) {
  // M lies on a line through a between the two bond directions; the hydrogen
  // is then placed with its bond angle to M, perpendicular (dihedral 90) to the
  // plane M-a-b, above or below it as the sign of ang1 says.
  const Point3d u = makeVec(b, a);
  const Point3d v = makeVec(c, a);
  const Point3d m = u + (v - u) * (ang2 + 0.5);
  return type3position(a, a + m, b, dist, ang1, 90.0f);
}

Point3d atomPlacementPlan::type3position(const Point3d& a, const Point3d& b, const Point3d& c,
                                         float dist, float ang1, float ang2) {
  // P: distance dist from a along the normal of the plane a-b-c.
  const Point3d u = makeVec(a, b);
  const Point3d v = makeVec(c, b);
  const Point3d p = a + cross(u, v).scaled(dist);
  // Turn it about the b-a bond to the dihedral, then within its plane with the
  // bond to the bond angle.
  const Point3d q = p.rotate(double(ang2) - 90.0, b, a);
  const Point3d t = cross(makeVec(q, a), makeVec(b, a));
  return q.rotate(90.0 - double(ang1), a, a + t);
}

Point3d atomPlacementPlan::type4position(const Point3d& a, const Point3d& b, const Point3d& c,
                                         float dist, float frac) {
  const Point3d u = makeVec(b, a);
  const Point3d v = makeVec(c, a);
  const Point3d m = u + (v - u) * (frac + 0.5);
  return a + m.scaled(-dist);
}

Point3d atomPlacementPlan::type5position(const Point3d& a, const Point3d& b, const Point3d& c,
                                         float dist, float frac) {
  // Start on the bond to b and turn, in the plane, away from c through the
  // fraction frac of the outer angle.
  const Point3d p = (b - a).scaled(dist);
  const Point3d r = (c - a).scaled(dist);
  const Point3d n = cross(p, r);
  const double theta = angle(b, a, c);
  return (a + p).rotate((360.0 - theta) * frac, a + n, a);
}

Point3d atomPlacementPlan::type6position(const Point3d& a, const Point3d& b, float dist) {
  return a + (a - b).scaled(dist);
}
