#include "score/DotSph.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr float Density = 16.0f;  // the default dots per square angstrom

struct CountCase {
  float radius;
  int estimate;
  int generated;
};

class DotSphCountTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(DotSphCountTest, EstimateAndGeneratedCount) {
  const CountCase& c = GetParam();
  EXPECT_EQ(estNumDots(c.radius, Density), c.estimate);
  const DotSph s(c.radius, Density);
  EXPECT_EQ(s.count(), c.generated);
  EXPECT_FLOAT_EQ(s.radius(), c.radius);
  EXPECT_FLOAT_EQ(s.density(), Density);
}

TEST_P(DotSphCountTest, DotsLieOnTheSphere) {
  const CountCase& c = GetParam();
  const DotSph s(c.radius, Density);
  for (int i = 0; i < s.count(); ++i) {
    EXPECT_NEAR(s[i].length(), c.radius, 1e-6) << "dot " << i;
  }
}

TEST_P(DotSphCountTest, FirstDotIsOnTheTiltedPole) {
  const CountCase& c = GetParam();
  const DotSph s(c.radius, Density);
  const double r = c.radius;
  EXPECT_EQ(s[0].x(), 0.0);
  EXPECT_DOUBLE_EQ(s[0].y(), -r * 0.043619387365336);
  EXPECT_DOUBLE_EQ(s[0].z(), r * 0.9990482215818578);
}

TEST_P(DotSphCountTest, LastDotIsAloneNearTheOtherPole) {
  const CountCase& c = GetParam();
  const DotSph s(c.radius, Density);
  // The last band (phi = pi) holds one dot, the tilted south pole.
  const Point3d& last = s[s.count() - 1];
  EXPECT_NEAR(last.y(), c.radius * 0.043619387365336, 1e-6);
  EXPECT_NEAR(last.z(), -c.radius * 0.9990482215818578, 1e-6);
}

// Scoring passes over a patch whole when no probe from its sphere reaches an
// atom, so every dot must be in exactly one patch and inside its sphere, on the
// sphere itself and on a probe shell.
TEST_P(DotSphCountTest, PatchesHoldEachDotOnceWithinTheirSphere) {
  const CountCase& c = GetParam();
  const DotSph s(c.radius, Density);
  const DotShell& shell = s.shell(c.radius + 0.25);
  for (const auto& [points, patches] :
       {std::pair{s.scaledDots(c.radius).data(), &s.patches()},
        std::pair{shell.points.data(), &shell.patches}}) {
    ASSERT_EQ(patches->words, (s.count() + 63) / 64);
    ASSERT_EQ(patches->masks.size(), patches->patches.size() * patches->words);
    // 64 directions; each patch holds a small cap of the sphere.
    EXPECT_GT(patches->patches.size(), 40u);
    std::vector<int> holders(static_cast<std::size_t>(s.count()), 0);
    for (std::size_t k = 0; k < patches->patches.size(); ++k) {
      const DotPatch& patch = patches->patches[k];
      EXPECT_LT(patch.radius, 0.5 * c.radius) << "patch " << k;
      for (int i = 0; i < patches->words * 64; ++i) {
        const std::uint64_t word = patches->masks[k * patches->words + i / 64];
        if (!(word >> (i % 64) & 1)) continue;
        ASSERT_LT(i, s.count()) << "patch " << k << " holds a dot past the last";
        ++holders[static_cast<std::size_t>(i)];
        const Point3d d = points[i] - patch.centre;
        EXPECT_LE(d.length(), patch.radius) << "dot " << i << " patch " << k;
      }
    }
    for (int i = 0; i < s.count(); ++i) EXPECT_EQ(holders[i], 1) << "dot " << i;
    // The groups take the patches in turn, each within its group's sphere.
    int next = 0;
    for (const DotPatchGroup& g : patches->groups) {
      EXPECT_EQ(g.first, next);
      EXPECT_LT(g.first, g.end);
      next = g.end;
      for (int k = g.first; k < g.end; ++k) {
        const DotPatch& patch = patches->patches[static_cast<std::size_t>(k)];
        EXPECT_LE((patch.centre - g.bound.centre).length() + patch.radius, g.bound.radius);
      }
    }
    EXPECT_EQ(next, static_cast<int>(patches->patches.size()));
  }
}

TEST(DotSphTest, PatchesOfTinyAndEmptySpheres) {
  const DotSph one(0.08f, Density);  // room for a single dot
  ASSERT_EQ(one.count(), 1);
  ASSERT_EQ(one.patches().patches.size(), 1u);
  EXPECT_EQ(one.patches().masks, std::vector<std::uint64_t>{1});
  const DotSph none(0.0f, Density);
  EXPECT_EQ(none.count(), 0);
  EXPECT_TRUE(none.patches().patches.empty());
  EXPECT_EQ(none.patches().words, 0);
}

