// A mover whose orientations, scores and bumper points are given by the test: it
// lets the clique finder, the orientation of singletons and the change report be
// checked without the geometry of real groups.
#ifndef HAPSEL_TESTS_SCORE_SCRIPTEDMOVER_H
#define HAPSEL_TESTS_SCORE_SCRIPTEDMOVER_H

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "score/AtomPositions.h"
#include "score/Mover.h"

class ScriptedMover : public Mover {
public:
  // What one orientation scores and how it reads in the report.
  struct Orientation {
    double score = 0.0;
    double penalty = 0.0;
    float bump = 0.0f;
    float hb = 0.0f;
    bool badBump = false;
    int flip = 0;          // flip state in this orientation
    std::string text = "";
    bool isDefault = false;
  };

  // kind: 0 methyl rotor, 1 OH/SH rotor, 2 flip.
  ScriptedMover(int kind, std::vector<Orientation> coarse, std::vector<Orientation> fine = {})
      : _kind(kind), _coarse(std::move(coarse)), _fine(std::move(fine)) {
    _valid = true;
  }

  // The residue the group belongs to, for same-residue tests.
  void residue(const char* chain, int resSeq, const char* resName = "SER") {
    char line[128];
    std::snprintf(line, sizeof line, "ATOM      1  OG  %-3s%2s%4d     0.000   0.000   0.000  1.00 10.00",
                  resName, chain, resSeq);
    _atom = PDBrec(PDB(line));
  }
  // A position one of its atoms can take, as a sphere.
  void bumper(const Point3d& p, float radius) { _bumpers.emplace_back(p, radius); }

  int type() override { return _kind; }
  bool isComplete() const override { return _complete; }
  bool hasHires() const override { return !_fine.empty(); }
  bool canFlip() const override { return _kind == 2; }
  bool canRotate() const override { return _kind != 2; }
  int flipState() const override { return current().flip; }
  bool markFlipAtoms() override {
    ++markFlipCalls;
    return flipState() != 0;
  }
  void finalize(int nBondCutoff, bool, bool, bool, AtomPositions&, DotSphManager&) override {
    finalizedWith = nBondCutoff;
    descrAtFinalize = _descr;
  }
  const PDBrec& exampleAtom() const override { return _atom; }
  int makebumpers(std::vector<BumperPoint>& points, int moverNumber,
                  float& maxVDWrad) override {
    moverNumberSeen = moverNumber;
    int k = 0;
    for (const auto& [p, r] : _bumpers) {
      points.emplace_back(p, moverNumber, k++, r);
      if (r > maxVDWrad) maxVDWrad = r;
    }
    return k;
  }
  std::list<AtomDescr> getAtDescOfAllPos(float&) override { return atoms; }
  void footprint(std::vector<Sphere>& out) const override {
    out.push_back({_atom.loc(), 0.0});
    for (const auto& [p, r] : _bumpers) out.push_back({p, 0.0});
  }
  int movingAtomCount() const override { return 0; }
  void setHydAngle(double, AtomPositions&) override {}
  int numOrientations(SearchStrategy ss) override {
    return static_cast<int>(ss == LOW_RES ? _coarse.size() : _fine.size());
  }
  void limitOrientations(bool, SearchStrategy) override {}
  bool setOrientation(int o, AtomPositions&, SearchStrategy ss) override {
    if (ss == LOW_RES && o == failAt) return false;
    const int n = numOrientations(ss);
    if (o < 0 || o >= n) return false;
    if (ss == LOW_RES) {
      _orientation = o;
      _fineActive = false;
    } else {
      _hiResOrientation = o;
      _fineActive = true;
    }
    moves.emplace_back(ss, o);
    return true;
  }
  bool isDefaultO(int o, SearchStrategy ss) const override {
    const auto& set = ss == LOW_RES ? _coarse : _fine;
    return o >= 0 && o < static_cast<int>(set.size()) && set[o].isDefault;
  }
  std::string describeOrientation() const override { return text.empty() ? current().text : text; }
  double determineScore(AtomPositions& xyz, DotSphManager&, int, float, float, double& penalty,
                        float& bump, float& hb, bool& badBump) override {
    hookOnWhileScoring = xyz.dotSubsetHookOn();
    listWhileScoring = xyz.atomsToScore();
    const Orientation& o = current();
    penalty = o.penalty;
    bump = o.bump;
    hb = o.hb;
    badBump = o.badBump;
    if (!_initScoreSet) {
      _initScore = o.score;
      _initHasBadBump = o.badBump;
      _initScoreSet = true;
    }
    return o.score;
  }

  // Set by the test.
  bool _complete = true;
  int failAt = -1;        // a coarse orientation that cannot be set
  std::string text;       // fixed orientation text, when not empty
  std::list<AtomDescr> atoms;  // positions the score hypergraph sees

  // Observed.
  int finalizedWith = -1;
  std::string descrAtFinalize;
  int moverNumberSeen = -1;
  int markFlipCalls = 0;
  bool hookOnWhileScoring = false;
  const AtomPositions::AtomsToScore* listWhileScoring = nullptr;
  std::vector<std::pair<SearchStrategy, int>> moves;

private:
  const Orientation& current() const {
    static const Orientation none;
    if (_fineActive && _hiResOrientation < static_cast<int>(_fine.size()))
      return _fine[_hiResOrientation];
    if (_orientation < static_cast<int>(_coarse.size())) return _coarse[_orientation];
    return none;
  }

  int _kind;
  std::vector<Orientation> _coarse;
  std::vector<Orientation> _fine;
  bool _fineActive = false;
  PDBrec _atom;
  std::vector<std::pair<Point3d, float>> _bumpers;
};

#endif
