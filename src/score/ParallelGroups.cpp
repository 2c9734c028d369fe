// Orienting far-apart adjustable groups on several threads with the results of
// orienting them one after the other.
//
// A group's work reads the atoms around its own (its contact scores, its bonded
// atoms) and moves only its own atoms.  Two groups whose footprints stay farther
// apart than independenceDistance() therefore neither see nor touch anything of
// each other's: they run at the same time, while groups closer than that run in
// their order (OrderedTasks).  What the threads share is made safe to share while
// they run: the atom grid has room made beforehand in every cell a moving atom
// can reach, so that moves allocate nothing; the scoring storage, the clique
// search settings and the change log of the neighbourhood caches belong to each
// thread; and each group's messages go to a buffer of its own, written out in
// group order once all have run.

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <utility>

#include "chem/ElementInfo.h"
#include "score/AtomPositions.h"

namespace {

// The cell numbers along one axis that a sphere's bounding box covers: at most a
// few, also for coordinates that are not finite or too large for a cell number.
struct AxisCells {
  double first = 0.0;
  int count = 1;
  AxisCells(double centre, double radius) {
    const double lo = std::floor((centre - radius) * LocBlk::CellScale);
    const double hi = std::floor((centre + radius) * LocBlk::CellScale);
    if (!(lo <= hi) || !std::isfinite(lo)) {
      first = std::floor(centre * LocBlk::CellScale);
      return;
    }
    first = lo;
    count = static_cast<int>(std::min(hi - lo, 7.0)) + 1;
  }
};

// A sphere wider than this (a hydrogen given far from its heavy atom in a damaged
// file) gets no room made in the grid cells it covers.
constexpr double WidestRoomMade = 8.0;

// A sphere that stands for no place: a task with it runs alone.
const Sphere Anywhere{Point3d(std::nan(""), 0.0, 0.0), 0.0};

// The footprints the order of the groups is planned with: a group with a sphere
// too wide for room to be made for its moves runs alone, after every group
// before it and before every group after it, when moving may allocate.
std::vector<std::vector<Sphere>> orderedFootprints(const std::vector<std::vector<Sphere>>& prints) {
  std::vector<std::vector<Sphere>> planned = prints;
  for (std::vector<Sphere>& f : planned)
    for (const Sphere& s : f)
      if (!(s.radius <= WidestRoomMade)) {
        f = {Anywhere};
        break;
      }
  return planned;
}

}  // namespace

double AtomPositions::independenceDistance() const {
  // A margin far above rounding on every search radius.
  constexpr double Margin = 0.1;
  const double maxRadius = ElementInfo::StdElemTbl().maxExplicitHRadius();
  // The contact score of an atom looks this far around it (the footprint holds
  // every place the atom can take, and so the reach of its neighbourhood cache).
  const double scoring = 2.0 * maxRadius + _probeRadius + Margin;
  // The bonded atoms of a group's atoms, found when it is finalized; their
  // handles are copied and their marks set, so two groups must not share them.
  const double bonded = 0.5 * _nBondCutoff + 3.0 + Margin;
  // The hydrogen-bond partners of a hydroxyl, found when it is finalized.
  const double partners = 4.0 + Margin;
  const double reads = std::max({scoring, bonded, partners});
  // A search visits whole grid cells, which a moving atom of the other group may
  // share with what it reads.
  const double cellDiagonal = LocBlk::CellEdge * std::sqrt(3.0);
  return std::max(reads + cellDiagonal, 2.0 * bonded) + 0.5;
}

namespace {

// Groups per piece when the footprints and the cells they cover are worked out on
// the threads: enough to outweigh handing a piece out.
constexpr std::size_t GroupsPerPiece = 512;

// The cells the bounding boxes of a footprint's spheres cover, each once.
void coveredCells(const std::vector<Sphere>& print, std::vector<CellKey>& covered) {
  covered.clear();
  for (const Sphere& s : print) {
    const AxisCells ax(s.centre.x(), s.radius), ay(s.centre.y(), s.radius),
        az(s.centre.z(), s.radius);
    for (int i = 0; i < ax.count; ++i)
      for (int j = 0; j < ay.count; ++j)
        for (int k = 0; k < az.count; ++k)
          covered.push_back(
              CellKey::of(LocBlk::fromCellNumbers(ax.first + i, ay.first + j, az.first + k)));
  }
  std::sort(covered.begin(), covered.end());
  covered.erase(std::unique(covered.begin(), covered.end()), covered.end());
}

}  // namespace

