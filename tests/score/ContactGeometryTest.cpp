// Surface gap between two atoms and the annulus of possible probe contact.
#include <gtest/gtest.h>

#include <cmath>

#include "score/ContactGeometry.h"
#include "ScoreAtoms.h"

namespace {

TEST(VdwGap, DistanceLessBothRadii) {
  auto c = makeAtom({.name = " C", .type = "C"});   // 1.75
  auto o = makeAtom({.name = " O", .type = "O"});   // 1.4
  EXPECT_NEAR(vdwGap(*c, Point3d(0, 0, 0), *o, Point3d(0, 3.0, 4.0)), 5.0 - 3.15, 1e-6);
  EXPECT_LT(vdwGap(*c, Point3d(0, 0, 0), *o, Point3d(3.0, 0, 0)), 0.0);
}

struct AnnulusCase {
  const char* what;
  double chord;   // distance of the dot from the surface point facing the target
  bool outside;
};

// Two carbons (radius 1.75) 3.7 apart and a probe of 0.25: the circle about
// the facing point has radius 2 * 1.75 * sqrt(1.75 * 0.25 / (3.5 * 2.0)) = 0.875.
const AnnulusCase AnnulusCases[] = {
    {"facing point", 0.0, false},
    {"just inside", 0.87, false},
    {"just outside", 0.88, true},
    {"far side", 3.0, true},
};

TEST(AnnularDots, DotsBeyondTheProbeCircleAreOutside) {
  auto src = makeAtom({.name = " C1", .xyz = {0, 0, 0}, .type = "C"});
  auto target = makeAtom({.name = " C2", .resSeq = 2, .xyz = {3.7, 0, 0}, .type = "C"});
  for (const AnnulusCase& c : AnnulusCases) {
    SCOPED_TRACE(c.what);
    const double t = 2.0 * std::asin(c.chord / 3.5);
    const Point3d dot(1.75 * std::cos(t), 1.75 * std::sin(t), 0.0);
    EXPECT_NEAR(dot2srcCenter(dot, *src, *target), c.chord, 1e-9);
    EXPECT_EQ(annularDots(dot, *src, *target, 0.25f), c.outside);
  }
}

TEST(AnnularDots, NoProbeMeansNoCircle) {
  auto src = makeAtom({.name = " C1", .xyz = {0, 0, 0}, .type = "C"});
  auto target = makeAtom({.name = " C2", .resSeq = 2, .xyz = {3.5, 0, 0}, .type = "C"});
  EXPECT_FALSE(annularDots(Point3d(1.75, 0, 0), *src, *target, 0.0f));
  EXPECT_TRUE(annularDots(Point3d(0, 1.75, 0), *src, *target, 0.0f));
}

TEST(AnnularDots, AtomsWithoutRadiiHaveNoDotOutside) {
  // Atoms of unknown type have radius 0: the circle is undefined.
  PDBrec src, target;
  src.valid(true);
  target.valid(true);
  target.loc(Point3d(2, 0, 0));
  EXPECT_FALSE(annularDots(Point3d(0, 1, 0), src, target, 0.25f));
}

}  // namespace
