// The covalent links of one pass, resolved to the atoms of the record list.
//
// Two atoms of different residues are linked when a LINK or SSBOND record (or
// another reader's link list) names them, or when they lie within bonding
// distance of each other and at least one of them belongs to a het group
// (a HETATM residue other than water).  Bonding distance is the sum of the two
// covalent radii, at most 0.55 A shorter and 0.25 A longer, the bond test of the
// hydrogen placement checks.  Metals coordinate rather than bond, and
// hydrogens and waters take no part: none of them is ever linked.
//
//     LinkedAtoms links(records, namedLinks, xyz);
//     for (PDBrec* partner : links.partnersOf(*atom)) { ... }
//
// The peptide bonds of the chain are links too; the residue walk already gives
// each residue its bonded neighbours' backbone atoms and leaves those out.
#ifndef HAPSEL_HAPSEL_LINKEDATOMS_H
#define HAPSEL_HAPSEL_LINKEDATOMS_H

#include <map>
#include <memory>
#include <vector>

#include "model/PDBrec.h"

class AtomPositions;
class CovalentLinks;
class PDB;

// Whether a and b lie within bonding distance of each other: the sum of their
// covalent radii, at most 0.55 A shorter and 0.25 A longer.
bool withinBondingDistance(const PDBrec& a, const PDBrec& b);

class LinkedAtoms {
public:
  LinkedAtoms(const PDBrecList& records, const CovalentLinks& named, const AtomPositions& xyz);

  LinkedAtoms(const LinkedAtoms&) = delete;
  LinkedAtoms& operator=(const LinkedAtoms&) = delete;

  bool empty() const { return _partners.empty(); }
  // The atoms linked to atom (handles on the partners' records, owned here), in
  // the order the links were found: named links first, in record order, then
  // those found by distance.
  const std::vector<PDBrec*>& partnersOf(const PDBrec& atom) const;

private:
  void link(const PDBrec& a, const PDBrec& b);
  void addNamed(const PDBrecList& records, const CovalentLinks& named);
  void addByDistance(const PDBrecList& records, const AtomPositions& xyz);

  // Keyed by the record body an atom's handles share.
  std::map<const PDB*, std::vector<PDBrec*>> _partners;
  std::vector<std::unique_ptr<PDBrec>> _handles;
};

#endif
