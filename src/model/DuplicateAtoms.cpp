/*
 * Finds atom records that repeat a name and alternate location within one residue and writes one
 * warning per affected residue. One loop over the records gathers the atoms of each residue in a
 * map keyed by its identity. A second loop walks the residues in order of first appearance and
 * prints those with duplicates.
 */
#include "model/DuplicateAtoms.h"

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

// A residue's identity: chain, number, insertion code and name.
using ResidueKey = std::tuple<std::string, int, char, std::string>;

ResidueKey residueKey(const PDBrec& r) {
  return {r.chain(), r.resno(), r.insCode(), r.resname()};
}

struct ResidueAtoms {
  std::set<std::pair<std::string, char>> seen;  // atom name and alternate location
  int duplicates = 0;
  std::string firstDuplicate;
};

std::string withoutBlanks(const char* text) {
  std::string s(text);
  const std::size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

void warn(std::ostream& os, const PDBrec& r, const ResidueAtoms& atoms) {
  os << "*WARNING*: Residue " << withoutBlanks(r.resname()) << " " << r.resno();
  if (r.insCode() != ' ' && r.insCode() != '\0') os << r.insCode();
  const std::string chain = withoutBlanks(r.chain());
  if (!chain.empty()) os << " in chain " << chain;
  os << " has " << atoms.duplicates << " duplicate atom record"
     << (atoms.duplicates == 1 ? "" : "s")
     << " (same atom name and alternate location as an earlier record, first \""
     << atoms.firstDuplicate << "\"); the input may be damaged or concatenated" << std::endl;
}

}  // namespace

int warnDuplicateAtoms(const PDBrecList& records, std::ostream& os) {
  std::map<ResidueKey, ResidueAtoms> residues;
  // The map is sorted by key, so this list keeps the file order. Its pointers into the map stay
  // valid because std::map does not move elements on insertion.
  std::vector<std::pair<const PDBrec*, const ResidueAtoms*>> inFileOrder;
  for (const auto& rec : records) {
    const PDBrec& r = *rec;
    if (!r.isAtom()) continue;
    auto [it, added] = residues.try_emplace(residueKey(r));
    ResidueAtoms& atoms = it->second;
    if (added) inFileOrder.emplace_back(&r, &atoms);
    // The insertion fails for a pair already seen, and only then does the count go up: three
    // identical records give two duplicates. The name is stored at the first one only.
    if (!atoms.seen.emplace(r.atomname(), r.alt()).second && atoms.duplicates++ == 0)
      atoms.firstDuplicate = r.atomname();
  }
  int warned = 0;
  for (const auto& [first, atoms] : inFileOrder) {
    if (atoms->duplicates == 0) continue;
    warn(os, *first, *atoms);
    ++warned;
  }
  return warned;
}
