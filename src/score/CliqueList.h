// The adjustable groups of a model sorted for optimisation: the cliques, sets of
// groups whose possible atom positions can touch and which must be oriented
// together, and the singletons, groups that touch no other group.
//
// The list is built by AtomPositions::findCliques and does not own the movers.
// It also writes the groups' lines of the change report ("USER  MOD Set 1.1:...",
// "USER  MOD Single :...") and the summary of the cliques for standard error.
//
//     CliqueList cl = xyz.findCliques();
//     if (Verbose) cl.describe(std::cerr);
//     xyz.orientSingles(cl.singletons());
//     for (int i = 0; i < cl.numCliques(); ++i) xyz.orientClique(cl.clique(i), limit);
//     for (int i = 0; i < cl.numCliques(); ++i) cl.formatClique(notes, i);
//     cl.formatSingles(notes);
#ifndef HAPSEL_SCORE_CLIQUELIST_H
#define HAPSEL_SCORE_CLIQUELIST_H

#include <iosfwd>
#include <list>
#include <string>
#include <vector>

class Mover;

// Reverses a list of movers in place; the order in which the clique finder hands
// out the members of a clique and the singletons.
void mpSeqSort(std::list<Mover*>& movers);

class CliqueList {
public:
  CliqueList() = default;

  // Appends a clique (its members in search order) or a singleton.
  void insertClique(std::list<Mover*> clique) { _cliques.push_back(std::move(clique)); }
  void insertSingleton(Mover* m) { _singletons.push_back(m); }

  int numCliques() const { return static_cast<int>(_cliques.size()); }
  // The i-th clique, counted from 0 (in range).
  const std::list<Mover*>& clique(int i) const { return _cliques[i]; }
  const std::vector<std::list<Mover*>>& cliques() const { return _cliques; }
  const std::list<Mover*>& singletons() const { return _singletons; }

  // Reverses the singleton list: singletons collected by ascending mover number
  // are then reported from the highest number down.
  void sortSingletonsByDescr();

  // Appends one change-report line per member of clique i (nothing when i is out
  // of range), the members in ascending order of their descriptions and numbered
  // from 1 in that order; the clique itself keeps its order.
  void formatClique(std::vector<std::string>& notes, int i) const;
  // Appends one change-report line per singleton, in list order.
  void formatSingles(std::vector<std::string>& notes) const;
  // The summary of singletons and cliques by description, for standard error.
  void describe(std::ostream& os) const;

  // The change-report line of one mover after the given prefix
  // ("USER  MOD Single :" or "USER  MOD Set 1.2:").
  static std::string formatMover(const char* prefix, Mover& m);
  // The flip category of a flippable mover: 'C' both states clash, 'X' the two
  // states score within 0.5 of each other, 'F' flipped, 'K' kept.
  static char flipCategory(const Mover& m);

private:
  std::vector<std::list<Mover*>> _cliques;
  std::list<Mover*> _singletons;
};

#endif
