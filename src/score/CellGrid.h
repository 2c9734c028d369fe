// A flat spatial grid: the entries of each 3.2 angstrom cell in one small array.
//
// The cells are found through an open-addressing hash table keyed by the three
// integer cell numbers, so that a neighbour query costs one short probe per cell
// it visits instead of a walk through a search tree, and registering an entry
// appends it to its cell's array.  Within a cell the entries keep the order they
// were added in; removing entries keeps the order of the others.  Iterating the
// whole grid (for checks and reports, not for queries) visits the cells in key
// order (x slowest, then y, then z) and each cell's entries in order, the order a
// multimap keyed by LocBlk would give.
#ifndef HAPSEL_SCORE_CELLGRID_H
#define HAPSEL_SCORE_CELLGRID_H

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "score/LocBlk.h"

// The integer cell numbers of a LocBlk.  The stored numbers are integral
// doubles; numbers outside the int range (or not numbers at all, from a
// coordinate that is not finite) are all kept in one far cell that no query of
// finite points reaches.
struct CellKey {
  std::int32_t x = 0, y = 0, z = 0;

  static std::int32_t number(double v) {
    if (!(v >= -2.0e9 && v <= 2.0e9)) return INT32_MIN;
    return static_cast<std::int32_t>(v);
  }
  static CellKey of(const LocBlk& b) { return {number(b.x()), number(b.y()), number(b.z())}; }
  LocBlk locBlk() const { return LocBlk::fromCellNumbers(x, y, z); }

  friend bool operator==(const CellKey&, const CellKey&) = default;
  // For hash tables keyed by cell.
  struct Hash {
    std::size_t operator()(const CellKey& k) const {
      std::uint64_t h = static_cast<std::uint32_t>(k.x) * 0x9E3779B97F4A7C15ull;
      h ^= static_cast<std::uint32_t>(k.y) * 0xC2B2AE3D27D4EB4Full;
      h ^= static_cast<std::uint32_t>(k.z) * 0x165667B19E3779F9ull;
      return static_cast<std::size_t>(h ^ (h >> 29));
    }
  };
  friend bool operator<(const CellKey& a, const CellKey& b) {
    if (a.x != b.x) return a.x < b.x;
    if (a.y != b.y) return a.y < b.y;
    return a.z < b.z;
  }
};

template <typename T>
class CellGrid {
public:
  using value_type = std::pair<LocBlk, T>;

  CellGrid() { _slots.assign(InitialSlots, Slot{}); }

  // Appends e after the entries already in cell b.
  void add(const LocBlk& b, T e) {
    Slot& s = slotFor(CellKey::of(b));
    if (s.head == Empty) {
      s.head = s.tail = newChunk();
    } else if (_chunks[s.tail].count == ChunkSize) {
      // Chunks emptied by a removal stay linked after the tail and are reused.
      std::uint32_t next = _chunks[s.tail].next;
      if (next == Empty) {
        next = newChunk();
        _chunks[s.tail].next = next;
      }
      s.tail = next;
    }
    Chunk& c = _chunks[s.tail];
    c.items[c.count++] = e;
  }

  // Makes cell b (an empty cell when new) able to hold `count` entries, so that
  // adding entries up to that many allocates nothing.  Entries of different cells
  // may then be added and removed on different threads at the same time, as long
  // as no cell is used by two threads at once and the grid makes no new cell.
  void reserve(const LocBlk& b, std::size_t count) { makeRoom(b, count, false); }

  // Makes cell b able to hold `extra` entries more than it holds, as
  // reserve(b, countInCell(b) + extra) does, in one walk along its chunks.
  void reserveMore(const LocBlk& b, std::size_t extra) { makeRoom(b, extra, true); }

  // The number of entries cell b holds.
  std::size_t countInCell(const LocBlk& b) const {
    std::size_t n = 0;
    forEachInCell(b, [&n](const T&) { ++n; });
    return n;
  }

  // Calls f(entry) for the entries of cell b, in order.  f must not change the grid.
  template <typename F>
  void forEachInCell(const LocBlk& b, F&& f) const {
    const Slot* s = find(CellKey::of(b));
    if (!s) return;
    for (std::uint32_t i = s->head; i != Empty; i = _chunks[i].next) {
      const Chunk& c = _chunks[i];
      for (std::uint32_t k = 0; k < c.count; ++k) f(c.items[k]);
    }
  }

  // Calls f(entry) for every entry of the grid, in no particular order.
  template <typename F>
  void forEachEntry(F&& f) const {
    for (const Chunk& c : _chunks)
      for (std::uint32_t k = 0; k < c.count; ++k) f(c.items[k]);
  }

  // The entries of cell b, in order.
  std::vector<T> cell(const LocBlk& b) const {
    std::vector<T> found;
    forEachInCell(b, [&found](const T& e) { found.push_back(e); });
    return found;
  }

  // Removes, keeping the order of the rest, the entries of cell b for which
  // remove(entry) is true; returns how many went.
  template <typename Pred>
  std::size_t removeIf(const LocBlk& b, Pred&& remove) {
    Slot* s = find(CellKey::of(b));
    if (!s) return 0;
    std::uint32_t write = s->head;
    std::uint32_t written = 0;  // entries kept in chunk `write`
    std::size_t removed = 0;
    for (std::uint32_t i = s->head; i != Empty; i = _chunks[i].next) {
      const std::uint32_t n = _chunks[i].count;
      for (std::uint32_t k = 0; k < n; ++k) {
        const T e = _chunks[i].items[k];
        if (remove(e)) {
          ++removed;
          continue;
        }
        if (written == ChunkSize) {
          _chunks[write].count = written;
          write = _chunks[write].next;
          written = 0;
        }
        _chunks[write].items[written++] = e;
      }
    }
    // The kept entries end in chunk `write`; the chunks after it are emptied.
    _chunks[write].count = written;
    s->tail = write;
    for (std::uint32_t i = _chunks[write].next; i != Empty; i = _chunks[i].next)
      _chunks[i].count = 0;
    return removed;
  }

