// The record list of one pass and the notes collected for its change report.
//
// The record list (PDBrecList) holds every input line that survived model
// selection, in input order, one owned handle each.  Hydrogen building inserts new
// records into it, the change report inserts its USER  MOD block, and the output
// writes every valid record in list order.  Records are never erased during the
// residue walk (only marked invalid), so positions held by residue blocks stay good.
#ifndef HAPSEL_HAPSEL_RECORDLIST_H
#define HAPSEL_HAPSEL_RECORDLIST_H

#include <string>
#include <vector>

#include "model/PDBrec.h"

// A position in the record list (the insertion point of the change report).
using RecordPosition = PDBrecList::iterator;

// The USER  MOD note lines collected during a pass for the change report, each a
// complete output line.
using AdjustmentNotes = std::vector<std::string>;

#endif