INSTANTIATE_TEST_SUITE_P(ElementRadii, DotSphCountTest,
                         ::testing::Values(CountCase{1.0f, 201, 187},
                                           CountCase{1.17f, 275, 255},
                                           CountCase{1.75f, 615, 566}));

TEST(DotSphTest, FirstDotOfUnitSphere) {
  const DotSph s(1.0f, Density);
  EXPECT_EQ(s[0], Point3d(0, -0.043619387365336, 0.9990482215818578));
  // The second dot is the first of the next band, which has no 0.2 rad offset.
  const double phi = std::numbers::pi / 12.0;  // nlat = 12 for 201 dots
  EXPECT_NEAR(s[1].x(), std::sin(phi), 1e-12);
}

TEST(DotSphTest, AlternateBandsAreOffsetInLongitude) {
  // Unit sphere at 16 dots: 25 dots on the equator, 12 latitude steps.  Band 1
  // (phi = pi/12) holds floor(25 sin phi) = 6 dots without offset, so dot 7 is
  // the first of band 2 (phi = pi/6, 12 dots), turned by 0.2 rad / 12.
  const DotSph s(1.0f, Density);
  const double phi = std::numbers::pi / 6.0;
  const double theta = 0.2 / 12.0;
  const double y0 = std::sin(phi) * std::sin(theta);
  const double z0 = std::cos(phi);
  EXPECT_NEAR(s[7].x(), std::sin(phi) * std::cos(theta), 1e-12);
  EXPECT_NEAR(s[7].y(), y0 * 0.9990482215818578 - z0 * 0.043619387365336, 1e-12);
  EXPECT_NEAR(s[7].z(), y0 * 0.043619387365336 + z0 * 0.9990482215818578, 1e-12);
  // Dot 6, the last of band 1, is at longitude 2 pi 5 / 6 with no offset.
  EXPECT_NEAR(s[6].x(), std::sin(std::numbers::pi / 12.0) * std::cos(2.0 * std::numbers::pi * 5 / 6),
              1e-12);
}

TEST(DotSphTest, IndicesOutsideTheSphereGiveTheZeroVector) {
  const DotSph s(1.0f, Density);
  EXPECT_EQ(s[s.count()], Point3d());
  EXPECT_EQ(s[-1], Point3d());
  EXPECT_EQ(s.dot(1000000), Point3d());
  EXPECT_NE(s[s.count() - 1], Point3d());
}

TEST(DotSphTest, MakeDotsNeverWritesBeyondItsLimit) {
  // A sentinel after the limit must survive, and the count never exceeds it.
  for (int maxDots : {0, 1, 2, 3, 4, 5, 12, 13, 50, 201}) {
    std::vector<Point3d> buf(maxDots + 1, Point3d(7, 7, 7));
    const int n = makeDots(1.0, buf.data(), maxDots);
    EXPECT_LE(n, maxDots);
    EXPECT_GE(n, maxDots > 0 ? 1 : 0);
    EXPECT_EQ(buf[maxDots], Point3d(7, 7, 7)) << maxDots;
  }
  EXPECT_EQ(makeDots(1.0, nullptr, 0), 0);
  Point3d one;
  EXPECT_EQ(makeDots(1.0, &one, -3), 0);
}

TEST(DotSphTest, TinySphereHasOneDotAtThePole) {
  // 4 pi r^2 d of 1 leaves no room for latitude bands.
  Point3d dot(9, 9, 9);
  ASSERT_EQ(makeDots(2.0, &dot, 1), 1);
  EXPECT_EQ(dot, Point3d(0, -2.0 * 0.043619387365336, 2.0 * 0.9990482215818578));
  const DotSph tiny(0.1f, 16.0f);  // estimate 2
  EXPECT_GE(tiny.count(), 1);
  const DotSph none(0.0f, 16.0f);
  EXPECT_EQ(none.count(), 0);
  EXPECT_EQ(none[0], Point3d());
}

TEST(DotSphTest, NonsenseSizesGiveEmptySpheres) {
  EXPECT_EQ(estNumDots(std::nan(""), 16.0), 0);
  EXPECT_EQ(estNumDots(1.0, -16.0), 0);
  EXPECT_EQ(estNumDots(1e30, 16.0), 0);
}

