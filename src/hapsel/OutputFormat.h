// OutputFormat: the format of standard output.  It follows the input (mmCIF in,
// mmCIF out; PDB in, PDB out) unless -CIFout or -PDBout chose one.
#ifndef HAPSEL_HAPSEL_OUTPUTFORMAT_H
#define HAPSEL_HAPSEL_OUTPUTFORMAT_H

#include "hapsel/InputSource.h"

enum class OutputChoice { FollowInput, Pdb, Mmcif };

extern OutputChoice RequestedOutput;

// The output format for an input of the given format.
inline bool writesMmcif(InputFormat input) {
  return RequestedOutput == OutputChoice::Mmcif ||
         (RequestedOutput == OutputChoice::FollowInput && input == InputFormat::Mmcif);
}

#endif
