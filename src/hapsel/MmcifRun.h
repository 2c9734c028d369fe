// The run over an mmCIF input: one pass per model (or the one -Model names), in
// the order the models first appear, all written at the end as one mmCIF block
// (or as PDB with -PDBout, when every identifier fits the PDB columns).
#ifndef HAPSEL_HAPSEL_MMCIFRUN_H
#define HAPSEL_HAPSEL_MMCIFRUN_H

#include <iosfwd>

class CovalentLinks;
struct InputSource;

// Returns the exit status.  Bad input gives one error line and nothing on out.
int processMmcifInput(InputSource& source, std::ostream& out);

// The covalent links the input block's struct_conn category states, empty
// outside an mmCIF run.  Every pass of the run takes them (they hold for every
// model).
const CovalentLinks& inputMmcifLinks();

#endif
