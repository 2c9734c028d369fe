#include "hapsel/ResidueWalk.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "chem/CTab.h"
#include "chem/StdResH.h"
#include "chem/StdResXtraInfo.h"
#include "hapsel/HydrogenBuilder.h"
#include "hapsel/LinkedAtoms.h"
#include "hapsel/LinkedPlans.h"
#include "hapsel/ResidueEffects.h"
#include "hapsel/Tally.h"
#include "model/CovalentLinks.h"
#include "model/ResBlk.h"
#include "score/AtomPositions.h"
#include "toolclasses/OrderedTasks.h"
#include "toolclasses/RunSettings.h"
#include "toolclasses/ThreadMessages.h"

namespace {

// Where a residue stands in its chain, seen from the residue before it.
enum NTermKind : int {
  TRUE_N_TERMINUS = 0,  // no bonded predecessor, numbered like a chain start
  BONDED = 1,           // peptide-bonded to the residue before
  CHAIN_BREAK = 2       // no bonded predecessor, numbered like the middle of a chain
};

const ElementInfo& stdElement(const char* key) {
  return *ElementInfo::StdElemTbl().element(key);
}

std::string upperCase(const char* s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

const HydrogenPlanTable& planTable() { return StdResH::HydPlanTbl(); }

// The name the plans know a residue by: any water is HOH.
std::string residueName(const PDBrec& first) {
  return first.isWater() ? std::string("HOH") : upperCase(first.resname());
}
const StdResXtraInfo& residueAttributes() { return StdResXtraInfo::table(); }

// The plans chosen for one residue, in build order.  The het dictionary's plans
// are generated per residue, so they are kept here while the residue is built.
struct PlanSelection : ResiduePlans {
  std::vector<atomPlacementPlan> hetPlans;
  const ResConn* hetEntry = nullptr;  // the dictionary entry the het plans come from

  void addEntry(const StdResH& entry) {
    for (const atomPlacementPlan& p : entry.plans()) plans.push_back(&p);
  }
  // A generic group applies unless it excludes the residue (no amide H on Pro,
  // no alpha H on Gly).
  void addGroup(const char* group, const std::string& resName) {
    const StdResH* entry = planTable().get(group);
    if (entry && !entry->exclude(resName)) addEntry(*entry);
  }
  void addHetPlans(std::vector<atomPlacementPlan> generated) {
    hetPlans = std::move(generated);
    for (const atomPlacementPlan& p : hetPlans) plans.push_back(&p);
  }
};

// Makes the neighbours' atoms that backbone plans refer to visible in the
// residue: the previous residue's carbonyl carbon as "- C" and its oxygen as
// "- O" (the NH2 cap's hydrogens lie in the plane of the amide it closes), the
// next residue's amide nitrogen as "+ N".
void addNeighbourKeys(const ResBlk* prev, ResBlk& cur, const ResBlk* next) {
  if (prev) {
    std::list<PDBrec*> c;
    prev->get(" C", c);
    for (PDBrec* r : c) cur.add("- C", r);
    std::list<PDBrec*> o;
    prev->get(" O", o);
    for (PDBrec* r : o) cur.add("- O", r);
  }
  if (next) {
    std::list<PDBrec*> n;
    next->get(" N", n);
    for (PDBrec* r : n) cur.add("+ N", r);
  }
}

int nTerminalKind(bool bonded, const ResBlk& cur) {
  if (bonded) return BONDED;
  return cur.firstRec().resno() > MinNTermResNo ? CHAIN_BREAK : TRUE_N_TERMINUS;
}

// The backbone plans of an amino acid: the amide H when bonded to the residue
// before; NH3+ (or the proline NH2+) at a true chain start; at a chain break
// nothing, or a single amide H when asked for, with the nitrogen then counted as
// an acceptor.  Then the alpha H.
void selectAminoAcidPlans(PlanSelection& sel, int kind, const std::string& name, ResBlk& cur,
                          ResidueEffects& fx) {
  const char* terminalGroup = name.find("PRO") != std::string::npos ? "nt-pro" : "nt-amide";
  if (kind == BONDED) {
    sel.addGroup("amide", name);
  } else if (kind == TRUE_N_TERMINUS) {
    sel.addGroup(terminalGroup, name);
  } else {
    if (StandardizeRHBondLengths) {
      findAndStandardize(terminalGroup, name, cur);
      findAndStandardize("amide", name, cur);
    }
    std::list<PDBrec*> n;
    cur.get(" N", n);
    for (PDBrec* r : n) fx.setElement(*r, stdElement("Nacc"));
    if (NeutralTermini) sel.addGroup("break-amide", name);
  }
  sel.addGroup("alpha", name);
}

std::string trimmed(const std::string& s) {
  const std::size_t from = s.find_first_not_of(' ');
  if (from == std::string::npos) return "";
  return s.substr(from, s.find_last_not_of(' ') + 1 - from);
}

// A het residue whose heavy atoms carry names its dictionary entry does not know
// (another naming of the same molecule, say) gets no hydrogens on those atoms:
// one warning per residue names it and them.
void warnUnknownHetAtoms(const ResConn& conn, const ResBlk& blk, const std::string& name) {
  std::vector<std::string> unknown;
  for (const auto& [key, rec] : blk) {
    if (key.empty() || key[0] == '-' || key[0] == '+') continue;  // neighbours' atoms
    if (rec->elem().isHydrogen() || conn.get(key)) continue;
    const std::string atom = trimmed(rec->atomname());
    if (std::find(unknown.begin(), unknown.end(), atom) == unknown.end()) unknown.push_back(atom);
  }
  if (unknown.empty()) return;
  const PDBrec& first = blk.firstRec();
  std::string number = trimmed(first.resSeq());
  if (std::isgraph(static_cast<unsigned char>(first.insCode()))) number += first.insCode();
  threadMessages() << "*WARNING*: Res \"" << name << "\" chain \"" << trimmed(first.chain())
            << "\" number " << number << ": atom" << (unknown.size() > 1 ? "s" : "");
  for (const std::string& atom : unknown) threadMessages() << ' ' << atom;
  threadMessages() << " not in its HETATM Connection Database entry; no hydrogens added to "
            << (unknown.size() > 1 ? "them." : "it.") << std::endl;
}

// The residue's own plans: the built-in entry of that name, else the plans the
// het dictionary gives (with a warning when it does not know the residue, or
// some of its atoms).
void selectResiduePlans(PlanSelection& sel, CTab& dict, const std::string& name,
                        const ResBlk& blk, ResidueEffects& fx) {
  if (const StdResH* entry = planTable().get(name)) {
    sel.addEntry(*entry);
    return;
  }
  if (!ProcessConnHydOnHets) return;
  if (ResConn* conn = fx.findTable(dict, name)) {
    warnUnknownHetAtoms(*conn, blk, name);
    sel.addHetPlans(conn->genHplans(name));
    sel.hetEntry = conn;
  } else {
    threadMessages() << "*WARNING*: Res \"" << name
              << "\" not in HETATM Connection Database. Hydrogens not added." << std::endl;
  }
}

}  // namespace

namespace {

void analyzeResidue(CTab& dict, bool bonded, ResBlk& blk, ResidueEffects& fx,
                    std::list<PDBrec*>& waters, AdjustmentNotes& adjNotes,
                    const LinkedAtoms* links);

// Standard error into a buffer, while only this thread writes to it.
class ErrorCapture {
public:
  ErrorCapture() : _saved(std::cerr.rdbuf(_text.rdbuf())) {}
  ~ErrorCapture() { std::cerr.rdbuf(_saved); }
  ErrorCapture(const ErrorCapture&) = delete;
  ErrorCapture& operator=(const ErrorCapture&) = delete;
  // What was written since the last call.
  std::string take() {
    std::string s = _text.str();
    _text.str("");
    return s;
  }

private:
  std::ostringstream _text;
  std::streambuf* _saved;
};

// One residue of the walk on several threads: its block and the neighbours that
// are peptide-bonded to it, what the walk in order writes before building it,
// its het dictionary entry, and what building it gives.
struct WalkStep {
  ResBlk* prev = nullptr;
  ResBlk* cur = nullptr;
  int position = 0;  // the place of cur among the blocks
  std::string before;
  ResConn* table = nullptr;
  std::string tableText;  // what looking the entry up wrote
  std::unique_ptr<ResidueEffects> effects;
  AdjustmentNotes notes;
  std::list<PDBrec*> waters;
  TallyCounts counts;
};

// A residue's identity as the keys of its groups show it: the chain in two
// columns, the residue name in three, the insertion code, and the number as a
// number or as the text of its columns.
struct GroupKeys {
  std::string byNumber, byText;
};

std::string columns(const char* text, std::size_t width) {
  std::string s(text, std::min(std::strlen(text), width));
  s.resize(width, ' ');
  return s;
}

// The group keys of a block, or nothing when its atoms do not all give the same
// ones, or give them in wide form.
std::optional<GroupKeys> groupKeys(const ResBlk& blk) {
  const PDBrec& first = blk.firstRec();
  for (const auto& [key, r] : blk) {
    if (r->wideResidue() || std::strcmp(r->chain(), first.chain()) != 0 ||
        std::strcmp(r->resname(), first.resname()) != 0 ||
        std::strcmp(r->resSeq(), first.resSeq()) != 0 || r->insCode() != first.insCode())
      return std::nullopt;
  }
  const char code = first.insCode() == '\0' ? ' ' : first.insCode();
  const std::string common = columns(first.chain(), 2) + code + columns(first.resname(), 3);
  return GroupKeys{common + std::to_string(first.resno()),
                   common + '|' + std::string(4 - std::min<std::size_t>(4, std::strlen(first.resSeq())), ' ') + first.resSeq()};
}

// Whether the blocks can be built at the same time with the result of the walk
// in order: no two blocks share a group key, no key is too wide for the classic
// columns, and no hydrogen raises the largest covalent radius the checks search by.
bool buildableInParallel(const std::vector<std::unique_ptr<ResBlk>>& blocks,
                         const AtomPositions& xyz) {
  if (xyz.largestCovalentRadius() < ElementInfo::StdElemTbl().maxHydrogenCovalentRadius())
    return false;
  std::unordered_set<std::string> seen;
  for (const auto& blk : blocks) {
    if (!blk->hasAtoms()) continue;
    const std::optional<GroupKeys> keys = groupKeys(*blk);
    if (!keys || !seen.insert(keys->byNumber).second || !seen.insert(keys->byText).second)
      return false;
  }
  return true;
}

// Retypes the heavy atoms of block `position` and notes the carbons whose radius
// changed, with the radius they had.
void retype(ResBlk& blk, int position, CTab& dict, PlacementView::Retyped& retyped) {
  std::vector<std::pair<PDBrec*, float>> radii;
  for (const auto& [key, r] : blk) radii.emplace_back(r, r->elem().explicitHRadius());
  fixupHeavyAtomElementType(blk, dict);
  for (const auto& [r, radius] : radii)
    if (r->elem().explicitHRadius() != radius) retyped.emplace(r->bodyId(), std::pair(position, radius));
}

// Residues per piece handed to a thread.
constexpr std::size_t StepsPerPiece = 32;

bool walkInParallel(CTab& dict, PDBrecList& records, AtomPositions& xyz,
                    AdjustmentNotes& adjNotes, const LinkedAtoms& links,
                    std::list<PDBrec*>& waters, int threads) {
  std::vector<std::unique_ptr<ResBlk>> blocks;
  for (auto pos = records.begin(); pos != records.end();)
    blocks.push_back(std::make_unique<ResBlk>(records, pos));
  if (!buildableInParallel(blocks, xyz)) return false;

  // In order, as the walk in order does it: each block retyped when it comes
  // next, and its predecessor then linked to its neighbours.
  std::vector<WalkStep> steps;
  PlacementView::Retyped retyped;
  {
    ErrorCapture err;
    const auto step = [&](ResBlk* prev, ResBlk* cur, ResBlk* next, int position) {
      WalkStep& s = steps.emplace_back();
      s.prev = prev;
      s.cur = cur;
      s.position = position;
      s.before = err.take();
      addNeighbourKeys(prev, *cur, next);
      const std::string name = residueName(cur->firstRec());
      if (!planTable().get(name) && ProcessConnHydOnHets) {
        s.table = dict.findTable(name);
        s.tableText = err.take();
      }
    };
    ResBlk* prev = nullptr;
    ResBlk* cur = nullptr;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      ResBlk* next = blocks[i].get();
      retype(*next, static_cast<int>(i), dict, retyped);
      if (cur && cur->hasAtoms()) {
        const bool toNext = isConnected(cur, next);
        const bool fromPrev = isConnected(prev, cur);
        step(fromPrev ? prev : nullptr, cur, toNext ? next : nullptr, static_cast<int>(i) - 1);
      }
      prev = cur;
      cur = next;
    }
    if (cur && cur->hasAtoms()) {
      const bool fromPrev = isConnected(prev, cur);
      step(fromPrev ? prev : nullptr, cur, nullptr, static_cast<int>(blocks.size()) - 1);
    }
    const std::string rest = err.take();
    if (!rest.empty()) steps.emplace_back().before = rest;  // written after the last residue
  }

