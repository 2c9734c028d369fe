#include "toolclasses/Point3d.h"

#include <cmath>
#include <sstream>

#include <gtest/gtest.h>

namespace {

// 90 degrees measured through the rounded radians-to-degrees factor.
const double RightAngleMeasured = std::acos(0.0) * 57.29578;

void expectNear(const Point3d& got, const Point3d& want, double tol) {
  EXPECT_NEAR(got.x(), want.x(), tol) << got;
  EXPECT_NEAR(got.y(), want.y(), tol) << got;
  EXPECT_NEAR(got.z(), want.z(), tol) << got;
}

TEST(Point3dTest, DistanceIsTheTrueDistanceNotItsSquare) {
  EXPECT_DOUBLE_EQ(distance2(Point3d(0, 0, 0), Point3d(3, 4, 0)), 5.0);
  EXPECT_DOUBLE_EQ(distance2(Point3d(1, 1, 1), Point3d(1, 1, 1)), 0.0);
}

TEST(Point3dTest, ZeroVectorStaysZeroUnderNormalisation) {
  Point3d zero;
  EXPECT_EQ(zero.normal(), Point3d());
  EXPECT_EQ(zero.scaled(2.0), Point3d());
  EXPECT_EQ(Point3d().normalize(), Point3d());
  EXPECT_EQ(Point3d().scaleTo(3.0), Point3d());
  EXPECT_EQ(makeVec(Point3d(1, 2, 3), Point3d(1, 2, 3)), Point3d());
  Point3d p(1, 2, 3);
  p /= 0.0;
  EXPECT_EQ(p, Point3d(1, 2, 3));
}

TEST(Point3dTest, NormalisingAndScaling) {
  Point3d p(0, 3, 4);
  EXPECT_EQ(p.normal(), Point3d(0, 0.6, 0.8));
  EXPECT_EQ(p, Point3d(0, 3, 4));  // the const forms leave the point alone
  expectNear(p.scaled(10.0), Point3d(0, 6, 8), 1e-12);
  p.scaleTo(10.0);
  expectNear(p, Point3d(0, 6, 8), 1e-12);
  // makeVec points from its second argument towards its first.
  EXPECT_EQ(makeVec(Point3d(0, 0, 5), Point3d(0, 0, 1)), Point3d(0, 0, 1));
}

TEST(Point3dTest, CrossLerpAndArithmetic) {
  EXPECT_EQ(cross(Point3d(1, 0, 0), Point3d(0, 1, 0)), Point3d(0, 0, 1));
  EXPECT_EQ(cross(Point3d(1, 2, 3), Point3d(4, 5, 6)), Point3d(-3, 6, -3));
  EXPECT_EQ(lerp(Point3d(0, 0, 0), Point3d(2, 4, 6), 0.25), Point3d(0.5, 1, 1.5));
  EXPECT_EQ(Point3d(1, 2, 3) + Point3d(1, 1, 1), Point3d(2, 3, 4));
  EXPECT_EQ(Point3d(1, 2, 3) - Point3d(1, 1, 1), Point3d(0, 1, 2));
  EXPECT_EQ(Point3d(1, 2, 3) * 2.0, Point3d(2, 4, 6));
  EXPECT_EQ(2.0 * Point3d(1, 2, 3), Point3d(2, 4, 6));
  EXPECT_EQ(Point3d(2, 4, 6) / 2.0, Point3d(1, 2, 3));
  EXPECT_DOUBLE_EQ(dot(Point3d(1, 2, 3), Point3d(4, 5, 6)), 32.0);
}

TEST(Point3dTest, StreamOutputUsesCurrentFormatting) {
  std::ostringstream os;
  os << Point3d(1, 2.5, -3);
  EXPECT_EQ(os.str(), "{1, 2.5, -3}");
  std::ostringstream fixed;
  fixed.setf(std::ios::fixed);
  fixed.precision(2);
  fixed << Point3d(1, 2.5, -3);
  EXPECT_EQ(fixed.str(), "{1.00, 2.50, -3.00}");
}

TEST(Point3dTest, AngleAtVertex) {
  const Point3d o(0, 0, 0);
  EXPECT_DOUBLE_EQ(angle(Point3d(1, 0, 0), o, Point3d(0, 2, 0)), RightAngleMeasured);
  // The rounded factor makes a right angle measure just above 90.
  EXPECT_GT(angle(Point3d(1, 0, 0), o, Point3d(0, 2, 0)), 90.0);
  EXPECT_NEAR(angle(Point3d(1, 0, 0), o, Point3d(-1, 0, 0)), 180.0, 1e-5);
  EXPECT_NEAR(angle(Point3d(1, 0, 0), o, Point3d(1, 1, 0)), 45.0, 1e-5);
  // Coincident points give 0, not NaN.
  EXPECT_EQ(angle(o, o, Point3d(1, 0, 0)), 0.0);
  EXPECT_EQ(angle(Point3d(1, 0, 0), o, o), 0.0);
  // Nearly parallel bonds whose cosine rounds past 1 still give a number.
  const double a = angle(Point3d(1e-9, 3, 0), o, Point3d(0, 1, 0));
  EXPECT_FALSE(std::isnan(a));
  EXPECT_NEAR(a, 0.0, 1e-6);
}

struct DihedralCase {
  const char* name;
  Point3d a, b, c, d;
  double expected;
};

class DihedralTest : public ::testing::TestWithParam<DihedralCase> {};

TEST_P(DihedralTest, SignedTorsion) {
  const DihedralCase& t = GetParam();
  EXPECT_NEAR(dihedral(t.a, t.b, t.c, t.d), t.expected, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DihedralTest,
    ::testing::Values(
        DihedralCase{"plus90", {0, 1, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0, 1}, RightAngleMeasured},
        DihedralCase{"minus90", {0, 1, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0, -1}, -RightAngleMeasured},
        // Planar trans: the sign test sees 90.0000007 and flips the sign.
        DihedralCase{"trans", {0, 1, 0}, {0, 0, 0}, {1, 0, 0}, {1, -1, 0},
                     -std::acos(-1.0) * 57.29578},
        DihedralCase{"gauche", {0, 1, 0}, {0, 0, 0}, {1, 0, 0}, {2, 0.5, std::sqrt(0.75)},
                     std::acos(0.5) * 57.29578},
        // Degenerate: a on the axis leaves the torsion undefined, reported as 0.
        DihedralCase{"degenerate", {2, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0, 1}, 0.0}),
    [](const ::testing::TestParamInfo<DihedralCase>& info) { return info.param.name; });

TEST(Point3dTest, PlanarTransIsJustBeyondMinus180) {
  const double t = dihedral(Point3d(0, 1, 0), Point3d(0, 0, 0), Point3d(1, 0, 0),
                            Point3d(1, -1, 0));
  EXPECT_NEAR(t, -180.0000015, 1e-7);
  EXPECT_LT(t, -180.0);
}

TEST(Point3dTest, PlanarCisIsMinusZero) {
  const double t = dihedral(Point3d(0, 1, 0), Point3d(0, 0, 0), Point3d(1, 0, 0),
                            Point3d(1, 1, 0));
  EXPECT_EQ(t, 0.0);
  EXPECT_TRUE(std::signbit(t));
}

TEST(Matrix4dTest, RotationAboutZUsesTheRoundedFactor) {
  const Matrix4d m(Point3d(0, 0, 1), 90.0);
  const Point3d p = m * Point3d(1, 0, 0);
  // Exactly the cosine and sine of 90 x 0.017453, not of pi/2.
  EXPECT_DOUBLE_EQ(p.x(), std::cos(90.0 * 0.017453));
  EXPECT_DOUBLE_EQ(p.y(), std::sin(90.0 * 0.017453));
  EXPECT_EQ(p.z(), 0.0);
  EXPECT_GT(p.x(), 1e-6);  // the conversion error is visible
  expectNear(p, Point3d(0, 1, 0), 1e-4);
}

TEST(Matrix4dTest, RightHandRuleAboutEachAxis) {
  expectNear(Matrix4d(Point3d(1, 0, 0), 90.0) * Point3d(0, 1, 0), Point3d(0, 0, 1), 1e-4);
  expectNear(Matrix4d(Point3d(0, 1, 0), 90.0) * Point3d(0, 0, 1), Point3d(1, 0, 0), 1e-4);
  expectNear(Matrix4d(Point3d(0, 0, 1), -90.0) * Point3d(1, 0, 0), Point3d(0, -1, 0), 1e-4);
}

TEST(Matrix4dTest, IdentityAndHomogeneousDivision) {
  Matrix4d m;
  EXPECT_EQ(m * Point3d(1, -2, 3), Point3d(1, -2, 3));
  m.element(3, 0, 5.0);  // translation sits in row 3
  EXPECT_EQ(m * Point3d(1, -2, 3), Point3d(6, -2, 3));
  m.element(3, 3, 2.0);  // w = 2 divides the result
  EXPECT_EQ(m * Point3d(1, -2, 3), Point3d(3, -1, 1.5));
  m.element(3, 3, 0.0);  // w = 0 leaves it undivided
  EXPECT_EQ(m * Point3d(1, -2, 3), Point3d(6, -2, 3));
  m.makeIdentity();
  EXPECT_EQ(m * Point3d(1, -2, 3), Point3d(1, -2, 3));
}

TEST(Point3dTest, RotateAboutAnOffsetLine) {
  // Axis from a = (1,1,0) to b = (1,1,5): counter-clockwise seen from b.
  const Point3d a(1, 1, 0), b(1, 1, 5);
  expectNear(Point3d(2, 1, 0).rotate(90.0, a, b), Point3d(1, 2, 0), 1e-4);
  expectNear(Point3d(2, 1, 7).rotate(180.0, a, b), Point3d(0, 1, 7), 1e-4);
  // Reversing the line reverses the sense.
  expectNear(Point3d(2, 1, 0).rotate(90.0, b, a), Point3d(1, 0, 0), 1e-4);
}

TEST(Point3dTest, RotatingByAFullTurnIsOnlyApproximate) {
  const Point3d p(2, 0, 0);
  const Point3d q = p.rotate(360.0, Point3d(0, 0, 0), Point3d(0, 0, 1));
  expectNear(q, p, 1e-3);
  EXPECT_NE(q, p);
}

TEST(Point3dTest, RotationAndDihedralAgree) {
  // Turning d about the b-c axis by theta changes the torsion a-b-c-d by theta
  // as the two conversion factors see it: theta x 0.017453 x 57.29578.
  const Point3d a(0, 1, 0), b(0, 0, 0), c(1, 0, 0), d0(1, 1, 0);
  for (double theta : {30.0, 60.0, 120.0, -45.0, -150.0, 179.0}) {
    const Point3d d = d0.rotate(theta, b, c);
    EXPECT_NEAR(dihedral(a, b, c, d), theta * 0.017453 * 57.29578, 1e-9) << theta;
  }
}

}  // namespace
