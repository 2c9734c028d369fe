// Dot subsets of one atom: which dots lie inside other atoms, and the set
// operations that split an atom's surface among partial scores.
#include <gtest/gtest.h>

#include <vector>

#include "score/DotSph.h"
#include "score/DotsForAtom.h"

namespace {

class DotSubsets : public ::testing::Test {
protected:
  // A hydrogen-sized atom at the origin (radius 1: 187 dots at 16 per square
  // angstrom), all dots off.
  DotsForAtom atAtom(const AtomDescr& a = AtomDescr(Point3d(), 1, 1.0f)) {
    DotsForAtom d;
    d.setDotSphereManager(&bucket);
    d.setAtom(a);
    return d;
  }
  DotsForAtom withDots(std::vector<int> on) {
    DotsForAtom d = atAtom();
    for (int i : on) d.setDot(i, true);
    return d;
  }

  DotSphManager bucket{16.0f};
};

TEST_F(DotSubsets, SetAtomSizesTheFlagsToTheSphereWithEveryDotOff) {
  DotsForAtom d = atAtom();
  EXPECT_EQ(d.numDots(), 187);
  EXPECT_EQ(d.numDotsOn(), 0);
  d.turnOnAllDots();
  EXPECT_EQ(d.numDotsOn(), 187);
  EXPECT_TRUE(d.dotOn(186));
  EXPECT_FALSE(d.dotOn(187));
  EXPECT_FALSE(d.dotOn(-1));
  ASSERT_EQ(d.indsOfDotsOn().size(), 187u);
  EXPECT_EQ(d.indsOfDotsOn().back(), 186);
  d.turnOffAllDots();
  EXPECT_TRUE(d.indsOfDotsOn().empty());
}

// Every dot inside some atom of the list is on, and only those; a dot exactly on
// another atom's surface is not inside it.
TEST_F(DotSubsets, FindContainedTurnsOnTheDotsStrictlyInsideListedAtoms) {
  const Point3d centre(0.3, -0.2, 0.1);
  DotsForAtom d = atAtom(AtomDescr(centre, 1, 1.0f));
  const std::vector<AtomDescr> others{AtomDescr(Point3d(1.9, 0, 0), 2, 1.4f),
                                      AtomDescr(Point3d(0, 0, -1.5), 3, 1.0f)};
  d.turnOnAllDots();
  d.findContained(others);
  const DotSph& sphere = bucket.fetch(1.0f);
  int expected = 0;
  for (int i = 0; i < sphere.count(); ++i) {
    bool inside = false;
    for (const AtomDescr& o : others) {
      const Point3d v = centre + sphere[i] - o.getLoc();
      inside = inside || dot(v, v) < o.getVdwRadSq();
    }
    EXPECT_EQ(d.dotOn(i), inside) << "dot " << i;
    expected += inside ? 1 : 0;
  }
  EXPECT_GT(expected, 0);
  EXPECT_EQ(d.numDotsOn(), expected);
  EXPECT_EQ(static_cast<int>(d.indsOfDotsOn().size()), expected);

  // Dot 0 sits exactly 1 from a unit atom placed one angstrom along x from it.
  DotsForAtom atOrigin = atAtom();
  const Point3d touching = sphere[0] + Point3d(1.0, 0, 0);
  atOrigin.findContained({AtomDescr(touching, 2, 1.0f)});
  EXPECT_FALSE(atOrigin.dotOn(0));
  atOrigin.findContained({AtomDescr(touching, 2, 1.001f)});
  EXPECT_TRUE(atOrigin.dotOn(0));
  atOrigin.findContained({});
  EXPECT_EQ(atOrigin.numDotsOn(), 0);
}

TEST_F(DotSubsets, IntersectionAndSubtraction) {
  DotsForAtom a = withDots({1, 4, 7, 30, 186});
  const DotsForAtom b = withDots({0, 4, 30, 31, 186});
  DotsForAtom both = withDots({2, 3, 5});  // cleared first
  a.intersect(b, both);
  EXPECT_EQ(both.indsOfDotsOn(), (std::vector<int>{4, 30, 186}));
  EXPECT_EQ(both.numDotsOn(), 3);
  EXPECT_FALSE(both.dotOn(2));

  a.subtractDotsOn(b);
  EXPECT_EQ(a.indsOfDotsOn(), (std::vector<int>{1, 7}));
  EXPECT_EQ(a.numDotsOn(), 2);
  // Flags changed after a walk: the index list follows.
  a.setDot(100, true);
  a.setDot(100, true);
  EXPECT_EQ(a.indsOfDotsOn(), (std::vector<int>{1, 7, 100}));
  EXPECT_EQ(a.numDotsOn(), 3);
}

// The dot-subset hook of the contact score reads subsets made without a sphere.
TEST_F(DotSubsets, AFlagOnlySubsetAnswersDotOn) {
  DotsForAtom d(5);
  d.setDot(3, true);
  EXPECT_TRUE(d.dotOn(3));
  EXPECT_FALSE(d.dotOn(2));
  EXPECT_EQ(d.numDotsOn(), 1);
}

using DotSubsetsDeathTest = DotSubsets;

TEST_F(DotSubsetsDeathTest, OperandsOfDifferentSpheresAndASecondCacheAreProgrammingErrors) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  DotsForAtom a = atAtom();
  const DotsForAtom big = atAtom(AtomDescr(Point3d(), 1, 1.75f));
  DotsForAtom result = atAtom();
  EXPECT_DEATH(a.subtractDotsOn(big), "numDots_ == other.numDots_");
  EXPECT_DEATH(a.intersect(big, result),
               "numDots_ == other.numDots_ && numDots_ == intersection.numDots_");
  EXPECT_DEATH(a.setDotSphereManager(&bucket), "dotSphereManager_ == nullptr");
}

}  // namespace
