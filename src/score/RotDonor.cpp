/*
 * Works out a polar hydrogen's own list of directions, then turns, scores and describes it through
 * the helpers of namespace rotor. The finalize step must come first: it makes the bonded lists
 * that scoring excludes atoms by, then fills _angles from partner directions and the best angle of
 * a scan. After that a coarse orientation is an index into _angles, and a fine one counts from the
 * coarse orientation set before it. Turns are made by difference from _angle, so _angle must match
 * where the hydrogen stands.
 */
#include "score/RotDonor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "chem/ElementInfo.h"
#include "score/AtomPositions.h"
#include "score/DotSph.h"
#include "score/FlipMemo.h"
#include "toolclasses/utility.h"

RotDonor::RotDonor(const Point3d& heavyPos, const Point3d& axisPos, double ang,
                   const PDBrec& heavyAtom)
    : _heavyPos(heavyPos), _axisPos(axisPos), _heavyAtom(heavyAtom), _angle(ang) {
  _valid = true;
}

RotDonor::~RotDonor() { rotor::releaseBondedLists(_bnded); }

// Each angle is compared with the last one kept, not with its sorted neighbour: 180, 178, 60, 57,
// 52 gives 180, 60, 52, where 52 stays because it is 8 degrees from 60.
std::vector<double> RotDonor::distinctAngles(std::vector<double> candidates) {
  std::sort(candidates.begin(), candidates.end(), std::greater<double>());
  std::vector<double> kept;
  for (double a : candidates) {
    // Below -175 an angle lies within 5 degrees of +180 across the fold, where
    // the largest candidates sit.
    if (kept.empty() || (std::fabs(kept.back() - a) > 5.0 && a >= -175.0)) {
      kept.push_back(a);
    }
  }
  return kept;
}

std::vector<double> RotDonor::partnerAngles(bool useXplorNames, bool useOldNames,
                                            bool backboneModel, AtomPositions& xyz) const {
  std::vector<double> found;
  // Nothing to point without a hydrogen.
  if (_rot.empty()) return found;
  // A sulphur's hydrogen bonds are longer than an oxygen's.
  const double extra = _heavyAtom.elem().atomicNumber() == 16 ? 1.3 : 1.0;
  const ElementInfo* hpol = ElementInfo::StdElemTbl().element("Hpol");
  const double polarHRadius = hpol != nullptr ? hpol->explicitHRadius() : 0.0;
  const Point3d hLoc = _rot.front().loc();

  // independenceDistance counts on this 4.0 reach; a longer search here could read atoms that
  // another thread is moving.
  for (const PDBrec* b : xyz.neighbors(_heavyPos, 0.001, 4.0)) {
    if (!b->elem().isAcceptor() &&
        !FlipMemo::isHBDonorOrAcceptorFlipped(*b, useXplorNames, useOldNames,
                                              backboneModel)) {
      continue;
    }
    // How far the partner lies inside bonding reach, as a negative number. With radii of 1.0 for
    // the hydrogen and 1.4 for the partner, an oxygen reaches 3.4: a partner at 3.0 gives one
    // direction, at 2.6 (gap -0.8) three, at 2.4 (gap -1.0) five.
    const double gap = distance2(_heavyPos, b->loc()) -
                       (extra + polarHRadius + b->elem().explicitHRadius());
    if (gap >= -0.001 || diffAltLoc(_heavyAtom, *b)) continue;
    // The hydrogen points straight at b at this dihedral.
    const double a = _angle + dihedral(b->loc(), _heavyPos, _axisPos, hLoc);
    // The current angle plus the turn still needed is the same dihedral wherever the hydrogen
    // points now: 170 plus 30 is 200, kept as -160.
    found.push_back(clampAngle(a, -180));
    // A close partner may be reached a little off its axis as well.
    if (gap < -0.7) {
      found.push_back(clampAngle(a - 15.0, -180));
      found.push_back(clampAngle(a + 15.0, -180));
    }
    if (gap < -0.9) {
      found.push_back(clampAngle(a - 30.0, -180));
      found.push_back(clampAngle(a + 30.0, -180));
    }
  }
  return found;
}

double RotDonor::leastClashingAngle(const std::vector<double>& avoid, AtomPositions& xyz,
                                    DotSphManager& dotBucket) {
  double best = Mover::LowestScore;
  double bestAngle = 180.0;
  for (int i = 0; i < 36; ++i) {
    // Runs 180, 190, 170, 200 ... up to 360, so the 36 steps meet each ten-degree direction once.
    const double t = 180.0 + rotor::ladderSign(i) * 10.0 * rotor::ladderSteps(i);
    const double ct = clampAngle(t, -180);
    // The difference is folded before the test, so 180 and -175 count as 5 degrees apart. A
    // candidate at 60 rules out 60 alone, one at 63 rules out 60 and 70.
    const bool nearCandidate = std::any_of(avoid.begin(), avoid.end(), [ct](double c) {
      return std::fabs(clampAngle(ct - c, -180)) < 10.0;
    });
    if (nearCandidate) continue;
    // Each trial really moves the hydrogen in the grid and leaves it there; the caller has to turn
    // it to the returned angle.
    setHydAngle(t, xyz);
    const double s = bumpsThisAngle(xyz, dotBucket);
    if (s > best) {  // a tie keeps the angle closer to 180
      best = s;
      bestAngle = t;
    }
  }
  return bestAngle;
}