  // The number of entries, counted chunk by chunk: adds and removals keep no
  // shared count, so that those of different cells on different threads write
  // nothing in common (a shared counter would also make each add wait for the
  // stores before it).
  std::size_t size() const {
    std::size_t n = 0;
    for (const Chunk& c : _chunks) n += c.count;
    return n;
  }
  bool empty() const { return size() == 0; }

  // Every entry with its cell, cells in key order, entries in cell order.
  std::vector<value_type> ordered() const {
    std::vector<const Slot*> used;
    for (const Slot& s : _slots)
      if (s.head != Empty) used.push_back(&s);
    std::sort(used.begin(), used.end(),
              [](const Slot* a, const Slot* b) { return a->key < b->key; });
    std::vector<value_type> all;
    all.reserve(size());
    for (const Slot* s : used) {
      const LocBlk b = s->key.locBlk();
      for (std::uint32_t i = s->head; i != Empty; i = _chunks[i].next)
        for (std::uint32_t k = 0; k < _chunks[i].count; ++k)
          all.emplace_back(b, _chunks[i].items[k]);
    }
    return all;
  }

  // Range iteration over a snapshot in key order (see ordered()).  The
  // snapshot is taken by begin(); the grid must not change while it is walked.
  typename std::vector<value_type>::const_iterator begin() const {
    _snapshot = ordered();
    return _snapshot.cbegin();
  }
  typename std::vector<value_type>::const_iterator end() const { return _snapshot.cend(); }

private:
  static constexpr std::uint32_t Empty = UINT32_MAX;
  static constexpr std::size_t InitialSlots = 1024;  // a power of two
  // Entries per chunk: a chunk of pointers fills one 64-byte cache line.
  static constexpr std::uint32_t ChunkSize =
      sizeof(T) < 56 ? static_cast<std::uint32_t>(56 / sizeof(T)) : 1;

  // A run of a cell's entries; the cell's chunks are linked head to tail.
  struct Chunk {
    T items[ChunkSize];
    std::uint32_t count = 0;
    std::uint32_t next = Empty;
  };
  struct Slot {
    CellKey key;
    std::uint32_t head = Empty;  // first chunk of the cell, or Empty: slot unused
    std::uint32_t tail = Empty;  // chunk that takes the next entry
  };

  static std::size_t hash(const CellKey& k) { return CellKey::Hash()(k); }

  const Slot* find(const CellKey& k) const {
    const std::size_t mask = _slots.size() - 1;
    for (std::size_t i = hash(k) & mask;; i = (i + 1) & mask) {
      const Slot& s = _slots[i];
      if (s.head == Empty) return nullptr;
      if (s.key == k) return &s;
    }
  }
  Slot* find(const CellKey& k) { return const_cast<Slot*>(std::as_const(*this).find(k)); }

  std::uint32_t newChunk() {
    _chunks.emplace_back();
    return static_cast<std::uint32_t>(_chunks.size() - 1);
  }

  // Links chunks to cell b until it holds room for `wanted` entries, beyond the
  // entries it holds when beyondHeld.
  void makeRoom(const LocBlk& b, std::size_t wanted, bool beyondHeld) {
    Slot& s = slotFor(CellKey::of(b));
    if (s.head == Empty) s.head = s.tail = newChunk();
    std::size_t held = 0;
    std::size_t room = 0;
    std::uint32_t last = s.head;
    for (std::uint32_t i = s.head; i != Empty; i = _chunks[i].next) {
      held += _chunks[i].count;
      room += ChunkSize;
      last = i;
    }
    if (beyondHeld) wanted += held;
    for (; room < wanted; room += ChunkSize) {
      const std::uint32_t next = newChunk();
      _chunks[last].next = next;
      last = next;
    }
  }

  // The slot of cell k, claimed (with no chunk yet) when the cell is new.  A cell
  // that exists is found without touching the table.
  Slot& slotFor(const CellKey& k) {
    if (Slot* s = find(k)) return *s;
    // Kept at most half full so that probes stay short.
    if (2 * (_used + 1) > _slots.size()) rehash(2 * _slots.size());
    const std::size_t mask = _slots.size() - 1;
    for (std::size_t i = hash(k) & mask;; i = (i + 1) & mask) {
      Slot& s = _slots[i];
      if (s.head == Empty) {
        s.key = k;
        ++_used;
        return s;
      }
      if (s.key == k) return s;
    }
  }

  void rehash(std::size_t n) {
    std::vector<Slot> slots(n);
    const std::size_t mask = n - 1;
    for (const Slot& s : _slots) {
      if (s.head == Empty) continue;
      std::size_t i = hash(s.key) & mask;
      while (slots[i].head != Empty) i = (i + 1) & mask;
      slots[i] = s;
    }
    _slots = std::move(slots);
  }

  std::vector<Slot> _slots;
  std::vector<Chunk> _chunks;
  std::size_t _used = 0;  // slots holding a cell
  mutable std::vector<value_type> _snapshot;
};

#endif
