// Atom position descriptions: equality within 0.001 angstrom and sort order.
#include "model/AtomDescr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Checks the comparison operators of AtomDescr: == from both sides over a table of pairs, <
// through std::sort, and both together in the sort and unique sequence that drops repeats. The
// descriptions are built from a position, a residue number and a radius, and an unequal pair in
// the table differs in just one of the three.
struct EqualityCase {
  AtomDescr a, b;
  bool equal;
};

class AtomDescrEquality : public ::testing::TestWithParam<EqualityCase> {};

TEST_P(AtomDescrEquality, SameResidueSameRadiusAndCloserThanAThousandth) {
  const EqualityCase& c = GetParam();
  EXPECT_EQ(c.a == c.b, c.equal) << c.a << " vs " << c.b;
  EXPECT_EQ(c.b == c.a, c.equal);
}

const Point3d P(1.0, 2.0, 3.0);

INSTANTIATE_TEST_SUITE_P(
    Cases, AtomDescrEquality,
    ::testing::Values(
        EqualityCase{AtomDescr(P, 5, 1.17f), AtomDescr(P, 5, 1.17f), true},
        EqualityCase{AtomDescr(P, 5, 1.17f), AtomDescr(P + Point3d(0.0009, 0, 0), 5, 1.17f), true},
        EqualityCase{AtomDescr(P, 5, 1.17f), AtomDescr(P + Point3d(0, 0.0011, 0), 5, 1.17f), false},
        EqualityCase{AtomDescr(P, 5, 1.17f), AtomDescr(P, 6, 1.17f), false},
        EqualityCase{AtomDescr(P, 5, 1.17f), AtomDescr(P, 5, 1.0f), false}));

TEST(AtomDescrOrder, ByResidueThenRadiusThenCoordinates) {
  // Neighbours are chosen so that an earlier key overrules a later one: residue -3 comes first
  // despite the largest radius, radius 1.0 precedes 1.5 despite coordinates of 9, and the smallest
  // radius comes last because its residue is 2.
  const std::vector<AtomDescr> sorted = {
      AtomDescr(Point3d(9, 9, 9), -3, 2.0f), AtomDescr(Point3d(9, 9, 9), 1, 1.0f),
      AtomDescr(Point3d(0, 5, 5), 1, 1.5f),  AtomDescr(Point3d(1, 0, 0), 1, 1.5f),
      AtomDescr(Point3d(1, 2, 0), 1, 1.5f),  AtomDescr(Point3d(1, 2, 3), 1, 1.5f),
      AtomDescr(Point3d(0, 0, 0), 2, 0.5f)};
  std::vector<AtomDescr> v(sorted.rbegin(), sorted.rend());
  std::sort(v.begin(), v.end());
  for (std::size_t i = 0; i < v.size(); ++i) {
    // Neither being less than the other means the same rank, so the order is tested without the
    // tolerance of ==.
    EXPECT_TRUE(!(v[i] < sorted[i]) && !(sorted[i] < v[i])) << i << ": " << v[i];
  }
}

TEST(AtomDescrOrder, SortAndUniqueDropsRepeatedPositions) {
  std::vector<AtomDescr> v = {AtomDescr(P, 1, 1.0f), AtomDescr(P + Point3d(0, 0, 0.0004), 1, 1.0f),
                              AtomDescr(Point3d(0, 0, 0), 1, 1.0f), AtomDescr(P, 1, 1.0f)};
  // std::unique compares neighbours only, so the sort must first bring the three descriptions at
  // or near P together. The origin sorts ahead of them, which leaves two entries.
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0].getLoc(), Point3d(0, 0, 0));
}

TEST(AtomDescrValue, KeepsSquaredRadiusAndRecord) {
  AtomDescr d(P, 7, 1.5f);
  EXPECT_EQ(d.getVdwRadSq(), 2.25f);
  EXPECT_EQ(d.getRec(), nullptr);
}

}  // namespace
