// Preparing the movers, grouping them into cliques of groups that can touch, and
// orienting the groups that touch no other group.

#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>
#include <unordered_set>
#include <utility>
#include <vector>

#include "model/ResBlk.h"
#include "score/AtomPositions.h"
#include "score/ReportFormat.h"
#include "toolclasses/DisjointSets.h"
#include "toolclasses/OrderedTasks.h"

void AtomPositions::finalizeMovers() {
  boundContactRadii();
  for (auto& [key, m] : _motionDesc) {
    if (m == nullptr) continue;
    m->_descr = key;
    m->finalize(_nBondCutoff, _useXplorNames, _useOldNames, _bbModel, *this, _dotBucket);
  }
}

float AtomPositions::determineScoreForMover(Mover* m, const AtomsToScore& dots,
                                            double& penalty) {
  // The hook only reads the list.
  setAtomsToScore(const_cast<AtomsToScore*>(&dots));
  turnOnDotSubsetHook();
  float bump = 0.0f, hb = 0.0f;
  bool badBump = false;
  const double s = m->determineScore(*this, _dotBucket, _nBondCutoff, _probeRadius, _pmag,
                                     penalty, bump, hb, badBump);
  turnOffDotSubsetHook();
  setAtomsToScore(nullptr);
  return static_cast<float>(s);
}

namespace {

// Bumper points with the cells they lie in, in the order of the cells.
using CellOrder = std::vector<std::pair<LocBlk, BumperPoint*>>;

// How far two spheres overlap: negative when they interpenetrate.
double gapBetween(const BumperPoint& a, const BumperPoint& b) {
  return distance2(a.loc(), b.loc()) - a.vdwRad() - b.vdwRad();
}

// Points inside a metal ion's sphere stand for positions that a metal-bound
// group does not take; they must not tie the group to its neighbours.
void deactivateNearMetals(const std::list<BumperPoint*>& metals,
                          const CellGrid<BumperPoint*>& bumpers, float maxRadius) {
  for (const BumperPoint* e : metals) {
    forEachNeighbor(e->loc(), 0.001, e->vdwRad() + maxRadius, bumpers, [e](BumperPoint* b) {
      if (b->active() && gapBetween(*e, *b) < 0.0) b->active(false);
    });
  }
}

// Remembers the bumper points seen, by group, position and radius.
class SameBumperFilter {
public:
  bool firstTime(const BumperPoint& b) {
    Key k{b.moverId(), b.loc().x(), b.loc().y(), b.loc().z(), b.vdwRad()};
    return _seen.insert(k).second;
  }
  // Forgets them; the table of a crowded cell is let go rather than emptied
  // bucket by bucket for every later cell.
  void clear() {
    if (_seen.empty()) return;
    if (_seen.bucket_count() > 1024)
      _seen = {};
    else
      _seen.clear();
  }

private:
  struct Key {
    int mover;
    double x, y, z;
    float radius;
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      std::size_t h = std::hash<int>()(k.mover);
      for (double v : {k.x, k.y, k.z, static_cast<double>(k.radius)})
        h = (h ^ std::hash<double>()(v)) * 0x9E3779B97F4A7C15ull;
      return h;
    }
  };
  std::unordered_set<Key, KeyHash> _seen;
};

// The bumper points whose neighbours link groups, in cell order.  An
// inactive point links nothing; a point that repeats one already taken (an atom
// given many times at one place) would find the same partners again.  Points at
// one place share a cell, and the cells come one after the other: the points
// already taken are remembered for the current cell only.
std::vector<BumperPoint*> pointsToQuery(const CellOrder& bumpers,
                                        const std::vector<bool>& farFromOthers) {
  std::vector<BumperPoint*> queries;
  SameBumperFilter alreadyTaken;
  const LocBlk* currentCell = nullptr;
  for (const auto& [cell, p] : bumpers) {
    if (currentCell == nullptr || *currentCell < cell) {
      alreadyTaken.clear();
      currentCell = &cell;
    }
    if (farFromOthers[static_cast<std::size_t>(p->moverId())]) continue;
    if (p->active() && alreadyTaken.firstTime(*p)) queries.push_back(p);
  }
  return queries;
}

