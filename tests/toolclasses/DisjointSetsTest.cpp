#include "toolclasses/DisjointSets.h"

#include <gtest/gtest.h>

namespace {

using Lists = std::vector<std::vector<int>>;

void join(DisjointSets& ds, int a, int b) { ds.rootUnion(ds.findRoot(a), ds.findRoot(b)); }

TEST(DisjointSetsTest, NewStructureHasSingletons) {
  DisjointSets ds(4);
  for (int e = 0; e < 4; ++e) {
    EXPECT_TRUE(ds.singleton(e));
    EXPECT_EQ(ds.findRoot(e), e);
    EXPECT_EQ(ds.size(e), 1);
  }
  EXPECT_EQ(ds.subsets(), (Lists{{0}}));
}

TEST(DisjointSetsTest, OutOfRangeElements) {
  DisjointSets ds(3);
  for (int e : {-1, 3, 100}) {
    EXPECT_FALSE(ds.singleton(e));
    EXPECT_EQ(ds.findRoot(e), -1);
    EXPECT_EQ(ds.size(e), 0);
  }
  ds.rootUnion(0, 3);
  ds.rootUnion(-1, 0);
  EXPECT_TRUE(ds.singleton(0));
  DisjointSets empty(0);
  EXPECT_EQ(empty.subsets(), (Lists{{0}}));
  DisjointSets negative(-5);
  EXPECT_EQ(negative.count(), 0);
}

TEST(DisjointSetsTest, EqualSizesKeepTheFirstRoot) {
  DisjointSets ds(6);
  join(ds, 3, 5);
  EXPECT_EQ(ds.findRoot(5), 3);
  EXPECT_FALSE(ds.singleton(3));
  EXPECT_EQ(ds.size(5), 2);
  // The heap sort leaves the two equal-key members as 5, 3.
  EXPECT_EQ(ds.subsets(), (Lists{{1, 3}, {2, 5, 3}}));
}

TEST(DisjointSetsTest, LargerSetKeepsItsRoot) {
  DisjointSets ds(6);
  join(ds, 1, 4);
  join(ds, 1, 2);
  EXPECT_EQ(ds.findRoot(2), 1);
  join(ds, 5, 4);  // the singleton joins the larger set whatever the order
  EXPECT_EQ(ds.findRoot(5), 1);
  EXPECT_EQ(ds.size(5), 4);
  join(ds, 2, 5);  // already one set: nothing changes
  EXPECT_EQ(ds.size(1), 4);
}

TEST(DisjointSetsTest, FindRootFlattensThePath) {
  DisjointSets ds(6);
  join(ds, 1, 4);  // 4 -> 1
  join(ds, 0, 2);  // 2 -> 0
  join(ds, 4, 2);  // equal sizes: 0 -> 1, so 2 -> 0 -> 1
  EXPECT_EQ(ds.size(2), 4);
  EXPECT_EQ(ds.findRoot(2), 1);
  // All members share one key, so the heap sort's own order shows: 1, 2, 4, 0.
  EXPECT_EQ(ds.subsets(), (Lists{{1, 1}, {4, 1, 2, 4, 0}}));
}

TEST(DisjointSetsTest, SubsetsListSetsByRootInHeapSortOrder) {
  DisjointSets ds(7);
  join(ds, 1, 4);
  join(ds, 0, 2);
  join(ds, 4, 2);  // {0, 1, 2, 4} rooted at 1
  join(ds, 3, 5);  // {3, 5} rooted at 3; 6 stays alone and is not listed
  const DJsubsets sets = ds.subsets();
  EXPECT_EQ(sets, (Lists{{2, 1, 3}, {4, 0, 2, 1, 4}, {2, 5, 3}}));
  // Listing leaves the structure as it was.
  EXPECT_EQ(ds.subsets(), sets);
  EXPECT_TRUE(ds.singleton(6));
}

TEST(DisjointSetsTest, FreeReleasesTheLists) {
  DisjointSets ds(3);
  join(ds, 0, 1);
  DJsubsets sets = ds.subsets();
  ASSERT_EQ(sets.size(), 2u);
  freeDJsubsets(sets);
  EXPECT_TRUE(sets.empty());
}

}  // namespace
