/*
 * Holds the shared machinery for hydrogens turning about one bond, and the mover for methyl and
 * NH3+ groups built on it. The functions of namespace rotor keep no state of their own: the mover
 * passes in its atoms, current angle, bonded lists and neighbourhood caches. Lists and caches are
 * matched to atoms by position, the heavy atom at 0 and the hydrogens after it in list order, so
 * makeBondedLists has to run again if hydrogens are added. Moves go through turnHydrogens, which
 * keeps the atom grid in step with the coordinates.
 */
#include "score/RotMethyl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "chem/ElementInfo.h"
#include "score/AtomPositions.h"
#include "score/DotSph.h"
#include "toolclasses/utility.h"

namespace rotor {

// The lists own their records, so these are deleted here; clearing afterwards leaves no stale
// pointers, and a second call finds nothing to delete.
void releaseBondedLists(BondedLists& lists) {
  for (std::list<PDBrec*>& l : lists) {
    for (PDBrec* r : l) delete r;
  }
  lists.clear();
}

void turnHydrogens(std::list<PDBrec>& hydrogens, double delta, const Point3d& axisPos,
                   const Point3d& heavyPos, AtomPositions& xyz) {
  // A turn this small is not worth touching the grid for.
  if (std::fabs(delta) <= 0.0001) return;
  for (PDBrec& h : hydrogens) {
    // The old place is saved before the atom moves, because reposition needs it along with the
    // record that already holds the new one.
    const Point3d prev = h.loc();
    h.loc(prev.rotate(delta, axisPos, heavyPos));
    xyz.reposition(prev, h);
  }
}

void turnToOrientation(Mover& m, int orientation, Mover::SearchStrategy ss, double target,
                       std::list<PDBrec>& hydrogens, double& angle, const Point3d& axisPos,
                       const Point3d& heavyPos, AtomPositions& xyz) {
  // When the target is within 0.1 degree nothing turns and angle keeps its old value, so it still
  // tells where the hydrogens are. The difference is not folded: from 180 to -179 the turn is
  // -359, which ends in the same place as +1.
  if (std::fabs(target - angle) > 0.1) {
    turnHydrogens(hydrogens, target - angle, axisPos, heavyPos, xyz);
    angle = target;
  }
  // Recorded even when nothing turned. A fine orientation leaves the coarse one alone, since fine
  // angles are counted from it.
  if (ss == Mover::LOW_RES) {
    m._orientation = orientation;
  } else {
    m._hiResOrientation = orientation;
  }
}

namespace {

// The group's own atoms, for the bond rules of bondedList.
std::list<PDBrec*> groupAtoms(PDBrec& heavy, std::list<PDBrec>& hydrogens) {
  // These pointers lead into the mover's own atoms; unlike the bonded lists they own nothing and
  // must not be released.
  std::list<PDBrec*> group{&heavy};
  for (PDBrec& h : hydrogens) group.push_back(&h);
  return group;
}

void appendBondedList(const PDBrec& a, int nBondCutoff, const std::list<PDBrec*>& group,
                      AtomPositions& xyz, BondedLists& lists) {
  // The outer radius is the one independenceDistance takes for bonded atoms, 5.0 for a cutoff of
  // 4. Change both together, or groups running at the same time could share atoms.
  const std::vector<PDBrec*> nearby =
      xyz.neighbors(a.loc(), a.elem().covalentRadius(), nBondCutoff * 0.5 + 3.0);
  std::list<PDBrec*> bonded;
  bondedList(a, nearby, nBondCutoff, group, bonded);
  // Added even when empty, so that list i keeps belonging to atom i.
  lists.push_back(std::move(bonded));
}

// One atom's part of scoreAtoms.
// The group turns about its heavy atom, the pivot of the neighbourhood.
double scoreOne(const PDBrec& a, const std::list<PDBrec*>& bonded, NeighbourCache* near,
                const Point3d& pivot, AtomPositions& xyz, DotSphManager& dotBucket,
                float probeRadius, bool onlyBumps, float& bump, float& hb, bool& badBump) {
  const float rad = a.elem().explicitHRadius();
  // The farthest at which an atom of the largest radius can still matter to this one. It stays
  // within the scoring reach that independenceDistance allows for.
  const float nearby = ElementInfo::StdElemTbl().maxExplicitHRadius() + probeRadius + rad;
  float b = 0.0f, h = 0.0f;
  bool bad = false;
  const double s =
      near != nullptr
          ? xyz.atomScore(a, a.loc(), nearby, bonded, dotBucket.fetch(rad), probeRadius,
                          onlyBumps, b, h, bad, *near, pivot)
          : xyz.atomScore(a, a.loc(), nearby, bonded, dotBucket.fetch(rad), probeRadius,
                          onlyBumps, b, h, bad);
  // The atom's scores are added to the group's totals, which scoreAtoms sets to zero beforehand;
  // one bad bump marks the whole group.
  bump += b;
  hb += h;
  badBump = badBump || bad;
  return s;
}

}  // namespace

void makeBondedLists(PDBrec& heavy, std::list<PDBrec>& hydrogens, int nBondCutoff,
                     AtomPositions& xyz, BondedLists& lists, Neighbourhoods& near) {
  // Frees the records of an earlier call, so finalizing again leaks nothing.
  releaseBondedLists(lists);
  const std::list<PDBrec*> group = groupAtoms(heavy, hydrogens);
  appendBondedList(heavy, nBondCutoff, group, xyz, lists);
  for (const PDBrec& h : hydrogens) appendBondedList(h, nBondCutoff, group, xyz, lists);
  // One empty cache per atom, which also drops whatever was gathered before.
  near.assign(lists.size(), NeighbourCache{});
}

double scoreAtoms(const PDBrec& heavy, const std::list<PDBrec>& hydrogens,
                  const BondedLists& lists, Neighbourhoods& near, AtomPositions& xyz,
                  DotSphManager& dotBucket, float probeRadius, bool onlyBumps, float& bump,
                  float& hb, bool& badBump) {
  // An atom scored before its bonded list was made (finalize not yet run)
  // excludes nothing.
  static const std::list<PDBrec*> none;
  // The index is checked because there may be fewer lists than atoms; likewise an atom without a
  // cache is scored by the uncached call.
  const auto bondedOf = [&lists](std::size_t i) -> const std::list<PDBrec*>& {
    return i < lists.size() ? lists[i] : none;
  };
  bump = 0.0f;
  hb = 0.0f;
  badBump = false;
  const auto nearOf = [&near](std::size_t i) -> NeighbourCache* {
    return i < near.size() ? &near[i] : nullptr;
  };
  // The heavy atom stays put while the group turns, so one pivot serves all its atoms in every
  // orientation.
  const Point3d pivot = heavy.loc();
  double score = scoreOne(heavy, bondedOf(0), nearOf(0), pivot, xyz, dotBucket, probeRadius,
                          onlyBumps, bump, hb, badBump);
  std::size_t i = 1;
  for (const PDBrec& h : hydrogens) {
    score += scoreOne(h, bondedOf(i), nearOf(i), pivot, xyz, dotBucket, probeRadius,
                      onlyBumps, bump, hb, badBump);
    ++i;
  }
  return score;
}

std::list<AtomDescr> describeAllPositions(PDBrec& heavy, std::list<PDBrec>& hydrogens,
                                          const std::vector<double>& angles,
                                          double currentAngle, const Point3d& axisPos,
                                          const Point3d& heavyPos) {
  const int resno = heavy.resno();
  std::list<AtomDescr> all;
  // The heavy atom's entry also keeps the list from being empty, which the std::next below relies
  // on.
  all.emplace_back(heavy.loc(), resno, heavy.elem().explicitHRadius(), &heavy);
  for (PDBrec& h : hydrogens) {
    for (double a : angles) {
      // The angles are dihedrals, so the turn is the difference from the current one; the hydrogen
      // itself is not moved.
      all.emplace_back(h.loc().rotate(a - currentAngle, axisPos, heavyPos), resno,
                       h.elem().explicitHRadius(), &h);
    }
  }
  all.sort();  // stable: equal keys keep their order
  // Drop each entry that repeats the last one kept.
  auto kept = all.begin();
  for (auto it = std::next(kept); it != all.end();) {
    // Comparing with the last kept entry is enough because sorting has brought equal entries
    // together.
    if (*it == *kept) {
      it = all.erase(it);
    } else {
      kept = it++;
    }
  }
  return all;
}

// Offsets are turns from where the hydrogens stand now, not dihedrals. Numbering runs on across
// hydrogens: with 12 offsets the second hydrogen starts at 12. The radius passed in is only ever
// raised, so one variable can serve several movers.
int addBumpers(const std::list<PDBrec>& hydrogens, const std::vector<double>& offsets,
               const Point3d& axisPos, const Point3d& heavyPos,
               std::vector<BumperPoint>& points, int moverNumber,
               float& maxRadius) {
  int n = 0;
  for (const PDBrec& h : hydrogens) {
    const float rad = h.elem().explicitHRadius();
    for (double off : offsets) {
      const Point3d p = h.loc().rotate(off, axisPos, heavyPos);
      points.emplace_back(p, moverNumber, n++, rad);
      if (rad > maxRadius) maxRadius = rad;
    }
  }
  return n;
}

void footprint(const Point3d& heavyPos, const PDBrec& heavy, const std::list<PDBrec>& hydrogens,
               std::vector<Sphere>& out) {
  // A margin far above rounding: a turned hydrogen keeps its distance.
  constexpr double Margin = 0.05;
  // The longest hydrogen distance bounds every place a turn can reach: 0.96 gives a sphere of
  // radius 1.01. Without hydrogens only the margin is left.
  double reach = 0.0;
  for (const PDBrec& h : hydrogens) reach = std::max(reach, distance2(h.loc(), heavyPos));
  out.push_back({heavyPos, reach + Margin});
  // The heavy atom's own location gets a sphere too, as heavyPos is given separately and need not
  // be equal to it.
  out.push_back({heavy.loc(), Margin});
}

}  // namespace rotor

