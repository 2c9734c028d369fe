/*
 * Formats one component as a fixed-column text entry. Bonds, stored as pairs of atom names, are
 * first turned into a neighbour list per atom, and each list then becomes one line of padded
 * names. A component should pass unwritableReason before it reaches writeEntry, which does not
 * check the lengths itself.
 */
#include "hetdict/HetDictWriter.h"

#include <cstdio>
#include <vector>

namespace hetdict {
namespace {

std::string rtrimmed(std::string s) {
  // For an all-blank string find_last_not_of gives npos, and npos + 1 wraps to 0, so everything is
  // erased.
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

std::string rightJustified(const std::string& s, size_t width) {
  return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

// Bonded atom indices of every atom, in bond-table order, without repeats.
std::vector<std::vector<int>> bondLists(const ChemComponent& c) {
  std::vector<std::vector<int>> lists(c.atoms.size());
  auto add = [&](int from, int to) {
    for (int x : lists[from])
      if (x == to)
        return;
    lists[from].push_back(to);
  };
  for (const auto& [a, b] : c.bonds) {
    int i = c.atomIndex(a), j = c.atomIndex(b);
    if (i < 0 || j < 0 || i == j)
      continue;
    add(i, j);
    add(j, i);
  }
  return lists;
}

}  // namespace

std::string pdbAtomName(const std::string& name, const std::string& element) {
  if (name.empty() || name.size() > 4)
    return {};
  if (name.size() == 4)
    return name;
  // CA with element C becomes " CA ", with element CA "CA  ". At most three characters get this
  // far, so the resize only pads and cuts nothing.
  std::string padded = element.size() == 2 ? name : " " + name;
  padded.resize(4, ' ');
  return padded;
}

std::string unwritableReason(const ChemComponent& comp) {
  if (comp.id.empty() || comp.id.size() > 3)
    return "id longer than three characters";
  for (const CompAtom& a : comp.atoms)
    if (a.name.size() > 4)
      return "atom name longer than four characters";
  return {};
}

void writeEntry(std::ostream& out, const ChemComponent& comp) {
  char count[16];
  std::snprintf(count, sizeof count, "%6zu", comp.atoms.size());
  out << "RESIDUE   " << rightJustified(comp.id, 3) << ' ' << count << '\n';

  std::vector<std::vector<int>> lists = bondLists(comp);
  for (size_t i = 0; i < comp.atoms.size(); ++i) {
    const std::vector<int>& bonded = lists[i];
    // The printed count is the capped one, so it matches the names that follow: an atom with
    // eleven neighbours shows 9.
    size_t n = std::min<size_t>(bonded.size(), MaxConnections);
    std::snprintf(count, sizeof count, "%4zu", n);
    std::string line = "CONECT     " + pdbAtomName(comp.atoms[i].name, comp.atoms[i].element) +
                       ' ' + count;
    for (size_t k = 0; k < n; ++k) {
      if (k > 0)
        line += ' ';
      const CompAtom& other = comp.atoms[bonded[k]];
      line += pdbAtomName(other.name, other.element);
    }
    out << rtrimmed(line) << '\n';
  }
  out << "END\n";
}

}  // namespace hetdict
