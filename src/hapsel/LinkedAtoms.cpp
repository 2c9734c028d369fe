/*
 * Finds which atoms of different residues are covalently bonded and answers lookups of an atom's
 * partners. Links named by the input are entered first, whatever their length, then contacts of
 * HETATM groups found by distance through the position index, which must already hold the atoms.
 * Both routes end in link, which records a pair in both directions and drops repeats.
 */
#include "hapsel/LinkedAtoms.h"

#include <algorithm>
#include <cstring>

#include "chem/ElementInfo.h"
#include "model/CovalentLinks.h"
#include "model/ResBlk.h"
#include "score/AltConf.h"
#include "score/AtomPositions.h"
#include "toolclasses/RunSettings.h"

namespace {

const std::vector<PDBrec*> NoPartners;

// Atoms that can take part in a covalent link between residues.
bool mayLink(const PDBrec& r) {
  return r.isAtom() && r.valid() && !r.elem().isHydrogen() && !r.elem().isMetallic() &&
         !r.elem().isIgnored() && !r.isWater();
}

bool inHetGroup(const PDBrec& r) { return r.type() == PDB::HETATM && !r.isWater(); }

}  // namespace

bool withinBondingDistance(const PDBrec& a, const PDBrec& b) {
  const double sum = a.elem().covalentRadius() + b.elem().covalentRadius();
  const double d = distance2(a.loc(), b.loc());
  // The window is wider below the sum of the radii than above it: for a sum of 1.5, distances from
  // 0.95 to 1.75 count as bonded.
  return sum - 0.55 <= d && d <= sum + 0.25;
}

LinkedAtoms::LinkedAtoms(const PDBrecList& records, const CovalentLinks& named,
                         const AtomPositions& xyz) {
  if (!named.empty()) addNamed(records, named);
  addByDistance(records, xyz);
}

const std::vector<PDBrec*>& LinkedAtoms::partnersOf(const PDBrec& atom) const {
  // The key is the address given by record(), the same one link files under. An atom without
  // partners gets the shared empty list, so the returned reference is valid either way.
  const auto it = _partners.find(&atom.record());
  return it == _partners.end() ? NoPartners : it->second;
}

void LinkedAtoms::link(const PDBrec& a, const PDBrec& b) {
  auto add = [this](const PDBrec& from, const PDBrec& to) {
    std::vector<PDBrec*>& list = _partners[&from.record()];
    // A pair can arrive twice, by name and by distance, or from each side when both atoms are in
    // HETATM groups.
    for (const PDBrec* p : list)
      if (p->sameBody(to)) return;
    // The lists point to copies owned by _handles; holding each through its own unique_ptr keeps
    // those pointers good as _handles grows.
    _handles.push_back(std::make_unique<PDBrec>(to));
    list.push_back(_handles.back().get());
  };
  add(a, b);
  add(b, a);
}

void LinkedAtoms::addNamed(const PDBrecList& records, const CovalentLinks& named) {
  // The atoms each end names, in record order; a residue's atoms are only
  // compared with the ends that name that residue.
  std::vector<const CovalentLink*> links;
  for (const CovalentLink& l : named) links.push_back(&l);
  std::vector<std::vector<const PDBrec*>> found(links.size() * 2);

  const PDBrec* residueStart = nullptr;
  std::vector<std::size_t> ends;  // end indexes (link * 2 + side) naming the residue
  for (const auto& handle : records) {
    const PDBrec& r = *handle;
    if (!mayLink(r)) continue;
    if (!residueStart || !sameres(*residueStart, r)) {
      residueStart = &r;
      ends.clear();
      for (std::size_t i = 0; i < links.size(); ++i)
        for (std::size_t side = 0; side < 2; ++side)
          if (links[i]->ends[side].namesResidueOf(r)) ends.push_back(i * 2 + side);
    }
    for (std::size_t e : ends)
      if (links[e / 2]->ends[e % 2].names(r)) found[e].push_back(&r);
  }
  // An end may match several records, such as alternate conformations, so each pairing is tried
  // and only those whose conformations interact are linked.
  for (std::size_t i = 0; i < links.size(); ++i)
    for (const PDBrec* a : found[i * 2])
      for (const PDBrec* b : found[i * 2 + 1])
        if (!sameres(*a, *b) && interactingConfs(*a, *b, DoOnlyAltA)) link(*a, *b);
}

void LinkedAtoms::addByDistance(const PDBrecList& records, const AtomPositions& xyz) {
  const double maxCov = ElementInfo::StdElemTbl().maxCovalentRadius();
  for (const auto& handle : records) {
    const PDBrec& a = *handle;
    if (!inHetGroup(a) || !mayLink(a)) continue;
    const double cov = a.elem().covalentRadius();
    // The radius is the upper limit of withinBondingDistance for a partner with the largest
    // covalent radius, so its 0.25 must change together with the one there. The exact test for the
    // actual partner follows below.
    for (const PDBrec* b : xyz.neighbors(a.loc(), 0.0, cov + maxCov + 0.25)) {
      if (!mayLink(*b) || sameres(a, *b) || !interactingConfs(a, *b, DoOnlyAltA)) continue;
      if (withinBondingDistance(a, *b)) link(a, *b);
    }
  }
}