std::vector<std::vector<Sphere>> AtomPositions::footprints(
    const std::vector<std::vector<Mover*>>& groups, int threads) {
  std::vector<std::vector<Sphere>> all(groups.size());
  OrderedTasks::inPieces(groups.size(), GroupsPerPiece, threads, [&](std::size_t first, std::size_t last) {
    for (std::size_t i = first; i < last; ++i)
      for (const Mover* m : groups[i]) m->footprint(all[i]);
  });
  return all;
}

void AtomPositions::makeRoomForMoves(const std::vector<std::vector<Mover*>>& groups,
                                     const std::vector<std::vector<Sphere>>& prints,
                                     int threads, const std::vector<bool>& writes) {
  // A cell may receive every moving atom of each group whose footprint's bounding
  // boxes cover it, all of the group's moving atoms at once at most.  Each piece
  // of groups lists the cells its groups cover with their moving atoms; the
  // lists, sorted by cell, give each cell its sum.
  using Arrival = std::pair<CellKey, std::size_t>;
  const std::size_t pieces = (groups.size() + GroupsPerPiece - 1) / GroupsPerPiece;
  std::vector<std::vector<Arrival>> found(pieces);
  OrderedTasks::inPieces(groups.size(), GroupsPerPiece, threads, [&](std::size_t first, std::size_t last) {
    std::vector<Arrival>& arrivals = found[first / GroupsPerPiece];
    std::vector<CellKey> covered;
    for (std::size_t g = first; g < last; ++g) {
      if (!writes.empty() && !writes[g]) continue;
      std::size_t moving = 0;
      for (const Mover* m : groups[g]) moving += static_cast<std::size_t>(m->movingAtomCount());
      if (moving == 0) continue;
      coveredCells(prints[g], covered);
      for (const CellKey& c : covered) arrivals.emplace_back(c, moving);
    }
  });
  std::vector<Arrival> arrivals;
  for (const auto& f : found) arrivals.insert(arrivals.end(), f.begin(), f.end());
  std::sort(arrivals.begin(), arrivals.end(),
            [](const Arrival& a, const Arrival& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < arrivals.size();) {
    const CellKey key = arrivals[i].first;
    std::size_t extra = 0;
    for (; i < arrivals.size() && arrivals[i].first == key; ++i) extra += arrivals[i].second;
    _xyzBlocks.reserveMore(key.locBlk(), extra);
  }
}

void AtomPositions::runGroups(const std::vector<std::vector<Mover*>>& groups, int threads,
                              const std::function<void(int)>& task,
                              const std::vector<bool>& writes) {
  const std::vector<std::vector<Sphere>> prints = footprints(groups, threads);
  makeRoomForMoves(groups, prints, threads, writes);
  const OrderedTasks order(orderedFootprints(prints), independenceDistance(), writes, threads);
  std::vector<std::string> messages(groups.size());
  std::ostream& out = messageStream();
  // Starting a thread costs more than orienting a few groups: small structures
  // take fewer threads than asked for.
  constexpr int GroupsPerThread = 32;
  const int useful = std::max(1, static_cast<int>(groups.size()) / GroupsPerThread);
  order.run(std::min(threads, useful), [&](int i) {
    std::ostringstream own;
    own.copyfmt(out);
    own.tie(nullptr);  // a buffer flushes nothing else
    {
      const MessageCapture capture(own);
      // The groups run before this one on other threads may have moved atoms
      // near it: its neighbourhood caches are gathered afresh.
      beginEra();
      const FootprintScope scope(prints[static_cast<std::size_t>(i)]);
      task(i);
    }
    messages[static_cast<std::size_t>(i)] = own.str();
  });
  // Caches gathered by the groups must not be trusted by whatever runs next on
  // this thread.
  beginEra();
  // In one piece: the run's stream may write every insertion at once.
  std::size_t total = 0;
  for (const std::string& text : messages) total += text.size();
  std::string all;
  all.reserve(total);
  for (const std::string& text : messages) all += text;
  out << all;
}

void AtomPositions::finalizeMovers(int threads) {
  if (threads <= 1) {
    finalizeMovers();
    return;
  }
  boundContactRadii();
  std::vector<std::vector<Mover*>> groups;
  std::vector<bool> writes;
  for (auto& [key, m] : _motionDesc) {
    if (m == nullptr) continue;
    m->_descr = key;
    groups.push_back({m});
    writes.push_back(m->movesWhenFinalized());
  }
  runGroups(
      groups, threads,
      [&](int i) {
        groups[static_cast<std::size_t>(i)].front()->finalize(
            _nBondCutoff, _useXplorNames, _useOldNames, _bbModel, *this, _dotBucket);
      },
      writes);
}
