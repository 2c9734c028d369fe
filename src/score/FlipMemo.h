// The 180-degree flips of the asparagine and glutamine amide ends and of the
// histidine ring, whose heavy atoms a crystal structure cannot tell apart.
//
// An amide oxygen and nitrogen scatter X-rays almost alike, and so do the ring
// carbons and nitrogens of histidine; the model may have them swapped.  A flip
// does not rotate anything: when the group is finalized, every place one of its
// atoms can take is computed once from the input coordinates (the swapped heavy
// atom places, and the hydrogen places on the swapped nitrogens), and an
// orientation then only moves atoms among those fixed places and switches
// hydrogens on or off.  Histidine has six orientations: ring as read or flipped,
// each with the proton on ND1 only, on NE2 only, or on both; the amides have two.
//
// The atoms of the residue are numbered as points from 1 (see the tables in
// FlipMemo.cpp); the first points are the ones that move, then the ones that are
// scored, then the ones only needed as bonded neighbours.  Points past the moved
// ones name the places the hydrogens take in a flipped orientation.
//
//     FlipMemo flip("HIS", false, false, false);
//     for (PDBrec* a : residueAtoms) flip.insertAtom(a);     // heavy atoms and H
//     flip.finalize(3, false, false, false, xyz, dots);     // freezes the places
//     flip.setOrientation(3, xyz, Mover::LOW_RES);          // "FLIP no HD1"
//     double penalty; float bump, hb; bool bad;
//     double s = flip.determineScore(xyz, dots, 3, 0.0f, 1.0f, penalty, bump, hb, bad);
#ifndef HAPSEL_SCORE_FLIPMEMO_H
#define HAPSEL_SCORE_FLIPMEMO_H

#include <array>
#include <list>
#include <map>
#include <string>
#include <string_view>

#include "model/PDBrec.h"
#include "score/Mover.h"
#include "toolclasses/Point3d.h"

class ResBlk;

class FlipMemo : public Mover {
public:
  // Point numbers run from 1; slot 0 is a placeholder atom at a marker place.
  static constexpr int NumPointSlots = 21;
  // The most alternate-conformation codes given flips for one residue.
  static constexpr int MaxAltCodes = 12;
  // Where slot 0 sits, and where a point whose atom was not found sits.
  static constexpr Point3d MarkerPosition{-999.9, -999.9, -999.9};

  // A flip of the residue with this name.  "HIS" uses the histidine names under
  // every naming setting; "ASN" and "GLN" use the current names, the X-PLOR
  // names (useXplorNames) or the old names (useOldNames, which wins).  Any other
  // name gives a group that is never valid and never complete.
  FlipMemo(std::string_view resName, bool useXplorNames, bool useOldNames, bool bbModel);
  ~FlipMemo() override = default;

  // --- the mover interface ------------------------------------------------------
  int type() override { return 2; }
  bool isComplete() const override { return _isComplete; }
  bool hasHires() const override { return false; }
  bool canFlip() const override { return true; }
  bool canRotate() const override { return false; }
  int flipState() const override;
  bool markFlipAtoms() override;
  void finalize(int nBondCutoff, bool useXplorNames, bool useOldNames, bool bbModel,
                AtomPositions& xyz, DotSphManager& dotBucket) override;
  const PDBrec& exampleAtom() const override { return _wrkAtom[1]; }
  int makebumpers(std::vector<BumperPoint>& points, int moverNumber,
                  float& maxVDWrad) override;
  std::list<AtomDescr> getAtDescOfAllPos(float& maxVDWrad) override;
  void footprint(std::vector<Sphere>& out) const override;
  int movingAtomCount() const override;
  void setHydAngle(double, AtomPositions&) override {}
  int numOrientations(SearchStrategy ss) override;
  void limitOrientations(bool doFlip, SearchStrategy ss) override;
  bool setOrientation(int orientation, AtomPositions& xyz, SearchStrategy ss) override;
  bool isDefaultO(int oi, SearchStrategy ss) const override;
  std::string describeOrientation() const override;
  double determineScore(AtomPositions& xyz, DotSphManager& dotBucket, int nBondCutoff,
                        float probeRadius, float pmag, double& penalty, float& bumpScore,
                        float& hbScore, bool& hasBadBump) override;

  // --- gathering the residue's atoms ---------------------------------------------
  // Offers one atom of the residue (a pointer into the record list, which must
  // outlive the group).  The first atom offered under an atom name is kept; the
  // group becomes complete once every atom it needs has been offered (for His
  // that includes all four ring hydrogens).  Ignored when the group is not valid.
  void insertAtom(PDBrec* a);

  // Prepends to codes the alternate-conformation codes (upper case) that get a
  // flip of their own: the distinct non-blank codes of the atoms the flip needs,
  // in the block's atom-index order, so that the list ends in reverse order of
  // first appearance; a single blank when the atoms carry no code.  Nothing is
  // added when the residue cannot flip.
  static void altCodes(const ResBlk& rblk, bool useXplorNames, bool useOldNames,
                       bool bbModel, std::list<char>& codes);

  // Whether the atom is one of the heavy atoms that a flip of its residue moves
  // onto each other's places: His ND1, CD2, CE1, NE2; Asn OD1, ND2; Gln OE1, NE2.
  // Such an atom may end up as a hydrogen-bond donor or acceptor whatever its
  // element is now.  Judged by residue name and atom name alone; the naming
  // settings choose among the Asn/Gln name sets, which agree on these atoms.
  static bool isHBDonorOrAcceptorFlipped(const PDBrec& a, bool useXplorNames,
                                         bool useOldNames, bool backboneModel);
  // The same test on the names as stored in an atom record (atom name with its
  // leading blank, no trailing blanks).
  static bool isHBDonorOrAcceptorFlipped(std::string_view resName,
                                         std::string_view atomName, bool useXplorNames,
                                         bool useOldNames, bool backboneModel);

  // The largest radius of the atom types an orientation gives the moved atoms.
  static float largestAssignedRadius();

  // --- inspection ----------------------------------------------------------------
  // The atom of point k (a placeholder, not valid, when it was not found) and the
  // place frozen for point k by finalize; k outside 0..20 gives slot 0.
  const PDBrec& pointAtom(int k) const { return _wrkAtom[slot(k)]; }
  const Point3d& pointPosition(int k) const { return _origLoc[slot(k)]; }
  // The atom name of point k in this group's name set ("" when none).
  std::string_view pointName(int k) const;
  // Where the current coarse set starts among the type's orientations.
  int firstOrientation() const { return _firstOrient; }

private:
  static int slot(int k) { return k >= 0 && k < NumPointSlots ? k : 0; }
  // The row of the type's orientation table for coarse index o, or -1.
  int orientationRow(int o) const;
  bool flipAtomsNameFixed() const { return _wrkAtom[1].hasFlag(PDBrec::NAME_MODIFIED); }

  std::map<std::string, PDBrec*> _fromRes;  // atoms offered, by atom name (not owned)
  int _resType = -1;                        // index of the residue's name set, -1: none
  bool _isComplete = false;
  bool _placesFrozen = false;  // finalize has set _wrkAtom and _origLoc
  int _firstOrient = 0;
  int _numOrient = 0;
  std::array<PDBrec, NumPointSlots> _wrkAtom;
  std::array<Point3d, NumPointSlots> _origLoc;

  // Working lists of the bonded atoms excluded from one atom's score.  Nodes are
  // moved between the two by splicing, so scoring allocates only while the lists
  // first grow.
  std::list<PDBrec*> _excluded;
  std::list<PDBrec*> _spareNodes;
};

#endif
