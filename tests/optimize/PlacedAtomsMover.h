// A test group whose coarse orientations place its atoms at positions the test
// gives, one list of positions per orientation.  It moves real atoms in the
// atom position index and scores them with the contact score, so the score
// hypergraph can be checked against plain scoring without the geometry of real
// rotors and flips.  It counts its scoring calls.
#ifndef HAPSEL_TESTS_OPTIMIZE_PLACEDATOMSMOVER_H
#define HAPSEL_TESTS_OPTIMIZE_PLACEDATOMSMOVER_H

#include <list>
#include <string>
#include <utility>
#include <vector>

#include "chem/ElementInfo.h"
#include "score/AtomPositions.h"
#include "score/Mover.h"

class PlacedAtomsMover : public Mover {
public:
  // atoms: the group's records (already in the index); positions[o][a]: where
  // atom a sits in coarse orientation o; penalties[o]: its orientation penalty.
  PlacedAtomsMover(std::vector<PDBrec*> atoms, std::vector<std::vector<Point3d>> positions,
                   std::vector<double> penalties = {})
      : _atoms(std::move(atoms)), _positions(std::move(positions)),
        _penalties(std::move(penalties)) {
    _penalties.resize(_positions.size(), 0.0);
    _valid = true;
  }

  int type() override { return 1; }
  bool isComplete() const override { return true; }
  bool hasHires() const override { return false; }
  bool canFlip() const override { return false; }
  bool canRotate() const override { return true; }
  int flipState() const override { return 0; }
  bool markFlipAtoms() override { return false; }
  void finalize(int, bool, bool, bool, AtomPositions&, DotSphManager&) override {}
  const PDBrec& exampleAtom() const override { return *_atoms.front(); }
  int makebumpers(std::vector<BumperPoint>&, int, float&) override { return 0; }
  std::list<AtomDescr> getAtDescOfAllPos(float&) override {
    std::list<AtomDescr> all;
    for (const auto& orientation : _positions)
      for (std::size_t a = 0; a < _atoms.size(); ++a)
        all.emplace_back(orientation[a], _atoms[a]->resno(),
                         _atoms[a]->elem().explicitHRadius(), _atoms[a]);
    all.sort();
    all.unique();
    return all;
  }
  void footprint(std::vector<Sphere>& out) const override {
    for (const auto& orientation : _positions)
      for (const Point3d& p : orientation) out.push_back({p, 0.0});
  }
  int movingAtomCount() const override { return static_cast<int>(_atoms.size()); }
  void setHydAngle(double, AtomPositions&) override {}
  int numOrientations(SearchStrategy ss) override {
    return ss == LOW_RES ? static_cast<int>(_positions.size()) : 1;
  }
  void limitOrientations(bool, SearchStrategy) override {}
  bool setOrientation(int o, AtomPositions& xyz, SearchStrategy ss) override {
    if (ss == HIGH_RES) return o == 0;
    if (o < 0 || o >= static_cast<int>(_positions.size())) return false;
    for (std::size_t a = 0; a < _atoms.size(); ++a) {
      const Point3d prev = _atoms[a]->loc();
      _atoms[a]->loc(_positions[o][a]);
      xyz.reposition(prev, *_atoms[a]);
    }
    _orientation = o;
    return true;
  }
  bool isDefaultO(int o, SearchStrategy) const override { return o == 0; }
  std::string describeOrientation() const override { return "o" + std::to_string(_orientation); }
  double determineScore(AtomPositions& xyz, DotSphManager& dotBucket, int, float probeRadius,
                        float, double& penalty, float& bumpScore, float& hbScore,
                        bool& hasBadBump) override {
    ++scoreCalls;
    penalty = _penalties[_orientation];
    bumpScore = hbScore = 0.0f;
    hasBadBump = false;
    double total = 0.0;
    for (PDBrec* a : _atoms) {
      const float r = a->elem().explicitHRadius();
      const float nearby = ElementInfo::StdElemTbl().maxExplicitHRadius() + probeRadius + r;
      float bump = 0.0f, hb = 0.0f;
      bool bad = false;
      total += xyz.atomScore(*a, a->loc(), nearby, {}, dotBucket.fetch(r), probeRadius, false,
                             bump, hb, bad);
      bumpScore += bump;
      hbScore += hb;
      hasBadBump = hasBadBump || bad;
    }
    return total;
  }

  int scoreCalls = 0;

private:
  std::vector<PDBrec*> _atoms;
  std::vector<std::vector<Point3d>> _positions;
  std::vector<double> _penalties;
};

#endif
