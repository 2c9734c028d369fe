#include "hapsel/LinkedPlans.h"

#include <algorithm>
#include <string>
#include <utility>

#include "chem/ResConn.h"
#include "chem/StdResH.h"
#include "hapsel/HydrogenBuilder.h"
#include "hapsel/LinkedAtoms.h"
#include "model/ResBlk.h"

namespace {

// Keys of the block that are not the residue's own atoms: the neighbours'
// backbone atoms ("- C", "+ N"), hydrogens built in this pass ("=") and linked
// atoms indexed here ("&").
bool ownAtomKey(const std::string& key) {
  return !key.empty() && key[0] != '-' && key[0] != '+' && key[0] != '=' && key[0] != '&';
}

// The most hydrogens an atom of this element can carry beside its heavy
// neighbours, counting every bond once; -1 when there is no such limit here.
int valence(const PDBrec& r) {
  switch (r.elem().atomicNumber()) {
    case 6: return 4;
    case 7: return 3;
    case 8: return 2;
    case 16: return 2;
    default: return -1;
  }
}

bool bondedHeavy(const PDBrec& x, const PDBrec& y) {
  return !y.elem().isHydrogen() && withinBondingDistance(x, y);
}

const PDBrec* firstRecord(const ResBlk& blk, const std::string& key) {
  const auto it = blk.atomIndex().find(key);
  return it == blk.atomIndex().end() ? nullptr : it->second;
}

// A linked atom of one of the residue's atoms.
struct AtomLinks {
  std::string key;
  const PDBrec* atom;
  std::vector<PDBrec*> partners;
};

// The links of the residue's atoms, in key order, leaving out the peptide bonds
// to the neighbours whose backbone atoms the block already holds.
std::vector<AtomLinks> linksOfResidue(const ResBlk& blk, const LinkedAtoms& links) {
  std::vector<const PDBrec*> chainNeighbours;
  for (const char* key : {"- C", "+ N"}) {
    const auto [from, to] = blk.atomIndex().equal_range(key);
    for (auto it = from; it != to; ++it) chainNeighbours.push_back(it->second);
  }
  auto isChainNeighbour = [&chainNeighbours](const PDBrec* p) {
    return std::any_of(chainNeighbours.begin(), chainNeighbours.end(),
                       [p](const PDBrec* n) { return n->sameBody(*p); });
  };

  std::vector<AtomLinks> out;
  for (const auto& [key, rec] : blk) {
    if (!ownAtomKey(key)) continue;
    for (PDBrec* p : links.partnersOf(*rec)) {
      if (isChainNeighbour(p)) continue;
      if (out.empty() || out.back().key != key) out.push_back({key, rec, {}});
      std::vector<PDBrec*>& list = out.back().partners;
      if (std::none_of(list.begin(), list.end(), [p](const PDBrec* q) { return q->sameBody(*p); }))
        list.push_back(p);
    }
  }
  return out;
}

// A copy of plan with the named connections replaced.
atomPlacementPlan withConnections(const atomPlacementPlan& plan, std::vector<std::string> conns) {
  return atomPlacementPlan(plan.placementType(), plan.element(),
                           AtomConn(plan.name(), plan.order(), std::move(conns)), plan.distance(),
                           plan.angle1(), plan.angle2(), plan.flags());
}

void replacePlan(ResiduePlans& sel, std::size_t i, atomPlacementPlan plan) {
  sel.linkPlans.push_back(std::move(plan));
  sel.plans[i] = &sel.linkPlans.back();
}

bool usedAsReference(const ResiduePlans& sel, const std::string& name) {
  for (const atomPlacementPlan* p : sel.plans)
    for (int j = 1; j < p->num(); ++j)
      if (p->conn(j) == name) return true;
  return false;
}

// Whether the linked atom lies where an absent partner of x can be: no closer
// than a right angle to any of x's heavy partners that are present.
bool standsInAbsentPlace(const PDBrec& x, const PDBrec& linked, const AtomConn& dictAtom,
                         const ResBlk& blk) {
  for (const std::string& name : dictAtom.connections()) {
    const PDBrec* y = firstRecord(blk, name);
    if (!y || y->elem().isHydrogen()) continue;
    if (angle(linked.loc(), x.loc(), y->loc()) < 90.0) return false;
  }
  return true;
}

// Puts the linked atoms of x in the places of x's absent dictionary partners
// that the plans refer to; returns the linked atoms left over.
std::vector<PDBrec*> standInForAbsentPartners(ResiduePlans& sel, ResBlk& blk, const AtomLinks& al,
                                              const ResConn& entry) {
  std::vector<PDBrec*> left = al.partners;
  const AtomConn* dictAtom = entry.get(al.key);
  if (!dictAtom) return left;
  for (const std::string& absent : dictAtom->connections()) {
    if (absent.empty() || blk.contains(absent) || !usedAsReference(sel, absent)) continue;
    const std::string standIn = "&" + absent;
    if (blk.contains(standIn)) continue;
    const auto found = std::find_if(left.begin(), left.end(), [&](const PDBrec* p) {
      return standsInAbsentPlace(*al.atom, *p, *dictAtom, blk);
    });
    if (found == left.end()) continue;
    blk.add(standIn, *found);
    left.erase(found);
    for (std::size_t i = 0; i < sel.plans.size(); ++i) {
      std::vector<std::string> conns = sel.plans[i]->connections();
      const auto at = std::find(conns.begin() + std::min<std::size_t>(1, conns.size()),
                                conns.end(), absent);
      if (at == conns.end()) continue;
      *at = standIn;
      replacePlan(sel, i, withConnections(*sel.plans[i], std::move(conns)));
    }
  }
  return left;
}

// Where the plan's hydrogen is, or would be built from the first records of
// its reference atoms; false when it cannot be told.
bool hydrogenPosition(const atomPlacementPlan& plan, const ResBlk& blk, Point3d& where) {
  if (const PDBrec* h = firstRecord(blk, plan.name())) {
    where = h->loc();
    return true;
  }
  std::vector<Point3d> points;
  for (int j = 0; j < plan.num(); ++j) {
    const PDBrec* r = firstRecord(blk, plan.conn(j));
    if (!r) return false;
    points.push_back(r->loc());
  }
  return plan.placeH(points, where);
}

// The plan of a hydrogen that stays on a linked atom, placed from the atom's
// heavy neighbours (keys): one between two (in their plane, away from both) or
// three (tetrahedral), or one of a pair beside two.  Rotation and the charged
// amine's test no longer apply.  False when the counts fit none of these.
bool keptHydrogenPlan(const atomPlacementPlan& plan, const std::vector<std::string>& heavy,
                      int kept, int rank, atomPlacementPlan& out) {
  const int flags = plan.flags() & ~(ROT_OH | ROT_CH3 | NH3 | ALPHA_H);
  std::vector<std::string> conns{plan.conn(0)};
  conns.insert(conns.end(), heavy.begin(), heavy.end());
  const AtomConn atom(plan.name(), plan.order(), conns);
  const int k = static_cast<int>(heavy.size());
  if (kept == 1 && k == 2) {
    out = atomPlacementPlan(4, plan.element(), atom, plan.distance(), 0, 0, flags);
  } else if (kept == 1 && k == 3) {
    out = atomPlacementPlan(1, plan.element(), atom, plan.distance(), 0, 0, flags);
  } else if (kept == 2 && k == 2) {
    out = atomPlacementPlan(2, plan.element(), atom, plan.distance(),
                            rank == 0 ? 126.5f : -126.5f, 0, flags);
  } else {
    return false;
  }
  return true;
}

// The heavy neighbours of x within its residue (and the chain neighbours'
// backbone atoms bonded to it), as keys of the block, in key order.
std::vector<std::string> heavyNeighbourKeys(const ResBlk& blk, const AtomLinks& al) {
  std::vector<std::string> keys;
  for (const auto& [key, rec] : blk) {
    if (key == al.key || key[0] == '=' || key[0] == '&') continue;
    if (!keys.empty() && keys.back() == key) continue;
    if (bondedHeavy(*al.atom, *rec)) keys.push_back(key);
  }
  return keys;
}

// The hydrogens the input already gives x, under any names, that no link takes
// (names not among taken); each name counts once, whatever its conformations.
int hydrogensStaying(const ResBlk& blk, const AtomLinks& al,
                     const std::vector<std::string>& taken) {
  int n = 0;
  std::string last;
  for (const auto& [key, rec] : blk) {
    if (!ownAtomKey(key) || key == last || !rec->elem().isHydrogen()) continue;
    if (std::find(taken.begin(), taken.end(), key) != taken.end()) continue;
    if (!withinBondingDistance(*al.atom, *rec)) continue;
    last = key;
    ++n;
  }
  return n;
}

// The hydrogens of x whose places the leftover linked atoms take are dropped,
// and those beyond x's valence; the ones kept are placed anew from every heavy
// neighbour.  Hydrogens the input already gives x count among those kept, and a
// hydrogen the input has keeps a plan, so that the placement checks still judge it.
void yieldHydrogensToLinks(ResiduePlans& sel, ResBlk& blk, const AtomLinks& al,
                           const std::vector<PDBrec*>& left, bool hasO2prime) {
  if (left.empty()) return;
  struct Candidate {
    std::size_t index;
    bool placed;
    Point3d where;
    bool taken = false;
  };
  std::vector<Candidate> cands;
  for (std::size_t i = 0; i < sel.plans.size(); ++i) {
    const atomPlacementPlan& p = *sel.plans[i];
    if (p.conn(0) != al.key || !planWanted(p, hasO2prime)) continue;
    const bool seen = std::any_of(cands.begin(), cands.end(), [&](const Candidate& c) {
      return sel.plans[c.index]->name() == p.name();
    });
    if (seen) continue;
    Candidate c{i, false, Point3d()};
    c.placed = hydrogenPosition(p, blk, c.where);
    cands.push_back(c);
  }
  if (cands.empty()) return;

  const Point3d x = al.atom->loc();
  for (const PDBrec* l : left) {
    Candidate* best = nullptr;
    double bestAngle = 0;
    for (Candidate& c : cands) {
      if (c.taken || !c.placed) continue;
      const double a = angle(c.where, x, l->loc());
      if (!best || a < bestAngle) {
        best = &c;
        bestAngle = a;
      }
    }
    if (best) best->taken = true;
  }

  std::vector<std::string> heavy = heavyNeighbourKeys(blk, al);
  for (std::size_t n = 0; n < left.size(); ++n) {
    const std::string key = "&" + al.key + ":" + std::to_string(n);
    blk.add(key, left[n]);
    heavy.push_back(key);
  }
  int kept = 0;
  for (const Candidate& c : cands) kept += c.taken ? 0 : 1;
  if (const int v = valence(*al.atom); v >= 0) {
    kept = std::max(0, std::min(kept, v - static_cast<int>(heavy.size())));
  }

  std::vector<std::string> takenNames;
  for (const Candidate& c : cands)
    if (c.taken) takenNames.push_back(sel.plans[c.index]->name());
  int newOnes = kept - hydrogensStaying(blk, al, takenNames);

  std::vector<bool> drop(sel.plans.size(), false);
  int rank = 0;
  for (const Candidate& c : cands) {
    const atomPlacementPlan& p = *sel.plans[c.index];
    const bool present = blk.contains(p.name());
    if (!c.taken && rank < kept && (present || newOnes > 0)) {
      if (!present) --newOnes;
      atomPlacementPlan replacement = p;
      if (keptHydrogenPlan(p, heavy, kept, rank, replacement)) {
        replacePlan(sel, c.index, std::move(replacement));
      }
      ++rank;
      continue;
    }
    if (!present) drop[c.index] = true;
  }
  // Every plan of a dropped hydrogen goes (the naming variants of one atom too).
  std::vector<const atomPlacementPlan*> plans;
  for (std::size_t i = 0; i < sel.plans.size(); ++i) {
    const bool sameAsDropped = std::any_of(cands.begin(), cands.end(), [&](const Candidate& c) {
      return drop[c.index] && sel.plans[c.index]->name() == sel.plans[i]->name() &&
             sel.plans[i]->conn(0) == al.key;
    });
    if (!sameAsDropped) plans.push_back(sel.plans[i]);
  }
  sel.plans = std::move(plans);
}

}  // namespace

