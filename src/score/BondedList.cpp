/*
 * Collects the atoms within a given number of covalent bonds of a source atom, judging bonds by
 * distance alone plus rules for hydrogens. A depth-first walk narrows the candidate list at each
 * step and records the smallest depth found for each atom body. Those marks live for one
 * bondedList call, which then turns them into new handles that the receiver of the list must
 * delete.
 */
#include "score/BondedList.h"

#include "model/PDBrec.h"
#include "model/ResBlk.h"
#include "score/AltConf.h"
#include "score/ContactGeometry.h"
#include "score/RecordSet.h"

int BondDepths::of(const PDBrec& a) const {
  const void* body = a.bodyId();
  // Once the map is in use it alone is current; 0 means not reached.
  if (!_many.empty()) {
    const auto it = _many.find(body);
    return it == _many.end() ? 0 : it->second;
  }
  for (const auto& [b, depth] : _few)
    if (b == body) return depth;
  return 0;
}

void BondDepths::set(const PDBrec& a, int depth) {
  const void* body = a.bodyId();
  if (!_many.empty()) {
    _many[body] = depth;
    return;
  }
  for (auto& [b, d] : _few) {
    if (b == body) {
      d = depth;
      return;
    }
  }
  _few.emplace_back(body, depth);
  // The entries in _few go stale from here on, so both methods must test _many first.
  if (_few.size() > LinearLimit) _many.insert(_few.begin(), _few.end());
}

bool foundInList(const PDBrec& a, const std::list<PDBrec*>& lst) {
  for (const PDBrec* r : lst)
    if (sameRecordBytes(a, *r)) return true;
  return false;
}

bool impossibleCovalent(const PDBrec& src, const PDBrec& a,
                        const std::list<PDBrec*>& atomsInGroup) {
  const bool srcIsH = src.elem().isHydrogen();
  const bool aIsH = a.elem().isHydrogen();
  if (srcIsH && aIsH) return true;
  if (!srcIsH && !aIsH) return false;

  const PDBrec& hydrogen = srcIsH ? src : a;
  const PDBrec& heavy = srcIsH ? a : src;
  const bool hInGroup = foundInList(hydrogen, atomsInGroup);
  const bool heavyInGroup = foundInList(heavy, atomsInGroup);
  if (hInGroup && heavyInGroup) return false;
  // A group's hydrogen is bonded to its own heavy atom only.
  if (hInGroup) return true;
  // A hydrogen outside the group may bond only within its own residue.
  return !sameres(src, a);
}

void countBonds(const PDBrec& src, const std::vector<PDBrec*>& candidates, int depth,
                int maxDepth, const std::list<PDBrec*>& atomsInGroup, BondDepths& marks) {
  std::vector<PDBrec*> bonded;
  std::vector<PDBrec*> rest;
  rest.reserve(candidates.size());
  const Point3d srcLoc = src.loc();
  const float srcCov = src.elem().covalentRadius();

  for (PDBrec* a : candidates) {
    const int mark = marks.of(*a);
    // An atom first marked 3 and now met at depth 2 is marked and expanded again, since its
    // neighbours get closer too.
    if (!(mark < 1 || mark > depth)) continue;  // reached by a path as short
    if (diffAltLoc(src, *a)) continue;

    const double R = srcCov + a->elem().covalentRadius();
    const double s = squaredDistance(srcLoc, a->loc());
    // With R = 1.5, distances above 1.0 and up to 1.7 count as bonds.
    const double hi = R + 0.2, lo = R - 0.5;
    if (s <= hi * hi && s > lo * lo && !impossibleCovalent(src, *a, atomsInGroup)) {
      marks.set(*a, depth);
      bonded.push_back(a);
    } else {
      rest.push_back(a);
    }
  }
  if (depth < maxDepth)
    for (PDBrec* b : bonded) countBonds(*b, rest, depth + 1, maxDepth, atomsInGroup, marks);
}

void bondedList(const PDBrec& src, const std::vector<PDBrec*>& nearby, int nbonds,
                const std::list<PDBrec*>& atomsInGroup, std::list<PDBrec*>& bondedAtoms) {
  BondDepths marks;
  countBonds(src, nearby, 1, nbonds, atomsInGroup, marks);
  for (PDBrec* a : nearby) {
    const int mark = marks.of(*a);
    // Adding at the front reverses the order of nearby. If src is in nearby, it can itself be
    // listed, reached back through a neighbour at depth 2.
    if (mark >= 1 && mark <= nbonds) bondedAtoms.push_front(new PDBrec(*a));
  }
}
