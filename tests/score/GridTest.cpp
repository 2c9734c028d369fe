// The 3.2 angstrom cell grid: cell keys, the order and bounds of neighbour
// queries, and moving atoms between cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>

#include "score/BumperPoint.h"
#include "score/LocBlk.h"
#include "score/ContactGeometry.h"
#include "score/Neighbors.h"
#include "ScoreAtoms.h"

namespace {

// Coordinates are divided by 3.2 and rounded down, not toward zero: 3.19 falls in cell 0, exactly
// 3.2 opens cell 1, and -0.01 belongs to cell -1. Rounding toward zero would put -0.01 into cell 0
// and make that cell twice as wide as the others.
TEST(LocBlk, CellsAreFlooredMultiplesOf3_2) {
  const LocBlk k(Point3d(3.19, 3.2, -0.01));
  EXPECT_EQ(k.x(), 0.0);
  EXPECT_EQ(k.y(), 1.0);
  EXPECT_EQ(k.z(), -1.0);
  EXPECT_EQ(LocBlk(Point3d(-6.4, 6.5, 0)).x(), -2.0);
}

TEST(LocBlk, OrderIsXThenYThenZ) {
  // The three points lie in cells (0, 2, 2), (1, 0, 0) and (1, 0, 1), so x decides the first
  // comparison despite the larger y and z of a, and z decides the second.
  const LocBlk a(Point3d(0, 9, 9)), b(Point3d(4, 0, 0)), c(Point3d(4, 0, 4));
  EXPECT_TRUE(a < b);
  EXPECT_TRUE(b < c);
  EXPECT_FALSE(c < b);
  // A key must not be less than itself, which the ordered map holding the cells relies on.
  EXPECT_FALSE(b < b);
}

TEST(Neighbors, ReturnsCellOrderXSlowestThenInsertionOrderWithinACell) {
  TestModel m;
  // Inserted out of cell order; two atoms share the cell (0, 0, 0).
  PDBrec* zHigh = m.add({.name = " C1", .xyz = {0.5, 0.5, 3.5}});
  PDBrec* xHigh = m.add({.name = " C2", .xyz = {3.5, 0.5, 0.5}});
  PDBrec* first = m.add({.name = " C3", .xyz = {0.5, 0.6, 0.5}});
  PDBrec* yHigh = m.add({.name = " C4", .xyz = {0.5, 3.5, 0.5}});
  PDBrec* second = m.add({.name = " C5", .xyz = {0.6, 0.5, 0.5}});
  PDBrec* xLow = m.add({.name = " C6", .xyz = {-0.5, 0.5, 0.5}});

  // The other cells each lie one step from the centre cell along one axis, and the farthest atoms
  // are 3.0 away, within the bound of 4.0. Cell order then gives x = -1, the two atoms of (0, 0,
  // 0), (0, 0, 1), (0, 1, 0) and finally x = 1.
  const auto found = m.index.neighbors(Point3d(0.5, 0.5, 0.5), 0.0, 4.0);
  const std::list<PDBrec*> expected = {xLow, first, second, zHigh, yHigh, xHigh};
  ASSERT_EQ(found.size(), expected.size());
  auto it = found.begin();
  for (PDBrec* e : expected) {
    // Compared by record body, because the grid stores its own handles and their addresses differ
    // from those that add() returned.
    EXPECT_TRUE((*it)->sameBody(*e)) << "expected " << e->atomname() << " got "
                                     << (*it)->atomname();
    ++it;
  }
}

// The atom sits exactly 2.0 from the origin. It is found with 2.0 as the upper and as the lower
// bound, and lost once either bound moves 0.001 past it.
TEST(Neighbors, BothBoundsAreInclusive) {
  TestModel m;
  m.add({.name = " C1", .xyz = {2.0, 0.0, 0.0}});
  const Point3d origin(0, 0, 0);
  EXPECT_EQ(m.index.neighbors(origin, 0.001, 2.0).size(), 1u);
  EXPECT_EQ(m.index.neighbors(origin, 2.0, 3.0).size(), 1u);
  EXPECT_EQ(m.index.neighbors(origin, 0.001, 1.999).size(), 0u);
  EXPECT_EQ(m.index.neighbors(origin, 2.001, 3.0).size(), 0u);
  // The minimum of 0.001 keeps an atom from being its own neighbour.
  EXPECT_EQ(m.index.neighbors(Point3d(2, 0, 0), 0.001, 3.0).size(), 0u);
}

// Every atom within the bounds, and only those, in cell order, for random
// structures across cell boundaries and negative coordinates.
TEST(Neighbors, AgreesWithABruteForceSearch) {
  TestModel m;
  // A fixed seed, so that a failing structure comes back when the same build is run again.
  std::mt19937 rng(7);
  // From -12 to 12 the atoms spread over cells -4 to 3 on each axis, which covers negative keys
  // and the step across zero.
  std::uniform_real_distribution<double> coord(-12.0, 12.0);
  std::vector<PDBrec*> atoms;
  for (int i = 0; i < 600; ++i)
    atoms.push_back(m.add({.name = " C", .resSeq = i, .xyz = {coord(rng), coord(rng), coord(rng)}}));

  for (int q = 0; q < 50; ++q) {
    const Point3d p(coord(rng), coord(rng), coord(rng));
    // Every third query starts just above zero; the others also leave out atoms nearer than 1.0.
    const double lo = q % 3 == 0 ? 0.001 : 1.0;
    // The upper bound runs from 2 to 6, so the search is tried with radii both below and above the
    // cell width of 3.2.
    const double hi = 2.0 + (q % 5);
    // Expected: by cell (x, y, z), then insertion order.
    std::vector<std::tuple<double, double, double, int>> expected;
    for (int i = 0; i < (int)atoms.size(); ++i) {
      const Point3d a = atoms[i]->loc();
      const double d2 = squaredDistance(a, p);
      // Squares are compared, with both ends included, to match the inclusive bounds of the query.
      if (lo * lo <= d2 && d2 <= hi * hi) {
        const LocBlk k(a);
        // The index comes last in the tuple, so sorting puts atoms of one cell in the order they
        // were inserted.
        expected.emplace_back(k.x(), k.y(), k.z(), i);
      }
    }
    std::sort(expected.begin(), expected.end());
    const auto found = m.index.neighbors(p, lo, hi);
    // The sizes must agree before the walk below, or the iterator could run past the end of the
    // shorter result.
    ASSERT_EQ(found.size(), expected.size()) << "query " << q;
    auto it = found.begin();
    for (const auto& e : expected) {
      EXPECT_TRUE((*it)->sameBody(*atoms[std::get<3>(e)])) << "query " << q;
      ++it;
    }
  }
}

// The free function takes its grid as an argument and is tried here with another kind of entry.
TEST(Neighbors, WorksOnBumperPointGrids) {
  std::multimap<LocBlk, BumperPoint*> grid;
  // The first point lies in cell 0 at distance 1; the second lies in cell 1 at distance 5, beyond
  // the bound of 2.
  BumperPoint near(Point3d(1, 0, 0), 3, 0, 1.0f), far(Point3d(5, 0, 0), 4, 1, 1.0f);
  grid.emplace(LocBlk(near.loc()), &near);
  grid.emplace(LocBlk(far.loc()), &far);
  const auto found = neighbors(Point3d(0, 0, 0), 0.001, 2.0, grid);
  ASSERT_EQ(found.size(), 1u);
  // Plain pointer comparison is enough, as this grid holds the very pointers put into it.
  EXPECT_EQ(found.front(), &near);
}

TEST(Reposition, WithinACellChangesNoEntry) {
  TestModel m;
  PDBrec* a = m.add({.name = " C1", .xyz = {0.5, 0.5, 0.5}});
  const Point3d before = a->loc();
  a->loc(Point3d(1.5, 0.5, 0.5));
  // Repositioning follows the move and is given the old place, since the entry is filed under the
  // old cell and the atom no longer knows it. Here 0.5 and 1.5 both fall in cell 0, so the key
  // stays as it was.
  m.index.reposition(before, *a);
  ASSERT_EQ(m.index.atomGrid().size(), 1u);
  EXPECT_EQ(m.index.atomGrid().begin()->first.x(), 0.0);
  EXPECT_EQ(m.index.neighbors(Point3d(1.5, 0.5, 0.5), 0.0, 0.1).size(), 1u);
}

TEST(Reposition, AcrossCellsMovesTheEntryToTheNewCell) {
  TestModel m;
  PDBrec* a = m.add({.name = " C1", .xyz = {0.5, 0.5, 0.5}});
  // A second atom under the same key, so that removing the wrong one of two entries would be
  // noticed.
  PDBrec* other = m.add({.name = " C2", .xyz = {0.7, 0.5, 0.5}});
  const Point3d before = a->loc();
  a->loc(Point3d(3.7, 0.5, 0.5));  // 3.2 A along x: the next cell
  // The move to 3.7 takes the atom from cell 0 to cell 1, so its old entry has to go and a new one
  // has to appear.
  m.index.reposition(before, *a);

  const auto& grid = m.index.atomGrid();
  // Still two entries: a larger number would mean the old one was left behind, a smaller one that
  // the atom was lost.
  ASSERT_EQ(grid.size(), 2u);
  const auto left = grid.cell(LocBlk(before));
  ASSERT_EQ(left.size(), 1u);
  EXPECT_TRUE(left.front()->sameBody(*other));
  const auto moved = grid.cell(LocBlk(Point3d(3.7, 0.5, 0.5)));
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_TRUE(moved.front()->sameBody(*a));
  // A far search from the new position finds it there, only once.
  const auto found = m.index.neighbors(Point3d(3.7, 0.5, 0.5), 0.0, 0.1);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_TRUE(found.front()->sameBody(*a));
}

TEST(Reposition, AcceptsTheGridsOwnHandleOfTheAtom) {
  // A caller may move an atom through the handle a neighbour query returned,
  // which is the very grid entry that repositioning replaces.
  TestModel m;
  PDBrec* a = m.add({.name = " C1", .xyz = {0.5, 0.5, 0.5}});
  const auto found = m.index.neighbors(Point3d(0.5, 0.5, 0.5), 0.0, 0.1);
  ASSERT_EQ(found.size(), 1u);
  PDBrec* gridHandle = found.front();
  const Point3d before = gridHandle->loc();
  gridHandle->loc(Point3d(0.5, 4.0, 0.5));
  // The argument refers to the entry being replaced, so the atom has to stay alive while that
  // entry goes. The pointer is not used again after this call.
  m.index.reposition(before, *gridHandle);

  const auto& grid = m.index.atomGrid();
  ASSERT_EQ(grid.size(), 1u);
  EXPECT_EQ(grid.begin()->first.y(), 1.0);
  EXPECT_TRUE(grid.begin()->second->sameBody(*a));
  // Two handles share the record, the test's own and the one in the grid. A third would mean a
  // stale entry or a leaked copy.
  EXPECT_EQ(a->useCount(), 2);
}

TEST(Put, GridHandlesShareTheRecordBody) {
  TestModel m;
  PDBrec* a = m.add({.name = " C1", .xyz = {0.5, 0.5, 0.5}});
  EXPECT_EQ(a->useCount(), 2);
  a->occupancy(0.5);
  // The occupancy was set through the caller's handle and is read through the grid's, so both
  // refer to one record and no update of the grid is needed.
  EXPECT_EQ(m.index.atomGrid().begin()->second->occupancy(), 0.5);
}

}  // namespace
