// Building the hydrogens of one placement plan in one residue.
//
// If the residue already has the plan's hydrogen, each existing record is kept,
// re-tested, optionally moved to the standard bond length and offered as a
// rotatable group, or removed.  Otherwise one hydrogen is built for each
// alternate conformation of the reference atoms, tested, inserted into the record
// list right after the residue's records, registered in the atom position index
// and offered to the mover registry.  The switches for OH/SH, His ring NH, NH3+
// and methyl hydrogens and for the naming conventions take effect here.
#ifndef HAPSEL_HAPSEL_HYDROGENBUILDER_H
#define HAPSEL_HAPSEL_HYDROGENBUILDER_H

#include <functional>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "chem/atomPlacementPlan.h"
#include "hapsel/RecordList.h"
#include "model/PDBrec.h"

class AtomPositions;
class ResBlk;

// Annotation written on a newly built hydrogen, and on an existing one moved to
// the standard bond length.
inline constexpr const char* NewHydrogenNote = "new";
inline constexpr const char* StandardizedHydrogenNote = "std";

// How many hydrogens the plans of one residue give each of its heavy atoms, by
// the heavy atom's key: the distinct hydrogen names of the plans this run builds.
using PlannedHydrogens = std::map<std::string, int, std::less<>>;
PlannedHydrogens plannedHydrogens(const std::vector<const atomPlacementPlan*>& plans,
                                  bool hasO2prime);

// Applies one plan to the residue block.  hasO2prime says whether the residue
// has a ribose 2'-oxygen; flipCodes are the alternate conformation codes of the
// residue's flips (empty when it has none).  Notes of rejected or fixed
// hydrogens go to adjNotes; new hydrogens go into records after the block.
// Hydrogens the input already has on the heavy atom under other names (another
// naming convention) count against `planned`: a heavy atom never gets more
// hydrogens than its plans give it, and a spot already taken is not filled twice.
void genHydrogens(const atomPlacementPlan& plan, ResBlk& blk, bool hasO2prime,
                  AtomPositions& xyz, const std::list<char>& flipCodes,
                  AdjustmentNotes& adjNotes, PDBrecList& records,
                  const PlannedHydrogens& planned);

// Fills c1, c2 and c3 with the records of the plan's first three reference atoms
// that fit alternate-location code altCode (the same code, or a blank on either
// side), and returns how many of the three were found.
// Whether the run's switches allow this plan's hydrogen to be built: deoxyribose
// hydrogens only without a 2'-oxygen, His ring NH, OH/SH and backbone-only plans
// only when asked for, and names of the naming convention in use.
bool planWanted(const atomPlacementPlan& plan, bool hasO2prime);

int findConnAtoms(const atomPlacementPlan& plan, const ResBlk& blk, char altCode, PDBrec& c1,
                  PDBrec& c2, PDBrec& c3);

// Moves the valid hydrogen h along its bond to each heavy record of its own
// conformation (or of a blank one) so that the bond is dist long; gives it the
// heavy atom's temperature factor when it has none, the annotation "std" and the
// element e (unless h is to be ignored), and counts it as standardized once per
// heavy record it was placed from.
void stdBondLen(float dist, PDBrec& h, const std::list<PDBrec*>& heavy, const ElementInfo& e);

#endif
