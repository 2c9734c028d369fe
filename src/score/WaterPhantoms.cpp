// Phantom hydrogens on waters.
//
// Waters usually come without hydrogens, yet a water donates hydrogen bonds to
// the acceptors around it.  Each water gets one temporary hydrogen pointing at
// each acceptor in reach, so that the acceptors of adjustable groups can form
// hydrogen bonds with it when they are scored.  The phantoms are only in the
// atom grid: never in the record list, so never written out, and never moved.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "chem/StdResXtraInfo.h"
#include "score/AltConf.h"
#include "score/AtomPositions.h"
#include "score/FlipMemo.h"

namespace {

// At most this many phantoms per water.
constexpr std::size_t MaxPhantomsPerWater = 25;
// Acceptors are looked for within this distance of the oxygen.
constexpr double PartnerSearchRadius = 4.0;
// Length of the phantom O-H bond.
constexpr double PhantomBondLength = 1.0;
// Overlap with the partner at which the phantom is pulled back towards O.
constexpr double PhantomMaxOverlap = 0.6;

// One acceptor (or aromatic ring) the water will point a phantom at.
struct PhantomTarget {
  std::string key;  // residue and conformation of the partner, ring marker
  Point3d loc;
  float gap = 999.9f;
};

const ElementInfo& phantomElement() {
  static const ElementInfo* e = ElementInfo::StdElemTbl().element("HOd");
  return *e;
}

bool isRingAtom(const PDBrec& b) {
  return StdResXtraInfo::table().atomHasAttrib(b.resname(), b.atomname(),
                                              StdResXtraInfo::AROMATIC_ATOM);
}

// Atoms of one residue and conformation share a key; ring atoms are marked, so
// that one aromatic ring gets a single phantom.
std::string partnerKey(const PDBrec& b, bool ring) {
  char buf[64];
  const int n = std::snprintf(buf, sizeof buf, "%-3.3s%c%-3.3s%4d%c%-2.2s", ring ? "/R/" : "",
                              b.alt(), b.resname(), b.resno(), b.insCode(), b.chain());
  return std::string(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
}

// The distance from O at which the phantom sits: a full bond, or shorter so that
// it overlaps the partner by no more than the hydrogen-bond allowance.
// The limits are tested on the excess overlap gap + 0.6 (in double precision);
// in between, the length is gap + 1.6.
double phantomBondLength(float gap) {
  const double excess = gap + PhantomMaxOverlap;
  if (excess >= 0.0) return PhantomBondLength;
  if (excess > -PhantomBondLength) return gap + (PhantomBondLength + PhantomMaxOverlap);
  return 0.0;
}

}  // namespace

void AtomPositions::generateWaterPhantomHs(const std::list<PDBrec*>& waters, int threads) {
  const float hRadius = phantomElement().explicitHRadius();

  // The acceptors (and rings) a water points phantoms at.
  const auto findTargets = [&](const PDBrec& o, std::vector<PhantomTarget>& targets) {
    const Point3d oLoc = o.loc();
    forEachNeighbor(oLoc, 0.001, PartnerSearchRadius, _xyzBlocks, [&](const PDBrec* b) {
      // A deleted record is no partner.
      if (!b->valid()) return;
      // The overlap a hydrogen 1 A from O towards b would have with b.  Tested
      // first: it is the cheapest test and rejects most atoms around a water.
      const float gap = static_cast<float>(
          distance2(oLoc, b->loc()) - (hRadius + b->elem().explicitHRadius() + PhantomBondLength));
      if (!(gap < -0.01f)) return;
      if (!b->elem().isAcceptor() &&
          !FlipMemo::isHBDonorOrAcceptorFlipped(*b, _useXplorNames, _useOldNames, _bbModel))
        return;
      if (!aboveOccupancyCutoff(*b) || !interactingConfs(o, *b, _onlyA)) return;

      const bool ring = isRingAtom(*b);
      std::string key = partnerKey(*b, ring);
      if (ring) {
        bool merged = false;
        for (PhantomTarget& t : targets) {
          if (t.key != key) continue;
          // One phantom per ring, towards its most overlapping atom.
          if (gap < t.gap) {
            t.loc = b->loc();
            t.gap = gap;
          }
          merged = true;
          break;
        }
        if (merged) return;
      }
      if (targets.size() < MaxPhantomsPerWater)
        targets.push_back(PhantomTarget{std::move(key), b->loc(), gap});
    });
  };

  const auto putPhantoms = [&](const PDBrec& o, const std::vector<PhantomTarget>& targets) {
    const Point3d oLoc = o.loc();
    for (const PhantomTarget& t : targets) {
      PDBrec h;
      o.clone(h, false);
      h.atomname(" H?");
      h.elem(phantomElement());
      h.elementLabel(" H");
      h.chargeLabel("  ");
      // Just above the cutoff, so that the scorer always takes the phantom; the
      // sum is formed in single precision, like the cutoff itself.
      h.occupancy(_occCutoff + 0.01f);
      h.tempFactor(99.99f);
      h.annotation("dummy atom");
      h.loc(oLoc + (t.loc - oLoc).scaled(phantomBondLength(t.gap)));
      put(&h);
    }
  };

  // Finding a water's targets only reads the grid, and no phantom is ever a
  // target (it accepts nothing): the targets of all waters are found first, on
  // the threads, and the phantoms are then put in water order.
  const std::vector<const PDBrec*> oxygens(waters.begin(), waters.end());
  std::vector<std::vector<PhantomTarget>> targets(oxygens.size());
  constexpr std::size_t WatersPerTask = 256;
  OrderedTasks::inPieces(oxygens.size(), WatersPerTask, threads,
                         [&](std::size_t first, std::size_t last) {
                           for (std::size_t i = first; i < last; ++i)
                             findTargets(*oxygens[i], targets[i]);
                         });
  for (std::size_t i = 0; i < oxygens.size(); ++i) putPhantoms(*oxygens[i], targets[i]);
}