// The box about a group's bumper points, each point widened by its radius.
struct PointBox {
  double lo[3], hi[3];
  bool any = false;    // the group has points
  bool finite = true;  // every coordinate a number (damaged input may give none)
  int mover = 0;
};

// For each group, whether none of its points can overlap a point of a group of
// another residue: the boxes about the points of two such groups stand apart on
// some axis (two points that overlap lie within the sum of their radii on every
// axis).  The points of such a group would find nothing; most groups of a
// structure are such singletons.  A group with a point that is no number is
// never called far.
std::vector<bool> farFromOtherGroups(const std::vector<BumperPoint>& made,
                                     const std::vector<Mover*>& movers) {
  // A margin far above rounding.
  constexpr double Margin = 1e-3;
  std::vector<PointBox> boxes(movers.size());
  for (std::size_t m = 0; m < movers.size(); ++m) boxes[m].mover = static_cast<int>(m);
  for (const BumperPoint& b : made) {
    PointBox& box = boxes[static_cast<std::size_t>(b.moverId())];
    const double c[3] = {b.loc().x(), b.loc().y(), b.loc().z()};
    const double r = static_cast<double>(b.vdwRad()) + Margin;
    for (int k = 0; k < 3; ++k) {
      if (!std::isfinite(c[k]) || !std::isfinite(r)) box.finite = false;
      box.lo[k] = box.any ? std::min(box.lo[k], c[k] - r) : c[k] - r;
      box.hi[k] = box.any ? std::max(box.hi[k], c[k] + r) : c[k] + r;
    }
    box.any = true;
  }
  std::vector<bool> far(movers.size(), true);
  std::vector<const PointBox*> order;
  for (std::size_t m = 0; m < movers.size(); ++m) {
    if (!boxes[m].any) continue;  // no points: nothing to query
    if (!boxes[m].finite) {
      far[m] = false;
      continue;
    }
    order.push_back(&boxes[m]);
  }
  // A sweep along x: each box meets the boxes that start before it ends.
  std::sort(order.begin(), order.end(),
            [](const PointBox* a, const PointBox* b) { return a->lo[0] < b->lo[0]; });
  for (std::size_t i = 0; i < order.size(); ++i) {
    const PointBox& a = *order[i];
    for (std::size_t j = i + 1; j < order.size() && order[j]->lo[0] <= a.hi[0]; ++j) {
      const PointBox& b = *order[j];
      if (b.lo[1] > a.hi[1] || a.lo[1] > b.hi[1] || b.lo[2] > a.hi[2] || a.lo[2] > b.hi[2])
        continue;
      const std::size_t ma = static_cast<std::size_t>(a.mover);
      const std::size_t mb = static_cast<std::size_t>(b.mover);
      if (!far[ma] && !far[mb]) continue;
      if (sameres(movers[ma]->exampleAtom(), movers[mb]->exampleAtom())) continue;
      far[ma] = false;
      far[mb] = false;
    }
  }
  return far;
}

// Queries per task of the neighbour search: enough to outweigh handing it out.
constexpr std::size_t QueriesPerTask = 512;

// Appends to pairs, in query order, the groups (by mover number) whose points
// strictly overlap those of queries[first, last) across residues.
void touchingPairs(const std::vector<BumperPoint*>& queries, std::size_t first,
                   std::size_t last, const CellGrid<BumperPoint*>& grid,
                   const std::vector<Mover*>& movers, float maxRadius,
                   std::vector<std::pair<int, int>>& pairs) {
  for (std::size_t i = first; i < last; ++i) {
    const BumperPoint* const p = queries[i];
    forEachNeighbor(p->loc(), 0.001, p->vdwRad() + maxRadius, grid, [&](const BumperPoint* q) {
      const int pm = p->moverId(), qm = q->moverId();
      if (qm == pm || !q->active()) return;
      if (sameres(movers[pm]->exampleAtom(), movers[qm]->exampleAtom())) return;
      if (gapBetween(*p, *q) >= 0.0) return;
      pairs.emplace_back(pm, qm);
    });
  }
}

