// Reading chemical component definitions from mmCIF text (the CCP4 monomer library
// and the wwPDB chemical component dictionary share the categories _chem_comp,
// _chem_comp_atom and _chem_comp_bond).  The CIF grammar is gemmi's.
#ifndef HAPSEL_TOOLS_HETDICT_COMPONENTREADER_H
#define HAPSEL_TOOLS_HETDICT_COMPONENTREADER_H

#include <string>
#include <vector>

#include "hetdict/ChemComponent.h"

namespace hetdict {

struct ReadResult {
  std::vector<ChemComponent> components;  // in the order of first appearance
  bool ok = false;    // false: nothing could be parsed; error says why
  std::string error;  // the parser's complaint when !ok
  std::string note;   // set when the text was recovered by a lenient read
};

// Parses CIF text.  Text that the grammar rejects as a whole is retried from its
// first data_ line (stray bytes before it are a known flaw of some library files),
// and then data block by data block, so that one broken block loses only itself.
ReadResult readComponentText(const std::string& text, const std::string& sourceName);

// Reads a whole file and parses it as readComponentText does.
ReadResult readComponentFile(const std::string& path);

}  // namespace hetdict

#endif
