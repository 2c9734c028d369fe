// Reading records from a text stream, one line each.
#include <iostream>
#include <limits>

#include "pdb/AtomLineCheck.h"
#include "pdb/PDB.h"

namespace {

// Each stream carries its own count of lines read, so that a warning can name the
// line however the stream is read (file, standard input, string).
int lineCountSlot() {
  static const int slot = std::ios_base::xalloc();
  return slot;
}

}  // namespace

long pdbLinesRead(std::istream& in) { return in.iword(lineCountSlot()); }

bool readPDBrecord(std::istream& in, PDB& rec) { return readPDBrecord(in, rec, nullptr); }

bool readPDBline(std::istream& in, PDBLine& line) {
  in.getline(line.text, sizeof line.text);
  const std::streamsize consumed = in.gcount();
  if (consumed <= 0) return false;
  line.number = ++in.iword(lineCountSlot());
  line.cut = false;

  // The characters of the line, NUL bytes included: the line feed is counted in
  // what getline consumed unless the input ended or the line was too long.
  line.length = static_cast<std::size_t>(consumed);
  // getline fails when it fills the buffer before the line feed: the line is longer
  // than the record limit.  Keep what was read, drop the rest of this line only, and
  // go on with the next one.
  if (in.fail() && !in.bad() && static_cast<std::size_t>(consumed) == PDB::MaxLineLength) {
    in.clear(in.rdstate() & ~std::ios_base::failbit);
    in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    line.cut = true;
  } else if (!in.eof()) {
    --line.length;
  }
  if (line.length > 0 && line.text[line.length - 1] == '\r') --line.length;
  return true;
}

void warnCutLine(std::ostream& os, const PDBLine& line) {
  if (!line.cut) return;
  os << "WARNING: input line " << line.number << " is longer than " << PDB::MaxLineLength
     << " characters; only its first " << PDB::MaxLineLength << " characters are used"
     << std::endl;
}

bool readPDBrecord(std::istream& in, PDB& rec, UnreadableAtomLine* unreadable) {
  PDBLine line;
  if (!readPDBline(in, line)) return false;
  warnCutLine(std::cerr, line);
  parsePDBline(line, rec, unreadable);
  return true;
}

void parsePDBline(const PDBLine& read, PDB& rec, UnreadableAtomLine* unreadable) {
  const char* const line = read.text;
  const std::size_t length = read.length;
  rec = PDB(line);
  if (unreadable) unreadable->problem.clear();
  // A line the reader refused has become UNKNOWN; its first columns tell its kind.
  const PDB::RecordType kind = rec.type() == PDB::UNKNOWN ? PDB::getType(line) : rec.type();
  if (kind == PDB::ATOM || kind == PDB::HETATM) {
    // A line whose fields the reader accepted needs only the checks of what it
    // cannot see; one it refused is looked at field by field to say why.
    std::string problem = rec.type() == kind ? atomLineLayoutProblem(line, length)
                                             : atomLineProblem(line, length);
    if (problem.empty() && rec.type() != kind) problem = "a field that cannot be read";
    if (!problem.empty()) {
      rec.keepAsText(line);
      if (unreadable) {
        unreadable->text.assign(line, length);
        unreadable->problem = std::move(problem);
      }
    }
  }
}

std::istream& operator>>(std::istream& in, PDB& rec) {
  readPDBrecord(in, rec);
  return in;
}
