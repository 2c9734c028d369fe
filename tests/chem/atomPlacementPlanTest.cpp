/*
 * Tests how a hydrogen's position is worked out from the heavy atoms around it, from the list of
 * connected atoms up to the finished plan. A plan cuts its connections to the number its type
 * needs; placeH then expects that many points in the same order, and the geometry for the type
 * turns them into a position, using the bond length and up to two angles or fractions. Each
 * geometry is checked by itself on simple coordinates, then through calcLoc or placeH, including
 * degenerate points and types that place nothing.
 */
#include "chem/atomPlacementPlan.h"

#include <cmath>
#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

#include "chem/AtomConn.h"
#include "chem/ElementInfo.h"
#include "toolclasses/Point3d.h"

namespace {

using P = atomPlacementPlan;

// Compares coordinate by coordinate, and a difference equal to tol still passes, so a tolerance of
// 0 demands exact equality. A NaN fails whatever the tolerance is.
void expectNear(const Point3d& got, const Point3d& want, double tol) {
  EXPECT_NEAR(got.x(), want.x(), tol) << got;
  EXPECT_NEAR(got.y(), want.y(), tol) << got;
  EXPECT_NEAR(got.z(), want.z(), tol) << got;
}

// Exact equality is right here, because the marker is a fixed constant that is handed through and
// not computed.
bool isMarker(const Point3d& p) { return p == P::NoPosition; }

// A point at angle deg from the x axis in the xy plane.
Point3d inPlane(double deg, double len = 1.0) {
  const double r = deg * M_PI / 180.0;
  return Point3d(len * std::cos(r), len * std::sin(r), 0.0);
}

// ---- AtomConn ----

TEST(AtomConnTest, ConnBeyondTheListIsTheEmptyName) {
  // Asking for a connection past either end gives the empty name and not an error, so a caller may
  // read positions the atom doesn't have.
  AtomConn a(" HA", 3, {" CA", " N"});
  EXPECT_EQ(a.name(), " HA");
  EXPECT_EQ(a.order(), 3);
  EXPECT_EQ(a.num(), 2);
  EXPECT_EQ(a.conn(0), " CA");
  EXPECT_EQ(a.conn(1), " N");
  EXPECT_EQ(a.conn(2), "");
  EXPECT_EQ(a.conn(-1), "");
  EXPECT_EQ(AtomConn("X").conn(0), "");
}

TEST(AtomConnTest, LimitConnectionsCutsFromPositionN) {
  // A negative limit or one beyond the list changes nothing. The calls build on each other: the
  // list still has four names until the limit of 2 cuts it, and 0 then empties it.
  AtomConn a(" H", 0, {"1", "2", "3", "4"});
  a.limitConnections(-1);
  EXPECT_EQ(a.num(), 4);
  a.limitConnections(9);
  EXPECT_EQ(a.num(), 4);
  a.limitConnections(2);
  ASSERT_EQ(a.num(), 2);
  EXPECT_EQ(a.conn(1), "2");
  a.limitConnections(0);
  EXPECT_EQ(a.num(), 0);
}

// ---- The plan ----

TEST(AtomPlacementPlanTest, ConnectionsAreCutToThoseTheTypeUses) {
  // Five names are more than any type uses, so every type has something to cut, and "a" must
  // survive in each case.
  const AtomConn five(" H", 7, {"a", "b", "c", "d", "e"});
  const int expected[] = {1, 4, 3, 3, 3, 3, 2, 1, 1};  // types 0 to 8
  for (int type = 0; type <= 8; ++type) {
    const P plan(type, ElementInfo(), five, 1.0f, 0.0f, 0.0f, 0);
    EXPECT_EQ(plan.num(), expected[type]) << "type " << type;
    EXPECT_EQ(P::connectionsUsed(type), expected[type]);
    EXPECT_EQ(plan.conn(0), "a");
    EXPECT_EQ(plan.name(), " H");
    EXPECT_EQ(plan.order(), 7);
  }
}

TEST(AtomPlacementPlanTest, CopiesKeepEveryFieldAndShareTheElement) {
  const ElementInfo hpol(1, "Hpol", "hydrogen(polar)", 1.0f, 0.0f, 0.3f, "grey", 2);
  const P plan(3, hpol, AtomConn(" HG", 0, {" OG", " CB", " CA"}), 1.0f, 109.5f, 180.0f,
               OH_LIKE | ROT_OH);
  // Every field checked below starts out different from plan's, so one that the assignment forgets
  // is noticed.
  P assigned(6, ElementInfo(), AtomConn("x", 0, {"y", "z"}), 2.0f, 0.0f, 0.0f, 0);
  assigned = plan;
  const P constructed(plan);
  for (const P* p : std::initializer_list<const P*>{&assigned, &constructed}) {
    EXPECT_EQ(p->name(), " HG");
    EXPECT_EQ(p->connections(), (std::vector<std::string>{" OG", " CB", " CA"}));
    EXPECT_EQ(p->placementType(), 3);
    EXPECT_EQ(p->distance(), 1.0f);
    EXPECT_EQ(p->angle1(), 109.5f);
    EXPECT_EQ(p->angle2(), 180.0f);
    EXPECT_EQ(p->flags(), OH_LIKE | ROT_OH);
    EXPECT_TRUE(p->hasFeature(ROT_OH));
    // With several bits in the mask the answer is false only if none of them is set.
    EXPECT_FALSE(p->hasFeature(ROT_CH3 | NH3));
    EXPECT_TRUE(p->element().sameRep(hpol));
  }
}

// ---- The geometries ----

TEST(PlacementGeometryTest, Type6ContinuesTheBond) {
  // The neighbour lies at +x, so the hydrogen goes to -x. In the second case the neighbour is 2
  // away, but only its direction counts: z becomes 1 - 1.1 = -0.1.
  expectNear(P::type6position(Point3d(0, 0, 0), Point3d(1, 0, 0), 1.0f), Point3d(-1, 0, 0),
             1e-12);
  expectNear(P::calcLoc(6, Point3d(1, 1, 1), Point3d(1, 1, 3), Point3d(), Point3d(), 1.1f, 0, 0),
             Point3d(1, 1, 1 - 1.1f), 1e-6);
}

TEST(PlacementGeometryTest, Type1PointsAwayFromTheThreeBonds) {
  // The three unit bonds add up to (1, 1, 1); the hydrogen goes the opposite way, with 1.1 /
  // sqrt(3) = 0.635 along each axis.
  const Point3d h = P::type1position(Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(0, 1, 0),
                                     Point3d(0, 0, 1), 1.1f);
  expectNear(h, Point3d(-0.635, -0.635, -0.635), 0.0005);
  EXPECT_NEAR(distance2(h, Point3d()), 1.1, 1e-6);
}

TEST(PlacementGeometryTest, Type4LiesOnTheOuterBisector) {
  // The bonds point up at 45 and 135 degrees, so their bisector is +y and the hydrogen lands on
  // -y.
  expectNear(P::type4position(Point3d(0, 0, 0), Point3d(1, 1, 0), Point3d(-1, 1, 0), 1.1f, 0.0f),
             Point3d(0, -1.1, 0), 1e-6);
  // A fraction moves the point between the bond directions towards c, so the
  // hydrogen swings towards b's side.
  const Point3d h = P::type4position(Point3d(), Point3d(1, 1, 0), Point3d(-1, 1, 0), 1.0f, 0.25f);
  EXPECT_GT(h.x(), 0.0);
  EXPECT_NEAR(distance2(h, Point3d()), 1.0, 1e-6);
}

// Both values are in degrees: the angle is h-a-b, measured at a, and the dihedral is h-a-b-c,
// about the bond from a to b.
struct Type3Case {
  float angle;
  float dihedral;
};

class Type3Test : public ::testing::TestWithParam<Type3Case> {};

TEST_P(Type3Test, MeetsBondLengthAngleAndDihedral) {
  // A bent, non-planar reference frame, like a side chain's CB-CA-N.
  const Point3d a(1.2, -0.3, 0.4), b(0.1, 0.5, -0.2), c(-0.6, 0.2, 1.1);
  const Type3Case k = GetParam();
  const Point3d h = P::type3position(a, b, c, 1.0f, k.angle, k.dihedral);
  EXPECT_NEAR(distance2(h, a), 1.0, 1e-9);
  EXPECT_NEAR(angle(h, a, b), k.angle, 0.01);
  double dh = dihedral(h, a, b, c) - k.dihedral;
  // Folds the difference into the range around 0, since a dihedral is only defined up to full
  // turns. If -180 is measured where 180 is wanted, dh is -360, the rounded quotient is -1, and dh
  // becomes 0.
  dh -= 360.0 * std::round(dh / 360.0);
  EXPECT_NEAR(dh, 0.0, 0.01);
  expectNear(P::calcLoc(3, a, b, c, Point3d(), 1.0f, k.angle, k.dihedral), h, 0);
}

INSTANTIATE_TEST_SUITE_P(Staggered, Type3Test,
                         ::testing::Values(Type3Case{109.5f, 60.0f}, Type3Case{109.5f, -60.0f},
                                           Type3Case{109.5f, 180.0f}, Type3Case{120.0f, 0.0f},
                                           Type3Case{120.0f, 180.0f}, Type3Case{109.5f, -120.0f}));

TEST(PlacementGeometryTest, Type2PutsAPairSymmetricallyAboveAndBelowThePlane) {
  // CB with bonds to CA and CG in the xy plane.
  const Point3d a(0, 0, 0), b = inPlane(0, 1.53), c = inPlane(111, 1.52);
  // Only the sign of the angle differs between the two calls; it decides on which side of the
  // plane the hydrogen lies.
  const Point3d up = P::type2position(a, b, c, 1.1f, 126.5f, 0.0f);
  const Point3d down = P::type2position(a, b, c, 1.1f, -126.5f, 0.0f);
  for (const Point3d& h : {up, down}) {
    EXPECT_NEAR(distance2(h, a), 1.1, 1e-6);
    // Equally inclined to both bonds, at a roughly tetrahedral angle.
    EXPECT_NEAR(angle(h, a, b), angle(h, a, c), 1e-6);
    EXPECT_NEAR(angle(h, a, b), 108.0, 3.0);
  }
  // Mirror images through the plane, up to the rounding of the rotation's
  // degree-to-radian factor.
  EXPECT_NEAR(up.z(), -down.z(), 1e-4);
  // Without this, two points lying in the plane itself would pass the mirror check.
  EXPECT_GT(std::fabs(up.z()), 0.5);
  EXPECT_NEAR(up.x(), down.x(), 1e-4);
  EXPECT_NEAR(up.y(), down.y(), 1e-4);
}

TEST(PlacementGeometryTest, Type5TurnsAFractionOfTheOuterAngleAwayFromC) {
  const Point3d a(0, 0, 0), b(1, 0, 0), c = inPlane(120.3, 1.33);
  ASSERT_NEAR(angle(b, a, c), 120.3, 1e-3);
  // The outer angle is 360 - 120.3 = 239.7 degrees. A fraction of 0.48 puts the hydrogen 115.06
  // degrees from b, which leaves 124.64 to c.
  const Point3d h = P::type5position(a, b, c, 1.0f, 0.48f);
  EXPECT_NEAR(distance2(h, a), 1.0, 1e-9);
  EXPECT_NEAR(h.z(), 0.0, 1e-12);
  EXPECT_NEAR(angle(h, a, b), 115.05, 0.01);
  EXPECT_NEAR(angle(h, a, c), 124.6, 0.05);
  // With half the outer angle it lies on the outer bisector.
  const Point3d mid = P::type5position(a, b, c, 1.0f, 0.5f);
  EXPECT_NEAR(angle(mid, a, b), angle(mid, a, c), 0.01);
}

// Directions of length zero can't be normalised, so the geometries fall back to the position of
// the heavy atom. The zero tolerance also rules out NaN.
TEST(PlacementGeometryTest, CoincidentPointsGiveTheHeavyAtomNotNaN) {
  const Point3d a(2, 3, 4);
  expectNear(P::type1position(a, a, a, a, 1.1f), a, 0);
  // b and c exactly opposite: the in-plane direction vanishes.
  expectNear(P::type4position(a, a + Point3d(1, 0, 0), a - Point3d(1, 0, 0), 1.1f, 0.0f), a, 0);
  expectNear(P::type6position(a, a, 1.0f), a, 0);
}

TEST(PlacementGeometryTest, TypesWithoutGeometryGiveTheMarker) {
  const Point3d a, b(1, 0, 0), c(0, 1, 0), d(0, 0, 1);
  // Type 7 is a valid type that uses one connection, yet it has no geometry, so it gives the
  // marker just like the numbers outside the range of placing types.
  for (int type : {7, 0, 8, -1}) {
    const Point3d h = P::calcLoc(type, a, b, c, d, 1.0f, 109.5f, 180.0f);
    EXPECT_TRUE(isMarker(h)) << "type " << type << " gave " << h;
  }
  expectNear(P::NoPosition, Point3d(-999.9, -999.9, -999.9), 0);
}

// ---- placeH ----

struct PlaceHCase {
  // The number of points is what the caller passes to placeH and may differ from the number of
  // connections the plan holds.
  int type;
  int points;
  bool placed;
};

class PlaceHTest : public ::testing::TestWithParam<PlaceHCase> {};

// Too many points are refused just as too few are, and a refusal must leave the caller's result as
// it was.
TEST_P(PlaceHTest, NeedsExactlyThePointsOfItsType) {
  const PlaceHCase k = GetParam();
  const AtomConn atom(" H", 0, {"a", "b", "c", "d"});
  const P plan(k.type, ElementInfo(), atom, 1.0f, 109.5f, 60.0f, 0);
  const std::vector<Point3d> all = {Point3d(0, 0, 0), Point3d(1.5, 0, 0), Point3d(2, 1.4, 0),
                                    Point3d(-0.5, -0.7, 1.2)};
  const std::vector<Point3d> points(all.begin(), all.begin() + k.points);
  // A value none of the geometries would produce here, so any write to result on failure is seen,
  // even one of the marker.
  const Point3d untouched(7, 7, 7);
  Point3d result = untouched;
  EXPECT_EQ(plan.placeH(points, result), k.placed);
  if (k.placed) {
    const Point3d none;
    // Points the type doesn't use are passed as a default point. The zero tolerance requires
    // placeH to give exactly what calcLoc gives.
    expectNear(result,
               P::calcLoc(k.type, all[0], all[1], k.points > 2 ? all[2] : none,
                          k.points > 3 ? all[3] : none, 1.0f, 109.5f, 60.0f),
               0);
    EXPECT_NEAR(distance2(result, all[0]), 1.0, 1e-9);
  } else {
    EXPECT_EQ(result, untouched);
  }
}

// Types 7 and 0 fail even with one point, the number they use, because they have no geometry; the
// other refusals come from a wrong count.
INSTANTIATE_TEST_SUITE_P(
    PointCounts, PlaceHTest,
    ::testing::Values(PlaceHCase{1, 4, true}, PlaceHCase{1, 3, false}, PlaceHCase{2, 3, true},
                      PlaceHCase{3, 3, true}, PlaceHCase{3, 2, false}, PlaceHCase{3, 4, false},
                      PlaceHCase{4, 3, true}, PlaceHCase{5, 3, true}, PlaceHCase{5, 4, false},
                      PlaceHCase{6, 2, true}, PlaceHCase{6, 3, false}, PlaceHCase{6, 1, false},
                      PlaceHCase{7, 1, false}, PlaceHCase{7, 0, false}, PlaceHCase{0, 1, false}));

}  // namespace
