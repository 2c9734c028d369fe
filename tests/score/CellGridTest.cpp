// The flat cell grid against a multimap keyed by cell, the structure whose order
// it keeps: the same entries in the same order after random additions and
// removals (removals that empty whole chunks of a crowded cell, and additions
// that refill them), for whole-grid iteration and for neighbour queries.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <thread>
#include <vector>

#include "score/BumperPoint.h"
#include "score/CellGrid.h"
#include "score/Neighbors.h"

namespace {

struct Entry {
  Point3d at;
  int id;
};

// Where an entry of the test grids sits (found by argument-dependent lookup).
Point3d gridLocation(const Entry* e) { return e->at; }

using Reference = std::multimap<LocBlk, const Entry*>;

std::vector<int> ids(const std::vector<std::pair<LocBlk, const Entry*>>& v) {
  std::vector<int> out;
  for (const auto& [cell, e] : v) out.push_back(e->id);
  return out;
}

std::vector<int> ids(const Reference& m) {
  std::vector<int> out;
  for (const auto& [cell, e] : m) out.push_back(e->id);
  return out;
}

TEST(CellGrid, KeepsTheOrderOfAMultimapThroughAdditionsAndRemovals) {
  std::mt19937 rng(7);
  // A small box, so that cells hold many entries and span several chunks.
  std::uniform_real_distribution<double> coord(-7.0, 7.0);
  std::vector<Entry> pool(6000);
  CellGrid<const Entry*> grid;
  Reference ref;
  std::size_t next = 0;

  for (int round = 0; round < 6; ++round) {
    for (int i = 0; i < 800; ++i, ++next) {
      pool[next] = Entry{Point3d(coord(rng), coord(rng), coord(rng)), static_cast<int>(next)};
      const LocBlk b(pool[next].at);
      grid.add(b, &pool[next]);
      ref.emplace(b, &pool[next]);
    }
    // Drop about two thirds of a few cells' entries.
    for (int i = 0; i < 20; ++i) {
      const LocBlk b(pool[rng() % next].at);
      const auto drop = [](const Entry* e) { return e->id % 3 != 0; };
      std::size_t expected = 0;
      for (auto [it, end] = ref.equal_range(b); it != end;) {
        if (drop(it->second)) {
          it = ref.erase(it);
          ++expected;
        } else {
          ++it;
        }
      }
      EXPECT_EQ(grid.removeIf(b, drop), expected);
    }
    ASSERT_EQ(grid.size(), ref.size());
    ASSERT_EQ(ids(grid.ordered()), ids(ref));

    for (int q = 0; q < 50; ++q) {
      const Point3d p(coord(rng), coord(rng), coord(rng));
      const double lo = (rng() % 4) * 0.5, hi = lo + 0.5 + (rng() % 8) * 0.5;
      std::vector<int> flat, tree;
      forEachNeighbor(p, lo, hi, grid, [&](const Entry* e) { flat.push_back(e->id); });
      forEachNeighbor(p, lo, hi, ref, [&](const Entry* e) { tree.push_back(e->id); });
      ASSERT_EQ(flat, tree) << "round " << round << " query " << q;
    }
  }
}

TEST(CellGrid, CellListsOneCellAndIterationGivesCellKeys) {
  CellGrid<const Entry*> grid;
  const Entry a{Point3d(5, 0, 0), 1}, b{Point3d(-1, 0, 0), 2}, c{Point3d(5.5, 1, 1), 3};
  for (const Entry* e : {&a, &b, &c}) grid.add(LocBlk(e->at), e);
  const auto cell = grid.cell(LocBlk(Point3d(4, 0.5, 0.5)));
  ASSERT_EQ(cell.size(), 2u);
  EXPECT_EQ(cell[0], &a);
  EXPECT_EQ(cell[1], &c);
  EXPECT_TRUE(grid.cell(LocBlk(Point3d(40, 0, 0))).empty());

  std::vector<double> xs;
  for (const auto& [key, e] : grid) xs.push_back(key.x());
  EXPECT_EQ(xs, (std::vector<double>{-1.0, 1.0, 1.0}));
}

TEST(CellGrid, CoordinatesThatAreNotNumbersShareOneFarCell) {
  CellGrid<const Entry*> grid;
  const Entry bad{Point3d(std::nan(""), 0, 0), 1}, good{Point3d(0, 0, 0), 2};
  grid.add(LocBlk(bad.at), &bad);
  grid.add(LocBlk(good.at), &good);
  std::vector<int> found;
  forEachNeighbor(Point3d(0, 0, 0), 0.0, 5.0, grid, [&](const Entry* e) { found.push_back(e->id); });
  EXPECT_EQ(found, std::vector<int>{2});
  EXPECT_EQ(grid.size(), 2u);
}

}  // namespace

// Room made beforehand lets threads fill and empty their own cells at the same
// time: each cell ends as if its thread had been alone.  Every cell holds a few
// entries before; the room of half of them is made for the entries to come
// (reserveMore), of the others for all entries (reserve).
TEST(CellGrid, ReservedCellsTakeEntriesFromSeveralThreads) {
  constexpr int Threads = 4, CellsEach = 8, PerCell = 40, Before = 9;
  std::vector<Entry> entries;
  entries.reserve(Threads * CellsEach * (PerCell + Before));
  CellGrid<const Entry*> grid;
  std::vector<LocBlk> cells;
  for (int c = 0; c < Threads * CellsEach; ++c) {
    const Point3d p(3.2 * c + 0.1, 0.1, 0.1);
    cells.emplace_back(p);
    for (int k = 0; k < PerCell; ++k) entries.push_back({p, c * 1000 + k});
  }
  std::vector<Entry> earlier;
  earlier.reserve(Threads * CellsEach * Before);
  for (int c = 0; c < Threads * CellsEach; ++c) {
    for (int k = 0; k < Before; ++k) {
      earlier.push_back({entries[static_cast<std::size_t>(c * PerCell)].at, -2});
      grid.add(cells[c], &earlier.back());
    }
    if (c % 2 == 0) {
      grid.reserve(cells[c], Before + PerCell);
    } else {
      grid.reserveMore(cells[c], PerCell);
    }
  }
  std::vector<std::thread> pool;
  for (int t = 0; t < Threads; ++t) {
    pool.emplace_back([&, t] {
      for (int c = t * CellsEach; c < (t + 1) * CellsEach; ++c) {
        const Entry* first = &entries[static_cast<std::size_t>(c * PerCell)];
        // Fill, empty the odd ones, fill again: the count never passes the room.
        for (int k = 0; k < PerCell; ++k) grid.add(cells[c], first + k);
        grid.removeIf(cells[c], [](const Entry* e) { return e->id % 2 != 0; });
        for (int k = 1; k < PerCell; k += 2) grid.add(cells[c], first + k);
      }
    });
  }
  for (std::thread& th : pool) th.join();
  EXPECT_EQ(grid.size(), entries.size() + earlier.size());
  for (int c = 0; c < Threads * CellsEach; ++c) {
    std::vector<int> expected(Before, -2);
    for (int k = 0; k < PerCell; k += 2) expected.push_back(c * 1000 + k);
    for (int k = 1; k < PerCell; k += 2) expected.push_back(c * 1000 + k);
    std::vector<int> got;
    for (const Entry* e : grid.cell(cells[c])) got.push_back(e->id);
    EXPECT_EQ(got, expected) << "cell " << c;
  }
}
