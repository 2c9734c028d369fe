// A turning atom scored through its neighbourhood cache gets, in every
// orientation, exactly the score of a fresh neighbour search: the same
// candidates in the same order, whatever moves around it.  The fresh score is
// worked out with the thread's dot memo forgotten, so a dot outcome taken over
// from an earlier call in a state since changed shows too.
#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <set>
#include <string>

#include "ScoreAtoms.h"
#include "score/NeighbourCache.h"

namespace {

struct Scores {
  double total;
  float bump, hb;
  bool bad;
};

class TurningHydrogen : public ::testing::Test {
protected:
  void SetUp() override {
    oxygen = m.add({.name = " OG", .resName = "SER", .resSeq = 5, .xyz = pivot,
                    .type = "O"});
    hydrogen = m.add({.name = " HG", .resName = "SER", .resSeq = 5,
                      .xyz = pivot + Point3d(0.96, 0, 0), .type = "Hpol"});
    bonded.push_back(oxygen);
    // A shell of neighbours: acceptors, carbons and hydrogens at 2.2-3.6 A from
    // the oxygen, two of them at one point (a tie only the order settles), one in
    // an alternate conformation and one in another chain.
    const char* types[] = {"O", "C", "Nacc", "H", "N", "HOd"};
    const char* names[] = {" O", " CA", " ND1", " HA", " N", " HW"};
    for (int i = 0; i < 24; ++i) {
      const double t = i * 0.7, r = 2.2 + 0.06 * i;
      const Point3d at = pivot + Point3d(r * std::cos(t), r * std::sin(t), 1.4 * std::sin(2 * t));
      m.add({.name = names[i % 6], .resSeq = 20 + i, .xyz = at, .type = types[i % 6],
             .altLoc = i == 7 ? 'B' : ' ', .chain = i == 9 ? " B" : " A"});
    }
    m.add({.name = " OG1", .resSeq = 60, .xyz = pivot + Point3d(0, 2.6, 0), .type = "O"});
    m.add({.name = " CB", .resSeq = 61, .xyz = pivot + Point3d(0, 2.6, 0), .type = "C"});
    wanderer = m.add({.name = " O", .resName = "HOH", .resSeq = 90,
                      .xyz = pivot + Point3d(30, 0, 0), .type = "O"});
  }

  // Turns the hydrogen to angle (degrees) about the z axis through the oxygen.
  void turnTo(double angle) {
    const double a = angle * M_PI / 180.0;
    moveTo(*hydrogen, pivot + Point3d(0.96 * std::cos(a), 0.96 * std::sin(a), 0.3));
  }
  void moveTo(PDBrec& r, const Point3d& to) {
    const Point3d prev = r.loc();
    r.loc(to);
    m.index.reposition(prev, r);
  }

  Scores score(const PDBrec& a, NeighbourCache* cache, float probe) {
    Scores s{};
    const float nearby =
        ElementInfo::StdElemTbl().maxExplicitHRadius() + probe + a.elem().explicitHRadius();
    const DotSph& dots = m.dots.fetch(a.elem().explicitHRadius());
    s.total = cache != nullptr
                  ? m.index.atomScore(a, a.loc(), nearby, bonded, dots, probe, false, s.bump,
                                      s.hb, s.bad, *cache, pivot)
                  : m.index.atomScore(a, a.loc(), nearby, bonded, dots, probe, false, s.bump,
                                      s.hb, s.bad);
    return s;
  }

  // Scores a with the cache and the memo of earlier calls, then afresh, and
  // expects the same bits.
  Scores expectSameScore(const PDBrec& a, const std::string& where, float probe = 0.25f) {
    const Scores cached = score(a, &cache, probe);
    AtomPositions::forgetDotMemo();
    const Scores fresh = score(a, nullptr, probe);
    EXPECT_EQ(cached.total, fresh.total) << where;
    EXPECT_EQ(cached.bump, fresh.bump) << where;
    EXPECT_EQ(cached.hb, fresh.hb) << where;
    EXPECT_EQ(cached.bad, fresh.bad) << where;
    anyContact = anyContact || fresh.total != 0.0;
    return fresh;
  }
  void expectSameScore(const std::string& where, float probe = 0.25f) {
    expectSameScore(*hydrogen, where, probe);
  }