// Whether every cell number is a number: a position made of an infinite
// coordinate of damaged input may give none.
bool cellsOrdered(const CellOrder& cells) {
  return std::all_of(cells.begin(), cells.end(), [](const auto& c) {
    return !std::isnan(c.first.x()) && !std::isnan(c.first.y()) && !std::isnan(c.first.z());
  });
}

// The points in the order of their cells (x, then y, then z), and within a cell in
// the order they were made.  Cells that are not numbers cannot be sorted; then the
// points take the places that putting them one by one into a multimap keyed by
// cell gives them.
CellOrder inCellOrder(std::vector<BumperPoint>& made) {
  CellOrder cells;
  cells.reserve(made.size());
  for (BumperPoint& b : made) cells.emplace_back(LocBlk(b.loc()), &b);
  if (cellsOrdered(cells)) {
    std::stable_sort(cells.begin(), cells.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return cells;
  }
  std::multimap<LocBlk, BumperPoint*> byCell;
  for (const auto& [cell, b] : cells) byCell.emplace(cell, b);
  return CellOrder(byCell.begin(), byCell.end());
}

void noteTouching(Mover* a, Mover* b) {
  a->_touchingMovers.emplace(b->_descr, b);
  b->_touchingMovers.emplace(a->_descr, a);
}

}  // namespace

CliqueList AtomPositions::findCliques(int threads) const {
  std::vector<Mover*> movers;
  movers.reserve(_motionDesc.size());
  std::vector<BumperPoint> made;
  float maxRadius = 1.0f;

  for (const auto& [key, m] : _motionDesc) {
    if (m == nullptr || !m->_valid || !m->isComplete()) continue;
    const int number = static_cast<int>(movers.size());
    movers.push_back(m);
    m->makebumpers(made, number, maxRadius);
  }
  const CellOrder bumpers = inCellOrder(made);

  // The points in a flat grid, in the same order (by cell, and within a cell as
  // made), for the many neighbour queries below.
  CellGrid<BumperPoint*> grid;
  for (const auto& [cell, b] : bumpers) grid.add(cell, b);

  deactivateNearMetals(_excludePoints, grid, maxRadius);

  // Two groups of different residues whose possible atom positions strictly
  // overlap belong to one clique.
  DisjointSets sets(static_cast<int>(movers.size()));
  const std::vector<BumperPoint*> queries =
      pointsToQuery(bumpers, farFromOtherGroups(made, movers));
  // The queries only read; their pairs are joined in query order, as a run on
  // one thread joins them.  A window of queries at a time keeps the pairs of a
  // crowded structure (thousands of groups at one place) from piling up.
  const std::size_t window = QueriesPerTask * 32;
  std::vector<std::vector<std::pair<int, int>>> found;
  for (std::size_t start = 0; start < queries.size(); start += window) {
    const std::size_t end = std::min(queries.size(), start + window);
    const int tasks = static_cast<int>((end - start + QueriesPerTask - 1) / QueriesPerTask);
    found.assign(static_cast<std::size_t>(tasks), {});
    OrderedTasks::independent(tasks).run(threads, [&](int t) {
      const std::size_t first = start + static_cast<std::size_t>(t) * QueriesPerTask;
      touchingPairs(queries, first, std::min(end, first + QueriesPerTask), grid, movers,
                    maxRadius, found[static_cast<std::size_t>(t)]);
    });
    for (const auto& pairs : found) {
      for (const auto& [pm, qm] : pairs) {
        sets.rootUnion(sets.findRoot(pm), sets.findRoot(qm));
        noteTouching(movers[pm], movers[qm]);
      }
    }
  }

  CliqueList result;
  DJsubsets subsets = sets.subsets();
  for (std::size_t j = 1; j < subsets.size(); ++j) {
    const std::vector<int>& s = subsets[j];
    std::list<Mover*> clique;
    for (int k = 1; k <= s[0]; ++k) clique.push_back(movers[s[k]]);
    mpSeqSort(clique);
    result.insertClique(std::move(clique));
  }
  freeDJsubsets(subsets);

  for (int i = 0; i < static_cast<int>(movers.size()); ++i)
    if (sets.singleton(i)) result.insertSingleton(movers[i]);
  result.sortSingletonsByDescr();
  return result;
}

