// The score hypergraph of small cliques of test groups whose atoms sit where the
// test puts them.  The central check: for every combination of states, the sum
// of the vertex and hyperedge terms equals the plain contact score of all the
// members (without the dot-subset hook), because every dot of every atom is
// scored on exactly one term.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <vector>

#include "../score/ScoreAtoms.h"
#include "PlacedAtomsMover.h"
#include "optimize/DegreeThreeEdge_ths.h"
#include "optimize/DegreeTwoEdge_ths.h"
#include "optimize/GraphToHoldScores.h"

namespace {

// A model with a message stream of its own and a chosen Verbose switch.
class CliqueModel {
public:
  explicit CliqueModel(bool verbose = false)
      : dots(16.0f),
        index(false, false, false, false, 3, 0.6f, 0.8f, 0.4f, dots, 0.0f, 1.0f, 0.01f,
              verbose, false, false, messages) {}

  PDBrec* add(const TestAtom& s) {
    records.push_back(makeAtom(s));
    index.put(records.back().get());
    return records.back().get();
  }

  std::ostringstream messages;
  DotSphManager dots;
  PDBrecList records;
  AtomPositions index;
};

class Hypergraph : public ::testing::Test {
protected:
  // A group of one atom of the given type in residue resSeq, placed at
  // positions[o] in orientation o.
  PlacedAtomsMover* group(const char* type, int resSeq, std::vector<Point3d> positions,
                          std::vector<double> penalties = {}) {
    std::vector<std::vector<Point3d>> perState;
    for (const Point3d& p : positions) perState.push_back({p});
    PDBrec* atom = model.add({.name = type[0] == 'H' ? " H" : " O", .resName = "SER",
                              .resSeq = resSeq, .xyz = positions[0], .type = type});
    movers.push_back(
        std::make_unique<PlacedAtomsMover>(std::vector<PDBrec*>{atom}, perState, penalties));
    return movers.back().get();
  }

  GraphToHoldScores& build() {
    std::vector<int> numStates;
    std::vector<Mover*> members;
    for (auto& m : movers) {
      numStates.push_back(m->numOrientations(Mover::LOW_RES));
      members.push_back(m.get());
    }
    graph = std::make_unique<GraphToHoldScores>(&model.index, &model.dots, numStates, members);
    return *graph;
  }

  // The members put into the given states and scored in full.
  double plainTotal(const std::vector<int>& states) {
    for (std::size_t i = 0; i < movers.size(); ++i)
      movers[i]->setOrientation(states[i], model.index, Mover::LOW_RES);
    double total = 0.0;
    for (auto& m : movers) {
      double penalty;
      float bump, hb;
      bool bad;
      total += m->determineScore(model.index, model.dots, 3, 0.0f, 1.0f, penalty, bump, hb, bad);
    }
    return total;
  }

  // The sum of the hypergraph's terms for the given states (all enabled).
  double graphTotal(const std::vector<int>& states) {
    GraphToHoldScores& g = *graph;
    double total = 0.0;
    for (int v = 0; v < g.getNumNodes(); ++v) total += g.getNodeScoreForState(v, states[v]);
    for (g.setD2EIteratorAtBegining(); !g.getD2EIteratorAtEnd(); g.incrementD2EIterator())
      total += g.getScoreForFocusedD2E(states[g.getFirstIndexFocusedD2E()],
                                       states[g.getSecondIndexFocusedD2E()]);
    for (g.setD3EIteratorAtBegining(); !g.getD3EIteratorAtEnd(); g.incrementD3EIterator())
      total += g.getScoreForFocusedD3E(states[g.getFirstIndexFocusedD3E()],
                                       states[g.getSecondIndexFocusedD3E()],
                                       states[g.getThirdIndexFocusedD3E()]);
    return total;
  }

  // Every state combination of the members, first member slowest.
  std::vector<std::vector<int>> allCombinations() {
    std::vector<std::vector<int>> out{{}};
    for (auto& m : movers) {
      std::vector<std::vector<int>> next;
      for (const auto& prefix : out)
        for (int s = 0; s < m->numOrientations(Mover::LOW_RES); ++s) {
          next.push_back(prefix);
          next.back().push_back(s);
        }
      out = next;
    }
    return out;
  }

  void expectTermsAddUpToPlainScores() {
    for (const auto& states : allCombinations()) {
      const double terms = graphTotal(states);
      const double plain = plainTotal(states);
      EXPECT_NEAR(terms, plain, 1e-4 * (1.0 + std::fabs(plain)))
          << "states " << ::testing::PrintToString(states);
    }
  }

