// The residue walk of hydrogen building.
//
// hapselList walks the record list residue by residue, keeping the previous,
// current and next residue blocks.  Each residue sees its neighbours only when
// they are peptide-bonded to it, so chain starts and chain breaks are told apart
// from the middle of a chain.  For each residue the walk corrects the atom types
// of some heavy atoms, chooses the hydrogen placement plans that apply (the
// built-in plans of standard residues, the het dictionary's for other residues,
// and the backbone groups that depend on the neighbours) and builds them; it
// hands metals and water oxygens to the atom position index, and finally puts
// phantom hydrogens on the waters for scoring.
#ifndef HAPSEL_HAPSEL_RESIDUEWALK_H
#define HAPSEL_HAPSEL_RESIDUEWALK_H

#include <cstddef>
#include <list>
#include <string>

#include "hapsel/RecordList.h"
#include "hapsel/ResidueStretches.h"
#include "model/CovalentLinks.h"
#include "model/PDBrec.h"

class AtomPositions;
class CovalentLinks;
class CTab;
class LinkedAtoms;
class ResBlk;

// Builds or standardizes the hydrogens of every residue of records, registering
// new hydrogens and adjustable groups in xyz and notes in adjNotes.  The
// covalent links between residues are those the records name (LINK, SSBOND),
// those of readerLinks (for input whose links are not records) and those found
// by distance at het groups.
// The phantom hydrogens of the waters are placed with the help of `threads`
// threads, with the result of one.
// On several threads, structures of more than 2 * stretchMinRecords records are
// built in stretches of whole chains (see ResidueStretches.h), with the result of
// one thread.
void hapselList(CTab& dict, PDBrecList& records, AtomPositions& xyz, AdjustmentNotes& adjNotes,
                const CovalentLinks& readerLinks = CovalentLinks(), int threads = 1,
                std::size_t stretchMinRecords = StretchMinRecords);

// Where a walk over part of the records starts: the number of its first
// residue block in the walk over all of them, and whether every block's atom
// types were already settled (by typeAsWalked).
struct WalkStart {
  int block = 0;
  bool typesSettled = false;
};

// The walk over the residue blocks of records: each block's heavy atoms are
// typed when it becomes the next block, then the current block is built.
// Checks made for block k see retyped atoms as from block start.block + k.
void walkResidues(CTab& dict, PDBrecList& records, AtomPositions& xyz,
                  std::list<PDBrec*>& waters, AdjustmentNotes& adjNotes,
                  const LinkedAtoms& links, const WalkStart& start);

// Gives the heavy atoms of block cur the types the walk gives them by the time
// cur is built: the typing of fixupHeavyAtomElementType, the acceptor nitrogen of
// an amino acid at a chain break, and ignored uncertain water atoms.  prev is the
// block before cur, or null.  Peptide-bond warnings go to threadMessages().
void typeAsWalked(CTab& dict, const ResBlk* prev, ResBlk& cur);

// The name a residue's plans are chosen by, from its first record: "HOH" for
// every water, else the residue name in upper case.
std::string walkResidueName(const PDBrec& first);

// Chooses and applies the hydrogen plans of residue cur.  prev and next are its
// neighbours when peptide-bonded to it, null otherwise.  Water oxygens that need
// phantom hydrogens are appended to waters.  links, when given, are the pass's
// covalent links between residues.
void analyzeRes(CTab& dict, ResBlk* prev, ResBlk* cur, ResBlk* next, AtomPositions& xyz,
                std::list<PDBrec*>& waters, AdjustmentNotes& adjNotes, PDBrecList& records,
                const LinkedAtoms* links = nullptr);

// Refines the atom types of heavy atoms from residue attributes and the het
// dictionary: ring and other acceptor nitrogens become "Nacc", aromatic carbons
// "Car", carbonyl carbons "C=O".
void fixupHeavyAtomElementType(ResBlk& blk, CTab& dict);

// Water atoms of low occupancy or high temperature factor are set to be ignored;
// the others' oxygens are listed in waters for phantom hydrogens, unless the
// input already gives the water's hydrogens (and they are kept).
void noteWaterInfo(ResBlk& blk, std::list<PDBrec*>& waters);

// Moves the hydrogens the residue already has for plan group `group` to the
// standard bond length (used for the terminal groups at a chain break).
void findAndStandardize(const char* group, const std::string& resName, ResBlk& blk);

#endif
