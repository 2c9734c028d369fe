/*
 * Builds atom keys from full residue names and keeps the identifiers in one process-wide table,
 * where an index is the entry's position.
 */
#include "model/FullResidueId.h"

#include <cstdio>

namespace {
char printable(char c) { return c == '\0' ? ' ' : c; }
}  // namespace

std::string FullResidueId::key(char iCode, const char* atomName, char altLoc) const {
  char number[32];
  std::snprintf(number, sizeof number, "%4ld", resNo);
  char atom[8];
  std::snprintf(atom, sizeof atom, "%-4.4s", atomName);
  std::string k = chain;
  // Padding goes on the left, so "A" becomes " A"; a longer chain name is kept whole and widens
  // the key.
  if (k.size() < 2) k.insert(0, 2 - k.size(), ' ');
  k += number;
  k += printable(iCode);
  k += resName;
  if (resName.size() < 3) k.append(3 - resName.size(), ' ');
  k += atom;
  k += printable(altLoc);
  return k;
}

std::vector<FullResidueId>& FullResidueIds::table() {
  static std::vector<FullResidueId> entries;
  return entries;
}

int FullResidueIds::add(FullResidueId id) {
  table().push_back(std::move(id));
  return static_cast<int>(table().size()) - 1;
}

// The pointer leads into a vector, so use it before the next add() or clear(), which can
// invalidate it.
const FullResidueId* FullResidueIds::find(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= table().size()) return nullptr;
  return &table()[static_cast<std::size_t>(index)];
}

void FullResidueIds::clear() { table().clear(); }