  const Point3d pivot{10.1, 20.3, 30.7};
  TestModel m;
  PDBrec* oxygen = nullptr;
  PDBrec* hydrogen = nullptr;
  PDBrec* wanderer = nullptr;
  std::list<PDBrec*> bonded;
  NeighbourCache cache;
  bool anyContact = false;
};

TEST_F(TurningHydrogen, EveryOrientationScoresAsAFreshSearch) {
  for (int step = 0; step < 36; ++step) {
    turnTo(step * 10.0);
    expectSameScore("angle " + std::to_string(step * 10));
  }
  EXPECT_TRUE(anyContact);
}

TEST_F(TurningHydrogen, ANeighbourMovingInOrOutIsSeen) {
  for (int step = 0; step < 36; ++step) {
    turnTo(step * 10.0);
    // The water comes within reach, sits on the hydrogen's path, then leaves.
    if (step == 5) moveTo(*wanderer, pivot + Point3d(0, -2.4, 0.2));
    if (step == 12) moveTo(*wanderer, pivot + Point3d(-2.3, 0.1, 0.4));
    if (step == 20) moveTo(*wanderer, pivot + Point3d(25, 0, 0));
    expectSameScore("angle " + std::to_string(step * 10));
  }
}

// A move within one grid cell, from beyond the distance the cache gathered
// from to a contact with the hydrogen, changes no grid entry but must be seen.
TEST_F(TurningHydrogen, ANeighbourMovingInWithinItsCellIsSeen) {
  turnTo(200.0);
  const Point3d h = hydrogen->loc();
  Point3d far, near;
  bool found = false;
  for (int i = 0; i < 4000 && !found; ++i) {
    const Point3d b = h + Point3d(-2.6 + 0.05 * (i % 20), -1.0 + 0.1 * (i / 20 % 20),
                                  -1.0 + 0.2 * (i / 400));
    if (distance2(b, h) > 2.8 || distance2(b, pivot) < 2.4) continue;
    for (int k = 0; k < 26 && !found; ++k) {
      const Point3d u(k % 3 - 1, k / 3 % 3 - 1, k / 9 - 1);
      const Point3d a = b + u.scaled(2.9);
      if (!(distance2(a, pivot) > 5.2 && LocBlk(a).sameCell(LocBlk(b)))) continue;
      // The water must change the hydrogen's score where it comes to lie.
      moveTo(*wanderer, a);
      AtomPositions::forgetDotMemo();
      const double without = score(*hydrogen, nullptr, 0.25f).total;
      moveTo(*wanderer, b);
      AtomPositions::forgetDotMemo();
      if (score(*hydrogen, nullptr, 0.25f).total == without) continue;
      far = a;
      near = b;
      found = true;
    }
  }
  ASSERT_TRUE(found);
  moveTo(*wanderer, pivot + Point3d(30, 0, 0));
  expectSameScore("water far away");
  moveTo(*wanderer, far);
  expectSameScore("water beyond reach");
  moveTo(*wanderer, near);
  expectSameScore("water in contact");
}

TEST_F(TurningHydrogen, ANewAtomAndManyFarMovesAreSeen) {
  turnTo(40.0);
  expectSameScore("before");
  m.add({.name = " OD1", .resSeq = 95, .xyz = pivot + Point3d(0.6, 2.2, 0.3), .type = "O"});
  expectSameScore("after a new atom");
  // More moves than the grid remembers, all far away, then one near.
  for (int i = 0; i < 100; ++i) moveTo(*wanderer, pivot + Point3d(30 + (i % 3) * 4.0, 0, 0));
  expectSameScore("after far moves");
  moveTo(*wanderer, pivot + Point3d(-1.8, -1.2, 0.5));
  for (int i = 0; i < 100; ++i) moveTo(*oxygen, pivot);  // the bonded atom stays put
  expectSameScore("after a near move hidden behind many quiet ones");
}

// The oxygen stays put while its hydrogen turns: its dots meet the same
// surfaces each time, but which of them the hydrogen buries changes.
TEST_F(TurningHydrogen, TheRestingAtomSeesItsHydrogenTurnAndItsNeighboursMove) {
  bonded = {hydrogen};
  std::set<double> totals;
  for (int step = 0; step < 36; ++step) {
    turnTo(step * 10.0);
    // The water comes to lie below the oxygen, where the shell leaves a gap.
    if (step == 10) moveTo(*wanderer, pivot + Point3d(0, 0, -3.0));
    if (step == 20) moveTo(*wanderer, pivot + Point3d(25, 0, 0));
    totals.insert(expectSameScore(*oxygen, "angle " + std::to_string(step * 10)).total);
  }
  EXPECT_GT(totals.size(), 10u);
}

TEST_F(TurningHydrogen, ANewProbeRadiusOrAnotherAtomGathersAgain) {
  for (int step = 0; step < 12; ++step) {
    turnTo(step * 30.0);
    expectSameScore("probe 0.25", 0.25f);
    expectSameScore("probe 0", 0.0f);
  }
  const Scores fresh = score(*oxygen, nullptr, 0.25f);
  const Scores cached = score(*oxygen, &cache, 0.25f);
  EXPECT_EQ(cached.total, fresh.total);
}

}  // namespace
