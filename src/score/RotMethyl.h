// A tetrahedral group of hydrogens that turns about one bond: a methyl group on
// carbon or an NH3+ group on nitrogen.
//
// The three hydrogens are staggered 120 degrees apart, so one dihedral angle
// describes all of them and the group repeats every 120 degrees.  The coarse
// search tries four angles 30 degrees apart starting from the staggered 180, the
// fine search 60 one-degree steps around the best of them.  Nothing penalises
// leaving the starting angle.
//
//     auto m = std::make_unique<RotMethyl>(cb.loc(), ca.loc(),
//                                          dihedral(h.loc(), cb.loc(), ca.loc(), n.loc()), cb);
//     m->insertHatom(h);              // the other two as they are built
//     m->finalize(nBondCutoff, false, false, false, xyz, dots);
//     m->setOrientation(1, xyz, Mover::LOW_RES);   // -150 degrees
//
// The free functions of namespace rotor are the turning, bonding and scoring
// machinery that this group shares with the rotating OH/SH hydrogen (RotDonor).
#ifndef HAPSEL_SCORE_ROTMETHYL_H
#define HAPSEL_SCORE_ROTMETHYL_H

#include <list>
#include <map>
#include <string>
#include <vector>

#include "model/AtomDescr.h"
#include "model/PDBrec.h"
#include "score/BumperPoint.h"
#include "score/LocBlk.h"
#include "score/Mover.h"
#include "score/NeighbourCache.h"
#include "toolclasses/Point3d.h"

class AtomPositions;
class DotSphManager;

namespace rotor {

// Per scored atom (the heavy atom, then each hydrogen), the atoms within the bond
// cutoff of it.  The handles are owned by the lists' holder.
using BondedLists = std::vector<std::list<PDBrec*>>;
// Per scored atom, in the same order, its neighbourhood gathered for all the
// orientations of the group.
using Neighbourhoods = std::vector<NeighbourCache>;

// The alternating ladder of the searches: entry o lies ladderSteps(o) steps
// above the start for odd o and below it for even o (0, +1, -1, +2, -2, ...).
inline int ladderSteps(int o) { return (o + 1) / 2; }
inline int ladderSign(int o) { return (o % 2 != 0) ? 1 : -1; }

// Deletes the handles of every list and empties the vector.
void releaseBondedLists(BondedLists& lists);

// Turns every hydrogen by delta degrees about the line from axisPos to heavyPos
// and moves its grid entry; a hydrogen is moved only when |delta| > 0.0001.
void turnHydrogens(std::list<PDBrec>& hydrogens, double delta, const Point3d& axisPos,
                   const Point3d& heavyPos, AtomPositions& xyz);

// Fills lists (released first) with one bonded list per scored atom, in the order
// heavy atom, then the hydrogens: the neighbours between the atom's covalent
// radius and nBondCutoff * 0.5 + 3.0 angstrom that lie within nBondCutoff bonds,
// with the group's own atoms taking part in the bond rules.
// The neighbourhoods are emptied, one per list.
void makeBondedLists(PDBrec& heavy, std::list<PDBrec>& hydrogens, int nBondCutoff,
                     AtomPositions& xyz, BondedLists& lists, Neighbourhoods& near);

// The contact score of the heavy atom and the hydrogens where they are now, each
// against the atoms around it with its bonded list excluded.  The nearby radius of
// an atom is the largest explicit-hydrogen radius + probeRadius + its own radius.
// bump and hb receive the sums of the clash and hydrogen-bond parts, badBump the
// or of the per-atom flags.  The neighbourhoods (one per list, or none) keep each
// atom's neighbours between calls; the score is the same with or without them.
double scoreAtoms(const PDBrec& heavy, const std::list<PDBrec>& hydrogens,
                  const BondedLists& lists, Neighbourhoods& near, AtomPositions& xyz,
                  DotSphManager& dotBucket,
                  float probeRadius, bool onlyBumps, float& bump, float& hb, bool& badBump);

// The heavy atom where it is, and each hydrogen turned from the current angle to
// each of the angles; sorted, with repeated positions dropped.  Every entry takes
// the heavy atom's residue number and its own atom's radius.
std::list<AtomDescr> describeAllPositions(PDBrec& heavy, std::list<PDBrec>& hydrogens,
                                          const std::vector<double>& angles,
                                          double currentAngle, const Point3d& axisPos,
                                          const Point3d& heavyPos);

// Adds a bumper point for each hydrogen turned by each offset (hydrogen by
// hydrogen, offsets in order), numbered from 0; raises maxRadius to the largest
// hydrogen radius; returns the number of points.
int addBumpers(const std::list<PDBrec>& hydrogens, const std::vector<double>& offsets,
               const Point3d& axisPos, const Point3d& heavyPos,
               std::vector<BumperPoint>& points, int moverNumber,
               float& maxRadius);

// Puts a rotor into an orientation: turns its hydrogens from angle to target
// unless they are there within 0.1 degrees, and records the orientation as the
// mover's coarse or fine one (even when nothing had to turn).
void turnToOrientation(Mover& m, int orientation, Mover::SearchStrategy ss, double target,
                       std::list<PDBrec>& hydrogens, double& angle, const Point3d& axisPos,
                       const Point3d& heavyPos, AtomPositions& xyz);

// The footprint of a rotating group: the hydrogens turn about an axis through
// the heavy atom, so each stays at its distance from it.
void footprint(const Point3d& heavyPos, const PDBrec& heavy, const std::list<PDBrec>& hydrogens,
               std::vector<Sphere>& out);

}  // namespace rotor

