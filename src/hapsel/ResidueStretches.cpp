#include "hapsel/ResidueStretches.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "chem/CTab.h"
#include "hapsel/PlacementChecks.h"
#include "hapsel/ResidueWalk.h"
#include "hapsel/Tally.h"
#include "model/ResBlk.h"
#include "score/AtomPositions.h"
#include "toolclasses/OrderedTasks.h"
#include "toolclasses/ThreadMessages.h"

namespace {

// A stretch of whole chains and what its walk made.
struct Stretch {
  int firstBlock = 0;  // the number of its first residue block in the whole walk
  PDBrecList records;
  std::ostringstream messages;
  AdjustmentNotes notes;
  std::list<PDBrec*> waters;
  TallyCounts counts;
  AtomPositions::WalkAdditions additions;
  std::vector<RetypedAtom> retyped;
};

// A residue block of the record list, as the walk will cut it.
struct BlockStart {
  PDBrecList::const_iterator at;
  const PDBrec* first = nullptr;  // null for trailing records without atoms
  std::size_t records = 0;
};

std::vector<BlockStart> residueBlocks(const PDBrecList& records) {
  std::vector<BlockStart> blocks;
  for (auto pos = records.cbegin(); pos != records.cend();) {
    BlockStart b;
    b.at = pos;
    b.first = ResBlk::passOver(records, pos);
    b.records = static_cast<std::size_t>(std::distance(b.at, pos));
    blocks.push_back(b);
  }
  return blocks;
}

// Whether some record keeps the walk in order: an input hydrogen (the walk may
// move or remove it while other stretches see it), a residue identity wider than
// the record columns (its keys are made otherwise), or a residue whose records
// write their number differently (the keys of its groups would differ).
bool recordsNeedOrder(const PDBrecList& records) {
  const PDBrec* previous = nullptr;
  for (const auto& r : records) {
    if (!r->isAtom()) continue;
    if (r->elem().isHydrogen() || r->wideResidue() != nullptr) return true;
    if (previous && std::strcmp(previous->resSeq(), r->resSeq()) != 0 &&
        sameres(*previous, *r)) {
      return true;
    }
    previous = r.get();
  }
  return false;
}

// A cut before block b never separates bonded residues, and the walk's peptide
// test between them says no without a word: their chains differ.
bool chainsMeet(const std::vector<BlockStart>& blocks, std::size_t b) {
  const PDBrec* before = blocks[b - 1].first;
  const PDBrec* after = blocks[b].first;
  return before && after && std::strcmp(before->chain(), after->chain()) != 0;
}

// The block numbers where stretches start (the first is 0), at least minRecords
// records apart and about `wanted` stretches in all.
std::vector<std::size_t> stretchStarts(const std::vector<BlockStart>& blocks,
                                       std::size_t total, std::size_t minRecords, int wanted) {
  const std::size_t target =
      std::max(minRecords, total / static_cast<std::size_t>(std::max(wanted, 1)));
  std::vector<std::size_t> starts{0};
  std::size_t size = 0;
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    if (b > 0 && size >= target && chainsMeet(blocks, b)) {
      starts.push_back(b);
      size = 0;
    }
    size += blocks[b].records;
  }
  return starts;
}

// The first ten columns of a registry key: the chain ("%-2.2s"), the residue
// number in four columns (as text "%4s" or as a number "%4d"), the insertion code
// (a blank for none) and the residue name ("%-3.3s").  False when the number does
// not fit four columns.
using KeyStart = std::array<char, 10>;

void leftInColumns(const char* text, std::size_t width, char* out) {
  std::size_t i = 0;
  for (; i < width && text[i] != '\0'; ++i) out[i] = text[i];
  for (; i < width; ++i) out[i] = ' ';
}

bool keyStart(const PDBrec& r, const char* number, KeyStart& out) {
  const std::size_t digits = std::strlen(number);
  if (digits > 4) return false;
  leftInColumns(r.chain(), 2, out.data());
  std::memset(out.data() + 2, ' ', 4 - digits);
  std::memcpy(out.data() + 6 - digits, number, digits);
  out[6] = r.insCode() == '\0' ? ' ' : r.insCode();
  leftInColumns(r.resname(), 3, out.data() + 7);
  return true;
}

bool flipKeyStart(const PDBrec& r, KeyStart& out) {
  const int n = r.resno();
  if (n < -999 || n > 9999) return false;
  char number[8];
  std::snprintf(number, sizeof number, "%d", n);
  return keyStart(r, number, out);
}

// Whether the residues of different stretches have distinct registry keys: a
// group's key starts with those ten columns, and residues whose beginnings
// coincide (or do not fit) could share movers, which only a walk in order gives.
bool keysApart(const std::vector<BlockStart>& blocks, const std::vector<std::size_t>& starts) {
  std::vector<std::pair<KeyStart, std::size_t>> keys;
  keys.reserve(blocks.size() * 2);
  std::size_t stretch = 0;
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    if (stretch + 1 < starts.size() && b == starts[stretch + 1]) ++stretch;
    const PDBrec* r = blocks[b].first;
    if (!r) continue;
    KeyStart rot;
    KeyStart flip;
    if (!keyStart(*r, r->resSeq(), rot) || !flipKeyStart(*r, flip)) return false;
    keys.emplace_back(rot, stretch);
    if (flip != rot) keys.emplace_back(flip, stretch);
  }
  std::sort(keys.begin(), keys.end());
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (keys[i].first == keys[i - 1].first && keys[i].second != keys[i - 1].second) return false;
  }
  return true;
}