// The angle given must be the hydrogens' present dihedral, because later turns start from it. Both
// names are padded to seven characters so that the reported angles line up.
RotMethyl::RotMethyl(const Point3d& heavyPos, const Point3d& axisPos, double ang,
                     const PDBrec& heavyAtom)
    : _heavyPos(heavyPos), _axisPos(axisPos), _heavyAtom(heavyAtom), _angle(ang),
      _grpName(heavyAtom.elem().atomicNumber() == 7 ? "NH3+   " : "methyl ") {
  _valid = true;
}

RotMethyl::~RotMethyl() { rotor::releaseBondedLists(_bnded); }

// Leaves the hydrogens where they are: the orientations follow from the symmetry and need no scan.
void RotMethyl::finalize(int nBondCutoff, bool, bool, bool, AtomPositions& xyz,
                         DotSphManager&) {
  if (!isComplete()) return;
  rotor::makeBondedLists(_heavyAtom, _rot, nBondCutoff, xyz, _bnded, _near);
}

double RotMethyl::orientationAngle(int oi, SearchStrategy ss) const {
  const int k = rotor::ladderSteps(oi);
  const int s = rotor::ladderSign(oi);
  double a;
  if (ss == LOW_RES) {
    // With three hydrogens 120 degrees apart these four turns fill the circle in 30-degree steps;
    // a fifth, 120, would repeat 240.
    a = 180.0 + s * 30 * k;  // 180, 210, 150, 240
  } else {
    const int c = _orientation;
    const int K = rotor::ladderSteps(c);
    if (c == 0) {
      a = 180.0 + s * k;  // 180, 181, 179, ... 151, 210
    } else if (c % 2 != 0) {
      // Starts on the side towards 180 and moves away. For c = 1 (coarse 210), oi 0 gives 180, oi
      // 30 gives 210 and oi 59 gives 239.
      a = 180.0 + 30 * K + (oi - 30);  // coarse angle -30 ... +29
    } else {
      // The mirror image: for c = 2 (coarse 150), oi 0 gives 180, oi 30 gives 150 and oi 59 gives
      // 121.
      a = 180.0 - 30 * K + (30 - oi);  // coarse angle +30 ... -29
    }
  }
  return clampAngle(a, -180);
}

