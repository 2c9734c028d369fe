#include "hapsel/HydrogenBuilder.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hapsel/PlacementChecks.h"
#include "hapsel/Tally.h"
#include "model/ResBlk.h"
#include "score/AltConf.h"
#include "score/AtomPositions.h"
#include "toolclasses/RunSettings.h"

namespace {

// The serial number of a new atom: 0 in five columns.  New atoms are not
// numbered; their serial is left for the user's renumbering.
constexpr const char* NewAtomSerial = "    0";

// New hydrogens are indexed in their residue under this prefix and their name:
// several plans may describe one atom (the alpha hydrogen of full and of
// backbone-only models), and once one has built it the others leave it alone.
// Existing records are indexed under their plain names, so a hydrogen built here
// is never mistaken for one read from the input.
std::string builtKey(const std::string& name) { return "=" + name; }

char upperAlt(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// A record built from nothing holds NUL for a blank code.
char altCode(const PDBrec& r) { return isBlankAltLoc(r.alt()) ? ' ' : r.alt(); }

std::list<PDBrec*> recordsKeyed(const ResBlk& blk, const std::string& key) {
  std::list<PDBrec*> found;
  blk.get(key, found);
  return found;
}

}  // namespace

// Whether the run's switches allow this plan's hydrogen to be built: deoxyribose
// hydrogens only without a 2'-oxygen, His ring NH, OH/SH and backbone-only plans
// only when asked for, and names of the naming convention in use.
bool planWanted(const atomPlacementPlan& plan, bool hasO2prime) {
  if (plan.hasFeature(DNA_H2) && hasO2prime) return false;
  if (plan.hasFeature(HIS_NH) && !BuildHisHydrogens) return false;
  if (plan.hasFeature(OH_LIKE) && !SaveOHetcHydrogens) return false;

  const bool xplor = plan.hasFeature(XPLOR_NAME);
  const bool old = plan.hasFeature(OLD_NAME);
  if (xplor && !old && !UseXplorNames) return false;
  if (old && !xplor && !UseOldNames) return false;
  if (xplor && old && !(UseOldNames || UseXplorNames)) return false;
  if (plan.hasFeature(NEW_NAME) && (UseOldNames || UseXplorNames)) return false;

  if (plan.hasFeature(BB_CB | BB_NOCB) && !BackBoneModel) return false;
  return true;
}

namespace {

// Removes a hydrogen from the model: it stays in the list, but as an invalid
// record of no kind, which is neither written nor scored.
void removeHydrogen(PDBrec& r) {
  noteRemovedInTally(r);
  r.valid(false);
  r.type(PDB::UNKNOWN);
}

// An existing hydrogen of this plan: a sugar hydrogen of the other sugar kind is
// not this plan's; OH/SH hydrogens go when they are not kept; the rest are
// standardized and tested again like new ones.
void handleExistingHydrogen(const atomPlacementPlan& plan, ResBlk& blk, bool hasO2prime,
                            PDBrec& r, const std::list<PDBrec*>& heavy, AtomPositions& xyz,
                            AdjustmentNotes& adjNotes) {
  if (!r.valid()) return;  // removed by an earlier plan of the same name
  if (plan.hasFeature(DNA_H2) && hasO2prime) return;
  if (plan.hasFeature(RNA_H2) && !hasO2prime) return;

  if (plan.hasFeature(OH_LIKE) && !SaveOHetcHydrogens) {
    removeHydrogen(r);
    return;
  }

  const bool rotatable =
      (plan.hasFeature(ROT_OH) && (DemandRotExisting || RotExistingOH)) ||
      (plan.hasFeature(ROT_CH3) && (DemandRotExisting || DemandRotNH3));

  PDBrec c1, c2, c3;
  const int found = findConnAtoms(plan, blk, r.alt(), c1, c2, c3);

  if (StandardizeRHBondLengths && r.valid()) stdBondLen(plan.distance(), r, heavy, plan.element());

  bool fixed = false;
  if (found >= 3) {
    if (!okToPlaceHydHere(r, plan, c1, c3, xyz, fixed, adjNotes)) {
      xyz.doNotAdjust(r);
      removeHydrogen(r);
      return;
    }
    if (fixed) xyz.doNotAdjust(r);
  }

  // Only a hydrogen that stays may become a rotatable group.
  if (rotatable && found >= 3) {
    const bool ohsh = DemandRotExisting ? true : RotExistingOH;
    const bool methyl = DemandRotExisting &&
                        ((DemandRotAllMethyls && plan.hasFeature(ROT_CH3)) ||
                         (OKProcessMetMe && plan.hasFeature(ROT_OH)));
    xyz.insertRot(r, c1, c2, c3, ohsh, DemandRotNH3, methyl);
  }
}

// The records of one reference atom, all conformations, sorted stably by
// upper-cased alternate-location code.
struct Anchor {
  PDBrec* first = nullptr;  // the first in index order
  std::vector<PDBrec*> sorted;
};

// Sorts records stably by upper-cased alternate-location code.  A reference atom
// has one record per conformation, rarely more than a few: they are sorted by
// insertion, which allocates nothing.
void sortByConformation(std::vector<PDBrec*>& records) {
  const auto before = [](const PDBrec* x, const PDBrec* y) {
    return upperAlt(x->alt()) < upperAlt(y->alt());
  };
  if (records.size() > 16) {
    std::stable_sort(records.begin(), records.end(), before);
    return;
  }
  for (std::size_t i = 1; i < records.size(); ++i)
    for (std::size_t j = i; j > 0 && before(records[j], records[j - 1]); --j)
      std::swap(records[j], records[j - 1]);
}

// The conformation codes of the reference atoms: every code in character order,
// with neighbours that differ only in case merged, and a blank dropped when real
// codes exist (the blank atoms then serve every conformation).
std::vector<char> conformationCodes(const std::vector<Anchor>& anchors) {
  std::vector<char> codes;
  for (const Anchor& a : anchors) {
    for (const PDBrec* r : a.sorted) codes.push_back(altCode(*r));
  }
  std::sort(codes.begin(), codes.end());
  std::vector<char> distinct;
  for (char c : codes) {
    if (distinct.empty() || upperAlt(distinct.back()) != upperAlt(c)) distinct.push_back(c);
  }
  if (distinct.size() > 1 && distinct.front() == ' ') distinct.erase(distinct.begin());
  return distinct;
}

// The anchor record of conformation i for code: the record at the conformation's
// place if it has the code, else the nearest earlier one with the code or a
// blank; a lone record of a further anchor serves every conformation.  Takes the
// occupancy of the first coded record used.  Null when none fits.
PDBrec* chooseAnchorRecord(const Anchor& a, int j, int i, int maxConfs, char code,
                           double& occupancy, char& firstAlt) {
  const int count = static_cast<int>(a.sorted.size());
  auto takeOccupancy = [&](const PDBrec* r) {
    if (code != ' ' && firstAlt == ' ') {
      occupancy = r->occupancy();
      firstAlt = code;
    }
  };

  PDBrec* r = a.sorted[std::min(i, count - 1)];
  if (altCode(*r) == code) {
    takeOccupancy(r);
    return r;
  }
  for (int k = std::min(maxConfs - 1, count - 1); k >= 0; --k) {
    PDBrec* s = a.sorted[k];
    if (altCode(*s) == code || altCode(*s) == ' ') {
      if (altCode(*s) != ' ') takeOccupancy(s);
      return s;
    }
  }
  if (j > 0 && count == 1) return a.sorted.front();
  return nullptr;
}

// A new hydrogen record: the heavy atom's record with the plan's name, position
// and atom type, conformation code and occupancy, no serial number, and the
// charge of the charge rule when charges are shown.
PDBrec* makeHydrogen(const atomPlacementPlan& plan, const PDBrec& heavy, const Point3d& where,
                     char code, double occupancy) {
  auto* h = new PDBrec();
  heavy.clone(*h, false);
  h->atomname(plan.name().substr(0, 4).c_str());
  h->loc(where);
  h->annotation(NewHydrogenNote);
  h->columns67to72("");  // the heavy atom's footnote columns are not the hydrogen's
  h->elem(plan.element());
  h->serial(NewAtomSerial);
  h->alt(code);
  h->occupancy(occupancy);
  h->elementLabel(" H");
  h->chargeLabel("  ");
  if (ShowCharges) {
    const int charge = basicChargeState(h->atomname(), h->resname(), PDBrec::POSITIVE_CHARGE,
                                        PDBrec::NEGATIVE_CHARGE, &plan.element());
    if (charge & PDBrec::POSITIVE_CHARGE) {
      h->flags(h->flags() | PDBrec::POSITIVE_CHARGE);
      h->chargeLabel(" +");
    } else if (charge & PDBrec::NEGATIVE_CHARGE) {
      h->flags(h->flags() | PDBrec::NEGATIVE_CHARGE);
      h->chargeLabel(" -");
    }
  }
  return h;
}

// A hydrogen counts as bonded to a heavy atom up to this much beyond the plan's
// standard bond length; a hydrogen on a neighbouring atom is 2 A away or more.
constexpr double BondTolerance = 0.4;
// Distinct hydrogens on one atom are at least 1.7 A apart: an existing hydrogen
// nearer than this to where a plan would build one stands in that plan's place.
constexpr double SameSpot = 0.8;

// A record belongs to the conformation of `code` when it has that code or none.
bool inConformation(const PDBrec& r, char code) {
  return altCode(r) == ' ' || code == ' ' || upperAlt(altCode(r)) == upperAlt(code);
}

// Whether the heavy atom, in the conformation of `code`, already has every
// hydrogen its plans give it, or has one where the plan would put a new one at
// `where`.  The residue's hydrogens within bonding distance count whatever their
// names (old PDB "1HB", X-PLOR "HN", "HT1", ...), those built by earlier plans too.
bool alreadyHydrogenated(const atomPlacementPlan& plan, const ResBlk& blk, const PDBrec& heavy,
                         char code, const Point3d& where, const PlannedHydrogens& planned) {
  const auto budget = planned.find(std::string_view(plan.conn(0)));
  const int wanted = budget == planned.end() ? 1 : budget->second;
  const double bonded = plan.distance() + BondTolerance;
  int present = 0;
  for (const PDBrec* r : blk.ownHydrogens()) {
    if (!r->valid() || !r->isAtom() || !r->elem().isHydrogen()) continue;
    if (!inConformation(*r, code) || distance2(r->loc(), heavy.loc()) > bonded) continue;
    if (distance2(r->loc(), where) < SameSpot) return true;
    ++present;
  }
  return present >= wanted;
}

// Offers a new hydrogen of a rotatable group to the mover registry.
void registerRotor(const atomPlacementPlan& plan, const PDBrec& h,
                   const std::vector<PDBrec*>& chosen, AtomPositions& xyz) {
  if (chosen.size() < 3) return;
  const PDBrec& a0 = *chosen[0];
  const PDBrec& a1 = *chosen[1];
  const PDBrec& a2 = *chosen[2];
  if (plan.hasFeature(ROT_OH)) {
    const bool methyl = (DemandRotAllMethyls && plan.hasFeature(ROT_CH3)) || OKProcessMetMe;
    xyz.insertRot(h, a0, a1, a2, true, DemandRotNH3, methyl);
  } else if (plan.hasFeature(ROT_CH3)) {
    if (DemandRotAllMethyls) {
      xyz.insertRot(h, a0, a1, a2, true, DemandRotNH3, true);
    } else if (DemandRotNH3) {
      xyz.insertRot(h, a0, a1, a2, true, true, false);
    }
  }
}

void buildHydrogens(const atomPlacementPlan& plan, ResBlk& blk, bool hasO2prime,
                    AtomPositions& xyz, const std::list<char>& flipCodes,
                    AdjustmentNotes& adjNotes, PDBrecList& records,
                    const PlannedHydrogens& planned) {
  if (!planWanted(plan, hasO2prime)) return;

  const int n = plan.num();
  std::vector<Anchor> anchors(n);
  int maxConfs = 0;
  for (int j = 0; j < n; ++j) {
    Anchor& a = anchors[j];
    const auto [from, to] = blk.atomIndex().equal_range(std::string_view(plan.conn(j)));
    if (from == to) return;
    a.first = from->second;
    for (auto it = from; it != to; ++it) a.sorted.push_back(it->second);
    sortByConformation(a.sorted);
    maxConfs = std::max(maxConfs, static_cast<int>(a.sorted.size()));
  }
  const std::vector<char> codes = conformationCodes(anchors);

  // An alpha hydrogen whose backbone is single: one hydrogen, matched to the
  // side chain's first conformation but carrying the backbone's code.
  const bool singleAlpha = plan.hasFeature(ALPHA_H) && n >= 4 && anchors[0].sorted.size() == 1 &&
                           anchors[1].sorted.size() == 1 && anchors[2].sorted.size() == 1;
  if (singleAlpha) maxConfs = 1;

  const PDBrec& heavyFirst = *anchors[0].first;
  std::vector<PDBrec*> chosen(n);
  std::vector<Point3d> points(n);

  for (int i = 0; i < maxConfs && i < static_cast<int>(codes.size()); ++i) {
    char code = singleAlpha ? altCode(*anchors[3].sorted.front()) : codes[i];
    double occupancy = heavyFirst.occupancy();
    char firstAlt = ' ';

    bool complete = true;
    for (int j = 0; j < n && complete; ++j) {
      chosen[j] = chooseAnchorRecord(anchors[j], j, i, maxConfs, code, occupancy, firstAlt);
      complete = chosen[j] != nullptr;
    }
    if (!complete) continue;
    if (singleAlpha) {
      code = altCode(*anchors[0].sorted.front());
      occupancy = anchors[0].sorted.front()->occupancy();
    }

    for (int j = 0; j < n; ++j) points[j] = chosen[j]->loc();
    Point3d where;
    if (!plan.placeH(points, where)) return;
    if (alreadyHydrogenated(plan, blk, *chosen[0], code, where, planned)) continue;

    std::unique_ptr<PDBrec> h(makeHydrogen(plan, heavyFirst, where, code, occupancy));
    if (!visableAltConf(*h, DoOnlyAltA)) continue;

    bool fixed = false;
    if (n >= 3 && !okToPlaceHydHere(*h, plan, *chosen[0], *chosen[2], xyz, fixed, adjNotes)) {
      continue;
    }

    PDBrec* added = h.get();
    const auto at = records.insert(std::next(blk.insertPtr()), std::move(h));
    blk.insertPtr(at);
    noteAddedInTally(*added);
    blk.add(builtKey(plan.name()), added);
    xyz.put(added);

    if (fixed) {
      // Bound to a metal through its amide oxygen: the residue must not flip.
      xyz.doNotAdjust(*added);
      return;
    }
    registerRotor(plan, *added, chosen, xyz);
    if (DemandFlipAllHNQs && !flipCodes.empty()) xyz.insertFlip(added, flipCodes);
  }
}

}  // namespace

PlannedHydrogens plannedHydrogens(const std::vector<const atomPlacementPlan*>& plans,
                                  bool hasO2prime) {
  std::set<std::pair<std::string, std::string>> distinct;  // (heavy atom, hydrogen)
  for (const atomPlacementPlan* p : plans) {
    if (p->num() > 0 && planWanted(*p, hasO2prime)) distinct.emplace(p->conn(0), p->name());
  }
  PlannedHydrogens planned;
  for (const auto& [heavy, hydrogen] : distinct) ++planned[heavy];
  return planned;
}

void genHydrogens(const atomPlacementPlan& plan, ResBlk& blk, bool hasO2prime,
                  AtomPositions& xyz, const std::list<char>& flipCodes,
                  AdjustmentNotes& adjNotes, PDBrecList& records,
                  const PlannedHydrogens& planned) {
  if (blk.contains(builtKey(plan.name()))) return;  // built by an earlier plan
  if (!blk.contains(plan.conn(0))) return;         // no heavy atom to bond to

  // The lists are taken before any change: handling a hydrogen may index more.
  if (blk.contains(plan.name())) {
    const std::list<PDBrec*> existing = recordsKeyed(blk, plan.name());
    const std::list<PDBrec*> heavy = recordsKeyed(blk, plan.conn(0));
    for (PDBrec* r : existing) {
      handleExistingHydrogen(plan, blk, hasO2prime, *r, heavy, xyz, adjNotes);
    }
    return;
  }
  buildHydrogens(plan, blk, hasO2prime, xyz, flipCodes, adjNotes, records, planned);
}

int findConnAtoms(const atomPlacementPlan& plan, const ResBlk& blk, char altCode, PDBrec& c1,
                  PDBrec& c2, PDBrec& c3) {
  PDBrec* out[3] = {&c1, &c2, &c3};
  const bool codeBlank = isBlankAltLoc(altCode);
  int found = 0;
  for (int j = 0; j < 3 && j < plan.num(); ++j) {
    const auto [from, to] = blk.atomIndex().equal_range(std::string_view(plan.conn(j)));
    for (auto it = from; it != to; ++it) {
      const char a = it->second->alt();
      const bool fits = a == altCode || isBlankAltLoc(a) || (it == from && codeBlank);
      if (fits) {
        *out[j] = *it->second;
        ++found;
        break;
      }
    }
  }
  return found;
}

void stdBondLen(float dist, PDBrec& h, const std::list<PDBrec*>& heavy, const ElementInfo& e) {
  if (!h.valid()) return;
  for (const PDBrec* x : heavy) {
    if (x->alt() != h.alt() && !isBlankAltLoc(x->alt()) && !isBlankAltLoc(h.alt())) continue;
    h.loc(x->loc() + (h.loc() - x->loc()).scaled(dist));
    if (h.tempFactor() < 1.0) h.tempFactor(x->tempFactor());
    h.annotation(StandardizedHydrogenNote);
    if (!h.elem().isIgnored()) h.elem(e);
    noteStdInTally(h);
  }
}
