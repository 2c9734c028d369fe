// One chemical component (a residue type) as a bond graph: its atoms in the order of
// the source's atom table and its bonds in the order of the source's bond table.
#ifndef HAPSEL_TOOLS_HETDICT_CHEMCOMPONENT_H
#define HAPSEL_TOOLS_HETDICT_CHEMCOMPONENT_H

#include <string>
#include <utility>
#include <vector>

namespace hetdict {

struct CompAtom {
  std::string name;     // atom name without quotes or surrounding blanks ("CA", "O5'")
  std::string element;  // element symbol in upper case ("C", "ZN"); may be empty
};

struct ChemComponent {
  std::string id;     // component identifier ("ALA", "NAG", "ZN")
  std::string group;  // monomer-library group ("L-peptide", "DNA", ...) or the CCD type
  std::vector<CompAtom> atoms;
  std::vector<std::pair<std::string, std::string>> bonds;  // pairs of atom names

  // Index of the atom with this name, or -1.
  int atomIndex(const std::string& name) const {
    for (size_t i = 0; i < atoms.size(); ++i)
      if (atoms[i].name == name)
        return static_cast<int>(i);
    return -1;
  }
};

}  // namespace hetdict

#endif
