// Hydrogen building on several threads, in stretches of whole chains.
//
// The residue walk builds one residue after the other, and a residue's hydrogens
// depend on what the walk has done before: the atom types of the residues up to
// the next one, the movers registered under its residue's keys, the order of
// the grid, the mover registry and the messages.  A chain's residues are joined
// by peptide bonds, but two chains (chain identifiers differ) never are, so the
// record list is cut between chains into stretches of about equal size that are
// walked at the same time:
//
//   1. every stretch's residues get the atom types the walk gives them (on the
//      threads), and the carbonyl carbons whose radius that changes are noted,
//      so that a residue's checks still see those of residues after the next
//      with the radius they had;
//   2. every stretch is walked on its own (on the threads) into a record list of
//      its own, keeping its grid entries, movers, metal points, water oxygens,
//      counts, notes and messages apart;
//   3. the stretches are joined in walk order: records, messages and notes
//      follow each other as a walk in order gives them, the grid entries are
//      made in that order and the movers join the registry.
//
// The result is that of the walk in order, byte for byte.  The walk in order is
// used instead when the run has one thread, the structure is small, or the
// stretches could see each other beyond what the steps above restore: input
// hydrogens (the walk moves and removes them, and every stretch's checks see
// them), residues of one key in two stretches (they would share movers),
// residue identities wider than the record columns, or a het dictionary that
// reports anything on reading the entries asked for.
#ifndef HAPSEL_HAPSEL_RESIDUESTRETCHES_H
#define HAPSEL_HAPSEL_RESIDUESTRETCHES_H

#include <cstddef>
#include <list>

#include "hapsel/RecordList.h"
#include "model/PDBrec.h"

class AtomPositions;
class CTab;
class LinkedAtoms;

// Below this many records a structure is built in order: threads would cost
// more than they save.
constexpr std::size_t StretchMinRecords = 2000;

// Builds the hydrogens of records in stretches on `threads` threads, with the
// result of walkResidues over all of them (water oxygens for phantoms appended
// to waters).  Returns false, having changed nothing, when the walk must run in
// order instead.  minRecords is the least size of a stretch (tests make it
// small).
bool buildInStretches(CTab& dict, PDBrecList& records, AtomPositions& xyz,
                      std::list<PDBrec*>& waters, AdjustmentNotes& adjNotes,
                      const LinkedAtoms& links, int threads,
                      std::size_t minRecords = StretchMinRecords);

#endif