TEST(DotSphManagerTest, FetchReusesSpheresWithinTheTolerance) {
  DotSphManager cache(Density);
  const DotSph& a = cache.fetch(1.17f);
  const DotSph& b = cache.fetch(1.1705f);  // within 0.001
  EXPECT_EQ(&a, &b);
  EXPECT_EQ(cache.numSpheres(), 1);
  const DotSph& c = cache.fetch(1.172f);  // twice the tolerance away
  EXPECT_NE(&a, &c);
  EXPECT_EQ(cache.numSpheres(), 2);
  EXPECT_FLOAT_EQ(c.radius(), 1.172f);
  // The earlier reference stays valid as the cache grows.
  for (int k = 0; k < 40; ++k) cache.fetch(0.5f + 0.01f * k);
  EXPECT_EQ(a.count(), 255);
  EXPECT_EQ(&cache.fetch(1.17f), &a);
}

TEST(DotSphManagerTest, NewestMatchingSphereWins) {
  DotSphManager cache(Density);
  const DotSph& first = cache.fetch(1.0000f);
  const DotSph& second = cache.fetch(1.0015f);  // apart by more than 0.001
  ASSERT_NE(&first, &second);
  // 1.0008 is within tolerance of both: the more recently built is returned.
  EXPECT_EQ(&cache.fetch(1.0008f), &second);
}

TEST(DotSphManagerTest, SettersReturnThePreviousValue) {
  DotSphManager cache(Density);
  EXPECT_FLOAT_EQ(cache.radFuzz(), 0.001f);
  EXPECT_FLOAT_EQ(cache.densFuzz(), 0.1f);
  const DotSph& at16 = cache.fetch(1.0f);
  EXPECT_FLOAT_EQ(cache.density(4.0f), Density);
  EXPECT_FLOAT_EQ(cache.radFuzz(0.01f), 0.001f);
  EXPECT_FLOAT_EQ(cache.densFuzz(0.5f), 0.1f);
  // The sphere built at the old density is kept but no longer matches.
  const DotSph& at4 = cache.fetch(1.0f);
  EXPECT_NE(&at16, &at4);
  EXPECT_EQ(at16.count(), 187);
  EXPECT_FLOAT_EQ(at4.density(), 4.0f);
  EXPECT_LT(at4.count(), at16.count());
}

TEST(DotSphManagerTest, HandlesShareTheirDots) {
  DotSph copy(1.0f, Density);
  {
    DotSphManager cache(Density);
    copy = cache.fetch(1.75f);
  }
  // The copy keeps the sphere alive after the manager is gone.
  EXPECT_EQ(copy.count(), 566);
  EXPECT_NEAR(copy[copy.count() / 2].length(), 1.75, 1e-6);
}

}  // namespace

// The probe centres of the contact score: each dot pushed out to a length, the
// same bits as scaling the dot itself, for each length asked for (the second
// request of a length returns the kept shell).
TEST(DotSphTest, ScaledDotsEqualEachDotScaled) {
  const DotSph s(1.17f, 16.0f);
  for (double length : {1.42, 1.17, 1.42, 0.5}) {
    const std::vector<Point3d>& shell = s.scaledDots(length);
    ASSERT_EQ(static_cast<int>(shell.size()), s.count()) << length;
    for (int i = 0; i < s.count(); ++i) {
      const Point3d want = s[i].scaled(length);
      EXPECT_EQ(shell[i].x(), want.x()) << length << " dot " << i;
      EXPECT_EQ(shell[i].y(), want.y()) << length << " dot " << i;
      EXPECT_EQ(shell[i].z(), want.z()) << length << " dot " << i;
    }
  }
  EXPECT_EQ(&s.scaledDots(1.42), &s.scaledDots(1.42));
}

// Threads scoring at the same time fetch spheres and probe shells: each radius
// and length is made once and every thread gets the same one.
TEST(DotSphManagerTest, ThreadsShareEachSphereAndShell) {
  DotSphManager cache(Density);
  constexpr int Threads = 6, Radii = 20;
  std::vector<std::vector<const DotSph*>> seen(Threads);
  std::vector<std::vector<const std::vector<Point3d>*>> shells(Threads);
  std::vector<std::thread> pool;
  for (int t = 0; t < Threads; ++t) {
    pool.emplace_back([&, t] {
      for (int k = 0; k < Radii; ++k) {
        const int r = (k + 3 * t) % Radii;
        const DotSph& s = cache.fetch(1.0f + 0.05f * r);
        seen[t].push_back(&s);
        shells[t].push_back(&s.scaledDots(s.radius() + 0.25));
      }
    });
  }
  for (std::thread& th : pool) th.join();
  EXPECT_EQ(cache.numSpheres(), Radii);
  for (int t = 0; t < Threads; ++t) {
    for (int k = 0; k < Radii; ++k) {
      const int r = (k + 3 * t) % Radii;
      const DotSph& s = cache.fetch(1.0f + 0.05f * r);
      EXPECT_EQ(seen[t][k], &s);
      EXPECT_EQ(shells[t][k], &s.scaledDots(s.radius() + 0.25));
    }
  }
}
