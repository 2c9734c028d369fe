// The joint search of a clique: the report of the clique, the problems posed per
// penalty threshold and per alternative flip, and the fine polish.  Groups here
// are scripted (scores per orientation, no atoms), so every term of the
// hypergraph sits on the groups' vertices and the optimiser picks each group's
// best state; what is checked is how the search poses and judges the problems.
#include <gtest/gtest.h>

#include <sstream>

#include "../score/ScriptedMover.h"
#include "optimize/NodeAndEdgeManager.h"
#include "score/AtomPositions.h"

namespace {

using O = ScriptedMover::Orientation;

struct Fixture {
  explicit Fixture(bool verbose = true, bool showOrientScore = false, bool ticks = false)
      : dots(16.0f),
        index(false, false, false, false, 3, 0.6f, 0.8f, 0.4f, dots, 0.0f, 1.0f, 0.01f,
              verbose, showOrientScore, ticks, os) {}

  ScriptedMover* add(const std::string& descr, std::vector<O> coarse, std::vector<O> fine = {},
                     int kind = 1) {
    movers.push_back(std::make_unique<ScriptedMover>(kind, std::move(coarse), std::move(fine)));
    movers.back()->_descr = descr;
    clique.push_back(movers.back().get());
    return movers.back().get();
  }
  std::vector<O> states(int n) { return std::vector<O>(n, O{.isDefault = false}); }

