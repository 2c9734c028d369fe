// The exhaustive enumeration of the nodes no rule could eliminate: its
// odometer order and ties, its progress lines, and the time projection that
// abandons an optimisation expected to overrun its limit (with a scripted
// clock).
#include <gtest/gtest.h>

#include <iomanip>

#include "OptimizerFixture.h"

namespace optnet {
namespace {

class EnumerationTest : public OptimizerTest {};

// Two nodes with a and b states joined by an edge that rewards (3, 7).
ScoreNetwork pairNetwork(int a, int b) {
  ScoreNetwork g;
  g.addNodeWithStates(a);
  g.addNodeWithStates(b);
  g.addPair(0, 1).set(3, 7, 2.5f);
  return g;
}

// A complete graph of five nodes with three states each (243 combinations),
// which no rule can reduce, plus a one-state node apart worth 7.
ScoreNetwork k5WithOneStateNode() {
  ScoreNetwork g;
  for (int i = 0; i < 5; ++i) g.addNodeWithStates(3);
  g.addNode({7.0f});
  for (int i = 0; i < 5; ++i)
    for (int j = i + 1; j < 5; ++j) g.addPair(i, j);
  g.pairs[3].set(2, 1, 1.25f);  // edge (0, 4)
  return g;
}

std::string hms(long long s) {
  return std::to_string(s / 3600) + "h " + std::to_string(s / 60 % 60) + "m " +
         std::to_string(s % 60) + "s";
}

TEST_F(EnumerationTest, HundredCombinationsReportEveryPercentToTenThenEveryTenth) {
  ScoreNetwork g = pairNetwork(10, 10);
  NodeAndEdgeManager* m = load(g, true);
  // Readings: start, at 1 % (1 s: one second per percent), at 10 % (10 s: still one).
  scriptClock({0, 1000000, 10000000});
  ASSERT_FALSE(m->bruteForceIrreducibleSubgraph());
  std::string expected =
      " Beginning begining brute force enumeration on graph with 2 nodes\n"
      " Brute Force Enumeration: 100 network states requiring examination.\n";
  for (int p = 1; p <= 100; ++p)
    if (p <= 10 || p % 10 == 0)
      expected += " Brute force: percent complete= " + std::to_string(p) +
                  "; time remaining= " + hms(100 - p) + "\n";
  expected += " Exhaustive search ended. best network score = 2.5\n";
  EXPECT_EQ(messages(), expected);
  EXPECT_EQ(m->getOptimalNetworkState(), (std::vector<int>{3, 7}));
  EXPECT_TRUE(m->optimalConfigurationComputed());
}

TEST_F(EnumerationTest, TiesKeepTheFirstCombinationInOdometerOrder) {
  ScoreNetwork g;
  for (int i = 0; i < 3; ++i) g.addNodeWithStates(2);
  g.addPair(0, 1).set(1, 0, 1.0f);
  g.addPair(1, 2).set(1, 0, 1.0f);  // (0, 1, 0) ties with (1, 0, 0)
  NodeAndEdgeManager* m = load(g);
  ASSERT_FALSE(m->bruteForceIrreducibleSubgraph());
  EXPECT_EQ(m->getOptimalNetworkState(), (std::vector<int>{0, 1, 0}));
}

TEST_F(EnumerationTest, FindsTheExactOptimumOfRandomNetworks) {
  for (unsigned seed = 1; seed <= 30; ++seed) {
    ScoreNetwork g = randomNetwork(seed, 6, 3, 0.7, 0.5);
    NodeAndEdgeManager* m = load(g);
    ASSERT_FALSE(m->bruteForceIrreducibleSubgraph());
    // Same sums in the same order and precision, so the very same result.
    const auto best = g.bruteForce();
    EXPECT_EQ(m->getOptimalNetworkState(), best.second) << seed;
    EXPECT_DOUBLE_EQ(m->optimalNetworkScoreSoFar(), best.first) << seed;
    m->clear();
  }
}

TEST_F(EnumerationTest, UnderHundredCombinationsNeverProjectNorReport) {
  ScoreNetwork g = pairNetwork(9, 10);
  NodeAndEdgeManager* m = load(g, true);
  m->setTimeLimit(0.0);
  scriptClock({0, 1000000000000});
  EXPECT_FALSE(m->bruteForceIrreducibleSubgraph());
  EXPECT_EQ(messages().find("Projected"), std::string::npos);
  EXPECT_EQ(messages().find("percent"), std::string::npos);
  EXPECT_EQ(m->getOptimalNetworkState(), (std::vector<int>{3, 7}));
}

TEST_F(EnumerationTest, ProjectionAfterFirstOfHundredCombinations) {
  struct Case {
    double limit;
    bool abandoned;
  };
  // One combination took a second: 99 more seconds projected.
  for (const Case c : {Case{99.0, false}, Case{98.99, true}}) {
    ScoreNetwork g = pairNetwork(10, 10);
    NodeAndEdgeManager* m = load(g, true);
    m->setTimeLimit(c.limit);
    scriptClock({0, 1000000, 1000000000000});
    EXPECT_EQ(m->bruteForceIrreducibleSubgraph(), c.abandoned) << c.limit;
    const bool said = messages().find(" Projected time remaining for this single optimization: "
                                      "0h 1m 39s\n") != std::string::npos;
    EXPECT_EQ(said, c.abandoned) << c.limit;
    if (c.abandoned) {
      // Nothing written.
      EXPECT_EQ(m->getOptimalNetworkState(), (std::vector<int>{0, 0}));
      EXPECT_DOUBLE_EQ(m->optimalNetworkScoreSoFar(), 0.0);
      EXPECT_EQ(messages().find("Exhaustive search ended"), std::string::npos);
    } else {
      // Past the projection the limit is gone: the enumeration finishes
      // however long the rest takes.
      EXPECT_FALSE(m->hasTimeLimit());
      EXPECT_EQ(m->getOptimalNetworkState(), (std::vector<int>{3, 7}));
    }
    m->clear();
  }
}

TEST_F(EnumerationTest, HugeTotalIsProjectedAfterHundredThousandCombinations) {
  // 10^12 combinations: a count past any 32-bit integer.
  ScoreNetwork g;
  for (int i = 0; i < 12; ++i) g.addNodeWithStates(10);
  NodeAndEdgeManager* m = load(g, true);
  m->setTimeLimit(60.0);
  scriptClock({0, 1000000});  // 100000 combinations in one second
  ASSERT_TRUE(m->bruteForceIrreducibleSubgraph());
  // (10^12 / 10^5 - 1) s = 9999999 s.
  EXPECT_EQ(messages(),
            " Beginning begining brute force enumeration on graph with 12 nodes\n"
            " Brute Force Enumeration: 1e+12 network states requiring examination.\n"
            " Projected time remaining for this single optimization: 2777h 46m 39s\n");
}

TEST_F(EnumerationTest, SampleShorterThanAMillisecondStillProjectsItsTime) {
  // Readings in microseconds: the first of 100 combinations took 300 us, so
  // 99 more take 29.7 ms.
  for (const double limit : {0.03, 0.029}) {
    ScoreNetwork g = pairNetwork(10, 10);
    NodeAndEdgeManager* m = load(g);
    m->setTimeLimit(limit);
    scriptClock({0, 300});
    EXPECT_EQ(m->bruteForceIrreducibleSubgraph(), limit < 0.0297) << limit;
    m->clear();
  }
}

TEST_F(EnumerationTest, DefaultClockMeasuresASampleOfWellUnderAMillisecond) {
  // Six nodes of ten states, all joined: the projection comes after 10000 of the
  // 10^6 combinations, a sample of a few hundred microseconds.  The steady
  // clock sees it take some time, so with no time to spare the work is given up.
  ScoreNetwork g;
  for (int i = 0; i < 6; ++i) g.addNodeWithStates(10);
  for (int i = 0; i < 6; ++i)
    for (int j = i + 1; j < 6; ++j) g.addPair(i, j);
  NodeAndEdgeManager* m = load(g);
  m->setTimeLimit(0.0);
  EXPECT_TRUE(m->bruteForceIrreducibleSubgraph());
}

TEST_F(EnumerationTest, RemainderOfTheFullComputationAndAccumulatedScore) {
  ScoreNetwork g = k5WithOneStateNode();
  NodeAndEdgeManager* m = load(g, true);
  index->os << std::fixed << std::setprecision(3);  // the clique search's format
  ASSERT_FALSE(m->computeOptimalNetworkConfiguration());
  const std::string out = messages();
  EXPECT_NE(out.find(" Beginning begining brute force enumeration on graph with 5 nodes\n"
                     " Brute Force Enumeration: 243.000 network states requiring examination.\n"),
            std::string::npos)
      << out;
  // The one-state node's 7 is in the reported total.
  EXPECT_NE(out.find(" Exhaustive search ended. best network score = 8.250\n"), std::string::npos)
      << out;
  EXPECT_EQ(m->getOptimalNetworkState(), (std::vector<int>{2, 0, 0, 0, 1, 0}));
  EXPECT_DOUBLE_EQ(m->getScoreOfOptimalNetworkConfiguration(), 8.25);
}

TEST_F(EnumerationTest, FullComputationGivesUpWhenProjectedPastItsLimit) {
  ScoreNetwork g = k5WithOneStateNode();
  NodeAndEdgeManager* m = load(g, true);
  m->setTimeLimit(120.0);
  scriptClock({0, 1000000});  // two combinations a second: (243 / 2 - 1) s = 120.5 s
  EXPECT_TRUE(m->computeOptimalNetworkConfiguration());
  EXPECT_NE(messages().find(" Projected time remaining for this single optimization: 0h 2m 0s\n"),
            std::string::npos);
  m->clear();
  // The next problem has no limit unless one is set again.
  m->InitializeNetwork(g);
  scriptClock({0, 1000000});
  EXPECT_FALSE(m->computeOptimalNetworkConfiguration());
}

}  // namespace
}  // namespace optnet
