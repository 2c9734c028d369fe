// The run over an mmCIF input: one pass per model (or the one -Model names), in
// the order the models first appear, all written at the end as one mmCIF block
// (or as PDB with -PDBout, when every identifier fits the PDB columns).
#ifndef HAPSEL_HAPSEL_MMCIFRUN_H
#define HAPSEL_HAPSEL_MMCIFRUN_H

#include <iosfwd>

class CovalentLinks;
struct InputSource;
namespace gemmi { namespace cif { struct Block; } }

// Returns the exit status.  Bad input gives one error line and nothing on out.
int processMmcifInput(InputSource& source, std::ostream& out);

// The input block of the mmCIF document being processed (its atom-site rows
// taken out), null outside an mmCIF run.  Readers of other categories, such as
// the covalent links of struct_conn, look here during a pass.
const gemmi::cif::Block* inputMmcifBlock();

// The covalent links the input block's struct_conn category states, empty
// outside an mmCIF run.  Every pass of the run takes them (they hold for every
// model).
const CovalentLinks& inputMmcifLinks();

#endif
