// The orientation of every singleton and clique of a model on several threads.
//
// The singletons come first, in their list order, then the cliques in theirs:
// the order a run on one thread takes.  Groups whose footprints come close run in
// that order (see AtomPositions::runGroups); the others at the same time.

#include <vector>

#include "optimize/OptimizerMessages.h"
#include "score/AtomPositions.h"

int AtomPositions::orientInParallel(const CliqueList& cliques, int limit, int threads,
                                    std::vector<int>& cliqueResults) {
  std::vector<std::vector<Mover*>> groups;
  std::vector<Mover*> singles;
  for (Mover* m : cliques.singletons()) {
    if (m == nullptr || !m->_valid) continue;
    singles.push_back(m);
    groups.push_back({m});
  }
  for (const std::list<Mover*>& c : cliques.cliques()) groups.emplace_back(c.begin(), c.end());

  const std::size_t numSingles = singles.size();
  std::vector<char> changed(numSingles, 0);
  cliqueResults.assign(static_cast<std::size_t>(cliques.numCliques()), 0);
  runGroups(groups, threads, [&](int i) {
    const std::size_t g = static_cast<std::size_t>(i);
    if (g < numSingles) {
      changed[g] = orientSingle(*singles[g], g == 0) ? 1 : 0;
      return;
    }
    const int c = i - static_cast<int>(numSingles);
    cliqueResults[static_cast<std::size_t>(c)] = orientClique(cliques.clique(c), limit);
    // The search's messages went to this group's own buffer, which goes when the
    // group is done.
    setOptimizerMessageStream(nullptr);
  });

  int changedSingles = 0;
  for (char c : changed) changedSingles += c;
  return changedSingles;
}