  CliqueModel model;
  std::vector<std::unique_ptr<PlacedAtomsMover>> movers;
  std::unique_ptr<GraphToHoldScores> graph;
};

// A polar hydrogen and an acceptor oxygen of two groups in hydrogen-bonding and
// clashing distance, with a fixed carbon that only the hydrogen can reach.
TEST_F(Hypergraph, TwoGroupsSplitTheirDotsBetweenVerticesAndOneHyperedge) {
  group("Hpol", 1, {{0, 0, 0}, {0.3, 0, 0}, {0, 0.4, 0.2}});
  group("O", 2, {{1.9, 0, 0}, {1.7, 0.3, 0}, {2.2, -0.2, 0.1}});
  model.add({.name = " CB", .resSeq = 3, .xyz = {0.5, 2.4, 0}, .type = "C"});
  GraphToHoldScores& g = build();

  ASSERT_EQ(g.getNumNodes(), 2);
  EXPECT_EQ(g.getNumD2Edges(), 1);
  EXPECT_EQ(g.getNumD3Edges(), 0);
  EXPECT_TRUE(g.nodesConnected(0, 1));
  g.setD3EIteratorAtBegining();
  EXPECT_TRUE(g.getD3EIteratorAtEnd());
  g.setD2EIteratorAtBegining();
  ASSERT_FALSE(g.getD2EIteratorAtEnd());
  EXPECT_EQ(g.getFirstIndexFocusedD2E(), 0);
  EXPECT_EQ(g.getSecondIndexFocusedD2E(), 1);

  // The pair term varies with both states: it carries the hydrogen bond.
  EXPECT_NE(g.getScoreForFocusedD2E(0, 0), g.getScoreForFocusedD2E(0, 2));
  // The hydrogen's contact with the fixed carbon is its own vertex term.
  EXPECT_NE(g.getNodeScoreForState(0, 0), g.getNodeScoreForState(0, 2));

  expectTermsAddUpToPlainScores();
}

TEST_F(Hypergraph, EveryTermIsScoredOncePerStateCombinationAndMembersEndInTheirLastState) {
  PlacedAtomsMover* a = group("Hpol", 1, {{0, 0, 0}, {0.3, 0, 0}, {0, 0.4, 0.2}});
  PlacedAtomsMover* b = group("O", 2, {{1.9, 0, 0}, {1.7, 0.3, 0}});
  build();
  // Vertex: one call per own state; pair: one per pair of states and side.
  EXPECT_EQ(a->scoreCalls, 3 + 3 * 2);
  EXPECT_EQ(b->scoreCalls, 2 + 3 * 2);
  EXPECT_EQ(a->_orientation, 2);
  EXPECT_EQ(b->_orientation, 1);
}

// Two hydrogens of radius 1: centres 2 apart just touch, closer ones overlap.
TEST_F(Hypergraph, OnlyStrictlyOverlappingPositionsJoinTwoGroups) {
  struct Case {
    double distance;
    int edges;
  };
  for (Case c : {Case{2.0, 0}, Case{1.999, 1}}) {
    SCOPED_TRACE(c.distance);
    movers.clear();
    group("Hpol", 1, {{0, 0, 0}});
    group("Hpol", 2, {{5, 0, 0}, {c.distance, 0, 0}});
    GraphToHoldScores& g = build();
    EXPECT_EQ(g.getNumD2Edges(), c.edges);
    EXPECT_EQ(g.nodesConnected(0, 1), c.edges == 1);
    EXPECT_EQ(g.nodesConnected(1, 0), c.edges == 1);
  }
}

// Three groups whose atoms overlap pairwise: the dots inside atoms of both other
// groups go to the degree-3 hyperedge.
TEST_F(Hypergraph, ThreePairwiseOverlappingGroupsShareADegreeThreeHyperedge) {
  group("Hpol", 1, {{0, 0, 0}, {0.2, 0.1, 0}});
  group("O", 2, {{1.7, 0, 0}, {1.9, -0.2, 0}});
  group("O", 3, {{0.6, 1.6, 0}, {0.8, 1.9, 0.2}});
  GraphToHoldScores& g = build();

  EXPECT_EQ(g.getNumD2Edges(), 3);
  ASSERT_EQ(g.getNumD3Edges(), 1);
  g.setD3EIteratorAtBegining();
  EXPECT_EQ(g.getFirstIndexFocusedD3E(), 0);
  EXPECT_EQ(g.getSecondIndexFocusedD3E(), 1);
  EXPECT_EQ(g.getThirdIndexFocusedD3E(), 2);
  bool nonZero = false;
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j)
      for (int k = 0; k < 2; ++k) nonZero = nonZero || g.getScoreForFocusedD3E(i, j, k) != 0.0f;
  EXPECT_TRUE(nonZero);

