#include "score/FlipMemo.h"

#include <algorithm>
#include <cstdint>

#include "chem/ElementInfo.h"
#include "chem/atomPlacementPlan.h"
#include "model/ResBlk.h"
#include "score/AltConf.h"
#include "score/AtomPositions.h"

namespace {

// --- residue knowledge -----------------------------------------------------------------

// A moved point that an orientation switches off: its record is made invalid, which
// takes it out of scoring and out of the output.
constexpr int Off = 0;

// One orientation of a flip: its report text, whether the ring or amide is flipped,
// the penalty (times the run's penalty magnitude) for leaving the input assignment,
// the place each moved point goes to, and the donor/acceptor sign of each moved
// point (a moved nitrogen is an acceptor nitrogen when its sign is negative).
struct Orientation {
  const char* text;
  int flipState;
  float penalty;
  std::array<int8_t, 9> place;
  std::array<int8_t, 9> daFlag;
};

// A hydrogen place on a flipped nitrogen or carbon, computed from three frozen
// points with the placement geometry of the hydrogen plans.
struct ProtonPlace {
  int target;
  int planType;
  int a, b, c;
  float dist, ang1, ang2;
};

// The points one, two and three bonds away from a scored point.
struct BondedPoints {
  std::array<int8_t, 16> set;  // the 1-bond points, then the 2-bond, then the 3-bond
  std::array<int8_t, 3> limit; // end of the 1-bond, the 2-bond and the 3-bond part
};

// The chemistry of a flip, shared by the naming conventions of a residue.
struct FlipFamily {
  int numOrient;
  int numProtons;
  int numScored;
  int numMoved;
  int numFlipHeavy;
  int numRequired;
  const Orientation* orient;
  const ProtonPlace* protons;
  const BondedPoints* bonded;
};

// The imidazole ring.  Points 1-4 are the ring atoms the flip exchanges pairwise
// (ND1 <-> CD2, CE1 <-> NE2), 5-8 their hydrogens, 9 the CG the ring hangs on.
// Singly protonated rings have both ring nitrogens as acceptors; with a proton on
// each, neither is.
constexpr Orientation HisOrient[6] = {
    {"     no HD1", 0, 0.0f, {1, 2, 3, 4, Off, 6, 7, 8, 9}, {-1, 0, 0, -1, 0, 0, 0, 0, 0}},
    {"     no HE2", 0, 0.0f, {1, 2, 3, 4, 5, 6, 7, Off, 9}, {-1, 0, 0, -1, 0, 0, 0, 0, 0}},
    {"    +bothHN", 0, 0.05f, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"FLIP no HD1", 1, 0.5f, {2, 1, 4, 3, Off, 18, 19, 20, 9}, {-1, 0, 0, -1, 0, 0, 0, 0, 0}},
    {"FLIP no HE2", 1, 0.5f, {2, 1, 4, 3, 17, 18, 19, Off, 9}, {-1, 0, 0, -1, 0, 0, 0, 0, 0}},
    {"FLIP+bothHN", 1, 0.55f, {2, 1, 4, 3, 17, 18, 19, 20, 9}, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
};

// In the flipped ring each hydrogen sits on the outer bisector at the place its
// atom moves to: HD1 (on ND1, moving to the CD2 place) between CG and the place
// CE1 moves to, and so on round the ring.
constexpr ProtonPlace HisProtons[4] = {
    {17, 4, 2, 9, 4, 1.0f, 0.0f, 0.0f},  // HD1
    {18, 4, 1, 3, 9, 1.1f, 0.0f, 0.0f},  // HD2
    {19, 4, 4, 2, 3, 1.1f, 0.0f, 0.0f},  // HE1
    {20, 4, 3, 4, 1, 1.0f, 0.0f, 0.0f},  // HE2
};

constexpr BondedPoints HisBonded[9] = {
    {{3, 5, 9, 2, 4, 7, 10, 6, 8, 11, 15, 16}, {3, 7, 12}},
    {{4, 6, 9, 1, 3, 8, 10, 5, 7, 11, 15, 16}, {3, 7, 12}},
    {{1, 4, 7, 2, 5, 8, 9, 6, 10}, {3, 7, 9}},
    {{2, 3, 8, 1, 6, 7, 9, 5, 10}, {3, 7, 9}},
    {{1, 3, 9, 2, 4, 7, 10}, {1, 3, 7}},
    {{2, 4, 9, 1, 3, 8, 10}, {1, 3, 7}},
    {{3, 1, 4, 2, 5, 8, 9}, {1, 3, 7}},
    {{4, 2, 3, 1, 6, 7, 9}, {1, 3, 7}},
    {{1, 2, 10, 3, 4, 5, 6, 11, 15, 16, 7, 8, 12, 13, 14}, {3, 10, 15}},
};

// The amide end.  Points 1 and 2 are the oxygen and nitrogen the flip exchanges,
// 3 and 4 the nitrogen's hydrogens, 5 the carbonyl carbon.  The nitrogen stays a
// plain amide nitrogen in both orientations.
constexpr Orientation AmideOrient[2] = {
    {"      amide", 0, 0.0f, {1, 2, 3, 4}, {0, 0, 0, 0}},
    {"FLIP  amide", 1, 0.5f, {2, 1, 13, 14}, {0, 0, 0, 0}},
};

// The flipped nitrogen's hydrogens lie in the amide plane at 120 degrees, trans
// and cis to the place the oxygen moves to.
constexpr ProtonPlace AmideProtons[2] = {
    {13, 3, 1, 5, 2, 1.0f, 120.0f, 180.0f},
    {14, 3, 1, 5, 2, 1.0f, 120.0f, 0.0f},
};

constexpr BondedPoints AmideBonded[5] = {
    {{5, 2, 6, 3, 4, 7, 11, 12}, {1, 3, 8}},
    {{3, 4, 5, 1, 6, 7, 11, 12}, {3, 5, 8}},
    {{2, 4, 5, 1, 6}, {1, 3, 5}},
    {{2, 3, 5, 1, 6}, {1, 3, 5}},
    {{1, 2, 6, 3, 4, 7, 11, 12, 8, 9, 10}, {3, 8, 11}},
};

constexpr FlipFamily HisFamily{6, 4, 9, 9, 4, 9, HisOrient, HisProtons, HisBonded};
constexpr FlipFamily AmideFamily{2, 2, 5, 4, 2, 5, AmideOrient, AmideProtons, AmideBonded};

// Atom names of the points 1-20 as stored in records.  Points 17-20 (His) and
// 13-14 (amides) name the hydrogens again: their places are replaced at finalize
// by the flipped hydrogen places.  The His names do not change with the naming
// convention, so its beta hydrogens are always looked for as 1HB and 2HB.
using PointNames = std::array<const char*, FlipMemo::NumPointSlots>;

constexpr PointNames HisNames = {
    "",     " ND1", " CD2", " CE1", " NE2", " HD1", " HD2", " HE1", " HE2", " CG", " CB",
    " CA",  " HA",  " N",   " C",   "1HB",  "2HB",  " HD1", " HD2", " HE1", " HE2"};
constexpr PointNames AsnNames = {
    "",    " OD1", " ND2", "HD21", "HD22", " CG", " CB", " CA", " HA", " N", " C",
    " HB2", " HB3", "HD21", "HD22", "",    "",    "",    "",    "",    ""};
constexpr PointNames AsnXplorNames = {
    "",    " OD1", " ND2", "HD21", "HD22", " CG", " CB", " CA", " HA", " N", " C",
    "1HB", "2HB",  "HD21", "HD22", "",    "",    "",    "",    "",    ""};
constexpr PointNames AsnOldNames = {
    "",    " OD1", " ND2", "1HD2", "2HD2", " CG", " CB", " CA", " HA", " N", " C",
    "1HB", "2HB",  "1HD2", "2HD2", "",    "",    "",    "",    "",    ""};
constexpr PointNames GlnNames = {
    "",    " OE1", " NE2", "HE21", "HE22", " CD", " CG", " CB", " CA", " HB2", " HB3",
    " HG2", " HG3", "HE21", "HE22", "",   "",    "",    "",    "",    ""};
constexpr PointNames GlnXplorNames = {
    "",    " OE1", " NE2", "HE21", "HE22", " CD", " CG", " CB", " CA", "1HB", "2HB",
    "1HG", "2HG",  "HE21", "HE22", "",    "",    "",    "",    "",    ""};
constexpr PointNames GlnOldNames = {
    "",    " OE1", " NE2", "1HE2", "2HE2", " CD", " CG", " CB", " CA", "1HB", "2HB",
    "1HG", "2HG",  "1HE2", "2HE2", "",    "",    "",    "",    "",    ""};

// One residue under one naming convention.
struct ResFlip {
  std::string_view resName;
  int numNamed;
  const FlipFamily* family;
  const PointNames* names;
};

enum NameSet { HisSet, AsnSet, AsnXplorSet, AsnOldSet, GlnSet, GlnXplorSet, GlnOldSet };

constexpr ResFlip ResFlips[7] = {
    {"HIS", 20, &HisFamily, &HisNames},
    {"ASN", 14, &AmideFamily, &AsnNames},
    {"ASN", 14, &AmideFamily, &AsnXplorNames},
    {"ASN", 14, &AmideFamily, &AsnOldNames},
    {"GLN", 14, &AmideFamily, &GlnNames},
    {"GLN", 14, &AmideFamily, &GlnXplorNames},
    {"GLN", 14, &AmideFamily, &GlnOldNames},
};

// The name set of a residue under the naming settings, or -1.
int findResType(std::string_view resName, bool useXplorNames, bool useOldNames) {
  const int variant = useOldNames ? 2 : useXplorNames ? 1 : 0;
  if (resName == "HIS") return HisSet;
  if (resName == "ASN") return AsnSet + variant;
  if (resName == "GLN") return GlnSet + variant;
  return -1;
}

const ElementInfo& stdElement(const char* key) {
  return *ElementInfo::StdElemTbl().element(key);
}

// Residue number and radius of the atom, at place p.
AtomDescr describeAt(PDBrec& atom, const Point3d& p) {
  return AtomDescr(p, atom.resno(), atom.elem().explicitHRadius(), &atom);
}

}  // namespace

// --- construction and atoms ----------------------------------------------------------------

FlipMemo::FlipMemo(std::string_view resName, bool useXplorNames, bool useOldNames, bool)
    : _resType(findResType(resName, useXplorNames, useOldNames)) {
  // The placeholders are fresh records: not valid, of the unknown element "?".
  _origLoc.fill(Point3d(0.0, 0.0, 0.0));
  if (_resType >= 0) {
    _firstOrient = 0;
    _numOrient = ResFlips[_resType].family->numOrient;
    _valid = true;
  }
}

std::string_view FlipMemo::pointName(int k) const {
  if (_resType < 0 || k < 1 || k > ResFlips[_resType].numNamed) return {};
  return (*ResFlips[_resType].names)[k];
}

void FlipMemo::insertAtom(PDBrec* a) {
  if (!_valid || a == nullptr) return;
  _fromRes.emplace(a->atomname(), a);  // an existing entry under the name stays

  _wrkAtom[0].valid(false);
  _origLoc[0] = MarkerPosition;
  const ResFlip& rf = ResFlips[_resType];
  bool complete = true;
  for (int k = 1; k <= rf.family->numRequired; ++k) {
    if (_fromRes.find((*rf.names)[k]) == _fromRes.end()) {
      complete = false;
      break;
    }
  }
  _isComplete = complete;
}

void FlipMemo::altCodes(const ResBlk& rblk, bool useXplorNames, bool useOldNames, bool,
                        std::list<char>& codes) {
  const int rt = findResType(rblk.firstRec().resname(), useXplorNames, useOldNames);
  if (rt < 0) return;
  const ResFlip& rf = ResFlips[rt];

  // A residue with more conformations than MaxAltCodes gets flips for the first
  // MaxAltCodes codes seen; the atoms of the others keep their input places.
  char found[MaxAltCodes];
  int n = 0;
  for (const auto& [key, rec] : rblk.atomIndex()) {
    const std::string_view name = rec->atomname();
    bool required = false;
    for (int k = 1; k <= rf.family->numRequired && !required; ++k)
      required = name == (*rf.names)[k];
    if (!required) continue;
    // Codes are kept as written: the flip of conformation "a" holds the atoms
    // coded "a", and its key shows the code the file gives.
    const char c = rec->alt();
    if (isBlankAltLoc(c)) continue;
    bool seen = false;
    for (int i = 0; i < n && !seen; ++i) seen = found[i] == c;
    if (!seen && n < MaxAltCodes) found[n++] = c;
  }
  if (n == 0) {
    codes.push_front(' ');
    return;
  }
  for (int i = 0; i < n; ++i) codes.push_front(found[i]);
}

// --- finalize: freezing the places ---------------------------------------------------------

void FlipMemo::finalize(int, bool, bool, bool, AtomPositions&, DotSphManager&) {
  if (!_isComplete) return;
  const ResFlip& rf = ResFlips[_resType];
  for (int k = 1; k <= rf.numNamed; ++k) {
    const auto it = _fromRes.find((*rf.names)[k]);
    if (it != _fromRes.end()) {
      _wrkAtom[k] = *it->second;  // a handle on the residue's atom
      _origLoc[k] = it->second->loc();
    } else {
      _wrkAtom[k] = PDBrec();
      _origLoc[k] = MarkerPosition;
    }
  }
  for (int h = 0; h < rf.family->numProtons; ++h) {
    const ProtonPlace& pp = rf.family->protons[h];
    _origLoc[pp.target] =
        atomPlacementPlan::calcLoc(pp.planType, _origLoc[pp.a], _origLoc[pp.b], _origLoc[pp.c],
                                   _origLoc[0], pp.dist, pp.ang1, pp.ang2);
  }
  _placesFrozen = true;
}

// --- orientations --------------------------------------------------------------------------

int FlipMemo::orientationRow(int o) const {
  if (!_valid || o < 0 || o >= _numOrient) return -1;
  return _firstOrient + o;
}

int FlipMemo::numOrientations(SearchStrategy ss) {
  if (!_valid) return 0;
  return ss == HIGH_RES ? 1 : _numOrient;
}

void FlipMemo::limitOrientations(bool doFlip, SearchStrategy ss) {
  if (ss != LOW_RES || !_valid) return;
  const int full = ResFlips[_resType].family->numOrient;
  _numOrient = full / 2;
  _firstOrient = doFlip ? full / 2 : 0;
}

namespace {

// The atom types an orientation gives the moved atoms: its nitrogens are amide
// or acceptor nitrogens, its carbons plain carbons.
const ElementInfo& acceptorNitrogen() { return stdElement("Nacc"); }
const ElementInfo& amideNitrogen() { return stdElement("N"); }
const ElementInfo& plainCarbon() { return stdElement("C"); }

}  // namespace

float FlipMemo::largestAssignedRadius() {
  return std::max({acceptorNitrogen().explicitHRadius(), amideNitrogen().explicitHRadius(),
                   plainCarbon().explicitHRadius()});
}

bool FlipMemo::setOrientation(int orientation, AtomPositions& xyz, SearchStrategy ss) {
  if (ss == HIGH_RES) return true;
  if (!_isComplete || orientation < 0 || orientation >= _numOrient) return false;

  static const ElementInfo& acceptorN = acceptorNitrogen();
  static const ElementInfo& amideN = amideNitrogen();
  static const ElementInfo& carbon = plainCarbon();

  const FlipFamily& fam = *ResFlips[_resType].family;
  const Orientation& row = fam.orient[_firstOrient + orientation];
  for (int i = 1; i <= fam.numMoved; ++i) {
    PDBrec& atom = _wrkAtom[i];
    const int p = row.place[i - 1];
    if (p == Off) {
      atom.valid(false);  // its grid entry stays but no longer counts
      continue;
    }
    atom.valid(true);
    const Point3d prev = atom.loc();
    atom.loc(_origLoc[p]);
    xyz.reposition(prev, atom);
    const int z = atom.elem().atomicNumber();
    if (z == 7)
      atom.elem(row.daFlag[i - 1] < 0 ? acceptorN : amideN);
    else if (z == 6)
      atom.elem(carbon);
  }
  _orientation = orientation;
  return true;
}

bool FlipMemo::isDefaultO(int oi, SearchStrategy ss) const {
  return ss == HIGH_RES ? _orientation == 0 : oi == 0;
}

int FlipMemo::flipState() const {
  const int row = orientationRow(_orientation);
  return row < 0 ? 0 : ResFlips[_resType].family->orient[row].flipState;
}

std::string FlipMemo::describeOrientation() const {
  const int row = orientationRow(_orientation);
  return row < 0 ? std::string() : ResFlips[_resType].family->orient[row].text;
}

bool FlipMemo::markFlipAtoms() {
  if (flipAtomsNameFixed() || flipState() == 0) return false;
  const int n = ResFlips[_resType].family->numFlipHeavy;
  for (int i = 1; i <= n; ++i) _wrkAtom[i].annotation("flip");
  return true;
}

// --- scoring -------------------------------------------------------------------------------

double FlipMemo::determineScore(AtomPositions& xyz, DotSphManager& dotBucket, int nBondCutoff,
                                float probeRadius, float pmag, double& penalty,
                                float& bumpScore, float& hbScore, bool& hasBadBump) {
  bumpScore = 0.0f;
  hbScore = 0.0f;
  hasBadBump = false;
  double score = 0.0;

  if (_valid && _isComplete) {
    const FlipFamily& fam = *ResFlips[_resType].family;
    // Bonds counted for the excluded neighbours: 1, 2, else all three lists.
    const int depth = nBondCutoff == 1 ? 0 : nBondCutoff == 2 ? 1 : 2;
    const float maxRad = ElementInfo::StdElemTbl().maxExplicitHRadius();
    for (int i = 1; i <= fam.numScored; ++i) {
      const PDBrec& atom = _wrkAtom[i];
      if (!atom.valid() || atom.elem().isIgnored()) continue;

      _spareNodes.splice(_spareNodes.end(), _excluded);
      const BondedPoints& bp = fam.bonded[i - 1];
      for (int j = 0; j < bp.limit[depth]; ++j) {
        PDBrec& b = _wrkAtom[bp.set[j]];
        if (!b.valid() || b.elem().isIgnored()) continue;
        if (_spareNodes.empty()) {
          _excluded.push_back(&b);
        } else {
          _excluded.splice(_excluded.end(), _spareNodes, _spareNodes.begin());
          _excluded.back() = &b;
        }
      }

      const float rad = atom.elem().explicitHRadius();
      float bump = 0.0f, hb = 0.0f;
      bool bad = false;
      score += xyz.atomScore(atom, atom.loc(), maxRad + probeRadius + rad, _excluded,
                             dotBucket.fetch(rad), probeRadius, false, bump, hb, bad);
      bumpScore += bump;
      hbScore += hb;
      hasBadBump = hasBadBump || bad;
    }
  }

  // Leaving the assignment of the input costs the table penalty, unless the input
  // named the amide atoms ambiguously and they were renamed on reading.
  const float m = flipAtomsNameFixed() ? 0.0f : pmag;
  const int row = orientationRow(_orientation);
  const float tableValue = row < 0 ? 0.0f : ResFlips[_resType].family->orient[row].penalty;
  penalty = -(tableValue * m);

  if (!_initScoreSet) {
    _initScore = score;
    _initHasBadBump = hasBadBump;
    _initScoreSet = true;
  }
  return score;
}

int FlipMemo::makebumpers(std::vector<BumperPoint>& points, int moverNumber,
                          float& maxVDWrad) {
  if (!_isComplete) return 0;
  const FlipFamily& fam = *ResFlips[_resType].family;
  int count = 0;
  auto add = [&](int k) {
    const float r = _wrkAtom[k].elem().explicitHRadius();
    points.emplace_back(_origLoc[k], moverNumber, count++, r);
    if (r > maxVDWrad) maxVDWrad = r;
  };
  for (int i = 1; i <= fam.numMoved; ++i) add(i);
  for (int h = fam.numProtons - 1; h >= 0; --h) add(fam.protons[h].target);
  return count;
}

void FlipMemo::footprint(std::vector<Sphere>& out) const {
  // The residue's atoms where they are, wide enough for the hydrogens placed
  // on them, and every frozen place an orientation can put an atom at.
  constexpr double HydrogenReach = 1.3;
  constexpr double Margin = 0.05;
  for (const auto& [name, atom] : _fromRes)
    if (atom != nullptr) out.push_back({atom->loc(), HydrogenReach});
  if (!_isComplete || !_placesFrozen) return;
  const ResFlip& rf = ResFlips[_resType];
  const auto place = [&](int k) {
    if (!(_origLoc[k] == MarkerPosition)) out.push_back({_origLoc[k], Margin});
  };
  for (int k = 1; k <= rf.numNamed; ++k) place(k);
  for (int h = 0; h < rf.family->numProtons; ++h) place(rf.family->protons[h].target);
}

int FlipMemo::movingAtomCount() const {
  return _isComplete ? ResFlips[_resType].family->numMoved : 0;
}

std::list<AtomDescr> FlipMemo::getAtDescOfAllPos(float&) {
  // Only a complete group has frozen places; the others describe nothing.
  std::list<AtomDescr> out;
  if (!_isComplete) return out;
  const FlipFamily& fam = *ResFlips[_resType].family;
  // Scored atoms that no orientation moves: where they were frozen.
  for (int k = fam.numScored; k > fam.numMoved; --k)
    out.push_back(describeAt(_wrkAtom[k], _origLoc[k]));
  for (int o = 0; o < _numOrient; ++o) {
    const Orientation& row = fam.orient[_firstOrient + o];
    for (int i = 1; i <= fam.numMoved; ++i) {
      const int p = row.place[i - 1];
      if (p != Off) out.push_back(describeAt(_wrkAtom[i], _origLoc[p]));
    }
  }
  out.sort();
  out.unique();
  return out;
}

// --- flippable heavy atoms -----------------------------------------------------------------

bool FlipMemo::isHBDonorOrAcceptorFlipped(std::string_view resName,
                                          std::string_view atomName, bool useXplorNames,
                                          bool useOldNames, bool) {
  const int rt = findResType(resName, useXplorNames, useOldNames);
  if (rt < 0) return false;
  const ResFlip& rf = ResFlips[rt];
  for (int k = 1; k <= rf.family->numFlipHeavy; ++k)
    if (atomName == (*rf.names)[k]) return true;
  return false;
}

bool FlipMemo::isHBDonorOrAcceptorFlipped(const PDBrec& a, bool useXplorNames,
                                          bool useOldNames, bool backboneModel) {
  return isHBDonorOrAcceptorFlipped(a.resname(), a.atomname(), useXplorNames, useOldNames,
                                    backboneModel);
}
