#include "hapsel/ResidueWalk.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iostream>
#include <memory>
#include <vector>

#include "chem/CTab.h"
#include "chem/StdResH.h"
#include "chem/StdResXtraInfo.h"
#include "hapsel/HydrogenBuilder.h"
#include "hapsel/LinkedAtoms.h"
#include "hapsel/LinkedPlans.h"
#include "hapsel/PlacementChecks.h"
#include "model/CovalentLinks.h"
#include "model/ResBlk.h"
#include "score/AtomPositions.h"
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

// Gives r the type e, writing only a change: while residues are built on several
// threads, a type settled beforehand is then only read.
void retype(PDBrec& r, const ElementInfo& e) {
  if (!r.elem().sameRep(e)) r.elem(e);
}

const HydrogenPlanTable& planTable() { return StdResH::HydPlanTbl(); }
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

int nTerminalKind(const ResBlk* prev, const ResBlk& cur) {
  if (prev) return BONDED;
  return cur.firstRec().resno() > MinNTermResNo ? CHAIN_BREAK : TRUE_N_TERMINUS;
}

// The amide nitrogen of an amino acid at a chain break has no hydrogen to
// donate and accepts instead.
void typeChainBreakNitrogen(ResBlk& cur) {
  std::list<PDBrec*> n;
  cur.get(" N", n);
  for (PDBrec* r : n) retype(*r, stdElement("Nacc"));
}

// The backbone plans of an amino acid: the amide H when bonded to the residue
// before; NH3+ (or the proline NH2+) at a true chain start; at a chain break
// nothing, or a single amide H when asked for, with the nitrogen then counted as
// an acceptor.  Then the alpha H.
void selectAminoAcidPlans(PlanSelection& sel, int kind, const std::string& name, ResBlk& cur) {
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
    typeChainBreakNitrogen(cur);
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
                        const ResBlk& blk) {
  if (const StdResH* entry = planTable().get(name)) {
    sel.addEntry(*entry);
    return;
  }
  if (!ProcessConnHydOnHets) return;
  if (ResConn* conn = dict.findTable(name)) {
    warnUnknownHetAtoms(*conn, blk, name);
    sel.addHetPlans(conn->genHplans(name));
    sel.hetEntry = conn;
  } else {
    threadMessages() << "*WARNING*: Res \"" << name
                     << "\" not in HETATM Connection Database. Hydrogens not added." << std::endl;
  }
}

}  // namespace

void walkResidues(CTab& dict, PDBrecList& records, AtomPositions& xyz,
                  std::list<PDBrec*>& waters, AdjustmentNotes& adjNotes,
                  const LinkedAtoms& links, const WalkStart& start) {
  std::unique_ptr<ResBlk> prev, cur, next;
  int block = start.block;  // the number of next

  PDBrecList::iterator pos = records.begin();
  while (pos != records.end()) {
    next = std::make_unique<ResBlk>(records, pos);
    if (!start.typesSettled) fixupHeavyAtomElementType(*next, dict);
    if (cur && cur->hasAtoms()) {
      const bool toNext = isConnected(cur.get(), next.get());
      const bool fromPrev = isConnected(prev.get(), cur.get());
      RetypedAtomsView::atBlock(block - 1);
      analyzeRes(dict, fromPrev ? prev.get() : nullptr, cur.get(), toNext ? next.get() : nullptr,
                 xyz, waters, adjNotes, records, &links);
    }
    prev = std::move(cur);
    cur = std::move(next);
    ++block;
  }
  if (cur && cur->hasAtoms()) {
    const bool fromPrev = isConnected(prev.get(), cur.get());
    RetypedAtomsView::atBlock(block - 1);
    analyzeRes(dict, fromPrev ? prev.get() : nullptr, cur.get(), nullptr, xyz, waters, adjNotes,
               records, &links);
  }
}

