// A run of input lines, read from the stream in order and made into records on the
// run's threads.
//
// Reading a line only cuts it from the stream; parsing its columns and typing its
// atom (the element guessed from the atom name, with a warning when the guess is
// doubtful) touch nothing but the line.  A batch therefore reads its lines one
// after the other, parses them in parallel pieces, and hands them over in file
// order, each with the warnings its typing wrote, for the caller to write out
// where a line-by-line reader would have written them.  USER records are the
// exception: their layout follows the USER PDBRUN version of the lines before
// them, so the caller makes them in file order (makeUserRecord).
//
//     InputBatch batch;
//     while (batch.read(in, threads))
//       for (InputBatch::Line& line : batch.lines()) {
//         if (!line.record) batch.makeUserRecord(line);
//         use(line);
//       }
#ifndef HAPSEL_HAPSEL_INPUTBATCH_H
#define HAPSEL_HAPSEL_INPUTBATCH_H

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "model/PDBrec.h"
#include "pdb/PDB.h"

class InputBatch {
public:
  struct Line {
    long number = 0;                 // counted from 1 on each stream
    bool cut = false;                // longer than a record, cut there
    std::unique_ptr<PDBrec> record;  // what it was made into; null for a USER line
    UnreadableAtomLine unreadable;   // an atom line that could not be read as one
    std::string typingWarnings;      // what typing its atom wrote, in order

  private:
    friend class InputBatch;
    // The line's characters in the batch's text: `length` of them as read (less
    // a carriage return), and as many as its text holds before a NUL byte when
    // that is more; a NUL byte follows them.
    std::size_t textStart = 0, textSize = 0, length = 0;
  };

  // Lines per batch: a few megabytes of text and records at a time, once the
  // batches have grown from FirstBatchLines.
  static constexpr std::size_t LinesPerBatch = 8192;
  static constexpr std::size_t FirstBatchLines = 512;
  // Lines per parallel piece: enough to outweigh handing it out.
  static constexpr std::size_t LinesPerPiece = 1024;
  // Batches of fewer lines are parsed on the calling thread alone.
  static constexpr std::size_t MinLinesOnThreads = 4096;

  // Reads the next lines of `in` (up to the batch's size) and makes their records,
  // on up to `threads` threads.  Returns false when no line was left.
  bool read(std::istream& in, int threads);

  std::vector<Line>& lines() { return _lines; }

  // Makes the record of a USER line, which read() leaves to be made in file order.
  void makeUserRecord(Line& line) const;
  // Writes the warning of a line cut at the record limit (nothing for another).
  static void warnIfCut(std::ostream& os, const Line& line);

private:
  void parse(std::size_t first, std::size_t last);
  // The line as the reader gave it.
  void restore(const Line& line, PDBLine& read) const;

  std::vector<Line> _lines;
  // The characters of the batch's lines, one after the other.  They are kept
  // apart from the lines because a line buffer holds a record's longest line,
  // twenty times what most lines need.
  std::string _text;
  PDBLine _reading;  // the line being read
  std::size_t _nextSize = FirstBatchLines;
};

#endif