bool adaptPlansToLinks(ResiduePlans& sel, ResBlk& blk, const LinkedAtoms& links,
                       const ResConn* entry, bool hasO2prime) {
  if (links.empty()) return false;
  const std::vector<AtomLinks> linked = linksOfResidue(blk, links);
  for (const AtomLinks& al : linked) {
    const std::vector<PDBrec*> left =
        entry ? standInForAbsentPartners(sel, blk, al, *entry) : al.partners;
    yieldHydrogensToLinks(sel, blk, al, left, hasO2prime);
  }
  return !linked.empty();
}

bool hasCovalentLink(const ResBlk& blk, const LinkedAtoms& links) {
  return !links.empty() && !linksOfResidue(blk, links).empty();
}

bool usePeptideAmidePlans(ResiduePlans& sel, const ResBlk& blk, const std::string& resName) {
  const PDBrec* n = firstRecord(blk, " N");
  if (!n || !blk.contains("- C") || !blk.contains(" CA")) return false;
  for (const auto& [key, rec] : blk) {
    if (!ownAtomKey(key) || key == " N" || key == " CA") continue;
    if (bondedHeavy(*n, *rec)) return false;  // N-substituted or ring nitrogen: no H
  }
  const StdResH* amide = StdResH::HydPlanTbl().get("amide");
  if (!amide || amide->exclude(resName)) return false;
  // An amino acid the built-in table does not describe has the amide plans already.
  auto isAmidePlan = [amide](const atomPlacementPlan* p) {
    return std::any_of(amide->plans().begin(), amide->plans().end(),
                       [p](const atomPlacementPlan& q) { return &q == p; });
  };
  const bool hasAmide = std::any_of(sel.plans.begin(), sel.plans.end(), isAmidePlan);
  std::vector<const atomPlacementPlan*> plans;
  if (!hasAmide) {
    for (const atomPlacementPlan& p : amide->plans()) plans.push_back(&p);
  }
  for (const atomPlacementPlan* p : sel.plans) {
    if (p->conn(0) != " N" || isAmidePlan(p)) plans.push_back(p);
  }
  sel.plans = std::move(plans);
  return true;
}
