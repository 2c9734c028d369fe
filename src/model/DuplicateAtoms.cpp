#include "model/DuplicateAtoms.h"

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Up to `width` characters of a name field, up to its NUL, packed into an integer:
// two fields are the same text exactly when their packed values are equal.
std::uint64_t packed(const char* text, int width) {
  std::uint64_t v = 0;
  for (int i = 0; i < width && text[i] != '\0'; ++i)
    v |= static_cast<std::uint64_t>(static_cast<unsigned char>(text[i])) << (8 * i);
  return v;
}

// A residue's identity: chain, number, insertion code and name.
struct ResidueKey {
  std::uint64_t nameChainCode;  // name (4 characters), chain (2), insertion code
  int number;
  friend bool operator==(const ResidueKey&, const ResidueKey&) = default;
};
struct ResidueKeyHash {
  std::size_t operator()(const ResidueKey& k) const {
    return (k.nameChainCode ^ static_cast<std::uint32_t>(k.number)) * 0x9E3779B97F4A7C15ull;
  }
};

ResidueKey residueKey(const PDBrec& r) {
  const std::uint64_t code = static_cast<unsigned char>(r.insCode());
  return {packed(r.resname(), 4) | packed(r.chain(), 2) << 32 | code << 48, r.resno()};
}

// An atom record by residue (in order of first appearance), atom name with
// alternate location, and place in the file.
struct AtomEntry {
  int residue;
  int order;
  std::uint64_t nameAlt;
  const PDBrec* record;
};

struct ResidueAtoms {
  const PDBrec* first = nullptr;  // the residue's first record in the file
  int duplicates = 0;
  const PDBrec* firstDuplicate = nullptr;  // the first repeating record in the file
  int firstDuplicateOrder = -1;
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
     << atoms.firstDuplicate->atomname()
     << "\"); the input may be damaged or concatenated" << std::endl;
}

}  // namespace

int warnDuplicateAtoms(const PDBrecList& records, std::ostream& os) {
  // Each record is given its residue's number; consecutive records of one
  // residue, the usual case, need no lookup.
  std::unordered_map<ResidueKey, int, ResidueKeyHash> residueNumbers;
  std::vector<ResidueAtoms> residues;
  std::vector<AtomEntry> atoms;
  ResidueKey last{};
  int current = -1;
  for (const auto& rec : records) {
    const PDBrec& r = *rec;
    if (!r.isAtom()) continue;
    const ResidueKey key = residueKey(r);
    if (current < 0 || !(key == last)) {
      const auto [it, added] =
          residueNumbers.try_emplace(key, static_cast<int>(residues.size()));
      if (added) residues.push_back({&r});
      current = it->second;
      last = key;
    }
    const std::uint64_t alt = static_cast<unsigned char>(r.alt());
    atoms.push_back(
        {current, static_cast<int>(atoms.size()), packed(r.atomname(), 4) | alt << 32, &r});
  }

  // Sorted by residue, name and alternate location, and file order: in each run of
  // one name and location, every record after the first repeats an earlier one.
  std::sort(atoms.begin(), atoms.end(), [](const AtomEntry& a, const AtomEntry& b) {
    if (a.residue != b.residue) return a.residue < b.residue;
    if (a.nameAlt != b.nameAlt) return a.nameAlt < b.nameAlt;
    return a.order < b.order;
  });
  for (std::size_t i = 1; i < atoms.size(); ++i) {
    const AtomEntry& a = atoms[i];
    if (a.residue != atoms[i - 1].residue || a.nameAlt != atoms[i - 1].nameAlt) continue;
    ResidueAtoms& res = residues[static_cast<std::size_t>(a.residue)];
    ++res.duplicates;
    if (res.firstDuplicateOrder < 0 || a.order < res.firstDuplicateOrder) {
      res.firstDuplicateOrder = a.order;
      res.firstDuplicate = a.record;
    }
  }

  int warned = 0;
  for (const ResidueAtoms& res : residues) {
    if (res.duplicates == 0) continue;
    warn(os, *res.first, res);
    ++warned;
  }
  return warned;
}
