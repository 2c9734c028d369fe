#include "hapsel/PlacementChecks.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "chem/StdResXtraInfo.h"
#include "model/ResBlk.h"
#include "score/AltConf.h"
#include "score/AtomPositions.h"
#include "score/Neighbors.h"
#include "toolclasses/RunSettings.h"
#include "toolclasses/ThreadMessages.h"

namespace {

// The calling thread's view of retyped atoms (see RetypedAtomsView), and the
// block its checks are made for.
thread_local const RetypedAtoms* retypedView = nullptr;
thread_local int viewBlock = 0;

double covR(const PDBrec& r) { return r.elem().covalentRadius(); }
float expR(const PDBrec& r) {
  return retypedView ? retypedView->radiusSeenFrom(r, viewBlock) : r.elem().explicitHRadius();
}

float phosphorusCovalentRadius() {
  const ElementInfo* p = ElementInfo::StdElemTbl().element("P");
  return p ? p->covalentRadius() : 0.0f;
}

// Two atoms are bonded when their distance lies within the sum of their covalent
// radii, less a margin below and plus 0.25 A above.
bool bonded(const PDBrec& x, const PDBrec& y, double margin) {
  const double sum = covR(x) + covR(y);
  const double d = distance2(x.loc(), y.loc());
  return sum - margin <= d && d <= sum + 0.25;
}

// The atoms whose distance from p lies in [minDist, maxDist], in the index's
// neighbour order, gathered into a buffer the caller reuses (the checks run for
// every hydrogen, so they should not allocate once the buffer has grown).
const std::vector<PDBrec*>& gather(std::vector<PDBrec*>& buf, const AtomPositions& xyz,
                                   const Point3d& p, double minDist, double maxDist) {
  buf.clear();
  forEachNeighbor(p, minDist, maxDist, xyz.atomGrid(), [&buf](PDBrec* r) { buf.push_back(r); });
  return buf;
}

// The atoms within bonding reach of heavy: beyond its covalent radius, within
// its radius plus the largest covalent radius among the atoms of the structure
// (a little more, so that rounding never leaves out an atom the bond test takes).
const std::vector<PDBrec*>& bondingShell(std::vector<PDBrec*>& buf, const AtomPositions& xyz,
                                         const PDBrec& heavy) {
  return gather(buf, xyz, heavy.loc(), covR(heavy) + 0.1,
                covR(heavy) + xyz.largestCovalentRadius() + 0.25 + 1e-6);
}

// Asparagine or glutamine (or the ambiguous Asx/Glx): the residues whose amide
// oxygen may coordinate a metal.  The residue name is looked for as it stands
// anywhere in the list, so a shortened name such as "SN" also counts.
bool isAmideResidue(const PDBrec& r) {
  return std::strstr(":ASN:asn:GLN:gln:ASX:asx:GLX:glx:", r.resname()) != nullptr;
}

bool inAminoAcid(const PDBrec& r) {
  return StdResXtraInfo::table().isA(r.resname(), "AminoAcid");
}

// An overlap this small is close enough to the cut-off that the user may want to
// hear about it.
void warnBorderline(const PDBrec& h, const PDBrec& b, double overlap, const char* advice) {
  threadMessages() << "WARNING:" << h.recName() << " H atom too close to " << b.recName() << " by "
                   << overlap << "A\n"
                   << advice << "-METALBump or -NONMETALBump." << std::endl;
}

// An NH3+ or OH/SH heavy atom (not carbon) that already has two heavy-atom
// bonds has no room for this hydrogen.  An amine nitrogen with two bonds (NH2R)
// still takes its hydrogens unless one of them lands on a bonded atom.
// Atoms of another conformation than h's are not its bonds: a hydroxyl oxygen
// whose carbon has two conformations is not bonded to two carbons.
// Returns false when h must go.
bool passesCrowdingTest(const PDBrec& h, const atomPlacementPlan& plan, const PDBrec& heavy,
                        const AtomPositions& xyz, AdjustmentNotes& adjNotes) {
  thread_local std::vector<PDBrec*> shell;
  std::list<PDBrec*> bondedAtoms;
  for (PDBrec* nb : bondingShell(shell, xyz, heavy)) {
    if (!interactingConfs(heavy, *nb, DoOnlyAltA) || !interactingConfs(h, *nb, DoOnlyAltA)) {
      continue;
    }
    if (nb->elem().isHydrogen() || nb->isWater()) continue;
    if (!bonded(*nb, heavy, 0.55)) continue;
    bondedAtoms.push_back(nb);
    if (bondedAtoms.size() < 2) continue;

    if (!plan.hasFeature(NH3)) return false;

    bool tooClose = false;
    for (PDBrec* b : bondedAtoms) {
      // The allowance is a single-precision sum, like the radii and biases.
      const float lim = NonMetalBumpBias + expR(*b);
      const double d = distance2(h.loc(), b->loc());
      if (d < lim) {
        tooClose = true;
        if (lim - d < 0.02) {
          warnBorderline(h, *b, lim - d,
                         "        if warning inappropriate, adjust the cuttoffs using ");
        }
      }
    }
    if (tooClose) {
      recordSkipInfo(true, adjNotes, h, heavy, bondedAtoms, "(NH2R)");
      return false;
    }
  }
  return true;
}

// An amide whose oxygen (third) is bonded to a metal: its hydrogens stay, but
// flipping it would break the coordination, so the group is fixed.
void fixAmideMetalLigand(const PDBrec& h, const PDBrec& third, const AtomPositions& xyz,
                         bool& fixed, AdjustmentNotes& adjNotes) {
  thread_local std::vector<PDBrec*> shell;
  for (PDBrec* nb : bondingShell(shell, xyz, third)) {
    if (!interactingConfs(third, *nb, DoOnlyAltA)) continue;
    if (!nb->elem().isMetallic() || !bonded(*nb, third, 0.65)) continue;
    recordSkipInfo(false, adjNotes, h, third, {nb}, "(metal ligand)");
    fixed = true;
  }
}

// A polar hydrogen that overlaps an atom bonded to its own heavy atom (a
// coordinated metal, or a heavy atom of another residue) cannot be there.
// Returns false when h must go.
bool passesBumpTest(const PDBrec& h, const atomPlacementPlan& plan, const PDBrec& heavy,
                    const AtomPositions& xyz, AdjustmentNotes& adjNotes) {
  thread_local std::vector<PDBrec*> shell;
  const bool ownResidueIsAminoAcid = inAminoAcid(h);
  for (PDBrec* nb : bondingShell(shell, xyz, heavy)) {
    if (!interactingConfs(heavy, *nb, DoOnlyAltA)) continue;
    if (sameres(h, *nb) && ownResidueIsAminoAcid) continue;
    if (nb->elem().isHydrogen() || nb->isWater()) continue;
    if (!interactingConfs(h, *nb, DoOnlyAltA) || !bonded(*nb, heavy, 0.65)) continue;

    const bool metal = nb->elem().isMetallic();
    const float lim = expR(*nb) + (metal ? MetalBumpBias : NonMetalBumpBias);
    const double d = distance2(h.loc(), nb->loc());
    if (d >= lim) continue;

    if (lim - d < 0.02) {
      warnBorderline(h, *nb, lim - d, "        you may need to adjust using ");
    }
    const char* why = plan.hasFeature(ROT_OH) ? "(short bond)" : "(H bumps)";
    if (metal && isAmideResidue(h) && heavy.elem().atomicNumber() == 7) {
      threadMessages() << "WARNING:" << h.recName() << " coordinates " << nb->recName()
                       << " (should consider flipping)" << std::endl;
    }
    recordSkipInfo(true, adjNotes, h, heavy, {nb}, why);
    return false;
  }
  return true;
}

// A terminal hydroxyl oxygen bonded to phosphorus is a phosphate ester oxygen.
bool bondedToPhosphorus(const PDBrec& heavy, const AtomPositions& xyz) {
  const double pR = phosphorusCovalentRadius();
  thread_local std::vector<PDBrec*> shell;
  for (PDBrec* nb : gather(shell, xyz, heavy.loc(), covR(heavy) + pR - 0.25, covR(heavy) + pR + 0.25)) {
    if (interactingConfs(heavy, *nb, DoOnlyAltA) && nb->elem().atomicNumber() == 15) return true;
  }
  return false;
}

bool isTerminalSugarOxygen(const char* name) {
  return std::strcmp(name, " O3'") == 0 || std::strcmp(name, " O3*") == 0 ||
         std::strcmp(name, " O5'") == 0 || std::strcmp(name, " O5*") == 0;
}

}  // namespace

