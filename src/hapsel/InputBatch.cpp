#include "hapsel/InputBatch.h"

#include <algorithm>
#include <sstream>

#include "toolclasses/OrderedTasks.h"
#include "toolclasses/ThreadMessages.h"

void InputBatch::makeUserRecord(Line& line) {
  PDB rec;
  parsePDBline(line.read, rec, &line.unreadable);
  line.record = std::make_unique<PDBrec>(rec);
  line.typingWarnings.clear();
}

bool InputBatch::read(std::istream& in, int threads) {
  // The line buffers are kept from batch to batch (a small input needs few).
  std::size_t n = 0;
  while (n < LinesPerBatch) {
    if (n == _lines.size()) _lines.emplace_back();
    if (!readPDBline(in, _lines[n].read)) break;
    ++n;
  }
  _lines.resize(n);
  if (n == 0) return false;

  // A structure of a few thousand lines is read faster than threads start.
  const int pieces = static_cast<int>((n + LinesPerPiece - 1) / LinesPerPiece);
  const int useful = n < MinLinesOnThreads ? 1 : std::min(threads, pieces);
  OrderedTasks::independent(pieces).run(useful, [&](int p) {
    const std::size_t first = static_cast<std::size_t>(p) * LinesPerPiece;
    parse(first, std::min(n, first + LinesPerPiece));
  });
  return true;
}

void InputBatch::parse(std::size_t first, std::size_t last) {
  std::ostringstream warnings;
  const ThreadMessageCapture capture(warnings);
  PDB rec;
  for (std::size_t i = first; i < last; ++i) {
    Line& line = _lines[i];
    line.record.reset();
    if (PDB::isUserLine(line.read.text)) continue;  // left to makeUserRecord
    parsePDBline(line.read, rec, &line.unreadable);
    line.record = std::make_unique<PDBrec>(rec);
    line.typingWarnings.clear();
    if (warnings.tellp() > 0) {
      line.typingWarnings = warnings.str();
      warnings.str("");
    }
  }
}
