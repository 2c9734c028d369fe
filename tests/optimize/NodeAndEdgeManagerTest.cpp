// The optimiser as the clique search uses it: exact optima of hand-made and
// random networks (checked against trying every combination), the order of the
// elimination phases, the queue, and the reset between problems.
#include <gtest/gtest.h>

#include <cmath>

#include "OptimizerFixture.h"

namespace optnet {
namespace {

using Manager = NodeAndEdgeManager;

// The optimiser's states, its score and the score the states really give all
// agree with the brute-force optimum.
void expectOptimal(Manager* m, const ScoreNetwork& g, const std::string& what) {
  const auto [best, bestStates] = g.bruteForce();
  const std::vector<int>& s = m->getOptimalNetworkState();
  ASSERT_EQ(s.size(), g.nodes.size()) << what;
  for (std::size_t i = 0; i < s.size(); ++i)
    ASSERT_TRUE(s[i] >= 0 && s[i] < g.states(static_cast<int>(i))) << what << " node " << i;
  const double tol = 1e-4 * (1.0 + std::fabs(best));
  EXPECT_NEAR(g.total(s), best, tol) << what;
  EXPECT_NEAR(m->getScoreOfOptimalNetworkConfiguration(), best, tol) << what;
}

struct RandomCase {
  const char* name;
  int nodes;
  int maxStates;
  double pairProb;
  double tripleProb;
  bool reachesS3;
  bool reachesEnumeration;
};

// From forests (tree reductions only) through sparse graphs (cycles, S3) to
// dense and complete ones (enumeration of a remainder), with triple terms.
const RandomCase randomCases[] = {
    {"sparse", 8, 4, 0.2, 0.0, false, false},
    {"rings and branches", 8, 3, 0.35, 0.0, true, true},
    {"medium with triples", 7, 3, 0.5, 0.6, true, false},
    {"dense", 7, 3, 0.8, 0.3, true, true},
    {"complete", 6, 3, 1.0, 0.5, true, true},
    {"one-state heavy", 8, 2, 0.5, 0.5, true, true},
    {"many states", 5, 5, 0.6, 0.5, true, false},
};

class RandomNetworkTest : public OptimizerTest, public ::testing::WithParamInterface<RandomCase> {};

TEST_P(RandomNetworkTest, MatchesEveryCombinationTried) {
  const RandomCase& c = GetParam();
  int rules[5] = {0, 0, 0, 0, 0};  // nodes per elimination rule (0: enumerated)
  for (unsigned seed = 1; seed <= 40; ++seed) {
    ScoreNetwork g = randomNetwork(seed, c.nodes, c.maxStates, c.pairProb, c.tripleProb);
    Manager* m = load(g);
    ASSERT_FALSE(m->computeOptimalNetworkConfiguration());
    expectOptimal(m, g, std::string(c.name) + " seed " + std::to_string(seed));
    // A quiet run reports nothing: no inconsistency, no table read out of range.
    EXPECT_EQ(messages(), "") << c.name << " seed " << seed;
    for (int i = 0; i < m->getNumNodes(); ++i) ++rules[m->getNode(i)->getEliminationOrder()];
    m->clear();
  }
  // The case reaches the rules it is meant to exercise.
  EXPECT_EQ(rules[MoveableNode::S3_REDUCTION] > 0, c.reachesS3) << c.name;
  if (c.reachesEnumeration) {
    EXPECT_GT(rules[MoveableNode::NOT_ELIMINATED], 0) << c.name;
  }
  EXPECT_GT(rules[MoveableNode::TREE_REDUCTION], 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Networks, RandomNetworkTest, ::testing::ValuesIn(randomCases),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

class ManagerTest : public OptimizerTest {};

TEST_F(ManagerTest, SingletonsTakeTheirBestStateLowestOnTies) {
  ScoreNetwork g;
  g.addNode({1.0f, 3.0f, 2.0f});
  g.addNode({4.0f, 4.0f});  // tie: state 0
  g.addNode({-2.0f});
  Manager* m = load(g, true);
  ASSERT_FALSE(m->computeOptimalNetworkConfiguration());
  EXPECT_EQ(m->getOptimalNetworkState(), (std::vector<int>{1, 0, 0}));
  EXPECT_DOUBLE_EQ(m->getScoreOfOptimalNetworkConfiguration(), 5.0);
  EXPECT_EQ(messages(),
            " Beginning Optimization\n Dynamic programming succeeded to fully optimize hypergraph\n");
}

TEST_F(ManagerTest, OneStateNodeGoesFirstWhateverItsEdges) {
  // A one-state hub with three two-state leaves: the hub's edges become the
  // leaves' node scores for its only state, and the leaves are then singletons.
  ScoreNetwork g;
  const int hub = g.addNode({10.0f});
  for (int k = 0; k < 3; ++k) {
    const int leaf = g.addNode({0.0f, 0.5f});
    auto& p = g.addPair(hub, leaf);
    p.set(0, 0, 1.0f + k);
    p.set(0, 1, 0.0f);
  }
  Manager* m = load(g);
  ASSERT_FALSE(m->computeOptimalNetworkConfiguration());
  EXPECT_EQ(m->getEliminatedNodes().back(), hub);  // eliminated first
  EXPECT_EQ(m->getNode(hub)->getEliminationOrder(), MoveableNode::SINGLETON_OR_ONE_STATE);
  for (int leaf = 1; leaf <= 3; ++leaf) {
    EXPECT_DOUBLE_EQ(m->getNode(leaf)->getNodeScore(0), static_cast<double>(leaf));
    EXPECT_DOUBLE_EQ(m->getNode(leaf)->getNodeScore(1), 0.5);
    EXPECT_EQ(m->getNode(leaf)->getEliminationOrder(), MoveableNode::SINGLETON_OR_ONE_STATE);
  }
  EXPECT_EQ(m->getOptimalNetworkState(), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_DOUBLE_EQ(m->getScoreOfOptimalNetworkConfiguration(), 16.0);
}

// A chain (or ring) of n nodes; with states > 0 every node has that many.
ScoreNetwork chainOrRing(int n, bool ring, unsigned seed, int states = 0) {
  ScoreNetwork g = randomNetwork(seed, n, 3, 0.0, 0.0);
  std::mt19937 rng(seed + 100);
  std::uniform_real_distribution<float> score(-3.0f, 3.0f);
  if (states > 0)
    for (auto& node : g.nodes) {
      node.resize(states);
      for (float& v : node) v = score(rng);
    }
  for (int i = 0; i + 1 < n; ++i)
    for (float& v : g.addPair(i, i + 1).t) v = score(rng);
  if (ring)
    for (float& v : g.addPair(0, n - 1).t) v = score(rng);
  return g;
}

TEST_F(ManagerTest, ChainIsEatenFromBothEndsWithoutEnumeration) {
  ScoreNetwork g = chainOrRing(7, false, 3);
  Manager* m = load(g, true);
  ASSERT_FALSE(m->computeOptimalNetworkConfiguration());
  EXPECT_EQ(messages().find("brute force"), std::string::npos);
  EXPECT_NE(messages().find("Dynamic programming succeeded"), std::string::npos);
  int trees = 0;
  for (int i = 0; i < 7; ++i)
    if (m->getNode(i)->getEliminationOrder() == MoveableNode::TREE_REDUCTION) ++trees;
  if (g.states(0) > 1 && g.states(6) > 1) {
    EXPECT_GE(trees, 2);
  }
  expectOptimal(m, g, "chain");
}

TEST_F(ManagerTest, RingShrinksByCycleReductionsWithoutEnumeration) {
  for (unsigned seed = 1; seed <= 10; ++seed) {
    ScoreNetwork g = chainOrRing(6, true, seed, 3);  // no one-state node to break the ring
    Manager* m = load(g, true);
    ASSERT_FALSE(m->computeOptimalNetworkConfiguration());
    EXPECT_EQ(messages().find("brute force"), std::string::npos);
    int cycles = 0;
    for (int i = 0; i < 6; ++i)
      if (m->getNode(i)->getEliminationOrder() == MoveableNode::CYCLE_REDUCTION) ++cycles;
    EXPECT_GE(cycles, 1);
    expectOptimal(m, g, "ring seed " + std::to_string(seed));
    m->clear();
  }
}

TEST_F(ManagerTest, OptimalScoreComputesOnceAndOnDemand) {
  ScoreNetwork g = randomNetwork(11, 6, 3, 0.6, 0.5);
  Manager* m = load(g);
  // Asked first: the computation runs.
  const double s = m->getScoreOfOptimalNetworkConfiguration();
  expectOptimal(m, g, "on demand");
  // Asked again: the same value, not a second accumulation.
  EXPECT_DOUBLE_EQ(m->getScoreOfOptimalNetworkConfiguration(), s);
  EXPECT_DOUBLE_EQ(m->getScoreOfOptimalNetworkConfiguration(), s);
}

TEST_F(ManagerTest, ResetForgetsNetworkAndTimeLimit) {
  ScoreNetwork g = randomNetwork(5, 5, 3, 0.7, 0.3);
  Manager* m = load(g);
  m->setTimeLimit(3.0);
  EXPECT_TRUE(m->hasTimeLimit());
  ASSERT_FALSE(m->computeOptimalNetworkConfiguration());
  m->clear();
  EXPECT_EQ(m->getNumNodes(), 0);
  EXPECT_TRUE(m->getOptimalNetworkState().empty());
  EXPECT_FALSE(m->hasTimeLimit());
  EXPECT_EQ(m->timeLimit(), -1.0);
  EXPECT_DOUBLE_EQ(m->optimalNetworkScoreSoFar(), 0.0);
  // A limit set before initialisation does not survive it.
  m->setTimeLimit(1.0);
  m->InitializeNetwork(g);
  EXPECT_FALSE(m->hasTimeLimit());
  // The second problem starts from scratch.
  ASSERT_FALSE(m->computeOptimalNetworkConfiguration());
  expectOptimal(m, g, "second problem");
}

TEST_F(ManagerTest, VertexWithoutStatesLeavesNetworkIncomplete) {
  ScoreNetwork g;
  g.addNode({1.0f});
  g.addNode({});
  g.addNode({1.0f});
  load(g);
  EXPECT_EQ(messages(), "Critical error in initialization: vertex 1 with 0 states.\n");
  EXPECT_DEATH(NodeAndEdgeManager::getInstance()->computeOptimalNetworkConfiguration(),
               "_networkComplete");
}

TEST_F(ManagerTest, EdgeLookupsAndNewEdges) {
  ScoreNetwork g;
  for (int i = 0; i < 4; ++i) g.addNodeWithStates(2);
  g.addPair(0, 1);
  g.addPair(1, 2);
  Manager* m = load(g);
  EXPECT_TRUE(m->existsEdgeBetween(0, 1));
  EXPECT_TRUE(m->existsEdgeBetween(1, 0));
  EXPECT_FALSE(m->existsEdgeBetween(0, 2));
  EXPECT_FALSE(m->existsEdgeBetween(0, 2));  // answered from the last query
  EdgeBetweenMoveableNodes* e = m->addNewEdge(0, 2);
  EXPECT_EQ(m->getEdgeBetweenMoveableNodes(0, 2), e);
  EXPECT_TRUE(m->adjacent(0, 2) && m->adjacent(2, 0));
  EXPECT_EQ(m->getDegree(0), 2);
  EXPECT_EQ(m->getDegree(2), 2);
  EXPECT_EQ(m->getNode(2)->getEdgeList().back(), e);

  // The wrong order is reported; the edge still joins the nodes lower first.
  EdgeBetweenMoveableNodes* r = m->addNewEdge(3, 1);
  EXPECT_EQ(messages(),
            "Critical Error: firstNodeIndex greater than secondNodeIndex in call to addNewEdge! \n");
  EXPECT_EQ(r->getFirstNodeIndex(), 1);
  EXPECT_EQ(r->getSecondNodeIndex(), 3);
  EXPECT_TRUE(m->existsEdgeBetween(1, 3));
}

TEST_F(ManagerTest, QueueServesTreeThenCycleThenSafeThenUnsafe) {
  ScoreNetwork g;
  for (int k : {2, 3, 2, 3, 1}) g.addNodeWithStates(k);
  load(g);
  QueueOfToBeEliminatedNodes* q = QueueOfToBeEliminatedNodes::getInstance();
  EXPECT_TRUE(q->isEmpty());
  EXPECT_EQ(q->nextNodeForReduction(), -1);
  // Unsafe: by descending states, the later added first among equals.
  for (int i : {0, 1, 2, 3, 4}) q->addNodeIndexForUnsafeS3Reduction(i);
  q->addNodeIndexForSafeS3Reduction(4);
  q->addNodeIndexForSafeS3Reduction(2);
  q->addNodeIndexForCycleReduction(3);
  q->addNodeIndexForTreeReduction(1);
  q->addNodeIndexForTreeReduction(0);
  std::vector<int> order;
  while (!q->isEmpty()) order.push_back(q->nextNodeForReduction());
  EXPECT_EQ(order, (std::vector<int>{1, 0, 3, 4, 2, 3, 1, 2, 0, 4}));
}

}  // namespace
}  // namespace optnet
