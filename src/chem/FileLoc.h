// Where a residue's entry starts in the het connection dictionary file: the stream
// position just after its RESIDUE header line, to seek back to when the entry is
// first needed, and the atom count that the header declares.
#ifndef HAPSEL_CHEM_FILELOC_H
#define HAPSEL_CHEM_FILELOC_H

#include <istream>

class FileLoc {
public:
  FileLoc(std::streampos pos, int atomCount) : _pos(pos), _atomCount(atomCount) {}
  virtual ~FileLoc() = default;

  std::streampos pos() const { return _pos; }
  // The header's atom count; kept for inspection, reading does not rely on it.
  int atomCount() const { return _atomCount; }

private:
  std::streampos _pos;
  int _atomCount;
};

#endif