bool okToPlaceHydHere(const PDBrec& h, const atomPlacementPlan& plan, const PDBrec& heavy,
                      const PDBrec& third, const AtomPositions& xyz, bool& fixed,
                      AdjustmentNotes& adjNotes) {
  if (plan.hasFeature(ROT_OH | NH3) && heavy.elem().atomicNumber() != 6) {
    if (!passesCrowdingTest(h, plan, heavy, xyz, adjNotes)) return false;
  }
  if (plan.hasFeature(POLAR_NH)) {
    if (isAmideResidue(h)) fixAmideMetalLigand(h, third, xyz, fixed, adjNotes);
    if (!fixed && !passesBumpTest(h, plan, heavy, xyz, adjNotes)) return false;
  }
  if (plan.hasFeature(END_OH) && bondedToPhosphorus(heavy, xyz)) return false;
  return true;
}

void recordSkipInfo(bool skipped, AdjustmentNotes& adjNotes, const PDBrec& h,
                    const PDBrec& heavy, const std::list<PDBrec*>& causes, const char* why) {
  // Atoms of the heavy atom's own amino acid are its ordinary neighbours, not news.
  std::list<PDBrec*> named;
  const bool heavyInAminoAcid = inAminoAcid(heavy);
  for (PDBrec* c : causes) {
    if (heavyInAminoAcid && sameres(heavy, *c)) continue;
    named.push_back(c);
  }

  std::string causeText;
  if (named.empty()) {
    causeText = " cyclic :";
  } else {
    causeText = named.front()->recName() + (named.size() == 1 ? ":" : ":...");
  }

  if (isTerminalSugarOxygen(heavy.atomname())) {
    for (PDBrec* c : named) {
      if (std::strcmp(c->elementLabel(), " P") == 0) return;
    }
  }

  adjNotes.push_back(std::string(skipped ? "USER  MOD NoAdj-H:" : "USER  MOD NoAdj  :") +
                     h.recName() + ":" + heavy.recName() + ":" + causeText + why);

  if (Verbose) {
    std::ostream& os = threadMessages();
    os << (skipped ? "SKIPPED H(" : "FIXED H(") << h.recName() << "):" << heavy.recName()
       << " bonds";
    for (PDBrec* c : named) os << "-" << c->recName();
    os << " " << why << std::endl;
  }
}

RetypedAtoms::RetypedAtoms(std::vector<RetypedAtom> atoms) : _atoms(std::move(atoms)) {
  std::sort(_atoms.begin(), _atoms.end(), [](const RetypedAtom& a, const RetypedAtom& b) {
    return std::less<const void*>()(a.atom, b.atom);
  });
}

float RetypedAtoms::radiusSeenFrom(const PDBrec& r, int current) const {
  const void* body = r.bodyId();
  const auto it = std::lower_bound(
      _atoms.begin(), _atoms.end(), body,
      [](const RetypedAtom& a, const void* p) { return std::less<const void*>()(a.atom, p); });
  if (it != _atoms.end() && it->atom == body && it->block > current + 1) return it->radiusBefore;
  return r.elem().explicitHRadius();
}

RetypedAtomsView::RetypedAtomsView(const RetypedAtoms& atoms) : _previous(retypedView) {
  retypedView = &atoms;
}

RetypedAtomsView::~RetypedAtomsView() { retypedView = _previous; }

void RetypedAtomsView::atBlock(int block) { viewBlock = block; }
