#include "hapsel/OutputRecords.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <ostream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "hapsel/OutputChecks.h"
#include "hapsel/PassStages.h"
#include "pdb/PDB.h"

namespace {

// Records per block, and how many records a structure needs before threads
// format it: below that, starting them costs more than they save.
constexpr std::size_t BlockSize = 2048;
constexpr std::size_t ThreadedMinimum = 8 * BlockSize;
// More formatters than this outrun any writer; each holds up to two blocks of
// text, so their number also bounds the memory the output takes.
constexpr int MaxFormatters = 7;

// The lines of one block: the formatted records one after the other, each with
// its newline, and where each record's line ends.  A record left for the writer
// (a USER sub-record, or a line kept as read) has an empty line there.
struct Block {
  std::string text;
  std::vector<std::size_t> ends;
  // The records (by place in the block) that are atoms with a coordinate outside
  // the PDB columns: the only ones the too-wide warning can name.
  std::vector<std::size_t> wide;
  bool ready = false;
  bool failed = false;  // a thread could not format it (no memory): the writer does
};

void formatBlock(const std::vector<const PDBrec*>& records, std::size_t first, Block& block) {
  const std::size_t end = std::min(records.size(), first + BlockSize);
  char line[PDB::LineSize];
  block.text.clear();
  block.ends.clear();
  block.wide.clear();
  for (std::size_t i = first; i < end; ++i) {
    const PDBrec& r = *records[i];
    if (r.verbatimText() == nullptr && r.record().charsInto(line)) {
      block.text += line;
      block.text += '\n';
      if (r.isAtom() && !coordinatesFitColumns(r)) block.wide.push_back(i - first);
    }
    block.ends.push_back(block.text.size());
  }
}

// Writes record r; line is its formatted line with the newline, or empty when
// the writer formats it here.
void writeRecord(std::ostream& out, const PDBrec& r, const char* line, std::size_t length) {
  if (const std::string* text = r.verbatimText()) {
    out.write(text->data(), static_cast<std::streamsize>(text->size())) << '\n';
    return;
  }
  checkCoordinateColumns(r);
  if (length > 0)
    out.write(line, static_cast<std::streamsize>(length));
  else
    out << r.record().chars() << '\n';
}

// The threads that format blocks ahead of the writer, at most `window` blocks
// beyond the last one written, so that the output is never held whole.
class BlockFormatters {
public:
  BlockFormatters(const std::vector<const PDBrec*>& records, int threads)
      : _records(records), _blocks((records.size() + BlockSize - 1) / BlockSize),
        _window(static_cast<std::size_t>(threads) * 2) {
    for (int t = 0; t < threads; ++t) {
      try {
        _pool.emplace_back([this] { work(); });
      } catch (const std::system_error&) {
        break;  // the system gives no more threads: the writer formats the rest
      }
    }
  }
  BlockFormatters(const BlockFormatters&) = delete;
  BlockFormatters& operator=(const BlockFormatters&) = delete;
  ~BlockFormatters() {
    {
      const std::lock_guard<std::mutex> guard(_lock);
      _stop = true;
    }
    _wake.notify_all();
    for (std::thread& t : _pool) t.join();
  }

  std::size_t blockCount() const { return _blocks.size(); }

  // Block b, formatted; the writer formats it itself when no thread has taken it.
  const Block& take(std::size_t b) {
    std::unique_lock<std::mutex> guard(_lock);
    if (_next <= b) {
      // Not taken by a thread (there may be none): format it here.
      _next = b + 1;
      guard.unlock();
      formatBlock(_records, b * BlockSize, _blocks[b]);
      return _blocks[b];
    }
    _done.wait(guard, [&] { return _blocks[b].ready; });
    if (_blocks[b].failed) {
      guard.unlock();
      formatBlock(_records, b * BlockSize, _blocks[b]);  // fails here as it would alone
    }
    return _blocks[b];
  }

  // Block b is written: its storage goes, and the threads may go further.
  void written(std::size_t b) {
    {
      const std::lock_guard<std::mutex> guard(_lock);
      std::string().swap(_blocks[b].text);
      std::vector<std::size_t>().swap(_blocks[b].ends);
      std::vector<std::size_t>().swap(_blocks[b].wide);
      _written = b + 1;
    }
    _wake.notify_all();
  }

private:
  void work() {
    std::unique_lock<std::mutex> guard(_lock);
    for (;;) {
      _wake.wait(guard, [&] {
        return _stop || _next >= _blocks.size() || _next < _written + _window;
      });
      if (_stop || _next >= _blocks.size()) return;
      const std::size_t b = _next++;
      guard.unlock();
      Block& block = _blocks[b];
      try {
        formatBlock(_records, b * BlockSize, block);
      } catch (...) {
        block.failed = true;
      }
      guard.lock();
      block.ready = true;
      _done.notify_all();
    }
  }

  const std::vector<const PDBrec*>& _records;
  std::vector<Block> _blocks;
  const std::size_t _window;
  std::mutex _lock;
  std::condition_variable _wake;  // the threads: a block written, or stop
  std::condition_variable _done;  // the writer: a block formatted
  std::size_t _next = 0;          // the first block no one has taken
  std::size_t _written = 0;       // blocks written
  bool _stop = false;
  std::vector<std::thread> _pool;
};

void writeRun(std::ostream& out, const char* text, std::size_t length) {
  if (length > 0) out.write(text, static_cast<std::streamsize>(length));
}

}  // namespace

void outputRecords(std::ostream& out, const PDBrecList& records, int threads) {
  std::vector<const PDBrec*> valid;
  valid.reserve(records.size());
  for (const auto& r : records)
    if (r->valid()) valid.push_back(r.get());
  // Without formatters the writer formats every block itself.
  const bool threaded = threads > 1 && records.size() >= ThreadedMinimum;
  BlockFormatters formatters(valid, threaded ? std::min(threads - 1, MaxFormatters) : 0);
  for (std::size_t b = 0; b < formatters.blockCount(); ++b) {
    const Block& block = formatters.take(b);
    // The lines go out in runs, many to a write; the records the writer formats
    // itself, and the one the too-wide coordinate warning names (which then comes
    // after the lines before it), end a run.
    std::size_t start = 0;
    std::size_t runStart = 0;
    std::size_t nextWide = 0;
    for (std::size_t k = 0; k < block.ends.size(); ++k) {
      const std::size_t end = block.ends[k];
      bool own = end == start;
      if (nextWide < block.wide.size() && block.wide[nextWide] == k) {
        ++nextWide;
        own = own || coordinateWarningDue(*valid[b * BlockSize + k]);
      }
      if (own) {
        const PDBrec& r = *valid[b * BlockSize + k];
        writeRun(out, block.text.data() + runStart, start - runStart);
        if (!out) return;  // nothing more can be written
        writeRecord(out, r, block.text.data() + start, end - start);
        if (!out) return;
        runStart = end;
      }
      start = end;
    }
    writeRun(out, block.text.data() + runStart, start - runStart);
    if (!out) return;
    formatters.written(b);
  }
}

void outputRecords(std::ostream& out, const PDBrecList& records) {
  outputRecords(out, records, PassStages::threads());
}
