#include "score/AtomPositions.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "model/ResBlk.h"
#include "score/AltConf.h"
#include "score/BondedList.h"
#include "score/ContactGeometry.h"
#include "score/FlipMemo.h"
#include "score/InternalCheck.h"
#include "score/Neighbors.h"

namespace {

// How far rounding may move a dot or probe centre placed on p.  The tests that
// pass over dots, patches or bonded atoms as out of reach widen that reach by
// this much, so that they never pass over one the exact tests keep.
double roundingSlack(const Point3d& p) {
  return 1e-4 + 1e-9 * std::max({std::fabs(p.x()), std::fabs(p.y()), std::fabs(p.z())});
}

constexpr int ChargeBits = PDBrec::NEGATIVE_CHARGE | PDBrec::POSITIVE_CHARGE;

// Minimum distance of every neighbour search of the scorer and the phantoms:
// an atom is never its own neighbour.
constexpr double NotSelf = 0.001;

// The slack of a neighbourhood cache's reach, far above rounding.
constexpr double CacheMargin = 0.01;

// Most neighbours are too far for their surfaces to come within a probe of a's
// (of radius aRadius, at p): a squared distance, with a margin far above
// rounding, settles them before the record tests.  Most of the rest are so
// clearly within reach that the exact gap test could not reject them; it
// decides only those near the limit.
enum class Reach { None, Maybe, Sure };

inline Reach touchReach(float aRadius, const Point3d& p, const PDBrec& b, float probeRadius) {
  const Point3d bLoc = b.loc();
  const double touch = static_cast<double>(aRadius + b.elem().explicitHRadius()) + probeRadius;
  const double dx = bLoc.x() - p.x(), dy = bLoc.y() - p.y(), dz = bLoc.z() - p.z();
  const double d2 = dx * dx + dy * dy + dz * dz;
  const double t2 = touch * touch;
  if (d2 > t2 * (1.0 + 1e-9)) return Reach::None;
  return d2 < t2 * (1.0 - 1e-9) ? Reach::Sure : Reach::Maybe;
}

}  // namespace

// What one dot adds to the score when no bonded atom hides it.  Which
// candidate's surface a dot's probe meets first, and how closely, depends only
// on where the scored atom and its candidates are; the bonded atoms (a rotor's
// own hydrogens, as it turns) decide only which of those dots are surface.
struct AtomPositions::DotOutcome {
  enum Sum : std::uint8_t { Contact, HBond, Bump };
  double value;
  int dot;
  Sum sum;        // which part of the score it adds to, besides the whole
  bool badBump;   // the clash is deeper than the bad-bump cut
};

// The dot outcomes of one atom's last scoring on a thread.  A rotor scores its
// heavy atom, which stays put, in every orientation it tries, and the flips and
// the clique search score an atom again in positions it had before; when the
// atom is where it was and its candidates are those of that call (the same
// atoms, where they were, with the same radii and partner tests), the dots meet
// the same surfaces and their outcomes are taken over.  Only the test against
// the bonded atoms is made again, since those may have moved.  The outcomes are
// of every dot: a dot subset (the clique search's share of an atom's dots)
// picks its own when they are summed, so calls on different shares meet in one
// memo.
struct AtomPositions::DotMemo {
  std::uint64_t owner = 0;  // the serial of the scoring index (0: empty)
  const PDBrec* atom = nullptr;
  Point3d p, atomLoc;
  float atomRadius = 0.0f;
  const DotSph* dots = nullptr;
  float probeRadius = 0.0f;
  bool onlyBumps = false;
  std::vector<Candidate> candidates;
  std::vector<DotOutcome> outcomes;
};

