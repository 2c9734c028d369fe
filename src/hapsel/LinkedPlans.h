// Hydrogen plans of a residue that is covalently linked to another one.
//
// The plans describe a residue as a free molecule (the het dictionary) or as a
// standard residue in a chain (the built-in table); a covalent link to another
// residue changes both pictures:
// - an atom whose heavy partner of the free molecule is absent, while a linked
//   atom stands in that partner's direction, places its hydrogens with the
//   linked atom in the partner's place (the anomeric C1 of a sugar whose O1 is
//   replaced by the glycosidic bond gets its H1; the hydrogens of the absent
//   partner, HO1, have no atom to sit on);
// - an atom whose hydrogen positions a link takes loses those hydrogens, the
//   ones pointing most nearly at the linked atoms, and as many more as its
//   valence leaves no room for (a linked amine is no longer charged); the
//   hydrogens it keeps are placed from all its heavy neighbours, the linked
//   ones included (a glycosylated Asn ND2 keeps one H, in the plane of CG, ND2
//   and the sugar C1, pointing away from both);
// - a het residue peptide-bonded to the residue before it (a modified or
//   D-amino acid inside a chain) gets the backbone amide H of a standard
//   residue on its N in place of the free molecule's amine hydrogens.
// The peptide bonds to the neighbours the residue walk already joins are not
// treated here.
#ifndef HAPSEL_HAPSEL_LINKEDPLANS_H
#define HAPSEL_HAPSEL_LINKEDPLANS_H

#include <list>
#include <string>
#include <vector>

#include "chem/atomPlacementPlan.h"

class LinkedAtoms;
class ResBlk;
class ResConn;

// The plans chosen for a residue, in build order, and the plans made here for
// its links (which the list points into, so they live as long as the list).
struct ResiduePlans {
  std::vector<const atomPlacementPlan*> plans;
  std::list<atomPlacementPlan> linkPlans;
};

// Rewrites the plans of blk for the links of its atoms.  entry is the residue's
// het dictionary entry when its plans come from the dictionary, else null.  The
// linked atoms that plans refer to are indexed in blk under keys beginning
// with "&".  Returns true when some atom of the residue is linked.
bool adaptPlansToLinks(ResiduePlans& sel, ResBlk& blk, const LinkedAtoms& links,
                       const ResConn* entry, bool hasO2prime);

// True when some atom of blk is linked to another residue (peptide bonds to the
// chain neighbours whose backbone atoms blk holds left out).
bool hasCovalentLink(const ResBlk& blk, const LinkedAtoms& links);

// For a het residue that is peptide-bonded to the residue before (its block
// then holds the previous C as "- C") and whose N has CA as its only heavy
// partner: replaces the dictionary's hydrogens on N by the backbone amide
// plans.  Returns true when it did.
bool usePeptideAmidePlans(ResiduePlans& sel, const ResBlk& blk, const std::string& resName);

#endif
