// The het connection dictionary: the bonds of every atom, hydrogens included, of
// residues (ligands, cofactors, sugars, modified residues) that the built-in plan
// table does not cover.  The file holds entries of the form
//
//   RESIDUE   NAG     30
//   CONECT      C1     4 C2   O1   O5   H1
//   ...
//   END
//
// with the residue name in columns 11-13 and the atom count in 15-20 of the header,
// and, on a connection line, the atom name in 12-15, its number of bonds in 17-20
// and up to nine bonded atom names in 21-24, 26-29, ..., 61-64.  Record names are
// recognised at the start of the line in any case; other lines are ignored.  Names
// keep their leading blanks and lose trailing ones, the form atom records store
// them in, and are compared byte for byte.
//
// A dictionary holds thousands of residues while a structure uses a few, so only
// the header lines are indexed (residue name to file position), and only when the
// first residue is asked for: a structure without het groups never reads the
// file.  An entry is parsed when first asked for, by seeking straight to it, and
// then kept.
// Reading moves the shared file position: lookups must not run concurrently.
//
// The header index of a file (read from its prebuilt index when
// there is one) is kept for the whole process, keyed by the path and
// the file's identity, size and modification and change times, so that every model
// of a multi-model file after the first reuses it (and reports the header scan
// errors found again, as a fresh reading would).
//
// A dictionary that is not a regular file (a pipe such as `<(zcat dict.gz)`, a
// FIFO, /dev/stdin) cannot seek back to an entry and can be read only once: it is
// read whole into memory when first opened, and that copy, kept for the process
// under its path, serves every lookup and every later model.
#ifndef HAPSEL_CHEM_CTAB_H
#define HAPSEL_CHEM_CTAB_H

#include <istream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "chem/FileLoc.h"
#include "chem/ResConn.h"

class CTab {
public:
  // Lines are read in pieces of at most DBbufsz - 1 characters.
  static constexpr int DBbufsz = 500;

  // Opens the file; its headers are indexed on the first lookup.  A file that
  // cannot be opened gives "ERROR CTab(<file>): could not open" and an empty
  // dictionary; a header that fails its scan gives "ERROR CTab(<file>, <number>):
  // scan error" when the index is made, and is not indexed.  number has no other
  // use.  A dictionary that holds no residue gives "WARNING CTab(<file>): the
  // dictionary holds no residues" when the index is made.  A dictionary that is not
  // a regular file (a pipe) is read into memory once and used like a file.
  CTab(const std::string& fileName, int number);
  virtual ~CTab();
  CTab(const CTab&) = delete;
  CTab& operator=(const CTab&) = delete;

  // The residue's connection table, read on the first request and kept (the same
  // object on every later call), or null when the residue is not in the dictionary
  // or its entry cannot be reached.  The dictionary keeps ownership.  A connection
  // line that fails its scan ends the entry with the atoms read before it, after
  // "ERROR CTab::findTable(<residue>): scan error".
  ResConn* findTable(const std::string& resName);

  // The number of bonds of an atom of a residue, or 0 when either is absent.
  // Reads (and caches) the residue's entry.
  int numConn(const std::string& resName, const std::string& atomName);

  bool isOpen() const { return _file != nullptr; }
  const std::string& fileName() const { return _fileName; }
  int number() const { return _number; }
  // Whether looking resName up now only reads the dictionary object: the index
  // is made and the residue's entry is cached or absent.  Lookups that all only
  // read may run on several threads at once.
  bool answersWithoutReading(const std::string& resName) const {
    return _indexed && (_cache.count(resName) > 0 || location(resName) == nullptr);
  }
  // The indexed position of a residue's entry, or null.
  const FileLoc* location(const std::string& resName) const;
  std::size_t numIndexed() const {
    indexOnFirstUse();
    return _index ? _index->entries.size() : 0;
  }
  std::size_t numCached() const { return _cache.size(); }

  // The prebuilt index of a dictionary file, "<file>.index" beside it: made at
  // build time, right after the dictionary, so that a run reads a small table
  // instead of scanning the whole dictionary.  It records the size and
  // modification time of the dictionary it was made from, and is not used for
  // another version.  writePrebuiltIndex returns false when the dictionary cannot
  // be read or the index cannot be written.
  static std::string prebuiltIndexName(const std::string& dictName);
  static bool writePrebuiltIndex(const std::string& dictName);

  // The headers of one file: the position of each residue's first header, in
  // ascending order of names, and how many headers failed their scan.
  struct HeaderIndex {
    std::vector<std::pair<std::string, FileLoc>> entries;
    int scanErrors = 0;
  };

private:
  void indexOnFirstUse() const {
    if (!_indexed) indexFile();
  }
  void indexFile() const;
  void readEntry(const std::string& resName, ResConn& table);
  bool readPiece(char* buf) const;

  std::string _fileName;
  // The open file, or the in-memory copy of a dictionary that cannot seek.
  std::unique_ptr<std::istream> _file;
  bool _inMemory = false;
  int _number = 0;
  // The index is made on the first lookup (so the lookups that make it are const).
  mutable bool _indexed = false;
  mutable std::shared_ptr<const HeaderIndex> _index;  // shared with the process-wide cache
  std::map<std::string, std::unique_ptr<ResConn>> _cache;
};

#endif