  // The checks look at the heavy atoms only, which no residue moves or retypes.
  AtomPositions::AtomGrid heavyAtoms;
  xyz.atomGrid().copyIf(
      [](const PDBrec* r) { return !r->elem().isHydrogen() && !r->isWater(); }, heavyAtoms);
  const PlacementView view{heavyAtoms, nullptr, xyz.largestCovalentRadius(), &retyped, 0};

  const int pieces = static_cast<int>((steps.size() + StepsPerPiece - 1) / StepsPerPiece);
  OrderedTasks::independent(pieces).run(std::min(threads, pieces), [&](int p) {
    std::ostringstream messages;
    const ThreadMessageCapture capture(messages);
    const std::size_t first = static_cast<std::size_t>(p) * StepsPerPiece;
    for (std::size_t i = first; i < std::min(steps.size(), first + StepsPerPiece); ++i) {
      WalkStep& s = steps[i];
      if (s.cur == nullptr) continue;
      PlacementView own = view;
      own.residue = s.position;
      s.effects = std::make_unique<ResidueEffects>(xyz, own, messages, s.table,
                                                   std::move(s.tableText));
      const TallyCapture counts(s.counts);
      analyzeResidue(dict, s.prev != nullptr, *s.cur, *s.effects, s.waters, s.notes, &links);
      s.effects->finish();
    }
  });