void RotDonor::finalize(int nBondCutoff, bool useXplorNames, bool useOldNames,
                        bool backboneModel, AtomPositions& xyz, DotSphManager& dotBucket) {
  if (!isComplete()) return;
  // Must precede the scan, whose scores leave out the bonded atoms by these lists.
  rotor::makeBondedLists(_heavyAtom, _rot, nBondCutoff, xyz, _bnded, _near);

  std::vector<double> candidates =
      partnerAngles(useXplorNames, useOldNames, backboneModel, xyz);
  const double bestAngle = leastClashingAngle(candidates, xyz, dotBucket);
  setHydAngle(bestAngle, xyz);  // the hydrogen stays here
  // Added with or without partners, so the coarse set has at least one angle.
  candidates.push_back(clampAngle(bestAngle, -180));

  _angles = distinctAngles(std::move(candidates));
  _numCoarse = static_cast<int>(_angles.size());
}

double RotDonor::coarseAngle(int oi) const {
  return (oi >= 0 && oi < _numCoarse) ? _angles[oi] : 180.0;
}

// A fine angle depends on _orientation, so the coarse orientation has to be set first. From a
// coarse 175, oi 19 gives 185, returned as -175.
double RotDonor::orientationAngle(int oi, SearchStrategy ss) const {
  if (ss == LOW_RES) return clampAngle(coarseAngle(oi), -180);
  // 0, +1, -1, +2, -2, ... +9, -9, +10 degrees from the coarse angle.
  return clampAngle(coarseAngle(_orientation) + rotor::ladderSign(oi) * rotor::ladderSteps(oi),
                    -180);
}

bool RotDonor::setOrientation(int orientation, AtomPositions& xyz, SearchStrategy ss) {
  rotor::turnToOrientation(*this, orientation, ss, orientationAngle(orientation, ss), _rot,
                           _angle, _axisPos, _heavyPos, xyz);
  return true;
}

void RotDonor::setHydAngle(double newAng, AtomPositions& xyz) {
  // The turn uses the angle as given and only the stored value is folded: going from 170 to 190
  // turns by 20 and stores -170.
  rotor::turnHydrogens(_rot, newAng - _angle, _axisPos, _heavyPos, xyz);
  _angle = clampAngle(newAng, -180);
}

std::string RotDonor::describeOrientation() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "   rot %4.0f", _angle);
  return buf;
}

double RotDonor::bumpsThisAngle(AtomPositions& xyz, DotSphManager& dotBucket) {
  float bump = 0.0f, hb = 0.0f;
  bool bad = false;
  return rotor::scoreAtoms(_heavyAtom, _rot, _bnded, _near, xyz, dotBucket, 0.0f, true, bump, hb,
                           bad);
}

double RotDonor::determineScore(AtomPositions& xyz, DotSphManager& dotBucket, int,
                                float probeRadius, float, double& penalty, float& bumpScore,
                                float& hbScore, bool& hasBadBump) {
  penalty = 0.0;
  const double score = rotor::scoreAtoms(_heavyAtom, _rot, _bnded, _near, xyz, dotBucket,
                                         probeRadius, false, bumpScore, hbScore, hasBadBump);
  // The first call fixes the starting score for wherever the hydrogen stands then. The scan in
  // finalize goes through bumpsThisAngle and so does not set it.
  if (!_initScoreSet) {
    _initScore = score;
    _initHasBadBump = hasBadBump;
    _initScoreSet = true;
  }
  return score;
}

int RotDonor::makebumpers(std::vector<BumperPoint>& points, int moverNumber,
                          float& maxVDWrad) {
  static const std::vector<double> offsets = [] {
    std::vector<double> v;
    // Stops at 170 because +180 would repeat -180: 36 places per hydrogen.
    for (int d = -180; d <= 170; d += 10) v.push_back(d);
    return v;
  }();
  return rotor::addBumpers(_rot, offsets, _axisPos, _heavyPos, points, moverNumber,
                           maxVDWrad);
}

void RotDonor::footprint(std::vector<Sphere>& out) const {
  rotor::footprint(_heavyPos, _heavyAtom, _rot, out);
}

int RotDonor::movingAtomCount() const { return static_cast<int>(_rot.size()); }

// Until finalize has filled _angles, only the heavy atom is listed.
std::list<AtomDescr> RotDonor::getAtDescOfAllPos(float&) {
  return rotor::describeAllPositions(_heavyAtom, _rot, _angles, _angle, _axisPos, _heavyPos);
}