// Readies the dictionary for lookups on several threads: every residue name the
// walk can ask for is read now, so that the threads only find what is cached.
// False when a fresh reading of those entries reports anything (its messages
// belong where the walk in order meets them) or some entry cannot be settled.
bool dictionaryReady(CTab& dict, const std::vector<BlockStart>& blocks) {
  if (!dict.isOpen()) return false;
  // The typing asks by the records' residue names, the choice of plans by the
  // walk's name for the residue.
  std::set<std::string> names;
  for (const BlockStart& b : blocks) {
    if (!b.first) continue;
    names.insert(b.first->resname());
    names.insert(walkResidueName(*b.first));
  }
  std::ostringstream reports;
  {
    const ThreadMessageCapture capture(reports);
    CTab fresh(dict.fileName(), dict.number());
    fresh.numIndexed();
    for (const std::string& n : names) fresh.findTable(n);
  }
  if (!reports.str().empty()) return false;
  dict.numIndexed();
  for (const std::string& n : names) {
    dict.findTable(n);
    if (!dict.answersWithoutReading(n)) return false;
  }
  return true;
}

// Step 1: the atom types of every block of the stretch, noting the atoms whose
// radius they change.  The walk's peptide warnings come again in step 2.
void typeStretch(CTab& dict, Stretch& s) {
  std::ostringstream unused;
  const ThreadMessageCapture quiet(unused);
  std::vector<std::pair<PDBrec*, float>> before;
  std::unique_ptr<ResBlk> prev;
  int block = s.firstBlock;
  for (auto pos = s.records.begin(); pos != s.records.end(); ++block) {
    auto cur = std::make_unique<ResBlk>(s.records, pos);
    before.clear();
    for (const auto& [key, rec] : *cur) before.emplace_back(rec, rec->elem().explicitHRadius());
    typeAsWalked(dict, prev.get(), *cur);
    for (const auto& [rec, radius] : before) {
      if (rec->elem().explicitHRadius() != radius) {
        s.retyped.push_back({rec->bodyId(), block, radius});
      }
    }
    prev = std::move(cur);
  }
}

// Step 2: the walk over the stretch, with everything it makes held apart.
void walkStretch(CTab& dict, Stretch& s, AtomPositions& xyz, const LinkedAtoms& links,
                 const RetypedAtoms& retyped) {
  const ThreadMessageCapture messages(s.messages);
  const AtomPositions::MessageCapture indexMessages(s.messages);
  const TallyCapture counts(s.counts);
  const AtomPositions::WalkCapture additions(s.additions);
  const RetypedAtomsView view(retyped);
  walkResidues(dict, s.records, xyz, s.waters, s.notes, links, WalkStart{s.firstBlock, true});
}

// Step 3, for one stretch after the other.
void joinStretch(Stretch& s, PDBrecList& records, AtomPositions& xyz,
                 std::list<PDBrec*>& waters, AdjustmentNotes& adjNotes) {
  const std::string text = s.messages.str();
  if (!text.empty()) threadMessages() << text << std::flush;
  adjNotes.insert(adjNotes.end(), std::make_move_iterator(s.notes.begin()),
                  std::make_move_iterator(s.notes.end()));
  waters.splice(waters.end(), s.waters);
  addHydrogenCounts(s.counts);
  xyz.takeWalkAdditions(s.additions);
  records.splice(records.end(), s.records);
}

}  // namespace

bool buildInStretches(CTab& dict, PDBrecList& records, AtomPositions& xyz,
                      std::list<PDBrec*>& waters, AdjustmentNotes& adjNotes,
                      const LinkedAtoms& links, int threads, std::size_t minRecords) {
  // The stretches' messages are joined in one stream: the index must write
  // where the walk's other messages go.
  if (threads < 2 || records.size() < 2 * minRecords || &xyz.messageStream() != &threadMessages() ||
      recordsNeedOrder(records)) {
    return false;
  }
  const std::vector<BlockStart> blocks = residueBlocks(records);
  const std::vector<std::size_t> starts =
      stretchStarts(blocks, records.size(), minRecords, 8 * threads);
  if (starts.size() < 2 || !keysApart(blocks, starts) || !dictionaryReady(dict, blocks)) {
    return false;
  }

  // The record list is handed out in stretches, and taken back in order.
  std::vector<std::unique_ptr<Stretch>> stretches;
  for (std::size_t i = 0; i < starts.size(); ++i) {
    auto s = std::make_unique<Stretch>();
    s->firstBlock = static_cast<int>(starts[i]);
    const auto from = blocks[starts[i]].at;
    const auto to = i + 1 < starts.size() ? blocks[starts[i + 1]].at : records.cend();
    s->records.splice(s->records.end(), records, from, to);
    stretches.push_back(std::move(s));
  }

  const OrderedTasks tasks = OrderedTasks::independent(static_cast<int>(stretches.size()));
  try {
    tasks.run(threads, [&](int i) { typeStretch(dict, *stretches[i]); });
    std::vector<RetypedAtom> all;
    for (const auto& s : stretches) all.insert(all.end(), s->retyped.begin(), s->retyped.end());
    const RetypedAtoms retyped(std::move(all));
    tasks.run(threads, [&](int i) { walkStretch(dict, *stretches[i], xyz, links, retyped); });
  } catch (...) {
    for (auto& s : stretches) records.splice(records.end(), s->records);
    throw;
  }
  for (auto& s : stretches) joinStretch(*s, records, xyz, waters, adjNotes);
  return true;
}
