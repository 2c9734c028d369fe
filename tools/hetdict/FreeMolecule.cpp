#include "hetdict/FreeMolecule.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>

namespace hetdict {
namespace {

bool bonded(const ChemComponent& c, const std::string& a, const std::string& b) {
  for (const auto& [x, y] : c.bonds)
    if ((x == a && y == b) || (x == b && y == a))
      return true;
  return false;
}

// The names bonded to an atom, in bond-table order.
std::vector<std::string> neighbours(const ChemComponent& c, const std::string& a) {
  std::vector<std::string> out;
  for (const auto& [x, y] : c.bonds) {
    if (x == a)
      out.push_back(y);
    else if (y == a)
      out.push_back(x);
  }
  return out;
}

bool isHydrogen(const ChemComponent& c, const std::string& name) {
  int i = c.atomIndex(name);
  return i >= 0 && (c.atoms[i].element == "H" || c.atoms[i].element == "D");
}

bool hasElement(const ChemComponent& c, const std::string& name, const char* element) {
  int i = c.atomIndex(name);
  return i >= 0 && c.atoms[i].element == element;
}

// The first of the candidate names that the component does not use yet, or "".
std::string freeName(const ChemComponent& c, std::initializer_list<const char*> candidates) {
  for (const char* n : candidates)
    if (c.atomIndex(n) < 0)
      return n;
  return {};
}

void addAtom(ChemComponent& c, const std::string& name, const char* element,
             const std::string& bondedTo) {
  c.atoms.push_back(CompAtom{name, element});
  c.bonds.emplace_back(bondedTo, name);
}

// N bonded to CA and one more atom (its hydrogen, or a ring or methyl carbon) lacks
// the hydrogen that the free amine has.
bool completeAmine(ChemComponent& c) {
  std::vector<std::string> nb = neighbours(c, "N");
  if (nb.size() != 2)
    return false;
  bool hasH = std::any_of(nb.begin(), nb.end(),
                          [&](const std::string& n) { return isHydrogen(c, n); });
  std::string name = hasH ? freeName(c, {"H2", "H3", "HN2"}) : freeName(c, {"H", "HN", "H2"});
  if (name.empty())
    return false;
  addAtom(c, name, "H", "N");
  return true;
}

// A carbonyl C bonded only to CA and O lacks the terminal hydroxyl.
bool completeCarboxyl(ChemComponent& c) {
  if (neighbours(c, "C").size() != 2 || c.atomIndex("OXT") >= 0 || c.atomIndex("HXT") >= 0)
    return false;
  addAtom(c, "OXT", "O", "C");
  addAtom(c, "HXT", "H", "OXT");
  return true;
}

}  // namespace

bool isPeptideGroup(const std::string& group) {
  std::string g = group;
  for (char& ch : g)
    ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return g.find("peptide") != std::string::npos;
}

bool completeFreeAminoAcid(ChemComponent& c) {
  if (!isPeptideGroup(c.group))
    return false;
  if (!hasElement(c, "N", "N") || !hasElement(c, "CA", "C") || !hasElement(c, "C", "C") ||
      !hasElement(c, "O", "O"))
    return false;
  if (!bonded(c, "N", "CA") || !bonded(c, "CA", "C") || !bonded(c, "C", "O"))
    return false;
  bool amine = completeAmine(c);
  bool carboxyl = completeCarboxyl(c);
  return amine || carboxyl;
}

}  // namespace hetdict