  // A dot of the hydrogen inside both oxygens is on the triple only.
  const DegreeThreeEdge_ths* e3 = g.getD3Edge(0, 1, 2);
  const DegreeTwoEdge_ths* e01 = g.getD2Edge(0, 1);
  const DegreeTwoEdge_ths* e02 = g.getD2Edge(0, 2);
  ASSERT_TRUE(e3 && e01 && e02);
  ASSERT_TRUE(e3->threeWayAtom(0, 0));
  const DotsForAtom& tripleDots = e3->dotsToScore(0, 0);
  ASSERT_GT(tripleDots.numDotsOn(), 0);
  for (int d : tripleDots.indsOfDotsOn()) {
    EXPECT_FALSE(e01->dotsToScore(0, 0).dotOn(d));
    EXPECT_FALSE(e02->dotsToScore(0, 0).dotOn(d));
  }

  expectTermsAddUpToPlainScores();
}

// Two oxygens each overlapping the hydrogen but not each other: two pair
// hyperedges and no triple.
TEST_F(Hypergraph, NoTripleWithoutAllThreePairs) {
  group("Hpol", 1, {{0, 0, 0}});
  group("O", 2, {{1.8, 0, 0}});
  group("O", 3, {{-1.8, 0, 0}});
  GraphToHoldScores& g = build();
  EXPECT_EQ(g.getNumD2Edges(), 2);
  EXPECT_FALSE(g.nodesConnected(1, 2));
  EXPECT_EQ(g.getNumD3Edges(), 0);
  expectTermsAddUpToPlainScores();
}

// Four hydrogens close together: every pair and every triple, listed newest
// first.
TEST_F(Hypergraph, HyperedgesAreListedNewestFirst) {
  group("Hpol", 1, {{0, 0, 0}});
  group("Hpol", 2, {{0.8, 0, 0}});
  group("Hpol", 3, {{0, 0.8, 0}});
  group("Hpol", 4, {{0, 0, 0.8}});
  GraphToHoldScores& g = build();

  std::vector<std::pair<int, int>> pairs;
  for (g.setD2EIteratorAtBegining(); !g.getD2EIteratorAtEnd(); g.incrementD2EIterator())
    pairs.emplace_back(g.getFirstIndexFocusedD2E(), g.getSecondIndexFocusedD2E());
  EXPECT_EQ(pairs, (std::vector<std::pair<int, int>>{{2, 3}, {1, 3}, {1, 2}, {0, 3}, {0, 2}, {0, 1}}));

  std::vector<std::vector<int>> triples;
  for (g.setD3EIteratorAtBegining(); !g.getD3EIteratorAtEnd(); g.incrementD3EIterator())
    triples.push_back({g.getFirstIndexFocusedD3E(), g.getSecondIndexFocusedD3E(),
                       g.getThirdIndexFocusedD3E()});
  EXPECT_EQ(triples, (std::vector<std::vector<int>>{{1, 2, 3}, {0, 2, 3}, {0, 1, 3}, {0, 1, 2}}));
  EXPECT_EQ(g.getNumD3Edges(), 4);
}

// A dot of the first hydrogen inside the atoms of all three others is scored on
// each of the three triples it belongs to, and on none of its pairs.
TEST_F(Hypergraph, ADotInsideThreeOtherGroupsGoesToEachOfItsTriples) {
  group("Hpol", 1, {{0, 0, 0}});
  group("Hpol", 2, {{0.8, 0, 0}});
  group("Hpol", 3, {{0, 0.8, 0}});
  group("Hpol", 4, {{0, 0, 0.8}});
  GraphToHoldScores& g = build();
  const DegreeThreeEdge_ths* triples[3] = {g.getD3Edge(0, 1, 2), g.getD3Edge(0, 1, 3),
                                           g.getD3Edge(0, 2, 3)};
  const DegreeTwoEdge_ths* pairs[3] = {g.getD2Edge(0, 1), g.getD2Edge(0, 2), g.getD2Edge(0, 3)};
  const DotSph& sphere = model.dots.fetch(1.0f);
  int insideAll = 0;
  for (int d = 0; d < sphere.count(); ++d) {
    bool inside = true;
    for (const Point3d& c : {Point3d(0.8, 0, 0), Point3d(0, 0.8, 0), Point3d(0, 0, 0.8)}) {
      const Point3d v = sphere[d] - c;
      inside = inside && dot(v, v) < 1.0;
    }
    if (!inside) continue;
    ++insideAll;
    for (const DegreeThreeEdge_ths* e : triples) EXPECT_TRUE(e->dotsToScore(0, 0).dotOn(d));
    for (const DegreeTwoEdge_ths* e : pairs) EXPECT_FALSE(e->dotsToScore(0, 0).dotOn(d));
  }
  EXPECT_GT(insideAll, 0);
}