  for (WalkStep& s : steps) {
    if (!s.before.empty()) std::cerr << s.before << std::flush;
    if (s.cur == nullptr) continue;
    s.effects->replay(records, *s.cur);
    s.effects.reset();
    addHydrogenCounts(s.counts);
    adjNotes.insert(adjNotes.end(), s.notes.begin(), s.notes.end());
    waters.splice(waters.end(), s.waters);
  }
  return true;
}

}  // namespace

void hapselList(CTab& dict, PDBrecList& records, AtomPositions& xyz, AdjustmentNotes& adjNotes,
                const CovalentLinks& readerLinks, int threads) {
  // The links the records name (LINK, SSBOND), after those a reader gave.
  CovalentLinks named = readerLinks;
  for (const auto& r : records) named.readRecord(r->record());
  const LinkedAtoms links(records, named, xyz);

  std::list<PDBrec*> waters;
  if (threads > 1 && walkInParallel(dict, records, xyz, adjNotes, links, waters, threads)) {
    xyz.generateWaterPhantomHs(waters);
    return;
  }
  std::unique_ptr<ResBlk> prev, cur, next;

  PDBrecList::iterator pos = records.begin();
  while (pos != records.end()) {
    next = std::make_unique<ResBlk>(records, pos);
    fixupHeavyAtomElementType(*next, dict);
    if (cur && cur->hasAtoms()) {
      const bool toNext = isConnected(cur.get(), next.get());
      const bool fromPrev = isConnected(prev.get(), cur.get());
      analyzeRes(dict, fromPrev ? prev.get() : nullptr, cur.get(), toNext ? next.get() : nullptr,
                 xyz, waters, adjNotes, records, &links);
    }
    prev = std::move(cur);
    cur = std::move(next);
  }
  if (cur && cur->hasAtoms()) {
    const bool fromPrev = isConnected(prev.get(), cur.get());
    analyzeRes(dict, fromPrev ? prev.get() : nullptr, cur.get(), nullptr, xyz, waters, adjNotes,
               records, &links);
  }
  prev.reset();
  cur.reset();

  xyz.generateWaterPhantomHs(waters);
}

