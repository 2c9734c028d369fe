// Phantom hydrogens on waters: one towards each acceptor in reach, one per
// aromatic ring, at most 25, only in the atom grid.
#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <utility>
#include <vector>

#include "score/ContactGeometry.h"
#include "ScoreAtoms.h"

namespace {

constexpr TestAtom Water{.name = " O", .resName = "HOH", .resSeq = 101, .xyz = {0, 0, 0},
                         .type = "O", .chain = " W", .kind = "HETATM"};

// The phantoms in the grid, in grid order.
std::vector<const PDBrec*> phantoms(const AtomPositions& index) {
  std::vector<const PDBrec*> found;
  for (const auto& [cell, r] : index.atomGrid())
    if (std::string(r->atomname()) == " H?") found.push_back(r);
  return found;
}

TEST(WaterPhantoms, CarbonylOxygenAt2_7GetsAPhantomAt0_9) {
  TestModel m;
  PDBrec* o = m.add(Water);
  PDBrec* carbonyl = m.add({.name = " O", .resSeq = 5, .xyz = {2.7, 0, 0}, .type = "O"});
  m.index.generateWaterPhantomHs({o});

  const auto ph = phantoms(m.index);
  ASSERT_EQ(ph.size(), 1u);
  const PDBrec& h = *ph[0];
  // gap = 2.7 - (1.0 + 1.4 + 1.0) = -0.7, so the O-H length is 0.9 and the
  // phantom overlaps the carbonyl oxygen by exactly 0.6.
  EXPECT_NEAR(h.x(), 0.9, 1e-6);
  EXPECT_NEAR(h.y(), 0.0, 1e-12);
  EXPECT_NEAR(vdwGap(h, h.loc(), *carbonyl, carbonyl->loc()), -0.6, 1e-6);

  EXPECT_EQ(h.elem().name(), "HOd");
  EXPECT_TRUE(h.elem().isDonorH());
  EXPECT_TRUE(h.elem().isOmnidirectionalH());
  EXPECT_STREQ(h.resname(), "HOH");
  EXPECT_EQ(h.resno(), 101);
  EXPECT_STREQ(h.chain(), " W");
  EXPECT_STREQ(h.elementLabel(), " H");
  EXPECT_STREQ(h.annotation(), "dummy atom");
  EXPECT_EQ(h.occupancy(), static_cast<double>(0.01f + 0.01f));
  EXPECT_EQ(h.tempFactor(), static_cast<double>(99.99f));
  EXPECT_TRUE(h.valid());
  // Only in the grid: the records (what is written out) are unchanged.
  EXPECT_EQ(m.records.size(), 2u);
  EXPECT_EQ(h.useCount(), 1);
}

TEST(WaterPhantoms, OccupancyIsTheCutoffPlus0_01InSinglePrecision) {
  // For a cutoff of 0.00013 the single-precision sum differs from the double
  // sum rounded to single precision.
  ScoreSettings settings;
  settings.occCutoff = 0.00013f;
  ASSERT_NE(settings.occCutoff + 0.01f, static_cast<float>(settings.occCutoff + 0.01));
  TestModel m(settings);
  PDBrec* o = m.add(Water);
  m.add({.name = " O", .resSeq = 5, .xyz = {2.7, 0, 0}, .type = "O"});
  m.index.generateWaterPhantomHs({o});
  const auto ph = phantoms(m.index);
  ASSERT_EQ(ph.size(), 1u);
  EXPECT_EQ(ph[0]->occupancy(), static_cast<double>(settings.occCutoff + 0.01f));
}

TEST(WaterPhantoms, NoPhantomWithoutOverlap) {
  TestModel m;
  PDBrec* o = m.add(Water);
  m.add({.name = " O", .resSeq = 5, .xyz = {3.5, 0, 0}, .type = "O"});  // gap +0.1
  m.index.generateWaterPhantomHs({o});
  EXPECT_TRUE(phantoms(m.index).empty());
}

struct LengthCase {
  double distance;  // from the water oxygen to an acceptor oxygen (radius 1.4)
  double length;    // expected O-H length
};

TEST(WaterPhantoms, BondLengthKeepsTheOverlapAtMost0_6) {
  const LengthCase cases[] = {
      {3.38, 1.0},        // gap -0.02: full bond
      {2.8, 1.0},         // gap -0.6: still a full bond
      {2.5, 0.7},         // gap -0.9
      {1.9, 0.1},         // gap -1.5
      {1.7, 0.0},         // gap -1.7: on the oxygen
  };
  for (const LengthCase& c : cases) {
    SCOPED_TRACE(c.distance);
    TestModel m;
    PDBrec* o = m.add(Water);
    m.add({.name = " O", .resSeq = 5, .xyz = {0, 0, c.distance}, .type = "O"});
    m.index.generateWaterPhantomHs({o});
    const auto ph = phantoms(m.index);
    ASSERT_EQ(ph.size(), 1u);
    EXPECT_NEAR(ph[0]->z(), c.length, 1e-6);
    // Between the limits the length is the single-precision gap plus 1.6,
    // exactly.
    const float gap = static_cast<float>(c.distance - (1.0f + 1.4f + 1.0));
    if (gap + 0.6 < 0.0 && gap + 0.6 > -1.0) {
      EXPECT_EQ(ph[0]->z(), gap + 1.6);
    }
  }
}

TEST(WaterPhantoms, NonAcceptorsAndLowOccupancyGetNone) {
  TestModel m;
  PDBrec* o = m.add(Water);
  m.add({.name = " CA", .resSeq = 5, .xyz = {2.5, 0, 0}, .type = "C"});
  m.add({.name = " O", .resSeq = 6, .xyz = {0, 2.5, 0}, .type = "O", .occupancy = 0.01});
  PDBrec* gone = m.add({.name = " O", .resSeq = 7, .xyz = {0, 0, 2.5}, .type = "O"});
  gone->valid(false);
  m.index.generateWaterPhantomHs({o});
  EXPECT_TRUE(phantoms(m.index).empty());
}

TEST(WaterPhantoms, FlippableHisNitrogenIsAPartnerWhateverItsType) {
  TestModel m;
  PDBrec* o = m.add(Water);
  // A protonated ring nitrogen ("N", no acceptor flag) could become the
  // acceptor after a flip.
  m.add({.name = " NE2", .resName = "HIS", .resSeq = 5, .xyz = {2.6, 0, 0}, .type = "N"});
  m.index.generateWaterPhantomHs({o});
  EXPECT_EQ(phantoms(m.index).size(), 1u);
}

TEST(WaterPhantoms, OnePhantomPerAromaticRingTowardsTheDeepestOverlap) {
  TestModel m;
  PDBrec* o = m.add(Water);
  // ND1 (cell x = -1) is met first; NE2 (cell x = 0), met later, overlaps more.
  m.add({.name = " ND1", .resName = "HIS", .resSeq = 5, .xyz = {-0.2, 2.9, 0}, .type = "Nacc"});
  m.add({.name = " NE2", .resName = "HIS", .resSeq = 5, .xyz = {0.4, -2.7, 0}, .type = "Nacc"});
  m.index.generateWaterPhantomHs({o});
  const auto ph = phantoms(m.index);
  ASSERT_EQ(ph.size(), 1u);
  // Towards NE2, whose gap is the smaller.
  EXPECT_LT(ph[0]->y(), 0.0);
}

TEST(WaterPhantoms, EqualRingGapsKeepTheAtomMetFirst) {
  TestModel m;
  PDBrec* o = m.add(Water);
  // Same distance 2.7 (x = -2.7 is met before x = +2.7 in cell order).
  m.add({.name = " ND1", .resName = "HIS", .resSeq = 5, .xyz = {2.7, 0, 0}, .type = "Nacc"});
  m.add({.name = " NE2", .resName = "HIS", .resSeq = 5, .xyz = {-2.7, 0, 0}, .type = "Nacc"});
  m.index.generateWaterPhantomHs({o});
  const auto ph = phantoms(m.index);
  ASSERT_EQ(ph.size(), 1u);
  EXPECT_LT(ph[0]->x(), 0.0);
}

TEST(WaterPhantoms, RingsOfOtherConformationsOrResiduesAreSeparate) {
  TestModel m;
  PDBrec* o = m.add(Water);
  m.add({.name = " ND1", .resName = "HIS", .resSeq = 5, .xyz = {2.7, 0, 0}, .type = "Nacc", .altLoc = 'A'});
  m.add({.name = " ND1", .resName = "HIS", .resSeq = 5, .xyz = {0, 2.7, 0}, .type = "Nacc", .altLoc = 'B'});
  m.add({.name = " NE2", .resName = "HIS", .resSeq = 6, .xyz = {0, 0, 2.7}, .type = "Nacc"});
  // Non-ring acceptors of one residue each get their own phantom.
  m.add({.name = " OD1", .resName = "ASP", .resSeq = 7, .xyz = {-2.7, 0, 0}, .type = "O"});
  m.add({.name = " OD2", .resName = "ASP", .resSeq = 7, .xyz = {0, -2.7, 0}, .type = "O"});
  m.index.generateWaterPhantomHs({o});
  EXPECT_EQ(phantoms(m.index).size(), 5u);
}

TEST(WaterPhantoms, AtMost25PerWaterTheFirstInNeighbourOrder) {
  TestModel m;
  PDBrec* o = m.add(Water);
  // 30 acceptors 2.7 A away, spread over a sphere.
  for (int i = 0; i < 30; ++i) {
    const double z = -1.0 + (2.0 * i + 1.0) / 30.0;
    const double phi = i * 2.399963;
    const double s = std::sqrt(1 - z * z);
    m.add({.name = " O", .resSeq = 10 + i,
           .xyz = {2.7 * s * std::cos(phi), 2.7 * s * std::sin(phi), 2.7 * z}, .type = "O"});
  }
  const auto order = m.index.neighbors(o->loc(), 0.001, 4.0);
  m.index.generateWaterPhantomHs({o});
  const auto ph = phantoms(m.index);
  ASSERT_EQ(ph.size(), 25u);
  // Each phantom points at one of the first 25 partners met.
  int n = 0;
  for (const PDBrec* partner : order) {
    const Point3d dir = partner->loc().normal() * 0.9;
    bool pointedAt = false;
    for (const PDBrec* h : ph) pointedAt = pointedAt || squaredDistance(h->loc(), dir) < 1e-10;
    EXPECT_EQ(pointedAt, n < 25) << "partner " << n;
    ++n;
  }
}

TEST(WaterPhantoms, PhantomDonatesToAScoredAcceptorOnly) {
  TestModel m;
  PDBrec* o = m.add(Water);
  PDBrec* carbonyl = m.add({.name = " O", .resSeq = 5, .xyz = {2.7, 0, 0}, .type = "O"});
  PDBrec* carbon = m.add({.name = " CA", .resSeq = 6, .xyz = {1.4, 1.8, 0}, .type = "C"});
  const double carbonBefore = m.score(*carbon).total;
  m.index.generateWaterPhantomHs({o});
  const auto s = m.score(*carbonyl, {});
  EXPECT_GT(s.hb, 0.0f);
  // The carbon sees the phantom as nothing at all.
  EXPECT_EQ(m.score(*carbon).total, carbonBefore);
}

TEST(WaterPhantoms, EachWaterInTurn) {
  TestModel m;
  PDBrec* w1 = m.add(Water);
  TestAtom second = Water;
  second.resSeq = 102;
  second.xyz = Point3d(10, 0, 0);
  PDBrec* w2 = m.add(second);
  m.add({.name = " O", .resSeq = 5, .xyz = {2.7, 0, 0}, .type = "O"});
  m.add({.name = " O", .resSeq = 6, .xyz = {12.7, 0, 0}, .type = "O"});
  m.index.generateWaterPhantomHs({w1, w2});
  const auto ph = phantoms(m.index);
  ASSERT_EQ(ph.size(), 2u);
  EXPECT_EQ(ph[0]->resno(), 101);
  EXPECT_EQ(ph[1]->resno(), 102);
}

// Many waters in a crowd of acceptors and of one another: found on several
// threads, the phantoms are those of one thread, put in the same order.
TEST(WaterPhantoms, AnyThreadCountPutsTheSamePhantoms) {
  const auto build = [](int threads) {
    TestModel m;
    std::list<PDBrec*> waters;
    for (int i = 0; i < 700; ++i) {
      TestAtom w = Water;
      w.resSeq = 1 + i;
      w.xyz = Point3d(2.9 * (i % 10), 2.9 * ((i / 10) % 10), 2.9 * (i / 100));
      waters.push_back(m.add(w));
      m.add({.name = " O", .resSeq = 1000 + i, .xyz = {2.9 * (i % 10) + 1.4, 2.9 * ((i / 10) % 10), 2.9 * (i / 100) + 1.5},
             .type = "O"});
    }
    m.index.generateWaterPhantomHs(waters, threads);
    std::vector<std::pair<int, Point3d>> found;
    for (const PDBrec* p : phantoms(m.index)) found.emplace_back(p->resno(), p->loc());
    return found;
  };
  const auto one = build(1);
  ASSERT_GT(one.size(), 1400u);  // each water reaches acceptors and other waters
  for (int threads : {2, 4, 8}) {
    const auto many = build(threads);
    ASSERT_EQ(many.size(), one.size()) << threads;
    for (std::size_t i = 0; i < one.size(); ++i) {
      EXPECT_EQ(many[i].first, one[i].first) << threads << " " << i;
      EXPECT_EQ(many[i].second, one[i].second) << threads << " " << i;
    }
  }
}

}  // namespace