bool RotMethyl::setOrientation(int orientation, AtomPositions& xyz, SearchStrategy ss) {
  rotor::turnToOrientation(*this, orientation, ss, orientationAngle(orientation, ss), _rot,
                           _angle, _axisPos, _heavyPos, xyz);
  return true;
}

void RotMethyl::setHydAngle(double newAng, AtomPositions& xyz) {
  rotor::turnHydrogens(_rot, newAng - _angle, _axisPos, _heavyPos, xyz);
  _angle = clampAngle(newAng, -180);
}

bool RotMethyl::isDefaultO(int oi, SearchStrategy ss) const {
  // A fine orientation can count as the starting one only under coarse orientation 0.
  const int o = (ss == HIGH_RES) ? _orientation : oi;
  if (o != 0) return false;
  // Tests where the hydrogens stand now, so the orientation has to be set before asking. Folding
  // lets -179.5 pass as half a degree from 180, while 181 just fails.
  return std::fabs(clampAngle(180.0 - _angle, -180)) < 1.0;
}

std::string RotMethyl::describeOrientation() const {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s%4.0f", _grpName.c_str(), _angle);
  return buf;
}

double RotMethyl::determineScore(AtomPositions& xyz, DotSphManager& dotBucket, int,
                                 float probeRadius, float, double& penalty, float& bumpScore,
                                 float& hbScore, bool& hasBadBump) {
  penalty = 0.0;
  const double score = rotor::scoreAtoms(_heavyAtom, _rot, _bnded, _near, xyz, dotBucket,
                                         probeRadius, false, bumpScore, hbScore, hasBadBump);
  // Kept from the first call only, so later orientations do not overwrite the starting score.
  if (!_initScoreSet) {
    _initScore = score;
    _initHasBadBump = hasBadBump;
    _initScoreSet = true;
  }
  return score;
}

int RotMethyl::makebumpers(std::vector<BumperPoint>& points, int moverNumber,
                           float& maxVDWrad) {
  // A span of 120 degrees is enough: three evenly spaced hydrogens together cover the circle in 36
  // places.
  static const std::vector<double> offsets = {-60, -50, -40, -30, -20, -10,
                                              0,   10,  20,  30,  40,  50};
  return rotor::addBumpers(_rot, offsets, _axisPos, _heavyPos, points, moverNumber,
                           maxVDWrad);
}

void RotMethyl::footprint(std::vector<Sphere>& out) const {
  rotor::footprint(_heavyPos, _heavyAtom, _rot, out);
}

// Must count each atom that turnHydrogens repositions, since makeRoomForMoves reserves grid room
// by this number.
int RotMethyl::movingAtomCount() const { return static_cast<int>(_rot.size()); }

std::list<AtomDescr> RotMethyl::getAtDescOfAllPos(float&) {
  std::vector<double> angles;
  // Only the coarse angles are listed, and working them out moves nothing.
  for (int o = 0; o < NumCoarse; ++o) angles.push_back(orientationAngle(o, LOW_RES));
  return rotor::describeAllPositions(_heavyAtom, _rot, angles, _angle, _axisPos, _heavyPos);
}
