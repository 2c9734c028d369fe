// A polar hydrogen that turns about the bond to its heavy atom: the hydrogen of
// a hydroxyl (serine, threonine, tyrosine, het groups) or of a thiol (cysteine).
//
// Unlike a methyl the group has no symmetric set of positions, so it works out
// its own when it is finalized: one direction straight at each hydrogen-bond
// partner close enough to be reached (with side directions for close partners),
// plus the least-clashing direction of a 10-degree scan round the full circle.
// The fine search tries 1-degree steps from 9 below to 10 above the chosen one
// (0, +1, -1, ... -9, +10).  Nothing penalises leaving the starting angle, and
// no orientation counts as the starting one.
//
//     auto m = std::make_unique<RotDonor>(og.loc(), cb.loc(),
//                                         dihedral(hg.loc(), og.loc(), cb.loc(), ca.loc()), og);
//     m->insertHatom(hg);
//     m->finalize(nBondCutoff, useXplorNames, useOldNames, bbModel, xyz, dots);
//     for (int o = 0; o < m->numOrientations(Mover::LOW_RES); ++o) ...
#ifndef HAPSEL_SCORE_ROTDONOR_H
#define HAPSEL_SCORE_ROTDONOR_H

#include <list>
#include <map>
#include <string>
#include <vector>

#include "model/AtomDescr.h"
#include "model/PDBrec.h"
#include "score/BumperPoint.h"
#include "score/LocBlk.h"
#include "score/Mover.h"
#include "score/RotMethyl.h"
#include "toolclasses/Point3d.h"

class AtomPositions;
class DotSphManager;

class RotDonor : public Mover {
public:
  static constexpr int NumFine = 20;

  // heavyPos: the oxygen or sulphur; axisPos: the atom bonded to it across the
  // rotation axis; ang: the dihedral of the hydrogen (hydrogen, heavy atom, axis
  // atom, reference atom), in degrees.
  RotDonor(const Point3d& heavyPos, const Point3d& axisPos, double ang,
           const PDBrec& heavyAtom);
  ~RotDonor() override;

  // Adds one more hydrogen of the group (a new handle on its body), in front.
  void insertHatom(const PDBrec& h) { _rot.push_front(h); }

  int type() override { return 1; }
  bool isComplete() const override { return true; }
  bool hasHires() const override { return true; }
  bool canFlip() const override { return false; }
  bool canRotate() const override { return true; }
  int flipState() const override { return 0; }
  bool markFlipAtoms() override { return false; }
  // Makes the bonded lists, collects the directions towards hydrogen-bond
  // partners, scans the circle for the least-clashing direction (the hydrogen is
  // left there) and keeps the distinct candidate angles as the coarse set.
  void finalize(int nBondCutoff, bool useXplorNames, bool useOldNames, bool backboneModel,
                AtomPositions& xyz, DotSphManager& dotBucket) override;
  const PDBrec& exampleAtom() const override { return _heavyAtom; }
  int makebumpers(std::vector<BumperPoint>& points, int moverNumber,
                  float& maxVDWrad) override;
  std::list<AtomDescr> getAtDescOfAllPos(float& maxVDWrad) override;
  void footprint(std::vector<Sphere>& out) const override;
  int movingAtomCount() const override;
  bool movesWhenFinalized() const override { return true; }
  void setHydAngle(double newAng, AtomPositions& xyz) override;
  int numOrientations(SearchStrategy ss) override {
    return ss == LOW_RES ? _numCoarse : NumFine;
  }
  void limitOrientations(bool, SearchStrategy) override {}
  bool setOrientation(int orientation, AtomPositions& xyz, SearchStrategy ss) override;
  bool isDefaultO(int, SearchStrategy) const override { return false; }
  std::string describeOrientation() const override;
  double determineScore(AtomPositions& xyz, DotSphManager& dotBucket, int nBondCutoff,
                        float probeRadius, float pmag, double& penalty, float& bumpScore,
                        float& hbScore, bool& hasBadBump) override;

  // The clash-only score of the group where it is now (zero or negative): every
  // overlap, hydrogen bonds included, counts against it.
  double bumpsThisAngle(AtomPositions& xyz, DotSphManager& dotBucket);

  // The dihedral angle of orientation oi, in (-180, 180]; 180 for a coarse index
  // (or, for a fine one, a current coarse index) outside the coarse set.
  double orientationAngle(int oi, SearchStrategy ss) const;

  // The coarse set made from candidate angles: sorted in descending order; the
  // first is kept, and each later one that lies more than 5 degrees below the
  // last kept one and not below -175.
  static std::vector<double> distinctAngles(std::vector<double> candidates);

  double angle() const { return _angle; }
  const std::vector<double>& coarseAngles() const { return _angles; }
  const PDBrec& heavyAtom() const { return _heavyAtom; }
  const std::list<PDBrec>& hydrogens() const { return _rot; }
  const rotor::BondedLists& bondedLists() const { return _bnded; }

private:
  double coarseAngle(int oi) const;
  // The directions at which the hydrogen points straight at a hydrogen-bond
  // partner, with side directions for close partners.
  std::vector<double> partnerAngles(bool useXplorNames, bool useOldNames,
                                    bool backboneModel, AtomPositions& xyz) const;
  // The 10-degree scan, avoiding the directions already proposed; returns the
  // least-clashing angle (180 when every angle is avoided).
  double leastClashingAngle(const std::vector<double>& avoid, AtomPositions& xyz,
                            DotSphManager& dotBucket);

  Point3d _heavyPos;
  Point3d _axisPos;
  PDBrec _heavyAtom;
  std::list<PDBrec> _rot;  // newest first
  double _angle;           // current dihedral of the hydrogen, (-180, 180]
  rotor::BondedLists _bnded;
  rotor::Neighbourhoods _near;
  int _numCoarse = 0;
  std::vector<double> _angles;  // descending
};

#endif
