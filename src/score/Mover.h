// An adjustable group of the model: a rotating methyl or NH3+ group, a rotating
// OH or SH hydrogen, or the flip of an Asn, Gln or His side chain.
//
// The optimiser drives every group through this interface: list the group's
// orientations, put the group into one (moving its atoms in the shared records
// and in the atom grid), score it, and describe it.  The change report reads the
// fields the optimiser leaves behind, so they are public.
#ifndef HAPSEL_SCORE_MOVER_H
#define HAPSEL_SCORE_MOVER_H

#include <list>
#include <map>
#include <string>
#include <vector>

#include "model/AtomDescr.h"
#include "score/BumperPoint.h"
#include "score/LocBlk.h"
#include "toolclasses/OrderedTasks.h"

class AtomPositions;
class DotSphManager;
class PDBrec;

class Mover {
public:
  // LOW_RES: the coarse orientation set; HIGH_RES: the fine set around the
  // current coarse orientation.
  enum SearchStrategy { LOW_RES = 0, HIGH_RES = 1 };

  // Scores start far below any real score so that the first one seen wins.
  static constexpr double LowestScore = -9.9e+99;

  Mover() {
    resetFlipMaxScore(0);
    resetFlipMaxScore(1);
  }
  Mover(const Mover&) = delete;
  Mover& operator=(const Mover&) = delete;
  virtual ~Mover() = default;

  // 0 methyl/NH3+ rotor, 1 OH/SH rotor, 2 amide or histidine flip.
  virtual int type() = 0;
  // All atoms the group needs were found.
  virtual bool isComplete() const = 0;
  // The fine search is worth running.
  virtual bool hasHires() const = 0;
  virtual bool canFlip() const = 0;
  virtual bool canRotate() const = 0;
  // 0 unflipped, 1 flipped.
  virtual int flipState() const = 0;
  // Writes "flip" on the flipped atoms when in a flipped orientation.
  virtual bool markFlipAtoms() = 0;
  // Called once every atom of the model exists: bonded lists, candidate angles,
  // alternative positions.
  virtual void finalize(int nBondCutoff, bool useXplorNames, bool useOldNames,
                        bool backboneModel, AtomPositions& xyz, DotSphManager& dotBucket) = 0;
  // An atom that stands for the group's residue.
  virtual const PDBrec& exampleAtom() const = 0;
  // Appends a bumper point for every position a moving atom can take; raises
  // maxVDWrad to the largest radius used; returns the number of points added.
  virtual int makebumpers(std::vector<BumperPoint>& points, int moverNumber,
                          float& maxVDWrad) = 0;
  // Every distinct position of every scored atom over all coarse orientations.
  virtual std::list<AtomDescr> getAtDescOfAllPos(float& maxVDWrad) = 0;
  // Appends spheres that hold every position each atom the group scores or moves
  // can take, in any orientation, before or after finalize.
  virtual void footprint(std::vector<Sphere>& out) const = 0;
  // How many of its atoms move when the group changes orientation.
  virtual int movingAtomCount() const = 0;
  // Whether finalize moves atoms (a hydroxyl turns its hydrogen to its least
  // clashing angle there); the other groups only read around them.
  virtual bool movesWhenFinalized() const { return false; }
  // Rotors: turn the hydrogens to this dihedral (degrees).
  virtual void setHydAngle(double newAng, AtomPositions& xyz) = 0;
  virtual int numOrientations(SearchStrategy ss) = 0;
  // Flips: keep only the unflipped (doFlip false) or flipped half.
  virtual void limitOrientations(bool doFlip, SearchStrategy ss) = 0;
  // Moves the atoms into that orientation; false when it cannot be set.
  virtual bool setOrientation(int orientation, AtomPositions& xyz, SearchStrategy ss) = 0;
  virtual bool isDefaultO(int oi, SearchStrategy ss) const = 0;
  virtual std::string describeOrientation() const = 0;
  // The contact score of the group's atoms where they are now; the orientation
  // penalty goes to `penalty` and is not included in the result.
  virtual double determineScore(AtomPositions& xyz, DotSphManager& dotBucket, int nBondCutoff,
                                float probeRadius, float pmag, double& penalty,
                                float& bumpScore, float& hbScore, bool& hasBadBump) = 0;

  void resetFlipMaxScore(int fs) {
    const int i = fs == 0 ? 0 : 1;
    _flipMaxScore[i] = LowestScore;
    _flipMaxBadBump[i] = false;
  }
  // Keeps the best score seen in a flip state (a tie keeps the earlier one).
  void trackFlipMaxScore(int fs, double val, bool hasBadBump) {
    const int i = fs == 0 ? 0 : 1;
    if (val > _flipMaxScore[i]) {
      _flipMaxScore[i] = val;
      _flipMaxBadBump[i] = hasBadBump;
    }
  }

  std::string _descr;  // registry key, copied in when the movers are finalized
  double _bestScore = LowestScore;
  double _initScore = LowestScore;  // score of the first orientation ever scored
  double _flipMaxScore[2];
  bool _flipMaxBadBump[2];
  int _orientation = 0;
  int _hiResOrientation = 0;
  int _bestOrientation = 0;
  int _bestHiResOrientation = 0;
  bool _bestHasBadBump = false;
  bool _initHasBadBump = false;
  bool _initScoreSet = false;
  // The group takes part in optimisation; cleared for groups the model or the
  // user's orientation file fixes.
  bool _valid = false;
  // Groups whose bumper points overlap this one's, by key (not owned).
  std::map<std::string, Mover*> _touchingMovers;
};

#endif
