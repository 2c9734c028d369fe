#include "hapsel/InputBatch.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "toolclasses/OrderedTasks.h"
#include "toolclasses/ThreadMessages.h"

void InputBatch::makeUserRecord(Line& line) const {
  PDBLine read;
  restore(line, read);
  PDB rec;
  parsePDBline(read, rec, &line.unreadable);
  line.record = std::make_unique<PDBrec>(rec);
  line.typingWarnings.clear();
}

void InputBatch::warnIfCut(std::ostream& os, const Line& line) {
  if (!line.cut) return;
  PDBLine read;
  read.number = line.number;
  read.cut = true;
  warnCutLine(os, read);
}

void InputBatch::restore(const Line& line, PDBLine& read) const {
  std::memcpy(read.text, _text.data() + line.textStart, line.textSize + 1);
  read.length = line.length;
  read.number = line.number;
  read.cut = line.cut;
}

bool InputBatch::read(std::istream& in, int threads) {
  // The line records are kept from batch to batch.  The first batches are small
  // and each is twice the one before, so that a small input touches little
  // memory for them.
  const std::size_t size = _nextSize;
  _nextSize = std::min(LinesPerBatch, 2 * _nextSize);
  _text.clear();
  std::size_t n = 0;
  while (n < size) {
    if (!readPDBline(in, _reading)) break;
    if (n == _lines.size()) _lines.emplace_back();
    Line& line = _lines[n];
    line.number = _reading.number;
    line.cut = _reading.cut;
    line.length = _reading.length;
    // What a reader of the line can see: its length, and its text up to a NUL.
    line.textSize = std::max(_reading.length, std::strlen(_reading.text));
    line.textStart = _text.size();
    _text.append(_reading.text, line.textSize);
    _text.push_back('\0');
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
  PDBLine read;
  for (std::size_t i = first; i < last; ++i) {
    Line& line = _lines[i];
    line.record.reset();
    if (PDB::isUserLine(_text.data() + line.textStart)) continue;  // left to makeUserRecord
    restore(line, read);
    parsePDBline(read, rec, &line.unreadable);
    line.record = std::make_unique<PDBrec>(rec);
    line.typingWarnings.clear();
    if (warnings.tellp() > 0) {
      line.typingWarnings = warnings.str();
      warnings.str("");
    }
  }
}