// A hydrogen buried inside an oxygen of another group in every state: all its
// dots go to the pair, yet its vertex still records a score and a penalty per
// state.
TEST_F(Hypergraph, AVertexWithoutDotsStillHasScoresAndPenalties) {
  PlacedAtomsMover* a = group("Hpol", 1, {{0, 0, 0}, {0.1, 0, 0}}, {-1.0, -2.0});
  group("O", 2, {{0.2, 0, 0}});
  GraphToHoldScores& g = build();
  EXPECT_EQ(g.getNodeScoreForState(0, 0), 0.0f);
  EXPECT_EQ(g.getNodeScoreForState(0, 1), 0.0f);
  std::vector<std::vector<float>> rows(2);
  std::list<float> distinct;
  g.getPenalties(rows, distinct);
  EXPECT_EQ(rows[0], (std::vector<float>{-1.0f, -2.0f}));
  EXPECT_EQ(rows[1], (std::vector<float>{0.0f}));
  EXPECT_EQ(a->scoreCalls, 2 + 2 * 1);
  expectTermsAddUpToPlainScores();
}

// Two hydrogens whose spheres overlap in a lens too thin to hold a dot of
// either: the pair hyperedge exists, but it scores nothing and costs no call.
TEST_F(Hypergraph, APairWhoseDotListsEndEmptyCostsNoScoring) {
  const DotSph& sphere = model.dots.fetch(1.0f);
  auto dotInside = [&](const Point3d& centre, const Point3d& other) {
    for (int d = 0; d < sphere.count(); ++d) {
      const Point3d v = centre + sphere[d] - other;
      if (dot(v, v) < 1.0) return true;
    }
    return false;
  };
  Point3d far;
  bool found = false;
  for (int i = 0; i < 400 && !found; ++i) {
    const double t = 0.37 * i, u = 0.11 * i;
    far = Point3d(std::cos(t) * std::sin(u), std::sin(t) * std::sin(u), std::cos(u)) * 1.99;
    found = !dotInside(Point3d(), far) && !dotInside(far, Point3d());
  }
  ASSERT_TRUE(found);

  PlacedAtomsMover* a = group("Hpol", 1, {{0, 0, 0}}, {-0.5});
  PlacedAtomsMover* b = group("Hpol", 2, {far, far * 2.0});
  GraphToHoldScores& g = build();
  ASSERT_EQ(g.getNumD2Edges(), 1);
  g.setD2EIteratorAtBegining();
  EXPECT_EQ(g.getScoreForFocusedD2E(0, 0), 0.0f);
  EXPECT_EQ(g.getScoreForFocusedD2E(0, 1), 0.0f);
  EXPECT_EQ(a->scoreCalls, 1);
  EXPECT_EQ(b->scoreCalls, 2);
}

TEST_F(Hypergraph, EnabledIndicesCountOnlyTheEnabledStates) {
  group("Hpol", 1, {{0, 0, 0}, {0.3, 0, 0}, {0, 0.4, 0.2}});
  group("O", 2, {{1.9, 0, 0}, {1.7, 0.3, 0}, {2.2, -0.2, 0.1}});
  model.add({.name = " CB", .resSeq = 3, .xyz = {0.5, 2.4, 0}, .type = "C"});
  GraphToHoldScores& g = build();
  const float node2 = g.getNodeScoreForState(0, 2);
  g.setD2EIteratorAtBegining();
  const float pair21 = g.getScoreForFocusedD2E(2, 1);

  g.disableStateOnNode(0, 0);
  g.disableStateOnNode(0, 1);
  g.disableStateOnNode(1, 0);
  g.setStateDisablingCompleteForNow();
  EXPECT_EQ(g.getNumStatesForNode(0), 3);
  EXPECT_EQ(g.getNumEnabledStatesForNode(0), 1);
  EXPECT_EQ(g.getNumEnabledStatesForNode(1), 2);
  EXPECT_EQ(g.convertEnabledState2OriginalStateEnumerationOnNode(0, 0), 2);
  EXPECT_EQ(g.convertEnabledState2OriginalStateEnumerationOnNode(1, 0), 1);
  EXPECT_EQ(g.getNodeScoreForState(0, 0), node2);
  g.setD2EIteratorAtBegining();
  EXPECT_EQ(g.getScoreForFocusedD2E(0, 0), pair21);
  EXPECT_FALSE(g.anyNodeWithAllStatesDisabled());

  g.disableStateOnNode(0, 2);
  g.setStateDisablingCompleteForNow();
  EXPECT_TRUE(g.anyNodeWithAllStatesDisabled());

  g.setAllStatesEnabled();
  EXPECT_FALSE(g.anyNodeWithAllStatesDisabled());
  EXPECT_EQ(g.getNumEnabledStatesForNode(0), 3);
  EXPECT_EQ(g.convertEnabledState2OriginalStateEnumerationOnNode(0, 1), 1);
}

