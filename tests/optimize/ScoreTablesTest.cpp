// The optimiser's score and optimum-state tables: out-of-range indices are
// reported and harmless; the degree-3 table is addressed in any vertex order.
#include <gtest/gtest.h>

#include "OptimizerFixture.h"

namespace optnet {
namespace {

// Checks the optimiser's tables, edges and hyperedges, on bare objects or on small networks loaded
// into the process-wide manager. Error reports go to a string stream that a test drains after
// provoking them, so an expected text covers just the calls since the last drain. Exact comparison
// also catches reports that should not appear. The later tests build a network first, because
// edges and hyperedges refer to the manager's nodes.
class ScoreTablesTest : public OptimizerTest {
protected:
  void SetUp() override {
    OptimizerTest::SetUp();
    // Must follow the base SetUp, whose reset sets the stream to null. The base TearDown does so
    // again before os is destroyed, so no pointer to it outlives the test.
    setOptimizerMessageStream(&os);
  }
  std::string take() {
    std::string s = os.str();
    os.str("");
    return s;
  }
  std::ostringstream os;
};

TEST_F(ScoreTablesTest, OutOfRangeIndicesAreReportedAndHarmless) {
  NodeScoreVector nodes(2);
  nodes.setNodeScore(1, 4.0);
  nodes.addToNodeScore(1, 0.5);
  // Two states make 0 and 1 valid, so 2 is the first index past the end.
  nodes.setNodeScore(2, 9.0);
  EXPECT_EQ(take(), "Out of bounds index into NodeScoreVector (neg or >= MaxStates).  Zero returned: 2\n");
  EXPECT_EQ(nodes.getNodeScore(-1), 0.0);
  EXPECT_EQ(take(), "Out of bounds index into NodeScoreVector (neg or >= MaxStates).  Zero returned: -1\n");
  EXPECT_EQ(nodes.getNodeScore(1), 4.5);

  EdgeScoreMatrix edge(2, 3);
  edge.setEdgeScore(1, 2, 1.5);
  edge.addEdgeScore(1, 2, 1.0);
  EXPECT_EQ(edge.getEdgeScore(1, 2), 2.5);
  EXPECT_EQ(edge.getEdgeScore(0, 1), 0.0);
  // An entry never written reads 0.0 without a report, which tells it from the out-of-range reads
  // below that also return 0.0.
  EXPECT_EQ(take(), "");
  EXPECT_EQ(edge.getEdgeScore(2, 0), 0.0);
  EXPECT_EQ(take(), "EdgeScoreMatrix: First node index negative or exceeding firstNodeMaxStates: 2\n");
  edge.setEdgeScore(0, 3, 7.0);
  EXPECT_EQ(take(), "EdgeScoreMatrix: Second node index negative or exceeding secondNodeMaxStates: 3\n");
  EXPECT_EQ(edge.getEdgeScore(1, 0), 0.0);  // the bad write landed nowhere

  OptimizedNodeStateVector vec(3);
  EXPECT_EQ(vec.getOptimumNodeState(2), -1);  // nothing chosen yet
  vec.setOptimizedNodeState(2, 1);
  EXPECT_EQ(vec.getOptimumNodeState(2), 1);
  EXPECT_EQ(vec.getOptimumNodeState(3), -1);
  EXPECT_EQ(take(), "Error Accessing Negative or Out of Bounds Index for OptimizedNodeStateVector. -1 returned: 3\n");
  vec.setOptimizedNodeState(-1, 0);
  EXPECT_EQ(take(), "Error in Assigning with Negative or Out of Bounds Index for OptimizedNodeStateVector. No assignment Performed: -1\n");

  OptimizedNodeStateMatrix mat(2, 2);
  mat.setOptimumNodeState(1, 0, 4);
  EXPECT_EQ(mat.getOptimumNodeState(1, 0), 4);
  EXPECT_EQ(mat.getOptimumNodeState(0, 1), -1);
  // Returns -1 just like the unset entry above; the report alone tells the two cases apart.
  EXPECT_EQ(mat.getOptimumNodeState(0, 2), -1);
  EXPECT_EQ(take(), "Second node index negative or exceeding secondNodeMaxStates: 2\n");

  OptimizedNodeStateMatrix3 mat3(2, 1, 3);
  mat3.setOptimumNodeState(1, 0, 2, 5);
  EXPECT_EQ(mat3.getOptimumNodeState(1, 0, 2), 5);
  EXPECT_EQ(mat3.getOptimumNodeState(1, 0, 1), -1);
  // Two of the three indices are bad, and each gets its own line in index order.
  EXPECT_EQ(mat3.getOptimumNodeState(2, 0, 3), -1);
  EXPECT_EQ(take(), "First node index negative or exceeding firstNodeMaxStates: 2\n"
                    "Third node index negative or exceeding thirdNodeMaxStates: 3\n");
}

TEST_F(ScoreTablesTest, EdgeAnswersForEitherEndAndReportsAStranger) {
  ScoreNetwork g;
  for (int k : {2, 3, 2}) g.addNodeWithStates(k);
  g.addPair(0, 1).set(1, 2, 6.0f);
  NodeAndEdgeManager* m = load(g);
  // Set again after load, so that the reports expected below are collected in os.
  setOptimizerMessageStream(&os);
  EdgeBetweenMoveableNodes* e = m->getEdgeBetweenMoveableNodes(0, 1);
  EXPECT_EQ(e->getIndexOfOtherNode(0), 1);
  EXPECT_EQ(e->getPointerToOtherNode(1), m->getNode(0));
  EXPECT_EQ(e->getScoreFrom(0, 1, 2), 6.0);
  // The caller's own state comes first: node 1 in state 2 against node 0 in state 1 is the same
  // entry as the line above.
  EXPECT_EQ(e->getScoreFrom(1, 2, 1), 6.0);
  EXPECT_EQ(e->getIndexOfOtherNode(2), -1);
  EXPECT_EQ(e->getPointerToOtherNode(2), nullptr);
  EXPECT_EQ(take(), "getIndexOfOtherNode() called on edge(0, 1) lacking the calling node: 2\n"
                    "getPointerToOtherNode() called on edge(0, 1) lacking the calling node:2\n");
}

TEST_F(ScoreTablesTest, HyperedgeVertexOrdersAddressTheSameEntry) {
  ScoreNetwork g;
  for (int k : {2, 3, 4}) g.addNodeWithStates(k);
  NodeAndEdgeManager* m = load(g);
  // Given in any order, the nodes are kept ascending.
  auto* h = new Degree3Hyperedge(m->getNode(2), m->getNode(0), m->getNode(1));
  EXPECT_EQ(h->getVertexIndex(0), 0);
  EXPECT_EQ(h->getVertexIndex(2), 2);
  EXPECT_EQ(h->getTotalStateCombos(), 24);
  EXPECT_TRUE(h->sameEdge(0, 1, 2));
  EXPECT_FALSE(h->sameEdge(1, 0, 2));
  // No call registered h with the manager; constructing it was enough for the lookup to find it.
  EXPECT_EQ(m->getD3Edge(0, 1, 2), h);
  h->setScore(1, 2, 3, 5.0f);
  h->setVertexOrder(2, 0, 1);
  // With order 2, 0, 1 the arguments are the states of nodes 2, 0 and 1, so (3, 1, 2) reaches the
  // entry stored as (1, 2, 3).
  EXPECT_EQ(h->getScoreGivenSetVertexOrdering(3, 1, 2), 5.0f);
  h->addToScoreGivenSetVertexOrdering(3, 1, 2, 1.0f);
  h->setVertexOrder(1, 2, 0);
  EXPECT_EQ(h->getScoreGivenSetVertexOrdering(2, 3, 1), 6.0f);
  // getScore restores the natural order.
  EXPECT_EQ(h->getScore(1, 2, 3), 6.0f);
  EXPECT_EQ(h->getScoreGivenSetVertexOrdering(1, 2, 3), 6.0f);
  EXPECT_DEATH(h->getVertexIndex(3), "ind >= 0 && ind < 3");
  // Node 0 has states 0 and 1, so state 2 trips the assertion. Both death checks need assertions
  // compiled in, and run in a child process that leaves h intact here.
  EXPECT_DEATH(h->getScore(2, 0, 0), "natural\\[k\\] < _numStates\\[k\\]");

  // Registered with all three nodes; deleting it unregisters it everywhere.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(m->getNode(i)->hasDegree3Hyperedges());
  delete h;
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(m->getNode(i)->hasDegree3Hyperedges());
  EXPECT_EQ(m->getD3Edge(0, 1, 2), nullptr);
  EXPECT_EQ(messages(), "");
}

TEST_F(ScoreTablesTest, NodesOwnTheirHyperedges) {
  // Hyperedges still registered when the network is reset go with their nodes
  // (a leak or double free here shows under the sanitizers).
  ScoreNetwork g = randomNetwork(3, 5, 3, 1.0, 1.0);
  NodeAndEdgeManager* m = load(g);
  // With both probabilities 1.0 all ten triangles of the five nodes carry a term, so each node
  // shares six hyperedges with others, and clearing must free each one once.
  EXPECT_TRUE(m->getNode(0)->hasDegree3Hyperedges());
  m->clear();
  EXPECT_EQ(m->getNumNodes(), 0);
}

}  // namespace
}  // namespace optnet
