#include "hapsel/InputBatch.h"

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
  OrderedTasks::inPieces(n, LinesPerPiece, n < MinLinesOnThreads ? 1 : threads,
                         [&](std::size_t first, std::size_t last) { parse(first, last); });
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
