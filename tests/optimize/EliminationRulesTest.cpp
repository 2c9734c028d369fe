// Each elimination rule on a small network where it applies, the safe S3
// test, and the recovery of states from the elimination tables.
#include <gtest/gtest.h>

#include "OptimizerFixture.h"

namespace optnet {
namespace {

class EliminationTest : public OptimizerTest {};

TEST_F(EliminationTest, TreeReductionFoldsLeafIntoNeighbourAndKeepsLowerStateOnTies) {
  ScoreNetwork g;
  const int u = g.addNode({0.0f, 0.0f});
  const int v = g.addNode({1.0f, 1.0f, 0.5f});  // states 0 and 1 tie without the edge
  auto& e = g.addPair(u, v);
  e.set(1, 1, 2.0f);  // with u in state 1, v's state 1 is best
  e.set(1, 2, 2.5f);  // ... and v's state 2 equals it: 0.5 + 2.5 = 3.0
  NodeAndEdgeManager* m = load(g);
  MoveableNode* leaf = m->getNode(v);
  leaf->eliminate();
  EXPECT_EQ(leaf->getEliminationOrder(), MoveableNode::TREE_REDUCTION);
  EXPECT_TRUE(leaf->isEliminated());
  EXPECT_EQ(leaf->getTreeNeighbor(), u);
  EXPECT_EQ(leaf->getNodeStateInOptimalNetworkConf({0, -1}), 0);
  EXPECT_EQ(leaf->getNodeStateInOptimalNetworkConf({1, -1}), 1);
  EXPECT_DOUBLE_EQ(m->getNode(u)->getNodeScore(0), 1.0);
  EXPECT_DOUBLE_EQ(m->getNode(u)->getNodeScore(1), 3.0);
  EXPECT_EQ(m->getNode(u)->getNumEdges(), 0);
  EXPECT_TRUE(m->getEdges().front()->isEliminated());
  EXPECT_EQ(m->getNumUnEliminatedNodes(), 1);
  EXPECT_FALSE(m->adjacent(u, v));
  EXPECT_EQ(m->getDegree(u), 0);
  // Eliminating again does nothing.
  leaf->eliminate();
  EXPECT_EQ(m->getNumUnEliminatedNodes(), 1);
}

// v (node 1) between u (0) and w (2): v's scores and edges.
ScoreNetwork cycleNetwork(bool joined) {
  ScoreNetwork g;
  g.addNode({0.0f, 0.0f});
  g.addNode({1.0f, 0.0f});
  g.addNode({0.0f, 0.0f});
  auto& vu = g.addPair(0, 1);  // [su][sv]
  vu.set(0, 1, 3.0f);
  vu.set(1, 0, -1.0f);
  auto& vw = g.addPair(1, 2);  // [sv][sw]
  vw.set(1, 1, 2.0f);
  if (joined) {
    auto& uw = g.addPair(0, 2);
    uw.set(1, 1, 10.0f);
  }
  return g;
}

// max over sv of v(sv) + vu(su, sv) + vw(sv, sw):
//   (0,0): max(1, 3) = 3 (sv 1)   (0,1): max(1, 5) = 5 (sv 1)
//   (1,0): max(0, 0) = 0 (sv 0)   (1,1): max(0, 2) = 2 (sv 1)
const double cycleBest[2][2] = {{3.0, 5.0}, {0.0, 2.0}};
const int cycleArg[2][2] = {{1, 1}, {0, 1}};

TEST_F(EliminationTest, CycleReductionCreatesTheNeighboursEdgeWithTheBestValues) {
  ScoreNetwork g = cycleNetwork(false);
  NodeAndEdgeManager* m = load(g);
  m->getNode(1)->eliminate();
  EXPECT_EQ(m->getNode(1)->getEliminationOrder(), MoveableNode::CYCLE_REDUCTION);
  EdgeBetweenMoveableNodes* uw = m->getEdgeBetweenMoveableNodes(0, 2);
  ASSERT_NE(uw, nullptr);
  for (int su = 0; su < 2; ++su)
    for (int sw = 0; sw < 2; ++sw) {
      EXPECT_DOUBLE_EQ(uw->scores().getEdgeScore(su, sw), cycleBest[su][sw]);
      EXPECT_EQ(m->getNode(1)->getNodeStateInOptimalNetworkConf({su, -1, sw}), cycleArg[su][sw]);
    }
  EXPECT_EQ(m->getDegree(0), 1);
  EXPECT_EQ(m->getDegree(2), 1);
}

TEST_F(EliminationTest, CycleReductionAddsToAnExistingEdgeAndUsesTheTriple) {
  ScoreNetwork g = cycleNetwork(true);
  auto& t = g.addTriple(0, 1, 2);  // [su][sv][sw]
  t.set(1, 0, 0, 4.0f);            // (su 1, sw 0) now best with sv 0: 0 + 4
  NodeAndEdgeManager* m = load(g);
  ASSERT_TRUE(m->getNode(1)->hasDegree3Hyperedges());
  m->getNode(1)->eliminate();
  EdgeBetweenMoveableNodes* uw = m->getEdgeBetweenMoveableNodes(0, 2);
  const double expected[2][2] = {{3.0, 5.0}, {4.0, 12.0}};
  for (int su = 0; su < 2; ++su)
    for (int sw = 0; sw < 2; ++sw)
      EXPECT_DOUBLE_EQ(uw->scores().getEdgeScore(su, sw), expected[su][sw]);
  EXPECT_EQ(m->getNode(1)->getNodeStateInOptimalNetworkConf({1, -1, 0}), 0);
  // The triple went with v.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(m->getNode(i)->hasDegree3Hyperedges());
  EXPECT_EQ(m->getEdges().size(), 3u);  // no new edge
}

TEST_F(EliminationTest, S3ReductionOfAStarCentreCreatesEdgesAndTriple) {
  ScoreNetwork g;
  const int v = g.addNode({0.0f, 1.0f});
  for (int k = 0; k < 3; ++k) g.addNodeWithStates(2);
  // v's edge to neighbour k+1 rewards v's state 1 when the neighbour is in state 1.
  for (int k = 1; k <= 3; ++k) g.addPair(v, k).set(1, 1, static_cast<float>(k));
  NodeAndEdgeManager* m = load(g);
  m->getNode(v)->eliminate();
  EXPECT_EQ(m->getNode(v)->getEliminationOrder(), MoveableNode::S3_REDUCTION);
  for (auto [a, b] : {std::pair{1, 2}, {1, 3}, {2, 3}}) {
    EdgeBetweenMoveableNodes* e = m->getEdgeBetweenMoveableNodes(a, b);
    ASSERT_NE(e, nullptr);
    for (int sa = 0; sa < 2; ++sa)
      for (int sb = 0; sb < 2; ++sb) EXPECT_EQ(e->scores().getEdgeScore(sa, sb), 0.0);
  }
  Degree3Hyperedge* h = m->getD3Edge(1, 2, 3);
  ASSERT_NE(h, nullptr);
  for (int s1 = 0; s1 < 2; ++s1)
    for (int s2 = 0; s2 < 2; ++s2)
      for (int s3 = 0; s3 < 2; ++s3) {
        // v in state 0 gives 0; in state 1 gives 1 + the rewards of neighbours in state 1.
        const float one = 1.0f + s1 * 1.0f + s2 * 2.0f + s3 * 3.0f;
        EXPECT_FLOAT_EQ(h->getScore(s1, s2, s3), one);
        EXPECT_EQ(m->getNode(v)->getNodeStateInOptimalNetworkConf({-1, s1, s2, s3}), 1);
      }
  EXPECT_EQ(m->getDegree(1), 2);
  // The rest of the network solves to v's best: all in state 1, 7.
  ASSERT_FALSE(m->computeOptimalNetworkConfiguration());
  EXPECT_EQ(m->getOptimalNetworkState(), (std::vector<int>{1, 1, 1, 1}));
  EXPECT_DOUBLE_EQ(m->getScoreOfOptimalNetworkConfiguration(), 7.0);
}

TEST_F(EliminationTest, S3ReductionFoldsOwnTriplesAndKeepsExistingEdges) {
  // v joined to x, y, z; x-y joined with a triple (x, y, v).
  ScoreNetwork g = randomNetwork(21, 4, 3, 0.0, 0.0);
  for (auto& n : g.nodes) n.resize(3, 0.5f);
  g.addPair(0, 1).set(2, 2, 1.5f);
  g.addPair(0, 3).set(1, 0, -2.0f);
  g.addPair(1, 3).set(0, 2, 3.0f);
  g.addPair(2, 3).set(2, 1, 1.0f);
  g.addTriple(0, 1, 3).set(2, 1, 2, 4.0f);
  NodeAndEdgeManager* m = load(g);
  ScoreNetwork copy = g;
  m->getNode(3)->eliminate();
  EXPECT_EQ(m->getNode(3)->getEliminationOrder(), MoveableNode::S3_REDUCTION);
  EXPECT_DOUBLE_EQ(m->getEdgeBetweenMoveableNodes(0, 1)->scores().getEdgeScore(2, 2), 1.5);
  EXPECT_EQ(m->getD3Edge(0, 1, 3), nullptr);  // v's own triple is gone
  ASSERT_FALSE(m->computeOptimalNetworkConfiguration());
  EXPECT_NEAR(copy.total(m->getOptimalNetworkState()), copy.bruteForce().first, 1e-5);
}

TEST_F(EliminationTest, OneStateEliminationMovesTriplesIntoTheOtherPairsEdge) {
  ScoreNetwork g;
  g.addNodeWithStates(2);
  g.addNodeWithStates(2);
  g.addNode({2.0f});  // one state
  g.addPair(0, 1).set(0, 1, 1.0f);
  g.addPair(0, 2).set(1, 0, 3.0f);
  g.addPair(1, 2).set(0, 0, 0.5f);
  auto& t = g.addTriple(0, 1, 2);
  t.set(1, 1, 0, 5.0f);
  t.set(0, 1, 0, -1.0f);
  NodeAndEdgeManager* m = load(g);
  m->getNode(2)->eliminate();
  EXPECT_EQ(m->getNode(2)->getEliminationOrder(), MoveableNode::SINGLETON_OR_ONE_STATE);
  EdgeBetweenMoveableNodes* e = m->getEdgeBetweenMoveableNodes(0, 1);
  EXPECT_DOUBLE_EQ(e->scores().getEdgeScore(1, 1), 5.0);
  EXPECT_DOUBLE_EQ(e->scores().getEdgeScore(0, 1), 0.0);
  EXPECT_DOUBLE_EQ(m->getNode(0)->getNodeScore(1), 3.0);
  EXPECT_DOUBLE_EQ(m->getNode(1)->getNodeScore(0), 0.5);
  EXPECT_FALSE(m->getNode(0)->hasDegree3Hyperedges());
  EXPECT_DOUBLE_EQ(m->optimalNetworkScoreSoFar(), 2.0);
  EXPECT_TRUE(m->optimalConfigurationComputed());
}

TEST_F(EliminationTest, RulesAppliedToNodesThatDoNotFitStopTheProgram) {
  ScoreNetwork g = cycleNetwork(false);
  NodeAndEdgeManager* m = load(g);
  EXPECT_DEATH(m->getNode(1)->eliminateThroughS3Reduction(), "_edgeList.size\\(\\) == 3");
  EXPECT_DEATH(m->getNode(1)->eliminateOneStateVertex(), "_maxNodeStates == 1");
}

TEST_F(EliminationTest, NodeWithFourEdgesIsLeftUntouched) {
  ScoreNetwork g;
  for (int i = 0; i < 5; ++i) g.addNodeWithStates(2);
  for (int k = 1; k <= 4; ++k) g.addPair(0, k);
  NodeAndEdgeManager* m = load(g);
  m->getNode(0)->eliminate();
  EXPECT_FALSE(m->getNode(0)->isEliminated());
  EXPECT_EQ(m->getNode(0)->getEliminationOrder(), MoveableNode::NOT_ELIMINATED);
  EXPECT_EQ(m->getNumUnEliminatedNodes(), 5);
  EXPECT_EQ(m->getNode(0)->getNodeStateInOptimalNetworkConf({0, 0, 0, 0, 0}), -1);
  EXPECT_EQ(messages(), "Node not eliminated, internal error in calling of "
                        "getNodeStateInOptimalNetworkConf.  Node index: 0\n");
}

TEST_F(EliminationTest, NotificationWithoutTheEdgeEndsTheProgram) {
  ScoreNetwork g = cycleNetwork(false);
  NodeAndEdgeManager* m = NodeAndEdgeManager::getInstance();
  m->InitializeNetwork(g);  // messages on standard error
  EXPECT_EXIT(m->getNode(0)->beNotifiedDependencyEliminated(2), ::testing::ExitedWithCode(1),
              "Edge between this node and the other node \\(0 and 2 \\) not found\n"
              "\\.Critical Error: Graph incorrectly initialized!");
}

TEST_F(EliminationTest, NotificationQueuesForTreeAndOnceBegunForCycle) {
  // Node 0 joined to 1, 2, 3; node 1 also to 2 and 3.
  ScoreNetwork g;
  for (int i = 0; i < 4; ++i) g.addNodeWithStates(2);
  g.addPair(0, 1);
  g.addPair(0, 2);
  g.addPair(0, 3);
  g.addPair(1, 2);
  g.addPair(1, 3);
  NodeAndEdgeManager* m = load(g);
  QueueOfToBeEliminatedNodes* q = QueueOfToBeEliminatedNodes::getInstance();
  m->getNode(0)->beNotifiedDependencyEliminated(1);  // 0 left with two edges: not queued
  m->getNode(2)->beNotifiedDependencyEliminated(1);  // 2 left with one edge: tree
  EXPECT_EQ(q->nextNodeForReduction(), 2);
  EXPECT_TRUE(q->isEmpty());
}

// --- the safe S3 test -----------------------------------------------------------------------

struct Graph {
  int n;
  std::vector<std::pair<int, int>> edges;
};

ScoreNetwork build(const Graph& gr) {
  ScoreNetwork g;
  for (int i = 0; i < gr.n; ++i) g.addNodeWithStates(2);
  for (auto [a, b] : gr.edges) g.addPair(a, b);
  return g;
}

TEST_F(EliminationTest, SafeS3TestPatterns) {
  struct Case {
    const char* name;
    Graph graph;
    bool safe, cPrime, cDoublePrime;
  };
  // Node 0 is the degree-3 node under test, its neighbours 1, 2, 3.
  const Case cases[] = {
      {"two neighbours joined", {4, {{0, 1}, {0, 2}, {0, 3}, {2, 3}}}, true, false, false},
      // 4 is joined to all three neighbours.
      {"common other neighbour", {5, {{0, 1}, {0, 2}, {0, 3}, {1, 4}, {2, 4}, {3, 4}}},
       true, false, true},
      // 1 has degree 3 (0, 4, 5); 2 and 3 have degree 4 (0, 4, 5, 6).
      {"C prime", {7, {{0, 1}, {0, 2}, {0, 3}, {1, 4}, {1, 5}, {2, 4}, {2, 5}, {2, 6},
                       {3, 4}, {3, 5}, {3, 6}}},
       true, true, true},
      // As above, but 3 is joined to 6, 7 and 8 instead of 4 and 5.
      {"C prime broken", {9, {{0, 1}, {0, 2}, {0, 3}, {1, 4}, {1, 5}, {2, 4}, {2, 5}, {2, 6},
                              {3, 6}, {3, 7}, {3, 8}}},
       false, false, false},
      // Neighbours of degree 1, 2 and 2 leading apart.
      {"no pattern", {6, {{0, 1}, {0, 2}, {0, 3}, {2, 4}, {3, 5}}}, false, false, false},
      // All three neighbours of degree 4 or more: no degree-3 neighbour, no C'.
      {"all neighbours of degree four",
       {9, {{0, 1}, {0, 2}, {0, 3}, {1, 4}, {1, 5}, {1, 6}, {2, 4}, {2, 7}, {2, 8}, {3, 5},
            {3, 7}, {3, 6}}},
       false, false, false},
  };
  for (const Case& c : cases) {
    ScoreNetwork g = build(c.graph);
    NodeAndEdgeManager* m = load(g);
    const int nb[3] = {1, 2, 3};
    EXPECT_EQ(m->considerNodeForSafeS3Reduction(0), c.safe) << c.name;
    EXPECT_EQ(m->matchesAP86_CPrime(0, nb), c.cPrime) << c.name;
    EXPECT_EQ(m->matchesAP86_CDoublePrime(0, nb), c.cDoublePrime) << c.name;
    m->clear();
  }
  // Not of degree 3: never safe.
  ScoreNetwork g = build({3, {{0, 1}, {1, 2}, {0, 2}}});
  EXPECT_FALSE(load(g)->considerNodeForSafeS3Reduction(0));
}

TEST_F(EliminationTest, CubeHasNoSafeNodeAndIsSolvedByUnsafeS3MostStatesFirst) {
  // The cube: eight degree-3 nodes, no triangle, no node joined to all three
  // neighbours of another, every neighbour of degree 3.
  const Graph cube{8, {{0, 1}, {0, 2}, {0, 4}, {1, 3}, {1, 5}, {2, 3}, {2, 6}, {3, 7},
                       {4, 5}, {4, 6}, {5, 7}, {6, 7}}};
  ScoreNetwork g = build(cube);
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> score(-2.0f, 2.0f);
  g.nodes[5].resize(3);  // the node with most states, before its edges get tables
  for (auto& n : g.nodes)
    for (float& v : n) v = score(rng);
  for (auto& p : g.pairs) {
    p.nj = g.states(p.j);
    p.t.assign(g.states(p.i) * p.nj, 0.0f);
    for (float& v : p.t) v = score(rng);
  }
  NodeAndEdgeManager* m = load(g);
  for (int i = 0; i < 8; ++i) EXPECT_FALSE(m->considerNodeForSafeS3Reduction(i)) << i;
  ASSERT_FALSE(m->computeOptimalNetworkConfiguration());
  EXPECT_EQ(m->getEliminatedNodes().back(), 5);
  EXPECT_EQ(m->getNode(5)->getEliminationOrder(), MoveableNode::S3_REDUCTION);
  const auto best = g.bruteForce();
  EXPECT_NEAR(g.total(m->getOptimalNetworkState()), best.first, 1e-4);
  EXPECT_NEAR(m->getScoreOfOptimalNetworkConfiguration(), best.first, 1e-4);
}

}  // namespace
}  // namespace optnet
