// Union-find over the elements 0 .. n-1, used to gather interacting adjustable
// groups into cliques.
#ifndef HAPSEL_TOOLCLASSES_DISJOINTSETS_H
#define HAPSEL_TOOLCLASSES_DISJOINTSETS_H

#include <vector>

// The sets of two or more members listed by DisjointSets::subsets.  Entry 0 is
// [k, r1, ..., rk], the roots of the k sets in ascending order; entry j is
// [s, m1, ..., ms], the size and members of the set of rj in the order the
// heap sort leaves them.
using DJsubsets = std::vector<std::vector<int>>;

class DisjointSets {
public:
  // n singleton sets.
  explicit DisjointSets(int n);

  int count() const { return static_cast<int>(_entry.size()); }

  // True when e is in range and alone in its set.
  bool singleton(int e) const;
  // The representative of e's set, or -1 when e is out of range.  Points every
  // element on the path directly at the root.
  int findRoot(int e);
  // Merges the sets of two roots: the larger set's root stays root (a on a tie).
  // Does nothing when a equals b or either is out of range.  Non-root arguments
  // are taken to mean their roots, so a careless caller cannot corrupt a tree.
  void rootUnion(int a, int b);
  // The size of e's set, or 0 when e is out of range.
  int size(int e);
  // The sets of two or more members (see DJsubsets).
  DJsubsets subsets();

private:
  bool inRange(int e) const { return e >= 0 && e < count(); }

  // Per element: the negated set size for a root, the parent index otherwise.
  std::vector<int> _entry;
};

// Releases the lists returned by DisjointSets::subsets.
void freeDJsubsets(DJsubsets& subsets);

#endif