namespace {

// The plans of a residue whose neighbours' atoms are already indexed in it
// (addNeighbourKeys); bonded says whether it is peptide-bonded to the residue
// before it.
void analyzeResidue(CTab& dict, bool bonded, ResBlk& blk, ResidueEffects& fx,
                    std::list<PDBrec*>& waters, AdjustmentNotes& adjNotes,
                    const LinkedAtoms* links) {
  ResBlk* const cur = &blk;
  const int kind = nTerminalKind(bonded, *cur);
  const PDBrec& first = cur->firstRec();
  const std::string name = residueName(first);

  if (name == "HOH") noteWaterInfo(*cur, waters);

  // A side chain bonded to another residue keeps the orientation the bond gives it.
  std::list<char> flipCodes;
  if (DemandFlipAllHNQs && !(links && hasCovalentLink(*cur, *links))) {
    flipCodes = fx.insertFlip(*cur);
  }

  if (first.elem().isMetallic()) fx.manageMetals(*cur);

  PlanSelection sel;
  if (residueAttributes().isA(name, "AminoAcid"))
    selectAminoAcidPlans(sel, kind, name, *cur, fx);
  if (residueAttributes().isA(name, "NucleicAcid")) {
    sel.addGroup("ribose phosphate backbone", name);
  }
  // A ribose (RNA) rather than a deoxyribose (DNA) sugar.
  const bool hasO2prime = cur->contains(" O2*") || cur->contains(" O2'");

  selectResiduePlans(sel, dict, name, *cur, fx);
  if (sel.hetEntry && kind == BONDED) usePeptideAmidePlans(sel, *cur, name);
  if (links) adaptPlansToLinks(sel, *cur, *links, sel.hetEntry, hasO2prime);

  const PlannedHydrogens planned = plannedHydrogens(sel.plans, hasO2prime);
  for (const atomPlacementPlan* plan : sel.plans) {
    genHydrogens(*plan, *cur, hasO2prime, fx, flipCodes, adjNotes, planned);
  }
}

}  // namespace

