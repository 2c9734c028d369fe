// Neighbour search at the edges of its cell culling: atoms on cell faces and
// corners, distances exactly at the bounds, spheres that just touch a cell, and
// the grid handles reused when atoms move between cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <vector>

#include "score/ContactGeometry.h"
#include "score/LocBlk.h"
#include "score/Neighbors.h"
#include "ScoreAtoms.h"

namespace {

// The atoms within [lo, hi] of p, by cell (x, y, z) and then insertion order,
// found by testing every atom.
std::vector<int> bruteForce(const std::vector<PDBrec*>& atoms, const Point3d& p, double lo,
                            double hi) {
  std::vector<std::tuple<double, double, double, int>> hits;
  for (int i = 0; i < static_cast<int>(atoms.size()); ++i) {
    const double d2 = squaredDistance(atoms[i]->loc(), p);
    if (lo * lo <= d2 && d2 <= hi * hi) {
      const LocBlk k(atoms[i]->loc());
      hits.emplace_back(k.x(), k.y(), k.z(), i);
    }
  }
  std::sort(hits.begin(), hits.end());
  std::vector<int> order;
  for (const auto& h : hits) order.push_back(std::get<3>(h));
  return order;
}

std::vector<int> searched(const TestModel& m, const std::vector<PDBrec*>& atoms,
                          const Point3d& p, double lo, double hi) {
  std::vector<int> order;
  forEachNeighbor(p, lo, hi, m.index.atomGrid(), [&](const PDBrec* r) {
    for (int i = 0; i < static_cast<int>(atoms.size()); ++i)
      if (r->sameBody(*atoms[i])) order.push_back(i);
  });
  return order;
}

// Atoms on a 0.8 angstrom lattice put every fourth plane on a cell face; queries
// from lattice points with radii equal to lattice distances put hits exactly on
// the outer bound, where a culled cell could lose them.
TEST(NeighborSearch, LatticeAtomsOnCellFacesAndExactBounds) {
  TestModel m;
  std::vector<PDBrec*> atoms;
  int n = 0;
  for (int i = -5; i <= 5; ++i)
    for (int j = -5; j <= 5; ++j)
      for (int k = -5; k <= 5; ++k)
        if ((i + 2 * j + 3 * k) % 4 == 0)  // thin the lattice
          atoms.push_back(m.add({.name = " C", .resSeq = ++n, .xyz = {0.8 * i, 0.8 * j, 0.8 * k}}));

  const Point3d centres[] = {Point3d(0, 0, 0), Point3d(3.2, 0, 0), Point3d(-3.2, 1.6, 0.8),
                             Point3d(0.8, -2.4, 3.2), Point3d(1.6, 1.6, 1.6)};
  const double radii[] = {0.8, 1.6, 2.4, 3.2, std::sqrt(0.8 * 0.8 * 3), std::sqrt(3.2 * 3.2 * 2),
                          4.0, 4.8};
  for (const Point3d& p : centres) {
    for (double hi : radii) {
      for (double lo : {0.0, 0.8, 1.6}) {
        EXPECT_EQ(searched(m, atoms, p, lo, hi), bruteForce(atoms, p, lo, hi))
            << "centre (" << p.x() << ", " << p.y() << ", " << p.z() << ") bounds " << lo
            << ".." << hi;
      }
    }
  }
}

// An atom in a corner cell of the search cube, just inside the sphere: the only
// cell of its column that the sphere reaches.
TEST(NeighborSearch, FindsAnAtomInTheCornerCellJustInsideTheSphere) {
  TestModel m;
  const double r = 3.0;
  const double c = r / std::sqrt(3.0) - 1e-9;  // along the diagonal, just inside
  // From (1.5, 1.5, 1.5) the cube spans cells -1..1 on each axis; the atoms sit
  // in its cells (1, 1, 1) and (-1, -1, -1).
  const Point3d p(1.5, 1.5, 1.5);
  PDBrec* a = m.add({.name = " C1", .xyz = {1.5 + c, 1.5 + c, 1.5 + c}});
  PDBrec* b = m.add({.name = " C2", .xyz = {1.5 - c, 1.5 - c, 1.5 - c}});
  ASSERT_EQ(LocBlk(a->loc()).x(), 1.0);
  ASSERT_EQ(LocBlk(b->loc()).x(), -1.0);
  const std::vector<PDBrec*> atoms = {a, b};
  EXPECT_EQ(searched(m, atoms, p, 0.0, r), (std::vector<int>{1, 0}));
  // Just outside, neither.
  EXPECT_TRUE(searched(m, atoms, p, 0.0, r - 1e-6).empty());
}

// Moving atoms back and forth between cells reuses the handles of the dropped
// entries: the grid keeps one handle per atom and no body is held twice.
TEST(NeighborSearch, RepositionKeepsOneHandlePerAtom) {
  TestModel m;
  PDBrec* a = m.add({.name = " C1", .xyz = {0.5, 0.5, 0.5}});
  PDBrec* b = m.add({.name = " C2", .xyz = {0.6, 0.5, 0.5}});
  for (int step = 0; step < 20; ++step) {
    const Point3d before = a->loc();
    a->loc(Point3d(step % 2 == 0 ? 3.7 : 0.5, 0.5, 0.5));
    m.index.reposition(before, *a);
  }
  EXPECT_EQ(a->useCount(), 2);
  EXPECT_EQ(b->useCount(), 2);
  EXPECT_EQ(m.index.atomGrid().size(), 2u);
  const auto found = m.index.neighbors(Point3d(0.5, 0.5, 0.5), 0.0, 0.2);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_TRUE(found.front()->sameBody(*b));  // b stayed; a was moved in after it
  EXPECT_TRUE(found.back()->sameBody(*a));
}

// Far from the origin one cell step is lost in rounding (x + 3.2 == x from about
// 4e16 on); the cells are counted, so the walk still ends, within the cells of the
// sphere's diameter.  A point that is not finite reaches no cell.
TEST(NeighborSearch, CellWalkEndsForHugeAndNonFiniteCoordinates) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    Point3d p;
    bool reachesCells;
  };
  const Case cases[] = {{Point3d(1e20, 0, 0), true},       {Point3d(4e16, 4e16, -4e16), true},
                        {Point3d(-1e300, 2.0, 1e308), true}, {Point3d(inf, 0, 0), false},
                        {Point3d(0, -inf, 0), false},        {Point3d(0, 0, nan), false}};
  for (const Case& c : cases) {
    long cells = 0;
    forEachQueryCell(c.p, 4.0, [] {}, [&](const LocBlk&) { ++cells; });
    // Three cells a side cover a sphere of radius 4 around any point.
    EXPECT_LE(cells, 4 * 4 * 4) << c.p.x() << " " << c.p.y() << " " << c.p.z();
    EXPECT_EQ(cells > 0, c.reachesCells) << c.p.x() << " " << c.p.y() << " " << c.p.z();
  }
}