void typeAsWalked(CTab& dict, const ResBlk* prev, ResBlk& cur) {
  fixupHeavyAtomElementType(cur, dict);
  if (!cur.hasAtoms()) return;
  const std::string name = walkResidueName(cur.firstRec());
  if (name == "HOH") {
    std::list<PDBrec*> unused;
    noteWaterInfo(cur, unused);
  }
  if (!residueAttributes().isA(name, "AminoAcid")) return;
  if (nTerminalKind(isConnected(prev, &cur) ? prev : nullptr, cur) != CHAIN_BREAK) return;
  typeChainBreakNitrogen(cur);
}

std::string walkResidueName(const PDBrec& first) {
  return first.isWater() ? std::string("HOH") : upperCase(first.resname());
}

void hapselList(CTab& dict, PDBrecList& records, AtomPositions& xyz, AdjustmentNotes& adjNotes,
                const CovalentLinks& readerLinks, int threads, std::size_t stretchMinRecords) {
  // The links the records name (LINK, SSBOND), after those a reader gave.
  CovalentLinks named = readerLinks;
  for (const auto& r : records) named.readRecord(r->record());
  const LinkedAtoms links(records, named, xyz);

  std::list<PDBrec*> waters;
  if (!buildInStretches(dict, records, xyz, waters, adjNotes, links, threads, stretchMinRecords)) {
    walkResidues(dict, records, xyz, waters, adjNotes, links, WalkStart{});
  }
  xyz.generateWaterPhantomHs(waters, threads);
}

void analyzeRes(CTab& dict, ResBlk* prev, ResBlk* cur, ResBlk* next, AtomPositions& xyz,
                std::list<PDBrec*>& waters, AdjustmentNotes& adjNotes, PDBrecList& records,
                const LinkedAtoms* links) {
  if (!cur || !cur->hasAtoms()) return;

  addNeighbourKeys(prev, *cur, next);
  const int kind = nTerminalKind(prev, *cur);
  const PDBrec& first = cur->firstRec();
  const std::string name = walkResidueName(first);

  if (name == "HOH") noteWaterInfo(*cur, waters);

  // A side chain bonded to another residue keeps the orientation the bond gives it.
  std::list<char> flipCodes;
  if (DemandFlipAllHNQs && !(links && hasCovalentLink(*cur, *links))) {
    flipCodes = xyz.insertFlip(*cur);
  }

  if (first.elem().isMetallic()) xyz.manageMetals(*cur);

  PlanSelection sel;
  if (residueAttributes().isA(name, "AminoAcid")) selectAminoAcidPlans(sel, kind, name, *cur);
  if (residueAttributes().isA(name, "NucleicAcid")) {
    sel.addGroup("ribose phosphate backbone", name);
  }
  // A ribose (RNA) rather than a deoxyribose (DNA) sugar.
  const bool hasO2prime = cur->contains(" O2*") || cur->contains(" O2'");

  selectResiduePlans(sel, dict, name, *cur);
  if (sel.hetEntry && kind == BONDED) usePeptideAmidePlans(sel, *cur, name);
  if (links) adaptPlansToLinks(sel, *cur, *links, sel.hetEntry, hasO2prime);

  const PlannedHydrogens planned = plannedHydrogens(sel.plans, hasO2prime);
  for (const atomPlacementPlan* plan : sel.plans) {
    genHydrogens(*plan, *cur, hasO2prime, xyz, flipCodes, adjNotes, records, planned);
  }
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
        if (acceptor) retype(*rec, stdElement("Nacc"));
        break;
      }
      case 6:
        if (attr & StdResXtraInfo::AROMATIC_ATOM) {
          retype(*rec, stdElement("Car"));
        } else if ((key == " C" && attrs.isA(resName, "AminoAcid")) ||
                   (attr & StdResXtraInfo::CARBONYL_C)) {
          retype(*rec, stdElement("C=O"));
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
      retype(*rec, stdElement("ignore"));  // too uncertain to take part in contacts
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