void analyzeRes(CTab& dict, ResBlk* prev, ResBlk* cur, ResBlk* next, AtomPositions& xyz,
                std::list<PDBrec*>& waters, AdjustmentNotes& adjNotes, PDBrecList& records,
                const LinkedAtoms* links) {
  if (!cur || !cur->hasAtoms()) return;
  addNeighbourKeys(prev, *cur, next);
  ResidueEffects fx(xyz, records);
  analyzeResidue(dict, prev != nullptr, *cur, fx, waters, adjNotes, links);
}

void fixupHeavyAtomElementType(ResBlk& blk, CTab& dict) {
  const StdResXtraInfo& attrs = residueAttributes();
  for (const auto& [key, rec] : blk) {
    if (rec->elem().isIgnored()) continue;
    const std::string resName = rec->resname();
    const int attr = attrs.getInfo(resName, key);
    switch (rec->elem().atomicNumber()) {
      case 7: {
        // A nitrogen with one or two bonds has a lone pair to accept with.
        bool acceptor = (attr & StdResXtraInfo::RING_ACCEPTOR) != 0;
        if (!acceptor) {
          const int bonds = dict.numConn(resName, key);
          acceptor = bonds == 1 || bonds == 2;
        }
        if (acceptor) rec->elem(stdElement("Nacc"));
        break;
      }
      case 6:
        if (attr & StdResXtraInfo::AROMATIC_ATOM) {
          rec->elem(stdElement("Car"));
        } else if ((key == " C" && attrs.isA(resName, "AminoAcid")) ||
                   (attr & StdResXtraInfo::CARBONYL_C)) {
          rec->elem(stdElement("C=O"));
        }
        break;
      default:
        break;
    }
  }
}

void noteWaterInfo(ResBlk& blk, std::list<PDBrec*>& waters) {
  // Conformations whose hydrogens the input gives (and that are kept) need no
  // phantoms.
  std::string hydrogenConfs;
  if (SaveOHetcHydrogens) {
    for (const auto& [key, rec] : blk) {
      if (key.size() < 2) continue;
      const bool hName = (key[0] == ' ' || key[0] == '1' || key[0] == '2') &&
                         (key[1] == 'H' || key[1] == 'D');
      if (!hName || std::fabs(static_cast<float>(rec->occupancy())) < WaterOCCcutoff) continue;
      if (hydrogenConfs.size() < 10 && hydrogenConfs.find(rec->alt()) == std::string::npos) {
        hydrogenConfs.push_back(rec->alt());
      }
    }
  }
  for (const auto& [key, rec] : blk) {
    if (std::fabs(static_cast<float>(rec->occupancy())) < WaterOCCcutoff ||
        static_cast<float>(rec->tempFactor()) >= WaterBcutoff) {
      rec->elem(stdElement("ignore"));  // too uncertain to take part in contacts
    } else if (key.size() >= 2 && key[0] == ' ' && key[1] == 'O' &&
               hydrogenConfs.find(rec->alt()) == std::string::npos) {
      waters.push_back(rec);
    }
  }
}

void findAndStandardize(const char* group, const std::string& resName, ResBlk& blk) {
  const StdResH* entry = planTable().get(group);
  if (!entry || entry->exclude(resName)) return;
  for (const atomPlacementPlan& plan : entry->plans()) {
    std::list<PDBrec*> heavy;
    blk.get(plan.conn(0), heavy);
    if (heavy.empty()) continue;
    std::list<PDBrec*> hs;
    blk.get(plan.name(), hs);
    for (PDBrec* h : hs) {
      if (h->valid()) stdBondLen(plan.distance(), *h, heavy, plan.element());
    }
  }
}