// Near the origin the walk visits exactly the cells of the cube around the
// sphere that the sphere reaches, in x, y, z order.
TEST(NeighborSearch, CellWalkVisitsTheReachedCellsInOrder) {
  const Point3d p(1.0, -2.5, 6.3);
  const double r = 4.0;
  std::vector<std::tuple<double, double, double>> walked, expected;
  forEachQueryCell(p, r, [] {}, [&](const LocBlk& b) { walked.emplace_back(b.x(), b.y(), b.z()); });
  const auto gap = [](double c, double k) {
    return std::max({0.0, k * 3.2 - c, c - (k + 1) * 3.2});
  };
  for (double x = std::floor((p.x() - r) / 3.2); x <= std::floor((p.x() + r) / 3.2); ++x)
    for (double y = std::floor((p.y() - r) / 3.2); y <= std::floor((p.y() + r) / 3.2); ++y)
      for (double z = std::floor((p.z() - r) / 3.2); z <= std::floor((p.z() + r) / 3.2); ++z) {
        const double gx = gap(p.x(), x), gy = gap(p.y(), y), gz = gap(p.z(), z);
        if (gx * gx + gy * gy + gz * gz <= (r + 0.01) * (r + 0.01))
          expected.emplace_back(x, y, z);
      }
  EXPECT_EQ(walked, expected);
}

}  // namespace
