#include "toolclasses/DisjointSets.h"

#include <utility>

namespace {

// Heap sort on positions 1..c of list (index 0 unused), ascending by key.  The
// order in which members of one set (equal keys) come out is the order the
// cliques keep, so this exact procedure is used rather than a library sort.
void siftDown(std::vector<int>& list, const std::vector<int>& key, int i, int c) {
  while (2 * i <= c) {
    int j = 2 * i;
    if (j + 1 <= c && key[list[j + 1]] > key[list[j]]) ++j;
    if (key[list[i]] >= key[list[j]]) return;
    std::swap(list[i], list[j]);
    i = j;
  }
}

void heapSort(std::vector<int>& list, const std::vector<int>& key, int c) {
  for (int i = c / 2; i >= 1; --i) siftDown(list, key, i, c);
  for (int m = c - 1; m >= 1; --m) {
    std::swap(list[1], list[m + 1]);
    siftDown(list, key, 1, m);
  }
}

}  // namespace

DisjointSets::DisjointSets(int n) : _entry(n > 0 ? n : 0, -1) {}

bool DisjointSets::singleton(int e) const { return inRange(e) && _entry[e] == -1; }

int DisjointSets::findRoot(int e) {
  if (!inRange(e)) return -1;
  int root = e;
  while (_entry[root] >= 0) root = _entry[root];
  // Path compression: hang every element on the path directly on the root.
  while (e != root && _entry[e] != root) {
    const int next = _entry[e];
    _entry[e] = root;
    e = next;
  }
  return root;
}

void DisjointSets::rootUnion(int a, int b) {
  if (!inRange(a) || !inRange(b)) return;
  a = findRoot(a);
  b = findRoot(b);
  if (a == b) return;
  // Entries of roots are negated sizes: the more negative, the larger the set.
  if (_entry[b] < _entry[a]) std::swap(a, b);
  _entry[a] += _entry[b];
  _entry[b] = a;
}

int DisjointSets::size(int e) {
  const int root = findRoot(e);
  return root < 0 ? 0 : -_entry[root];
}

DJsubsets DisjointSets::subsets() {
  const int n = count();
  // Position 0 is unused so the heap sort can work on positions 1..c.
  std::vector<int> list(1, 0);
  std::vector<int> key(n, 0);
  int k = 0;
  for (int e = 0; e < n; ++e) {
    const int root = findRoot(e);
    if (_entry[root] <= -2) {
      list.push_back(e);
      key[e] = (root == e) ? e : _entry[e];  // the parent is now the root
      if (root == e) ++k;
    }
  }
  const int c = static_cast<int>(list.size()) - 1;
  heapSort(list, key, c);

  DJsubsets result;
  result.reserve(k + 1);
  result.push_back({k});
  std::size_t next = 1;
  for (int j = 0; j < k; ++j) {
    const int root = key[list[next]];
    const int s = -_entry[root];
    result[0].push_back(root);
    std::vector<int> members;
    members.reserve(s + 1);
    members.push_back(s);
    for (int m = 0; m < s; ++m) members.push_back(list[next++]);
    result.push_back(std::move(members));
  }
  return result;
}

void freeDJsubsets(DJsubsets& subsets) {
  subsets.clear();
  subsets.shrink_to_fit();
}