namespace {

bool sameBits(const Point3d& a, const Point3d& b) {
  return std::bit_cast<std::uint64_t>(a.x()) == std::bit_cast<std::uint64_t>(b.x()) &&
         std::bit_cast<std::uint64_t>(a.y()) == std::bit_cast<std::uint64_t>(b.y()) &&
         std::bit_cast<std::uint64_t>(a.z()) == std::bit_cast<std::uint64_t>(b.z());
}

bool sameBits(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

bool sameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Memo slots per thread; an atom always uses the slot of its address.
constexpr std::size_t DotMemoSlots = 128;

std::size_t dotMemoSlot(const PDBrec* a) {
  const auto bits = reinterpret_cast<std::uintptr_t>(a);
  return static_cast<std::size_t>((bits >> 4) * 0x9e3779b97f4a7c15ULL >> 57) % DotMemoSlots;
}

}  // namespace

struct AtomPositions::Scratch {
  std::vector<Candidate> candidates;
  std::vector<Occluder> occluders;
  RecordSet excluded;  // the exclusions of the current scoring call
  std::vector<std::uint64_t> liveDots;  // the dots that may touch a candidate
  std::vector<DotOutcome> outcomes;     // worked out again to check the memo
  std::array<DotMemo, DotMemoSlots> memo;
};

bool AtomPositions::noDotOutsideReaches(const Point3d& p, int n, const Point3d* probeCentres,
                                        const DotSph& dots,
                                        const std::vector<std::uint64_t>& live,
                                        const std::vector<Candidate>& candidates) {
  for (int i = 0; i < n; ++i) {
    if (live[static_cast<std::size_t>(i / 64)] >> (i % 64) & 1) continue;
    const Point3d probe = p + (probeCentres != nullptr ? probeCentres[i] : dots[i]);
    for (const Candidate& c : candidates)
      if (!(squaredDistance(probe, c.loc) > c.reachSq)) return false;
  }
  return true;
}

thread_local float AtomPositions::_maxVDWrad = 1.0f;
thread_local bool AtomPositions::dot_subset_hook_on_ = false;
thread_local AtomPositions::AtomsToScore* AtomPositions::atoms_to_score_ptr_ = nullptr;
thread_local std::ostream* AtomPositions::capturedMessages = nullptr;
thread_local AtomPositions::WalkAdditions* AtomPositions::capturedAdditions = nullptr;
thread_local const std::vector<Sphere>* AtomPositions::_groupFootprint = nullptr;

bool AtomPositions::inGroupFootprint(const Point3d& p) {
  if (_groupFootprint == nullptr) return true;
  for (const Sphere& s : *_groupFootprint) {
    // A group with a place that is no number runs alone.
    if (!s.finite()) return true;
    const double r = s.radius + 1e-6;
    if (squaredDistance(p, s.centre) <= r * r) return true;
  }
  // A place that is no number is never compared with others' places.
  return !isFinite(p);
}

AtomPositions::Scratch& AtomPositions::scratch() {
  static thread_local Scratch s;
  return s;
}

void AtomPositions::forgetDotMemo() {
  for (auto& slot : scratch().memo) slot.owner = 0;
}

namespace {
std::atomic<std::uint64_t> changeLogEras{0};
std::atomic<std::uint64_t> indexSerials{0};
}

AtomPositions::ChangeLog& AtomPositions::changeLog() {
  static thread_local ChangeLog log{{}, 0, ++changeLogEras};
  return log;
}

void AtomPositions::beginEra() { changeLog().era = ++changeLogEras; }

AtomPositions::AtomPositions(bool onlyA, bool useXplorNames, bool useOldNames,
                             bool bbModel, int nBondCutoff, float minRegHBgap,
                             float minChargedHBgap, float badBumpGapCut,
                             DotSphManager& dotBucket, float probeRadius, float pmag,
                             float occCutoff, bool verbose, bool showOrientScore,
                             bool cliqueTicks, std::ostream& os)
    : _onlyA(onlyA), _useXplorNames(useXplorNames), _useOldNames(useOldNames),
      _bbModel(bbModel), _nBondCutoff(nBondCutoff), _minRegHBgap(minRegHBgap),
      _minChargedHBgap(minChargedHBgap), _badBumpGapCut(badBumpGapCut),
      _dotBucket(dotBucket), _probeRadius(probeRadius), _pmag(pmag),
      _occCutoff(occCutoff), _verbose(verbose), _showOrientScore(showOrientScore),
      _cliqueTicks(cliqueTicks), _os(os), _serial(++indexSerials) {}

AtomPositions::~AtomPositions() {
  for (auto& entry : _motionDesc) delete entry.second;
  // The handles are released with _handles.
  for (BumperPoint* b : _excludePoints) delete b;
}

// --- the atom grid -------------------------------------------------------------------

void AtomPositions::boundContactRadii() {
  float largest = 0.0f;
  _xyzBlocks.forEachEntry([&largest](const PDBrec* r) {
    largest = std::max(largest, r->elem().explicitHRadius());
  });
  // A flip's orientations change the types of its atoms.
  _largestContactRadius = std::max(largest, FlipMemo::largestAssignedRadius());
}

void AtomPositions::put(PDBrec* r) {
  if (capturedAdditions) {
    capturedAdditions->placed.push_back(r);
    return;
  }
  _largestCovalentRadius = std::max(_largestCovalentRadius, r->elem().covalentRadius());
  const LocBlk key(r->loc());
  noteChange(*r, key, key);
  _xyzBlocks.add(key, newHandle(*r));
}

void AtomPositions::noteChange(const PDBrec& r, const LocBlk& from, const LocBlk& to) {
  ChangeLog& log = changeLog();
  GridChange& g = log.changes[log.count % ChangeLogSize];
  g.body = r.bodyId();
  g.from = from;
  g.to = to;
  g.at = r.loc();
  ++log.count;
}

void AtomPositions::reposition(const Point3d& prev, const PDBrec& r) {
  const LocBlk oldKey(prev);
  const LocBlk newKey(r.loc());
  // A move within a cell changes no entry, but it can bring the atom within
  // reach of a cached neighbourhood: it is recorded too.
  noteChange(r, oldKey, newKey);
  assert(inGroupFootprint(r.loc()));
  if (oldKey.sameCell(newKey)) return;

  // The atom's entries leave the old cell (r may itself be one of them: a caller
  // holding an atom found by a neighbour query) and the first of their handles
  // goes after the entries already in the new cell.
  PDBrec* moved = nullptr;
  _xyzBlocks.removeIf(oldKey, [&](PDBrec* entry) {
    if (!entry->valid() || !sameRecordBytes(*entry, r)) return false;
    if (moved == nullptr) moved = entry;
    return true;
  });
  if (moved == nullptr) {
    // An atom the grid did not hold where it was: it gets an entry of its own.
    const std::lock_guard<std::mutex> guard(_handleLock);
    moved = newHandle(r);
  }
  _xyzBlocks.add(newKey, moved);
}

PDBrec* AtomPositions::newHandle(const PDBrec& r) { return &_handles.emplace_back(r); }

std::vector<PDBrec*> AtomPositions::neighbors(const Point3d& p, double minDist,
                                            double maxDist) const {
  return ::neighbors(p, minDist, maxDist, _xyzBlocks);
}

// --- the contact score ---------------------------------------------------------------

bool AtomPositions::usable(const PDBrec& r) const {
  return r.valid() && !r.elem().isIgnored();
}

bool AtomPositions::aboveOccupancyCutoff(const PDBrec& r) const {
  return std::fabs(static_cast<float>(r.occupancy())) > _occCutoff;
}

void AtomPositions::turnOnDotSubsetHook() {
  HAPSEL_CHECK(atoms_to_score_ptr_ != 0);
  dot_subset_hook_on_ = true;
}

const DotsForAtom* AtomPositions::dotSubsetFor(const PDBrec& a) const {
  const int resno = a.resno();
  const float radius = a.elem().explicitHRadius();
  const Point3d stored = a.loc();
  for (const auto& [descr, dots] : *atoms_to_score_ptr_) {
    if (descr.getResno() == resno && descr.getVdwRad() == radius &&
        squaredDistance(descr.getLoc(), stored) < AtomDescrSamePositionSq)
      return dots;
  }
  return nullptr;
}

void AtomPositions::considerCandidate(const PDBrec& a, const Point3d& p, const PDBrec* b,
                                      float probeRadius, int partnerMask, int aCharge,
                                      bool confsChecked, bool surelyInReach,
                                      Scratch& scratch) const {
  if (!usable(*b) || !aboveOccupancyCutoff(*b)) return;
  if (sameRecordBytes(a, *b)) return;
  if (!confsChecked && !interactingConfs(a, *b, _onlyA)) return;
  if (!surelyInReach && !(vdwGap(a, p, *b, b->loc()) < probeRadius)) return;
  if (scratch.excluded.contains(*b)) return;

  Candidate c;
  c.rec = b;
  c.loc = b->loc();
  c.radius = b->elem().explicitHRadius();
  const float reach = c.radius + probeRadius;
  c.reachSq = reach * reach;
  c.reach = std::sqrt(static_cast<double>(c.reachSq));

  // Like charges repel: two charged atoms hydrogen-bond only when one is
  // positive and the other negative.
  const int bCharge = b->flags() & ChargeBits;
  const bool bothCharged = aCharge != 0 && bCharge != 0;
  const bool opposite =
      ((aCharge & PDBrec::POSITIVE_CHARGE) && (bCharge & PDBrec::NEGATIVE_CHARGE)) ||
      ((aCharge & PDBrec::NEGATIVE_CHARGE) && (bCharge & PDBrec::POSITIVE_CHARGE));
  c.hbPartner = (b->elem().flags() & partnerMask) != 0 && (!bothCharged || opposite);
  c.allowance = bothCharged ? _minChargedHBgap : _minRegHBgap;
  // A free-direction hydrogen (a water phantom) stands in for a hydrogen that
  // could point anywhere: it counts only as a hydrogen-bond partner.
  c.omnidirectional = !c.hbPartner && b->elem().isOmnidirectionalH();
  scratch.candidates.push_back(c);
}

bool AtomPositions::cacheHolds(NeighbourCache& cache, const PDBrec& a, const Point3d& p,
                               float nearbyRadius, const std::list<PDBrec*>& exclude) const {
  if (cache.grid != this || cache.atom != &a || cache.exclude != &exclude ||
      cache.nearbyRadius != nearbyRadius)
    return false;
  const double off = std::sqrt(squaredDistance(p, cache.pivot));
  if (!(off + nearbyRadius + CacheMargin <= cache.reach)) return false;
  const ChangeLog& log = changeLog();
  if (cache.era != log.era || log.count - cache.stamp > ChangeLogSize) return false;
  const DistanceWindow gathered(cache.pivot, 0.0, cache.reach);
  const auto gatheredBody = [&cache](const void* body) {
    for (const PDBrec* e : cache.entries)
      if (e->bodyId() == body) return true;
    return false;
  };
  const auto outside = [&cache](const LocBlk& b) {
    const double n[3] = {b.x(), b.y(), b.z()};
    for (int k = 0; k < 3; ++k)
      if (n[k] < cache.cellLo[k] || n[k] > cache.cellHi[k]) return true;
    return false;
  };
  for (std::uint64_t k = cache.stamp; k < log.count; ++k) {
    const GridChange& g = log.changes[k % ChangeLogSize];
    if (std::find(cache.quiet.begin(), cache.quiet.end(), g.body) != cache.quiet.end())
      continue;
    if (outside(g.from) && outside(g.to)) continue;
    // An atom that moved within its cell keeps its place in the grid's visiting
    // order: an entry already gathered is read where it is now, and one beyond
    // the reach gathered stays out of every distance window the cache serves.
    if (g.from.sameCell(g.to) && (!gathered.contains(g.at) || gatheredBody(g.body))) continue;
    return false;
  }
  cache.stamp = log.count;
  return true;
}

bool AtomPositions::gatherNeighbourhood(NeighbourCache& cache, const PDBrec& a,
                                        const Point3d& p, float nearbyRadius,
                                        const std::list<PDBrec*>& exclude,
                                        const Point3d& pivot) const {
  cache.reset();
  const double reach =
      std::sqrt(squaredDistance(p, pivot)) + nearbyRadius + 2.0 * CacheMargin;
  const double c[3] = {pivot.x(), pivot.y(), pivot.z()};
  for (int k = 0; k < 3; ++k) {
    const QueryCellSpan span(c[k], reach);
    if (span.count == 0) return false;
    cache.cellLo[k] = span.first;
    cache.cellHi[k] = span.first + static_cast<double>(span.count - 1);
  }
  cache.grid = this;
  cache.atom = &a;
  cache.exclude = &exclude;
  cache.nearbyRadius = nearbyRadius;
  cache.pivot = pivot;
  cache.reach = reach;
  const ChangeLog& log = changeLog();
  cache.era = log.era;
  cache.stamp = log.count;
  // The atom itself and its bonded atoms never count, wherever they go.
  cache.quiet.push_back(a.bodyId());
  for (const PDBrec* e : exclude) cache.quiet.push_back(e->bodyId());
  // The quiet bodies never score against the atom: the exclusions hold their
  // own bodies.  They are left out, so that their moves need not be followed.
  const auto quiet = [&cache](const PDBrec* b) {
    return std::find(cache.quiet.begin(), cache.quiet.end(), b->bodyId()) != cache.quiet.end();
  };
  forEachNeighbor(pivot, 0.0, reach, _xyzBlocks, [&](const PDBrec* b) {
    if (quiet(b) || !interactingConfs(a, *b, _onlyA)) return;
    cache.entries.push_back(b);
  });
  return true;
}

void AtomPositions::gatherCandidates(const PDBrec& a, const Point3d& p, float nearbyRadius,
                                     const std::list<PDBrec*>& exclude, float probeRadius,
                                     NeighbourCache* cache, const Point3d& pivot,
                                     Scratch& scratch) const {
  scratch.candidates.clear();

  // Hydrogen-bond partners: a donor hydrogen pairs with acceptors, an acceptor
  // with donor hydrogens, an atom that is both with either.
  int partnerMask = 0;
  if (a.elem().isDonorH()) partnerMask |= ElementInfo::ACCEPTOR;
  if (a.elem().isAcceptor()) partnerMask |= ElementInfo::DONOR_H;
  const int aCharge = a.flags() & ChargeBits;
  scratch.excluded.fill(exclude);
  const float aRadius = a.elem().explicitHRadius();

  if (cache != nullptr && (cacheHolds(*cache, a, p, nearbyRadius, exclude) ||
                           gatherNeighbourhood(*cache, a, p, nearbyRadius, exclude, pivot))) {
    // The cached entries are in the grid's visiting order, so the neighbours in
    // the distance window come out as a walk around p would give them.
    const DistanceWindow window(p, NotSelf, nearbyRadius);
    for (const PDBrec* b : cache->entries) {
      if (!window.contains(b->loc())) continue;
      const Reach r = touchReach(aRadius, p, *b, probeRadius);
      if (r != Reach::None)
        considerCandidate(a, p, b, probeRadius, partnerMask, aCharge, true, r == Reach::Sure,
                          scratch);
    }
    return;
  }
  forEachNeighbor(p, NotSelf, nearbyRadius, _xyzBlocks, [&](const PDBrec* b) {
    const Reach r = touchReach(aRadius, p, *b, probeRadius);
    if (r != Reach::None)
      considerCandidate(a, p, b, probeRadius, partnerMask, aCharge, false, r == Reach::Sure,
                        scratch);
  });
}

void AtomPositions::gatherOccluders(const PDBrec& a, const Point3d& p, double dotRadius,
                                    double slack, const std::list<PDBrec*>& exclude,
                                    std::vector<Occluder>& occluders) const {
  occluders.clear();
  for (const PDBrec* e : exclude) {
    if (!usable(*e) || !interactingConfs(a, *e, _onlyA)) continue;
    const float r = e->elem().explicitHRadius();
    const float radiusSq = r * r;
    // A bonded atom too far off to reach the dot surface hides no dot.
    const double reach = dotRadius + slack + std::sqrt(static_cast<double>(radiusSq));
    if (squaredDistance(p, e->loc()) >= reach * reach) continue;
    occluders.push_back(Occluder{e->loc(), radiusSq});
  }
}

bool AtomPositions::scorable(const PDBrec& a, const DotsForAtom*& subset) const {
  subset = nullptr;
  if (!usable(a) || !visableAltConf(a, _onlyA) || !aboveOccupancyCutoff(a)) return false;
  if (dot_subset_hook_on_) {
    if (atoms_to_score_ptr_ == nullptr) return false;
    subset = dotSubsetFor(a);
    if (subset == nullptr) return false;
  }
  return true;
}

double AtomPositions::atomScore(const PDBrec& a, const Point3d& p, float nearbyRadius,
                                const std::list<PDBrec*>& exclude, const DotSph& dots,
                                float probeRadius, bool onlyBumps, float& bumpSubScore,
                                float& hbSubScore, bool& hasBadBump) const {
  return scoreAt(a, p, nearbyRadius, exclude, dots, probeRadius, onlyBumps, bumpSubScore,
                 hbSubScore, hasBadBump, nullptr, p);
}

double AtomPositions::atomScore(const PDBrec& a, const Point3d& p, float nearbyRadius,
                                const std::list<PDBrec*>& exclude, const DotSph& dots,
                                float probeRadius, bool onlyBumps, float& bumpSubScore,
                                float& hbSubScore, bool& hasBadBump, NeighbourCache& cache,
                                const Point3d& pivot) const {
  return scoreAt(a, p, nearbyRadius, exclude, dots, probeRadius, onlyBumps, bumpSubScore,
                 hbSubScore, hasBadBump, &cache, pivot);
}

double AtomPositions::scoreAt(const PDBrec& a, const Point3d& p, float nearbyRadius,
                              const std::list<PDBrec*>& exclude, const DotSph& dots,
                              float probeRadius, bool onlyBumps, float& bumpSubScore,
                              float& hbSubScore, bool& hasBadBump, NeighbourCache* cache,
                              const Point3d& pivot) const {
  bumpSubScore = 0.0f;
  hbSubScore = 0.0f;
  hasBadBump = false;
  const DotsForAtom* subset = nullptr;
  if (!scorable(a, subset)) return 0.0;
  assert(inGroupFootprint(p));
  Scratch& scratch = AtomPositions::scratch();
  // No neighbour farther than the largest contact can touch a: the neighbours
  // nearer than that, in their order, are all the candidates.
  if (_largestContactRadius >= 0.0f) {
    const float touch = a.elem().explicitHRadius() + probeRadius + _largestContactRadius + 1e-3f;
    if (touch < nearbyRadius) nearbyRadius = touch;
  }
  gatherCandidates(a, p, nearbyRadius, exclude, probeRadius, cache, pivot, scratch);
  return scoreDots(a, p, exclude, dots, probeRadius, onlyBumps, subset, bumpSubScore,
                   hbSubScore, hasBadBump, scratch);
}

void AtomPositions::markReachableDots(const Point3d& p, double slack,
                                      const DotPatches& patches,
                                      const std::vector<Candidate>& candidates,
                                      std::vector<std::uint64_t>& live) {
  live.assign(static_cast<std::size_t>(patches.words), 0);
  // Written as "not beyond" so that a position that is no number keeps its
  // dots, as the exact test keeps them.
  const auto mayReach = [&](const DotPatch& patch) {
    const Point3d centre = p + patch.centre;
    for (const Candidate& c : candidates) {
      const double limit = c.reach + patch.radius + slack;
      if (!(squaredDistance(centre, c.loc) > limit * limit)) return true;
    }
    return false;
  };
  const std::size_t words = static_cast<std::size_t>(patches.words);
  for (const DotPatchGroup& group : patches.groups) {
    if (!mayReach(group.bound)) continue;
    for (int k = group.first; k < group.end; ++k) {
      if (!mayReach(patches.patches[static_cast<std::size_t>(k)])) continue;
      const std::uint64_t* mask = patches.masks.data() + static_cast<std::size_t>(k) * words;
      for (std::size_t w = 0; w < words; ++w) live[w] |= mask[w];
    }
  }
}

double AtomPositions::scoreDots(const PDBrec& a, const Point3d& p,
                                const std::list<PDBrec*>& exclude, const DotSph& dots,
                                float probeRadius, bool onlyBumps, const DotsForAtom* subset,
                                float& bumpSubScore, float& hbSubScore,
                                bool& hasBadBump, Scratch& scratch) const {
  if (scratch.candidates.empty()) return 0.0;
  const double slack = roundingSlack(p);
  gatherOccluders(a, p, dots.radius(), slack, exclude, scratch.occluders);
  const std::vector<DotOutcome>& outcomes =
      dotOutcomes(a, p, dots, probeRadius, onlyBumps, slack, scratch);

  // The sums run in dot order, as their rounding depends on it.
  double score = 0.0;
  for (const DotOutcome& o : outcomes) {
    if (subset != nullptr && !subset->dotOn(o.dot)) continue;
    // Dots buried in a bonded atom are not surface.
    const Point3d dot = p + dots[o.dot];
    bool buried = false;
    for (const Occluder& oc : scratch.occluders) {
      if (squaredDistance(dot, oc.loc) < oc.radiusSq) {
        buried = true;
        break;
      }
    }
    if (buried) continue;
    switch (o.sum) {
      case DotOutcome::Contact:
        break;
      case DotOutcome::HBond:
        hbSubScore += o.value;
        break;
      case DotOutcome::Bump:
        bumpSubScore += o.value;
        if (o.badBump) hasBadBump = true;
        break;
    }
    score += o.value;
  }

  const float density = dots.density();
  bumpSubScore /= density;
  hbSubScore /= density;
  return score / density;
}

const std::vector<AtomPositions::DotOutcome>& AtomPositions::dotOutcomes(
    const PDBrec& a, const Point3d& p, const DotSph& dots, float probeRadius, bool onlyBumps,
    double slack, Scratch& scratch) const {
  const auto sameCandidate = [](const Candidate& x, const Candidate& y) {
    return x.rec == y.rec && sameBits(x.loc, y.loc) && sameBits(x.radius, y.radius) &&
           sameBits(x.reachSq, y.reachSq) && sameBits(x.reach, y.reach) &&
           x.hbPartner == y.hbPartner && x.omnidirectional == y.omnidirectional &&
           sameBits(x.allowance, y.allowance);
  };
  const float radius = a.elem().explicitHRadius();
  auto& memo = scratch.memo[dotMemoSlot(&a)];
  const bool held = memo.owner == _serial && memo.atom == &a && sameBits(memo.p, p) &&
                    sameBits(memo.atomLoc, a.loc()) && sameBits(memo.atomRadius, radius) &&
                    memo.dots == &dots && sameBits(memo.probeRadius, probeRadius) &&
                    memo.onlyBumps == onlyBumps &&
                    std::equal(memo.candidates.begin(), memo.candidates.end(),
                               scratch.candidates.begin(), scratch.candidates.end(),
                               sameCandidate);
  if (held) {
#ifndef NDEBUG
    // Builds with assertions work one taken-over call in eight out again.
    thread_local unsigned reuses = 0;
    if (++reuses % 8 == 0) {
      tallyDots(a, p, dots, probeRadius, onlyBumps, slack, scratch, scratch.outcomes);
      assert(std::equal(memo.outcomes.begin(), memo.outcomes.end(), scratch.outcomes.begin(),
                        scratch.outcomes.end(), [](const DotOutcome& x, const DotOutcome& y) {
                          return x.dot == y.dot && x.sum == y.sum &&
                                 x.badBump == y.badBump && sameBits(x.value, y.value);
                        }));
    }
#endif
    return memo.outcomes;
  }
  tallyDots(a, p, dots, probeRadius, onlyBumps, slack, scratch, memo.outcomes);
  memo.owner = _serial;
  memo.atom = &a;
  memo.p = p;
  memo.atomLoc = a.loc();
  memo.atomRadius = radius;
  memo.dots = &dots;
  memo.probeRadius = probeRadius;
  memo.onlyBumps = onlyBumps;
  memo.candidates.assign(scratch.candidates.begin(), scratch.candidates.end());
  return memo.outcomes;
}

void AtomPositions::tallyDots(const PDBrec& a, const Point3d& p, const DotSph& dots,
                              float probeRadius, bool onlyBumps, double slack,
                              Scratch& scratch, std::vector<DotOutcome>& outcomes) const {
  outcomes.clear();
  enum class Kind { Contact, HBond };
  const float probeCentreDistance = dots.radius() + probeRadius;
  const DotShell* shell = probeRadius > 0.0f ? &dots.shell(probeCentreDistance) : nullptr;
  const std::vector<Point3d>* probeCentres = shell != nullptr ? &shell->points : nullptr;
  // Only the dots in patches within reach of a candidate can touch one; they
  // are visited in dot order.
  std::vector<std::uint64_t>& live = scratch.liveDots;
  markReachableDots(p, slack, shell != nullptr ? shell->patches : dots.patches(),
                    scratch.candidates, live);
#ifndef NDEBUG
  // Builds with assertions check one scoring call in eight that no dot left out
  // reaches a candidate (every call would double the cost of the dot loop).
  thread_local unsigned calls = 0;
  if (++calls % 8 == 0)
    assert(noDotOutsideReaches(p, dots.count(),
                               probeCentres != nullptr ? probeCentres->data() : nullptr, dots,
                               live, scratch.candidates));
#endif

  for (std::size_t w = 0; w < live.size(); ++w)
  for (std::uint64_t bits = live[w]; bits != 0; bits &= bits - 1) {
    const int i = static_cast<int>(w * 64) + std::countr_zero(bits);
    const Point3d& offset = dots[i];
    const Point3d dot = p + offset;
    const Point3d probe = probeCentres != nullptr ? p + (*probeCentres)[i] : dot;

    // The closest surface the probe touches; the earlier candidate wins a tie.
    double best = 999.9;
    const Candidate* cause = nullptr;
    Kind kind = Kind::Contact;
    bool tooClose = false;
    float allowance = 0.0f;
    for (const Candidate& c : scratch.candidates) {
      const double s = squaredDistance(probe, c.loc);
      if (s > c.reachSq) continue;
      const double dist = std::sqrt(s);
      if (dist - probeRadius - c.radius >= 0.0) continue;
      const double gap = dist - c.radius;
      if (gap >= best) continue;
      if (c.hbPartner) {
        best = gap;
        cause = &c;
        kind = Kind::HBond;
        allowance = c.allowance;
        tooClose = gap < -allowance;
      } else if (!c.omnidirectional) {
        best = gap;
        cause = &c;
        kind = Kind::Contact;
        tooClose = false;
      }
    }
    if (cause == nullptr) continue;

    if (best > 0.0 || (best == 0.0 && kind == Kind::Contact)) {
      // Van der Waals contact, weighted by how close the surfaces come.
      if (!(onlyBumps || annularDots(dot, a, *cause->rec, probeRadius)))
        outcomes.push_back({std::exp(-(best / 0.25) * (best / 0.25)), i, DotOutcome::Contact,
                            false});
    } else if (kind == Kind::HBond && !tooClose) {
      if (onlyBumps)
        outcomes.push_back({best * (-0.5) * (-10.0), i, DotOutcome::Bump, false});
      else
        outcomes.push_back({best * (-0.5) * 4.0, i, DotOutcome::HBond, false});
    } else {
      // A clash; a hydrogen bond clashes only beyond its allowed overlap.
      if (kind == Kind::HBond) best += allowance;
      outcomes.push_back(
          {best * (-0.5) * (-10.0), i, DotOutcome::Bump, best <= -_badBumpGapCut});
    }
  }
}

// --- the mover registry ----------------------------------------------------------------

bool AtomPositions::insertMover(const std::string& key, std::unique_ptr<Mover> m) {
  auto [it, inserted] = _motionDesc.emplace(key, nullptr);
  if (!inserted) return false;
  it->second = m.release();
  return true;
}

std::map<std::string, Mover*>& AtomPositions::moverTable() {
  return capturedAdditions ? capturedAdditions->movers : _motionDesc;
}

const std::map<std::string, Mover*>& AtomPositions::moverTable() const {
  return capturedAdditions ? capturedAdditions->movers : _motionDesc;
}

Mover* AtomPositions::findMover(const std::string& key) const {
  const std::map<std::string, Mover*>& table = moverTable();
  auto it = table.find(key);
  return it == table.end() ? nullptr : it->second;
}

std::string AtomPositions::flipKey(const PDBrec& a) {
  if (const FullResidueId* wide = a.wideResidue()) return wide->key(a.insCode(), "", a.alt());
  char buf[64];
  const int n = std::snprintf(buf, sizeof buf, "%-2.2s%4d%c%-3.3s%-4.4s%c", a.chain(),
                              a.resno(), a.insCode(), a.resname(), "", a.alt());
  return std::string(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
}

void AtomPositions::doNotAdjust(const PDBrec& a) {
  if (Mover* m = findMover(flipKey(a))) m->_valid = false;
}

// --- metals --------------------------------------------------------------------------------

void AtomPositions::manageMetals(const ResBlk& rblk) {
  std::list<BumperPoint*>& points = capturedAdditions ? capturedAdditions->metals : _excludePoints;
  for (const auto& [key, rec] : rblk) {
    if (!rec->elem().isMetallic()) continue;
    points.push_front(new BumperPoint(rec->loc(), 0, 0, rec->elem().explicitHRadius()));
  }
}

// --- hydrogen building on several threads -------------------------------------------

AtomPositions::WalkAdditions::~WalkAdditions() {
  for (auto& [key, m] : movers) delete m;
  for (BumperPoint* p : metals) delete p;
}

void AtomPositions::takeWalkAdditions(WalkAdditions& part) {
  assert(capturedAdditions == nullptr);
  // Keys already registered stay behind in part.movers (the caller keeps the
  // stretches' keys apart) and are deleted with it.
  _motionDesc.merge(part.movers);
  assert(part.movers.empty());
  _excludePoints.splice(_excludePoints.begin(), part.metals);
  for (PDBrec* r : part.placed) put(r);
  part.placed.clear();
}
