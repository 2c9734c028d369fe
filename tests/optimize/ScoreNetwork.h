// A hand-made score network for the optimiser tests: node, pair and triple
// score tables with the query interface the optimiser reads from the clique's
// score hypergraph, plus the exact optimum found by trying every combination.
#ifndef HAPSEL_TESTS_OPTIMIZE_SCORENETWORK_H
#define HAPSEL_TESTS_OPTIMIZE_SCORENETWORK_H

#include <cstddef>
#include <random>
#include <utility>
#include <vector>

class AtomPositions;

namespace optnet {

struct ScoreNetwork {
  struct Pair {
    int i, j;  // i < j
    int nj;
    std::vector<float> t;  // [si * nj + sj]
    float at(int si, int sj) const { return t[si * nj + sj]; }
    void set(int si, int sj, float v) { t[si * nj + sj] = v; }
  };
  struct Triple {
    int i, j, k;  // ascending
    int nj, nk;
    std::vector<float> t;
    float at(int si, int sj, int sk) const { return t[(si * nj + sj) * nk + sk]; }
    void set(int si, int sj, int sk, float v) { t[(si * nj + sj) * nk + sk] = v; }
  };

  std::vector<std::vector<float>> nodes;
  std::vector<Pair> pairs;
  std::vector<Triple> triples;
  AtomPositions* atomPositions = nullptr;

  int addNode(std::vector<float> scores) {
    nodes.push_back(std::move(scores));
    return static_cast<int>(nodes.size()) - 1;
  }
  int addNodeWithStates(int k) { return addNode(std::vector<float>(k, 0.0f)); }
  Pair& addPair(int i, int j) {
    const int ni = states(i), nj = states(j);
    pairs.push_back(Pair{i, j, nj, std::vector<float>(ni * nj, 0.0f)});
    return pairs.back();
  }
  Triple& addTriple(int i, int j, int k) {
    const int ni = states(i), nj = states(j), nk = states(k);
    triples.push_back(Triple{i, j, k, nj, nk, std::vector<float>(ni * nj * nk, 0.0f)});
    return triples.back();
  }
  int states(int i) const { return static_cast<int>(nodes[i].size()); }

  // The total of one combination, in double precision.
  double total(const std::vector<int>& s) const {
    double sum = 0.0;
    for (std::size_t i = 0; i < nodes.size(); ++i) sum += nodes[i][s[i]];
    for (const Pair& p : pairs) sum += p.at(s[p.i], s[p.j]);
    for (const Triple& t : triples) sum += t.at(s[t.i], s[t.j], s[t.k]);
    return sum;
  }
  // The best combination, the first in odometer order (last node fastest)
  // among equals.
  std::pair<double, std::vector<int>> bruteForce() const {
    std::vector<int> s(nodes.size(), 0), best = s;
    double bestScore = total(s);
    for (;;) {
      int c = static_cast<int>(s.size()) - 1;
      while (c >= 0 && s[c] == states(c) - 1) s[c--] = 0;
      if (c < 0) break;
      ++s[c];
      const double v = total(s);
      if (v > bestScore) bestScore = v, best = s;
    }
    return {bestScore, best};
  }

  // --- the hypergraph's query interface ----------------------------------------------
  int getNumNodes() const { return static_cast<int>(nodes.size()); }
  int getNumEnabledStatesForNode(int i) const { return states(i); }
  float getNodeScoreForState(int i, int s) const { return nodes[i][s]; }
  AtomPositions* getAtomPositionsPointer() const { return atomPositions; }
  void setD2EIteratorAtBegining() { d2 = 0; }
  void incrementD2EIterator() { ++d2; }
  bool getD2EIteratorAtEnd() const { return d2 >= pairs.size(); }
  int getFirstIndexFocusedD2E() const { return pairs[d2].i; }
  int getSecondIndexFocusedD2E() const { return pairs[d2].j; }
  float getScoreForFocusedD2E(int a, int b) const { return pairs[d2].at(a, b); }
  void setD3EIteratorAtBegining() { d3 = 0; }
  void incrementD3EIterator() { ++d3; }
  bool getD3EIteratorAtEnd() const { return d3 >= triples.size(); }
  int getFirstIndexFocusedD3E() const { return triples[d3].i; }
  int getSecondIndexFocusedD3E() const { return triples[d3].j; }
  int getThirdIndexFocusedD3E() const { return triples[d3].k; }
  float getScoreForFocusedD3E(int a, int b, int c) const { return triples[d3].at(a, b, c); }

  std::size_t d2 = 0, d3 = 0;
};

// A random network: n nodes of 1..maxStates states, each pair joined with
// probability pairProb, each triangle given a triple term with probability
// tripleProb; scores uniform in [-5, 5].
inline ScoreNetwork randomNetwork(unsigned seed, int n, int maxStates, double pairProb,
                                  double tripleProb) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> nstates(1, maxStates);
  std::uniform_real_distribution<float> score(-5.0f, 5.0f);
  std::bernoulli_distribution joinPair(pairProb), joinTriple(tripleProb);
  ScoreNetwork g;
  for (int i = 0; i < n; ++i) {
    std::vector<float> s(nstates(rng));
    for (float& v : s) v = score(rng);
    g.addNode(s);
  }
  std::vector<std::vector<bool>> joined(n, std::vector<bool>(n, false));
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j)
      if (joinPair(rng)) {
        joined[i][j] = true;
        for (float& v : g.addPair(i, j).t) v = score(rng);
      }
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j)
      for (int k = j + 1; k < n; ++k)
        if (joined[i][j] && joined[i][k] && joined[j][k] && joinTriple(rng))
          for (float& v : g.addTriple(i, j, k).t) v = score(rng);
  return g;
}

}  // namespace optnet

#endif
