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
//         if (!line.record) InputBatch::makeUserRecord(line);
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
    PDBLine read;                    // the line as read
    std::unique_ptr<PDBrec> record;  // what it was made into; null for a USER line
    UnreadableAtomLine unreadable;   // an atom line that could not be read as one
    std::string typingWarnings;      // what typing its atom wrote, in order
  };

  // Lines per batch: a few megabytes of text and records at a time.
  static constexpr std::size_t LinesPerBatch = 8192;
  // Lines per parallel piece: enough to outweigh handing it out.
  static constexpr std::size_t LinesPerPiece = 1024;
  // Batches of fewer lines are parsed on the calling thread alone.
  static constexpr std::size_t MinLinesOnThreads = 4096;

  // Reads the next lines of `in` (up to LinesPerBatch) and makes their records,
  // on up to `threads` threads.  Returns false when no line was left.
  bool read(std::istream& in, int threads);

  std::vector<Line>& lines() { return _lines; }

  // Makes the record of a USER line, which read() leaves to be made in file order.
  static void makeUserRecord(Line& line);

private:
  void parse(std::size_t first, std::size_t last);

  std::vector<Line> _lines;
};

#endif
