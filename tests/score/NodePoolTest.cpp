// The node pool behind the atom grid: nodes handed back are reused, sizes are kept
// apart, blocks are aligned, and a container on the pool behaves as usual.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>

#include "score/NodePool.h"

namespace {

TEST(NodePool, ReusesNodesGivenBackAndKeepsSizesApart) {
  NodePool pool;
  void* a = pool.allocate(64);
  void* b = pool.allocate(64);
  void* c = pool.allocate(32);
  EXPECT_NE(a, b);
  pool.deallocate(a, 64);
  pool.deallocate(c, 32);
  EXPECT_EQ(pool.allocate(64), a);  // the freed 64-byte node, not the 32-byte one
  EXPECT_EQ(pool.allocate(32), c);
  EXPECT_NE(pool.allocate(64), b);
}

TEST(NodePool, NodesAreAlignedAndDistinctAcrossBlocks) {
  NodePool pool;
  std::set<std::uintptr_t> seen;
  for (int i = 0; i < 5000; ++i) {  // several 64 KB blocks
    const auto p = reinterpret_cast<std::uintptr_t>(pool.allocate(72));
    EXPECT_EQ(p % alignof(std::max_align_t), 0u);
    EXPECT_TRUE(seen.insert(p).second);
  }
  const auto big = reinterpret_cast<std::uintptr_t>(pool.allocate(200000));  // own block
  EXPECT_EQ(big % alignof(std::max_align_t), 0u);
}

TEST(NodePool, MultimapOnThePoolKeepsInsertionOrderOfEqualKeys) {
  NodePool pool;
  using Map = std::multimap<int, int, std::less<int>, PoolAllocator<std::pair<const int, int>>>;
  Map m{PoolAllocator<std::pair<const int, int>>(&pool)};
  for (int i = 0; i < 1000; ++i) m.emplace(i % 7, i);
  for (auto it = m.begin(); it != m.end();) it = it->second % 3 == 0 ? m.erase(it) : ++it;
  for (int i = 1000; i < 1500; ++i) m.emplace(i % 7, i);
  int lastKey = -1, lastValue = -1;
  for (const auto& [k, v] : m) {
    if (k == lastKey) {
      EXPECT_LT(lastValue, v);
    }
    EXPECT_LE(lastKey, k);
    EXPECT_TRUE(v >= 1000 || v % 3 != 0);
    lastKey = k;
    lastValue = v;
  }
  EXPECT_EQ(m.size(), 1000u - 334u + 500u);
}

}  // namespace
