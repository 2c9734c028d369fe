// The subset of one atom's surface dots that a partial score looks at.
//
// While the contact scorer's dot-subset hook is on, an atom is scored only on the
// dots whose flag is on here; the index of a dot is its index in the atom's dot
// sphere.  The score hypergraph builds these subsets by splitting each atom's
// surface among the groups that can reach it.
#ifndef HAPSEL_SCORE_DOTSFORATOM_H
#define HAPSEL_SCORE_DOTSFORATOM_H

#include <vector>

class DotsForAtom {
public:
  DotsForAtom() = default;
  // numDots flags, all off.
  explicit DotsForAtom(int numDots) : numDots_(numDots), dotsOn_(numDots, 0) {}

  int numDots() const { return numDots_; }

  // Whether dot i is to be scored; indices outside the sphere are off.
  bool dotOn(int i) const { return i >= 0 && i < numDots_ && dotsOn_[i] != 0; }

  void setDot(int i, bool on) {
    if (i >= 0 && i < numDots_) dotsOn_[i] = on ? 1 : 0;
  }
  void turnOnAllDots() { dotsOn_.assign(numDots_, 1); }
  void turnOffAllDots() { dotsOn_.assign(numDots_, 0); }

protected:
  int numDots_ = 0;
  std::vector<char> dotsOn_;  // one flag per dot (char: cheap to test in the dot loop)
};

#endif
