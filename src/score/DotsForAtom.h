// The subset of one atom's surface dots that a partial score looks at.
//
// While the contact scorer's dot-subset hook is on, an atom is scored only on the
// dots whose flag is on here; the index of a dot is its index in the atom's dot
// sphere.  The score hypergraph builds these subsets by splitting each atom's
// surface among the groups that can reach it: findContained picks the dots that
// lie inside other groups' atoms, and intersect and subtractDotsOn move dots
// between the terms of the split.
//
// A set keeps one flag per dot and, for walking and merging, the ascending list
// of the indices that are on; the list is rebuilt from the flags when an
// operation needs it and the flags changed since.
//
//     DotsForAtom dots;
//     dots.setDotSphereManager(&dotBucket);
//     dots.setAtom(descr);            // every dot off
//     dots.findContained(otherAtoms); // on: the dots inside some other atom
//     vertexDots.subtractDotsOn(dots);
#ifndef HAPSEL_SCORE_DOTSFORATOM_H
#define HAPSEL_SCORE_DOTSFORATOM_H

#include <vector>

#include "model/AtomDescr.h"

class DotSph;
class DotSphManager;

class DotsForAtom {
public:
  DotsForAtom() = default;
  // numDots flags, all off, with no atom or sphere behind them.
  explicit DotsForAtom(int numDots) : numDots_(numDots), dotsOn_(numDots, 0) {}

  // The sphere cache the atom's dots come from; may be set only once.
  void setDotSphereManager(DotSphManager* dotBucket);
  // Takes the atom and the sphere of its radius, sizes the flags to the
  // sphere's dot count and turns every dot off.  Needs the sphere cache.
  void setAtom(const AtomDescr& atom);
  const AtomDescr& atom() const { return atom_; }

  int numDots() const { return numDots_; }
  int numDotsOn() const { return numDotsOn_; }

  // Whether dot i is to be scored; indices outside the sphere are off.
  bool dotOn(int i) const { return i >= 0 && i < numDots_ && dotsOn_[i] != 0; }

  void setDot(int i, bool on);
  void turnOnAllDots();
  void turnOffAllDots();

  // Turns on exactly the dots that lie strictly inside some atom of the list
  // (squared distance from the dot to the atom's centre below its squared
  // radius); the others go off.  Needs setAtom.
  void findContained(const std::vector<AtomDescr>& atoms);
  // result becomes the dots on both here and in other (result is cleared
  // first).  All three sets must have the same number of dots.
  void intersect(const DotsForAtom& other, DotsForAtom& result) const;
  // Turns off here every dot that is on in other (same number of dots).
  void subtractDotsOn(const DotsForAtom& other);

  // The indices of the dots that are on, ascending.
  const std::vector<int>& indsOfDotsOn() const;

private:
  void updateIndsOfDotsOn() const;

  AtomDescr atom_;
  DotSphManager* dotSphereManager_ = nullptr;  // not owned
  const DotSph* sphere_ = nullptr;             // owned by the cache
  int numDots_ = 0;
  std::vector<char> dotsOn_;  // one flag per dot (char: cheap to test in the dot loop)
  // Kept in step with the flags lazily: rebuilt before any walk over it.
  mutable std::vector<int> indsOfDotsOn_;
  mutable bool indsUpToDate_ = true;
  int numDotsOn_ = 0;
};

#endif
