// A stand-in adjustable group for tests where only the mover registry's view of
// it matters (its valid flag, its key): it has one orientation, moves nothing and
// scores 0.
#ifndef HAPSEL_TESTS_SCORE_INERTMOVER_H
#define HAPSEL_TESTS_SCORE_INERTMOVER_H

#include <list>
#include <map>
#include <string>

#include "model/PDBrec.h"
#include "score/Mover.h"

// Answers every overridden Mover call with a fixed result and keeps no state between calls, so
// finalize, setOrientation and determineScore may run in any order or not at all.
class InertMover : public Mover {
public:
  // The flag is inherited, and finalize is empty here, so it has to be set at construction.
  InertMover() { _valid = true; }
  int type() override { return 2; }
  bool isComplete() const override { return true; }
  bool hasHires() const override { return false; }
  bool canFlip() const override { return true; }
  bool canRotate() const override { return false; }
  int flipState() const override { return 0; }
  bool markFlipAtoms() override { return false; }
  void finalize(int, bool, bool, bool, AtomPositions&, DotSphManager&) override {}
  const PDBrec& exampleAtom() const override { return _atom; }
  int makebumpers(std::vector<BumperPoint>&, int, float&) override { return 0; }
  std::list<AtomDescr> getAtDescOfAllPos(float&) override { return {}; }
  void footprint(std::vector<Sphere>&) const override {}
  int movingAtomCount() const override { return 0; }
  void setHydAngle(double, AtomPositions&) override {}
  int numOrientations(SearchStrategy) override { return 1; }
  void limitOrientations(bool, SearchStrategy) override {}
  // Accepts any index, even one past the single orientation, and leaves the atom index unchanged.
  bool setOrientation(int, AtomPositions&, SearchStrategy) override { return true; }
  bool isDefaultO(int, SearchStrategy) const override { return true; }
  std::string describeOrientation() const override { return ""; }
  double determineScore(AtomPositions&, DotSphManager&, int, float, float, double& penalty,
                        float& bump, float& hb, bool& bad) override {
    // All four reference outputs are written, so a caller may pass uninitialised variables and
    // still read zeros and false.
    penalty = 0;
    bump = hb = 0;
    bad = false;
    return 0;
  }

private:
  // Held as a member so the reference from exampleAtom stays valid as long as the mover lives.
  PDBrec _atom;
};

#endif