TEST_F(Hypergraph, PenaltiesPerStateAndTheirDistinctValuesAscending) {
  group("Hpol", 1, {{0, 0, 0}, {0.3, 0, 0}, {0, 0.4, 0.2}}, {0.0, -0.5, -0.5});
  group("O", 2, {{1.9, 0, 0}, {1.7, 0.3, 0}, {2.2, -0.2, 0.1}}, {-0.25, 0.0, -1.0});
  GraphToHoldScores& g = build();
  std::vector<std::vector<float>> rows(2, std::vector<float>(3, 9.0f));
  std::list<float> distinct{0.0f};
  g.getPenalties(rows, distinct);
  EXPECT_EQ(rows[0], (std::vector<float>{0.0f, -0.5f, -0.5f}));
  EXPECT_EQ(rows[1], (std::vector<float>{-0.25f, 0.0f, -1.0f}));
  EXPECT_EQ(distinct, (std::list<float>{-1.0f, -0.5f, -0.25f, 0.0f}));
  EXPECT_EQ(g.getMoverForNode(1), movers[1].get());
  EXPECT_EQ(g.getAtomPositionsPointer(), &model.index);
}

TEST(HypergraphMessages, VerboseAnnouncesTheDotScoring) {
  for (bool verbose : {true, false}) {
    CliqueModel m(verbose);
    PDBrec* h = m.add({.name = " H", .resSeq = 1, .xyz = {0, 0, 0}, .type = "Hpol"});
    PlacedAtomsMover a({h}, {{{0, 0, 0}}});
    GraphToHoldScores g(&m.index, &m.dots, {1}, {&a});
    EXPECT_EQ(m.messages.str(), verbose ? " Computing dot scores\n" : "");
  }
}

using HypergraphDeathTest = Hypergraph;

TEST_F(HypergraphDeathTest, IndicesOutOfRangeStopTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  group("Hpol", 1, {{0, 0, 0}, {0.3, 0, 0}});
  group("O", 2, {{1.9, 0, 0}});
  GraphToHoldScores& g = build();
  EXPECT_DEATH(g.getNumStatesForNode(2), "0 <= node && node < getNumNodes\\(\\)");
  EXPECT_DEATH(g.getMoverForNode(-1), "0 <= node && node < getNumNodes\\(\\)");
  EXPECT_DEATH(g.disableStateOnNode(0, 2), "0 <= state && state < num_states_");
  g.disableStateOnNode(0, 0);
  g.setStateDisablingCompleteForNow();
  EXPECT_DEATH(g.getNodeScoreForState(0, 1),
               "enabled_state >= 0 && enabled_state < numEnabledStates_");
  EXPECT_DEATH(g.getD2Edge(1, 0), "fn < sn");
  EXPECT_DEATH(g.getD2Edge(0, 1)->whichVertex(5),
               "CRITICAL ERROR IN whichVertex\\(5\\) called on edge \\[0, 1\\]\n");
}

TEST_F(HypergraphDeathTest, ATripleNamesItsVerticesInAscendingOrder) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  group("Hpol", 1, {{0, 0, 0}});
  group("O", 2, {{1.7, 0, 0}});
  group("O", 3, {{0.6, 1.6, 0}});
  GraphToHoldScores& g = build();
  EXPECT_DEATH(g.getD3Edge(0, 2, 1), "fn < sn && sn < tn");
  EXPECT_DEATH(g.getD3Edge(0, 1, 2)->whichVertex(7),
               "CRITICAL ERROR: did not find sought vertex: 7 out of \\[ 0, 1, 2\n");
}

}  // namespace
