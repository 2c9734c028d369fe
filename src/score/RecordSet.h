// A set of atom records compared byte for byte, for the bonded-atom exclusions of
// the contact score.
//
// An atom's exclusion list is short in real structures (the few atoms within
// three bonds), and a linear search through it is the fastest test.  In a crowded
// or damaged file (atoms repeated at one point, a structure shrunk until every
// atom is within bonding distance of hundreds of others) it holds hundreds of
// records, and testing each neighbour against all of them made one scoring call
// quadratic.  Past a few entries the records are therefore hashed: membership is
// the same test (same kind, equal bytes), found in constant time.  The set keeps
// its storage between uses, so filling it again allocates nothing.
#ifndef HAPSEL_SCORE_RECORDSET_H
#define HAPSEL_SCORE_RECORDSET_H

#include <cstdint>
#include <cstring>
#include <list>
#include <vector>

#include "model/PDBrec.h"

// Whether two atom records are of the same kind and equal byte for byte.  Two
// copies of one atom have the same coordinates, to the bit; most pairs of atoms
// differ there, which is cheaper to compare than the whole record.
inline bool sameRecordBytes(const PDBrec& a, const PDBrec& b) {
  if (a.type() != b.type()) return false;
  if (a.isAtom() &&
      std::memcmp(a.record().atom.xyz, b.record().atom.xyz, sizeof a.record().atom.xyz) != 0)
    return false;
  return PDB::byteCmp(a.record(), b.record()) == 0;
}

class RecordSet {
public:
  // Lists up to this long are searched linearly.
  static constexpr std::size_t LinearLimit = 16;

  // Takes the records of lst (which must outlive the queries).
  void fill(const std::list<PDBrec*>& lst) {
    _list = &lst;
    _hashed = lst.size() > LinearLimit;
    if (!_hashed) return;
    std::size_t n = 64;
    while (n < 2 * lst.size()) n *= 2;
    _slots.assign(n, nullptr);
    for (const PDBrec* r : lst) {
      for (std::size_t i = hash(r->record()) & (n - 1);; i = (i + 1) & (n - 1)) {
        if (_slots[i] == nullptr) {
          _slots[i] = r;
          break;
        }
        if (same(*_slots[i], *r)) break;  // a repeat adds nothing
      }
    }
  }

  // Whether the list holds a record of the same kind equal byte for byte to a's.
  bool contains(const PDBrec& a) const {
    if (!_hashed) {
      for (const PDBrec* r : *_list)
        if (same(a, *r)) return true;
      return false;
    }
    const std::size_t mask = _slots.size() - 1;
    for (std::size_t i = hash(a.record()) & mask; _slots[i] != nullptr; i = (i + 1) & mask)
      if (same(a, *_slots[i])) return true;
    return false;
  }

private:
  static bool same(const PDBrec& a, const PDBrec& b) {
    return a.sameBody(b) || sameRecordBytes(a, b);
  }
  // Of every byte of the record, so that equal records hash alike.
  static std::size_t hash(const PDB& rec) {
    static_assert(sizeof(PDB) % 8 == 0, "the record hashes as whole words");
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&rec);
    for (std::size_t k = 0; k + 8 <= sizeof(PDB); k += 8) {
      std::uint64_t w;
      std::memcpy(&w, bytes + k, 8);
      h = (h ^ w) * 0xFF51AFD7ED558CCDull;
      h ^= h >> 32;
    }
    return static_cast<std::size_t>(h);
  }

  const std::list<PDBrec*>* _list = nullptr;
  bool _hashed = false;
  std::vector<const PDBrec*> _slots;
};

#endif
