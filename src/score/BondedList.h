// Bond-path search: the atoms within a few covalent bonds of an atom.
//
// A group's atom does not "contact" the atoms it is bonded to, or bonded to
// through one or two intermediate atoms; their interiors hide its dots.  These
// functions find those atoms from distances alone, marking each with the number
// of bonds on the shortest path found.  The marks belong to one search (a
// BondDepths), not to the records, so that searches around groups prepared at the
// same time on different threads can pass through the same atoms.
#ifndef HAPSEL_SCORE_BONDEDLIST_H
#define HAPSEL_SCORE_BONDEDLIST_H

#include <list>
#include <unordered_map>
#include <utility>
#include <vector>

class PDBrec;

// The number of bonds on the shortest path found to each atom of one search, by
// the atom's record body (0: not reached).
// A search reaches a few atoms (those within three bonds), looked up by a
// linear pass; a crowded or damaged file can make it reach hundreds, which are
// then also hashed.
class BondDepths {
public:
  int of(const PDBrec& a) const;
  void set(const PDBrec& a, int depth);

private:
  static constexpr std::size_t LinearLimit = 32;
  std::vector<std::pair<const void*, int>> _few;
  std::unordered_map<const void*, int> _many;  // all of them, once past the limit
};

// True when the list holds a record of the same kind equal byte for byte to a's.
bool foundInList(const PDBrec& a, const std::list<PDBrec*>& lst);

// Whether a bond between src and a is chemically impossible whatever the
// distance.  Two hydrogens never bond; two heavy atoms may.  A hydrogen and a
// heavy atom may bond when both belong to the moving group, may not when only the
// hydrogen does, and otherwise only within one residue.
bool impossibleCovalent(const PDBrec& src, const PDBrec& a,
                        const std::list<PDBrec*>& atomsInGroup);

// Marks with `depth` every candidate bonded to src that is unmarked or marked
// deeper, then (while depth < maxDepth) continues from each newly bonded atom
// through the candidates not bonded to src.  Bonded means: not of a different
// alternate conformation, the squared distance within ((R - 0.5)^2, (R + 0.2)^2]
// with R the sum of covalent radii, and not impossibleCovalent.
void countBonds(const PDBrec& src, const std::vector<PDBrec*>& candidates, int depth,
                int maxDepth, const std::list<PDBrec*>& atomsInGroup, BondDepths& marks);

// Marks the nearby atoms within nbonds bonds of src and puts a new handle on each
// of them (sharing its body, owned by the caller) at the front of bondedAtoms.
void bondedList(const PDBrec& src, const std::vector<PDBrec*>& nearby, int nbonds,
                const std::list<PDBrec*>& atomsInGroup, std::list<PDBrec*>& bondedAtoms);

#endif
