// Shared set-up of the optimiser tests: the process-wide optimiser and queue
// reset around every test, and an atom position index whose only use here is
// to carry the Verbose switch and a captured message stream.
#ifndef HAPSEL_TESTS_OPTIMIZE_OPTIMIZERFIXTURE_H
#define HAPSEL_TESTS_OPTIMIZE_OPTIMIZERFIXTURE_H

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "optimize/NodeAndEdgeManager.h"
#include "optimize/OptimizerMessages.h"
#include "optimize/QueueOfToBeEliminatedNodes.h"
#include "score/AtomPositions.h"
#include "score/DotSph.h"
#include "ScoreNetwork.h"

namespace optnet {

// An index with the given Verbose switch that writes its messages to os.
struct MessageIndex {
  explicit MessageIndex(bool verbose)
      : xyz(false, false, false, false, 3, 0.6f, 0.8f, 0.4f, dots, 0.0f, 1.0f, 0.02f, verbose,
            false, false, os) {}
  std::ostringstream os;
  DotSphManager dots{16.0f};
  AtomPositions xyz;
};

// A clock that returns the scripted readings in turn, then the last forever.
inline std::vector<long long>& clockReadings() {
  static std::vector<long long> r;
  return r;
}
inline std::size_t& clockNext() {
  static std::size_t n = 0;
  return n;
}
inline long long scriptedClock() {
  auto& r = clockReadings();
  std::size_t& n = clockNext();
  return n < r.size() ? r[n++] : r.back();
}
inline void scriptClock(std::vector<long long> readings) {
  clockReadings() = std::move(readings);
  clockNext() = 0;
  NodeAndEdgeManager::getInstance()->setClock(scriptedClock);
}

class OptimizerTest : public ::testing::Test {
protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  static void reset() {
    NodeAndEdgeManager* m = NodeAndEdgeManager::getInstance();
    m->clear();
    m->setClock(nullptr);
    QueueOfToBeEliminatedNodes::getInstance()->clear();
    setOptimizerMessageStream(nullptr);
  }
  // Initialises the optimiser from g, quiet or verbose, messages captured.
  NodeAndEdgeManager* load(ScoreNetwork& g, bool verbose = false) {
    index = std::make_unique<MessageIndex>(verbose);
    g.atomPositions = &index->xyz;
    NodeAndEdgeManager* m = NodeAndEdgeManager::getInstance();
    m->InitializeNetwork(g);
    return m;
  }
  std::string messages() const { return index ? index->os.str() : std::string(); }

  std::unique_ptr<MessageIndex> index;
};

}  // namespace optnet

#endif