namespace {

// The best orientation seen so far in one pass over a singleton's orientations,
// with its sub-scores.
struct BestOrientation {
  double penalty = 0.0;
  float bump = 0.0f;
  float hb = 0.0f;
  bool badBump = false;
};

}  // namespace

int AtomPositions::orientSingles(const std::list<Mover*>& singles) {
  int changed = 0;
  bool first = true;
  for (Mover* m : singles) {
    if (m == nullptr || !m->_valid) continue;
    if (orientSingle(*m, first)) ++changed;
    first = false;
  }
  return changed;
}

bool AtomPositions::orientSingle(Mover& mover, bool firstOfList) {
  std::ostream& os = messageStream();
  // The report format of the whole list: its field width of 8 holds only for
  // the first item written, by the first singleton.
  ReportFormat format(os);
  if (!firstOfList) os.width(0);
  Mover* const m = &mover;
  const int n = m->numOrientations(Mover::LOW_RES);
  m->_bestOrientation = 0;
  m->_bestScore = Mover::LowestScore;
  m->_bestHasBadBump = false;
  BestOrientation best;

  // One pass over the orientations of one strategy; coarse keeps the first of
  // equal totals, fine always starts from its orientation 0.
  const auto pass = [&](Mover::SearchStrategy ss, int count) {
    for (int o = 0; o < count; ++o) {
      if (!m->setOrientation(o, *this, ss)) break;
      double penalty = 0.0;
      float bump = 0.0f, hb = 0.0f;
      bool badBump = false;
      const double s = m->determineScore(*this, _dotBucket, _nBondCutoff, _probeRadius,
                                         _pmag, penalty, bump, hb, badBump);
      if ((ss == Mover::HIGH_RES && o == 0) || s + penalty > best.penalty + m->_bestScore) {
        if (ss == Mover::LOW_RES)
          m->_bestOrientation = o;
        else
          m->_bestHiResOrientation = o;
        m->_bestScore = s;
        m->_bestHasBadBump = badBump;
        best = {penalty, bump, hb, badBump};
      }
      if (_verbose && _showOrientScore) {
        if (ss == Mover::LOW_RES)
          os << m->_descr << "[" << o + 1;
        else
          os << ">" << m->_descr << "[" << m->_bestOrientation + 1 << "." << o + 1;
        os << ":" << m->describeOrientation() << "] bump=" << bump << ", HB=" << hb
            << ", penalty=" << penalty << ", bestScore=" << m->_bestScore;
        if (badBump) os << ", BADBUMP";
        os << "\n";
      }
      if (m->canFlip()) m->trackFlipMaxScore(m->flipState(), s, badBump);
    }
  };

  pass(Mover::LOW_RES, n);
  if (m->_orientation != m->_bestOrientation)
    m->setOrientation(m->_bestOrientation, *this, Mover::LOW_RES);

  bool isChanged;
  if (m->hasHires()) {
    pass(Mover::HIGH_RES, m->numOrientations(Mover::HIGH_RES));
    if (m->_hiResOrientation != m->_bestHiResOrientation)
      m->setOrientation(m->_bestHiResOrientation, *this, Mover::HIGH_RES);
    isChanged = !m->isDefaultO(m->_bestHiResOrientation, Mover::HIGH_RES);
  } else {
    isChanged = !m->isDefaultO(m->_bestOrientation, Mover::LOW_RES);
  }

  if (m->canFlip() && m->flipState() != 0) m->markFlipAtoms();

  if (_verbose) {
    os << " orientation " << m->_bestOrientation + 1 << ":" << m->_descr << ":"
        << m->describeOrientation() << ": bump=" << best.bump << ", HB=" << best.hb
        << ", total=" << m->_bestScore;
    if (best.badBump) os << ", BADBUMP";
    os << "\n";
  }
  return isChanged;
}