class RotMethyl : public Mover {
public:
  static constexpr int NumCoarse = 4;
  static constexpr int NumFine = 60;

  // heavyPos: the carbon or nitrogen carrying the hydrogens; axisPos: the atom
  // bonded to it across the rotation axis; ang: the dihedral of the first
  // hydrogen (hydrogen, heavy atom, axis atom, reference atom), in degrees.
  RotMethyl(const Point3d& heavyPos, const Point3d& axisPos, double ang,
            const PDBrec& heavyAtom);
  ~RotMethyl() override;

  // Adds one more hydrogen of the group (a new handle on its body), in front.
  void insertHatom(const PDBrec& h) { _rot.push_front(h); }

  int type() override { return 0; }
  bool isComplete() const override { return true; }
  bool hasHires() const override { return true; }
  bool canFlip() const override { return false; }
  bool canRotate() const override { return true; }
  int flipState() const override { return 0; }
  bool markFlipAtoms() override { return false; }
  void finalize(int nBondCutoff, bool useXplorNames, bool useOldNames, bool backboneModel,
                AtomPositions& xyz, DotSphManager& dotBucket) override;
  const PDBrec& exampleAtom() const override { return _heavyAtom; }
  int makebumpers(std::vector<BumperPoint>& points, int moverNumber,
                  float& maxVDWrad) override;
  std::list<AtomDescr> getAtDescOfAllPos(float& maxVDWrad) override;
  void footprint(std::vector<Sphere>& out) const override;
  int movingAtomCount() const override;
  void setHydAngle(double newAng, AtomPositions& xyz) override;
  int numOrientations(SearchStrategy ss) override {
    return ss == LOW_RES ? NumCoarse : NumFine;
  }
  void limitOrientations(bool, SearchStrategy) override {}
  bool setOrientation(int orientation, AtomPositions& xyz, SearchStrategy ss) override;
  bool isDefaultO(int oi, SearchStrategy ss) const override;
  std::string describeOrientation() const override;
  double determineScore(AtomPositions& xyz, DotSphManager& dotBucket, int nBondCutoff,
                        float probeRadius, float pmag, double& penalty, float& bumpScore,
                        float& hbScore, bool& hasBadBump) override;

  // The dihedral angle of orientation oi, in (-180, 180].  Fine orientations are
  // taken around the current coarse orientation.
  double orientationAngle(int oi, SearchStrategy ss) const;

  double angle() const { return _angle; }
  const std::string& groupName() const { return _grpName; }
  const PDBrec& heavyAtom() const { return _heavyAtom; }
  const std::list<PDBrec>& hydrogens() const { return _rot; }
  const rotor::BondedLists& bondedLists() const { return _bnded; }

private:
  Point3d _heavyPos;
  Point3d _axisPos;
  PDBrec _heavyAtom;
  std::list<PDBrec> _rot;  // newest first
  double _angle;           // current dihedral of the hydrogens, (-180, 180]
  std::string _grpName;    // "NH3+   " or "methyl "
  rotor::BondedLists _bnded;
  rotor::Neighbourhoods _near;
};

#endif