  std::ostringstream os;
  DotSphManager dots;
  AtomPositions index;
  std::vector<std::unique_ptr<ScriptedMover>> movers;
  std::list<Mover*> clique;
};

// "m0", "m1", ...: the names of a clique's numbered members.
std::string memberName(int i) {
  std::string name = "m";
  name += std::to_string(i);
  return name;
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(OrientClique, ListsTheMembersAndTheirPermutations) {
  Fixture f;
  f.add("aaaa", f.states(2));
  f.add("bbbb", f.states(3));
  f.add("cccc", f.states(2));
  f.index.orientClique(f.clique, 600);
  const std::string out = f.os.str();
  EXPECT_EQ(out.rfind("\n Processing set:aaaa[2]:bbbb[3]:cccc[2]\n permutations: 12\n", 0), 0u)
      << out;
}

TEST(OrientClique, LargeSearchSpaceInMantissaAndExponentFourPerLaterLine) {
  Fixture f;
  for (int i = 0; i < 10; ++i) f.add(memberName(i), f.states(4));
  f.index.orientClique(f.clique, 600);
  const std::string out = f.os.str();
  EXPECT_EQ(out.rfind("\n Processing set:m0[4]:m1[4]:m2[4]\n  :m3[4]:m4[4]:m5[4]:m6[4]\n"
                      "  :m7[4]:m8[4]:m9[4]\n permutations: 1.049E6\n",
                      0),
            0u)
      << out;
}

TEST(SearchClique, OneThresholdWithoutFlipsIsOneProblemAndEachMemberTakesItsBest) {
  Fixture f;
  ScriptedMover* a = f.add("a", {{.score = 1, .isDefault = true}, {.score = 3}, {.score = 2}});
  ScriptedMover* b = f.add("b", {{.score = 2, .isDefault = true}, {.score = 2}});
  // Reports in the clique report's three-decimal format.
  EXPECT_EQ(f.index.orientClique(f.clique, 600), 1);
  const std::string out = f.os.str();
  EXPECT_TRUE(contains(out, " Num optimizations problems to be solved for this clique: 1\n"))
      << out;
  EXPECT_TRUE(contains(out, " Optimal score following low resolution optimization: 5.000\n"))
      << out;
  EXPECT_TRUE(contains(out, " Optimal score following high resolution, local optimization: 5.000\n"))
      << out;
  EXPECT_EQ(a->_orientation, 1);
  EXPECT_EQ(a->_bestOrientation, 1);
  EXPECT_DOUBLE_EQ(a->_bestScore, 3);
  // Ties keep the lower state.
  EXPECT_EQ(b->_bestOrientation, 0);
}

struct ThresholdCase {
  const char* what;
  double flippedScore;
  double flippedPenalty;
  int expectedFlip;
  int changed;
};

class PenaltyThreshold : public ::testing::TestWithParam<ThresholdCase> {};

TEST_P(PenaltyThreshold, FlipChosenOnlyWhenItsScoreOutweighsItsPenalty) {
  const ThresholdCase& c = GetParam();
  Fixture f;
  ScriptedMover* flip = f.add("flip",
                              {{.score = 1, .isDefault = true},
                               {.score = c.flippedScore, .penalty = c.flippedPenalty, .flip = 1}},
                              {}, 2);
  f.add("rot", {{.score = 0, .isDefault = true}});
  EXPECT_EQ(f.index.SearchClique(f.clique, 600), c.changed) << c.what;
  EXPECT_EQ(flip->_bestOrientation, c.expectedFlip) << c.what;
  EXPECT_EQ(flip->flipState(), c.expectedFlip) << c.what;
  EXPECT_EQ(flip->markFlipCalls, c.expectedFlip) << c.what;
  // Two thresholds and one flippable member.
  EXPECT_TRUE(contains(f.os.str(), "clique: 3\n")) << f.os.str();
  // The report knows the best of each flip state.
  EXPECT_DOUBLE_EQ(flip->_flipMaxScore[0], 1) << c.what;
  EXPECT_DOUBLE_EQ(flip->_flipMaxScore[1], c.flippedScore) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PenaltyThreshold,
    ::testing::Values(ThresholdCase{"gain above the penalty", 5, -1, 1, 1},
                      ThresholdCase{"gain below the penalty", 1.5, -1, 0, 0},
                      ThresholdCase{"equal totals keep the higher threshold", 2, -1, 0, 0}));

TEST(SearchClique, ThresholdThatDisablesAMemberIsSkipped) {
  Fixture f;
  f.add("a", {{.score = 1, .isDefault = true}, {.score = 2, .penalty = -1}}, {}, 2);
  // Every state of b costs a penalty: at threshold 0 it has none left.
  ScriptedMover* b = f.add("b", {{.score = 1, .penalty = -1, .isDefault = true}}, {}, 2);
  f.index.SearchClique(f.clique, 600);
  const std::string out = f.os.str();
  EXPECT_TRUE(contains(out, " Skipping iteration; node with all states disabled\n")) << out;
  EXPECT_EQ(b->_bestOrientation, 0);
  EXPECT_DOUBLE_EQ(b->_bestScore, 1);
}

TEST(SearchClique, MemberThatCannotTakeItsFirstOrientation) {
  Fixture f(false);
  f.add("good", f.states(2));
  ScriptedMover* bad = f.add("bad one", f.states(2));
  bad->failAt = 0;
  EXPECT_EQ(f.index.SearchClique(f.clique, 600), AtomPositions::CliqueNotInitialized);
  // Reported even when quiet.
  EXPECT_EQ(f.os.str(), "\nERROR: exhaustiveSearchOfClique: failed to initialize item - bad one\n");
}

TEST(SearchClique, FineOrientationZeroReplacesTheCoarseBestThenBetterOnesWin) {
  Fixture f(true, true);
  ScriptedMover* a = f.add("a", {{.score = 4}},
                           {{.score = 1, .isDefault = true}, {.score = 0.5}, {.score = 2}});
  ScriptedMover* b = f.add("b", {{.score = 1, .isDefault = true}});
  EXPECT_EQ(f.index.orientClique(f.clique, 600), 1);
  EXPECT_EQ(a->_bestHiResOrientation, 2);
  EXPECT_EQ(a->_hiResOrientation, 2);
  EXPECT_DOUBLE_EQ(a->_bestScore, 2);
  EXPECT_DOUBLE_EQ(b->_bestScore, 1);
  const std::string out = f.os.str();
  EXPECT_TRUE(contains(out, "> adjustment score =2.000, maxPenalty=0.000, bestScore=2.000\n"
                            "> adjustment score =1.500, maxPenalty=0.000, bestScore=2.000\n"
                            "> adjustment score =3.000, maxPenalty=0.000, bestScore=3.000\n"
                            "\n Optimal score following high resolution, local optimization: "
                            "3.000\n"))
      << out;
}

TEST(SearchClique, TicksOverwriteOneLine) {
  Fixture f(true, false, true);
  f.add("a", {{.score = 4}}, {{.score = 1, .isDefault = true}, {.score = 2}});
  f.add("b", {{.score = 1, .isDefault = true}});
  f.index.orientClique(f.clique, 600);
  EXPECT_TRUE(contains(f.os.str(), "> : 2.000       \r> : 3.000       \r\n")) << f.os.str();
}

// A clock on which every reading is a thousand seconds after the last.
long long slowClock() {
  static long long us = 0;
  return us += 1000000000;
}

TEST(SearchClique, AbandonedWhenTheFirstProblemWouldOverrunItsShare) {
  Fixture f;
  // Five groups whose atoms all overlap: every node keeps four neighbours, so
  // the optimiser must enumerate 3^5 combinations and projects their time.
  for (int i = 0; i < 5; ++i) {
    ScriptedMover* m = f.add(memberName(i), f.states(3));
    m->atoms.push_back(AtomDescr(Point3d(0.1 * i, 0, 0), i + 1, 1.5f));
  }
  NodeAndEdgeManager::getInstance()->setClock(slowClock);
  const int result = f.index.orientClique(f.clique, 600);
  NodeAndEdgeManager::getInstance()->setClock(nullptr);
  EXPECT_EQ(result, -1);
  const std::string out = f.os.str();
  EXPECT_TRUE(contains(out, " Abandoned Optimization.  Projected that 1 optimizations would take "
                            "more than 600 seconds.\nIncrease time LIMIT to optimize this clique\n"))
      << out;
  // Nothing was chosen, and every member is back in its first orientation.
  for (const auto& m : f.movers) {
    EXPECT_EQ(m->_bestOrientation, 0);
    EXPECT_EQ(m->_bestScore, Mover::LowestScore);
    EXPECT_EQ(m->_orientation, 0);
  }
  // The optimiser was reset: the next problem runs without a limit.
  EXPECT_FALSE(NodeAndEdgeManager::getInstance()->hasTimeLimit());
}

// A clock that stands still until the clique search has scored its chosen
// coarse states (the watched member then has a best score), and from then on
// moves a thousand seconds per reading: only the problems posed for the
// alternative flips run out of time.
const Mover* watchedMember = nullptr;
long long slowOnceChosenClock() {
  static long long us = 0;
  if (watchedMember && watchedMember->_bestScore == Mover::LowestScore) return us;
  return us += 1000000000;
}

// Five groups whose atoms all overlap (no elimination rule applies), so that
// each problem is an enumeration.
struct TimedProblemCase {
  const char* what;
  bool flips;    // members are flips, else rotors with penalised states
  int problems;  // as the search counts them
  int limit;
};

class EveryProblemIsTimed : public ::testing::TestWithParam<TimedProblemCase> {};

TEST_P(EveryProblemIsTimed, AProblemPastItsShareAbandonsTheClique) {
  const TimedProblemCase& c = GetParam();
  Fixture f;
  for (int i = 0; i < 5; ++i) {
    std::vector<O> states;
    if (c.flips) {
      // Four unpenalised states and a flipped pair: one threshold, and one
      // alternative problem per flip.
      for (int s = 0; s < 4; ++s) states.push_back({.score = 0.1 * s, .isDefault = s == 0});
      for (int s = 0; s < 2; ++s) states.push_back({.score = 0.0, .flip = 1});
    } else {
      // At the first threshold each group keeps one state (one combination,
      // never timed); at the second, three (243 combinations).
      states = {{.score = 0, .isDefault = true}, {.score = 1, .penalty = -1}, {.score = 2, .penalty = -1}};
    }
    ScriptedMover* m = f.add(memberName(i), states, {}, c.flips ? 2 : 1);
    m->atoms.push_back(AtomDescr(Point3d(0.1 * i, 0, 0), i + 1, 1.5f));
  }
  watchedMember = c.flips ? f.movers[0].get() : nullptr;
  NodeAndEdgeManager::getInstance()->setClock(c.flips ? slowOnceChosenClock : slowClock);
  const int result = f.index.orientClique(f.clique, c.limit);
  NodeAndEdgeManager::getInstance()->setClock(nullptr);
  watchedMember = nullptr;
  EXPECT_EQ(result, AtomPositions::CliqueAbandoned) << c.what;
  const std::string out = f.os.str();
  EXPECT_TRUE(contains(out, " Abandoned Optimization.  Projected that " +
                                std::to_string(c.problems) + " optimizations would take more than " +
                                std::to_string(c.limit) + " seconds.\n"))
      << out;
  for (const auto& m : f.movers) {
    EXPECT_EQ(m->_bestScore, Mover::LowestScore) << c.what;
    EXPECT_EQ(m->_orientation, 0) << c.what;
    // No flip is marked and no flip score is kept for the report.
    EXPECT_EQ(m->markFlipCalls, 0) << c.what;
    EXPECT_EQ(m->_flipMaxScore[0], Mover::LowestScore) << c.what;
    EXPECT_EQ(m->_flipMaxScore[1], Mover::LowestScore) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EveryProblemIsTimed,
    ::testing::Values(TimedProblemCase{"the second threshold", false, 2, 600},
                      TimedProblemCase{"an alternative flip", true, 6, 600}));

// A clock that moves one millisecond per reading.
long long millisecondClock() {
  static long long us = 0;
  return us += 1000;
}

TEST(SearchClique, AShareOfTheLimitIsAFractionOfASecond) {
  Fixture f(false);
  for (int i = 0; i < 5; ++i) {
    std::vector<O> states;
    for (int s = 0; s < 4; ++s) states.push_back({.score = 0.1 * s, .isDefault = s == 0});
    for (int s = 0; s < 2; ++s) states.push_back({.score = 0.0, .flip = 1});
    ScriptedMover* m = f.add(memberName(i), states, {}, 2);
    m->atoms.push_back(AtomDescr(Point3d(0.1 * i, 0, 0), i + 1, 1.5f));
  }
  // 1 s over six problems is a sixth of a second each.  Every problem is
  // projected to take about a tenth of a second (its sample of 1 % of the
  // combinations took 1 ms), so each fits its share: nothing is abandoned.
  NodeAndEdgeManager::getInstance()->setClock(millisecondClock);
  const int result = f.index.orientClique(f.clique, 1);
  NodeAndEdgeManager::getInstance()->setClock(nullptr);
  EXPECT_EQ(result, 5);
  for (const auto& m : f.movers) EXPECT_EQ(m->_bestOrientation, 3);
}

TEST(SearchClique, SameCliqueWithTimeToSpareIsSolved) {
  Fixture f(false);
  for (int i = 0; i < 5; ++i) {
    ScriptedMover* m = f.add(memberName(i),
                             {{.score = 0, .isDefault = true}, {.score = 0}, {.score = 1.0 * i}});
    m->atoms.push_back(AtomDescr(Point3d(0.1 * i, 0, 0), i + 1, 1.5f));
  }
  // Member 0 scores 0 in every state; the others are best in their last state.
  EXPECT_EQ(f.index.orientClique(f.clique, 600), 4);
  EXPECT_EQ(f.movers[0]->_bestOrientation, 0);
  for (int i = 1; i < 5; ++i) EXPECT_EQ(f.movers[i]->_bestOrientation, 2);
}

TEST(OrientClique, RestoresTheStreamFormat) {
  Fixture f(false);
  f.add("a", f.states(2));
  f.add("b", f.states(2));
  f.index.orientClique(f.clique, 600);
  f.os << 0.25;
  EXPECT_EQ(f.os.str(), "0.25");
}

}  // namespace
