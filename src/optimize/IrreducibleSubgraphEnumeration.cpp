// NodeAndEdgeManager::bruteForceIrreducibleSubgraph: the exhaustive enumeration
// of the nodes that no elimination rule could remove (groups with four or more
// interacting neighbours).
//
// Every combination of the remaining nodes' states is scored and the best kept;
// combinations run in odometer order, the last node fastest.  This is the only
// step of the optimiser whose running time can explode, so after a sample of
// the work (1 % of it, or 100000 combinations, whichever is fewer) it projects
// the remaining time from the clock and gives up if that exceeds the time limit.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <ostream>
#include <vector>

#include "optimize/NodeAndEdgeManager.h"

namespace {

// Wall time in microseconds from a clock that never jumps: a sample of the
// work that takes well under a millisecond still projects a time.
long long steadyClockUs() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// Whole seconds as "Hh Mm Ss".
void writeHms(std::ostream& os, double seconds) {
  const long long s = static_cast<long long>(seconds);
  const long long h = s / 3600;
  const long long m = s / 60 - 60 * h;
  os << h << "h " << m << "m " << (s - 3600 * h - 60 * m) << "s";
}

struct RemainingEdge {
  const EdgeBetweenMoveableNodes* edge;
  int first;   // compact indices, first < second
  int second;
  float cached = 0.0f;
};

struct RemainingHyperedge {
  Degree3Hyperedge* hyperedge;
  int node[3];  // compact indices, ascending
};

}  // namespace

bool NodeAndEdgeManager::bruteForceIrreducibleSubgraph() {
  std::ostream& os = messages();
  const bool talk = verbose();
  if (talk)
    os << " Beginning begining brute force enumeration on graph with " << numUnEliminatedNodes
       << " nodes\n";

  // Compact indices of the nodes left.
  std::vector<int> compact(_numNodes, -1);
  std::vector<MoveableNode*> nodes;
  int found = 0;
  for (int i = 0; i < _numNodes; ++i) {
    if (getNode(i)->isEliminated()) continue;
    if (found < numUnEliminatedNodes) {
      compact[i] = static_cast<int>(nodes.size());
      nodes.push_back(getNode(i));
    } else {
      os << "Error in counting numUnEliminatedNodes - iterated past end of remaining nodes "
            "vector. \n";
    }
    ++found;
  }
  if (found != numUnEliminatedNodes)
    os << "Error in counting numUnEliminatedNodes - found " << found << " while expecting "
       << numUnEliminatedNodes << ".\n";
  const int m = static_cast<int>(nodes.size());

  std::vector<RemainingEdge> edges;
  for (const auto& e : _edges) {
    if (e->isEliminated()) continue;
    const int a = compact[e->getFirstNodeIndex()];
    const int b = compact[e->getSecondNodeIndex()];
    if (a < 0 || b < 0) continue;
    edges.push_back(RemainingEdge{e.get(), a, b});
  }
  std::vector<RemainingHyperedge> hyperedges;
  for (MoveableNode* n : nodes)
    for (Degree3Hyperedge* h : n->getDegree3Hyperedges()) {
      const bool seen = std::any_of(hyperedges.begin(), hyperedges.end(),
                                    [h](const RemainingHyperedge& r) { return r.hyperedge == h; });
      if (seen) continue;
      RemainingHyperedge r{h, {compact[h->getVertexIndex(0)], compact[h->getVertexIndex(1)],
                               compact[h->getVertexIndex(2)]}};
      if (r.node[0] < 0 || r.node[1] < 0 || r.node[2] < 0) continue;
      hyperedges.push_back(r);
    }

  std::vector<int> numStates(m);
  double total = 1.0;
  for (int c = 0; c < m; ++c) {
    numStates[c] = nodes[c]->getNumStates();
    total *= numStates[c];
  }
  if (talk) os << " Brute Force Enumeration: " << total << " network states requiring examination.\n";

  // Counts of combinations, kept in doubles: a network's total can exceed any
  // integer count, and a count is exact in a double far beyond what can be
  // enumerated in practice.
  const double chunk = std::floor(total / 100.0);
  const double projectionPoint = std::min(chunk, 100000.0);
  const ClockUs clock = _clock ? _clock : steadyClockUs;
  const long long start = clock();
  auto elapsedSeconds = [&] { return static_cast<double>(clock() - start) / 1e6; };

  std::vector<int> state(m, 0);
  std::vector<int> bestState(m, 0);
  double bestScore = 0.0;
  bool first = true;
  int lowestChanged = 0;  // every edge is read for the first combination
  double countInChunk = 0.0;
  int percent = 0;
  double timePerPercent = 0.0;

  for (;;) {
    double score = 0.0;
    for (int c = 0; c < m; ++c) score += nodes[c]->getNodeScore(state[c]);
    for (RemainingEdge& e : edges) {
      if (e.second >= lowestChanged)
        e.cached = static_cast<float>(e.edge->scores().getEdgeScore(state[e.first], state[e.second]));
      score += e.cached;
    }
    for (RemainingHyperedge& h : hyperedges)
      score += h.hyperedge->getScore(state[h.node[0]], state[h.node[1]], state[h.node[2]]);
    if (first || score > bestScore) {
      bestScore = score;
      bestState = state;
      first = false;
    }

    // Odometer: the last position fastest.
    bool last = true;
    for (int c = m - 1; c >= 0; --c) {
      if (state[c] < numStates[c] - 1) {
        ++state[c];
        std::fill(state.begin() + c + 1, state.end(), 0);
        lowestChanged = c;
        last = false;
        break;
      }
    }

    countInChunk += 1.0;
    if (_hasTimeLimit && countInChunk == projectionPoint) {
      const double projected = (total / countInChunk - 1.0) * elapsedSeconds();
      if (projected > _timeLimit) {
        if (talk) {
          os << " Projected time remaining for this single optimization: ";
          writeHms(os, projected);
          os << "\n";
        }
        return true;
      }
      _hasTimeLimit = false;  // one projection per enumeration
    }
    if (countInChunk == chunk) {
      ++percent;
      if (percent == 1) timePerPercent = elapsedSeconds();
      else if (percent == 10) timePerPercent = elapsedSeconds() / 10.0;
      if (talk && (percent <= 10 || percent % 10 == 0)) {
        os << " Brute force: percent complete= " << percent << "; time remaining= ";
        writeHms(os, timePerPercent * (100 - percent));
        os << "\n";
      }
      countInChunk = 0.0;
    }
    if (last) break;
  }

  _optimalNetworkScore += bestScore;
  if (talk) os << " Exhaustive search ended. best network score = " << _optimalNetworkScore << "\n";
  for (int c = 0; c < m; ++c) _optimalNetworkState[nodes[c]->getNodeIndex()] = bestState[c];
  _optimalConfigurationComputed = true;
  return false;
}
