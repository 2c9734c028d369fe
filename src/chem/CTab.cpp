#include "chem/CTab.h"

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <strings.h>

#include "toolclasses/column_sscanf.h"

namespace {

// Record layouts, in the column language of the fixed-column reader.
// Header: columns 11-13 residue name, 14 blank, 15-20 atom count.
constexpr const char* HeaderFormat = "%10 %3s %6d";
// Connection line: 12-15 atom name, 16 blank, 17-20 number of bonds, then nine
// names in 21-24, 26-29, ..., 61-64, each followed by a blank column.
constexpr const char* ConnFormat = "%11 %4s %4d%4s %4s %4s %4s %4s %4s %4s %4s %4s";
constexpr int MaxConn = 9;

bool startsWith(const char* line, const char* keyword, std::size_t len) {
  return strncasecmp(line, keyword, len) == 0;
}
bool isHeader(const char* line) { return startsWith(line, "RESIDUE", 7); }
bool isConnection(const char* line) { return startsWith(line, "CONECT", 6); }
bool isEnd(const char* line) { return startsWith(line, "END", 3); }

// The position of the next line.  A header on the last line of a file without a
// line feed leaves the stream at its end, which is still a position to seek to.
std::streampos nextLinePos(std::ifstream& file) {
  if (file.eof())
    file.clear();
  return file.tellg();
}

}  // namespace

CTab::CTab(const std::string& fileName, int number) : _fileName(fileName) {
  // A directory opens like a file on some systems but cannot be read; it is
  // reported like a missing file instead of giving a silently empty dictionary.
  std::error_code ec;
  if (!std::filesystem::is_directory(fileName, ec))
    _file.open(fileName, std::ios::in | std::ios::binary);
  if (!_file.is_open()) {
    std::cerr << "ERROR CTab(" << fileName << "): could not open" << std::endl;
    return;
  }
  indexFile(number);
}

CTab::~CTab() {
  if (_file.is_open())
    _file.close();
}

// Reads the next piece of a line (at most DBbufsz-1 characters).  A longer line is
// returned in several pieces.  Returns false at the end of the file.
bool CTab::readPiece(char* buf) {
  if (_file.getline(buf, DBbufsz))
    return true;  // a whole line, or the last one without a line feed
  if (_file.eof() || _file.bad())
    return false;
  _file.clear();  // the buffer filled up: the rest of the line comes next
  return true;
}

void CTab::indexFile(int number) {
  char buf[DBbufsz];
  while (readPiece(buf)) {
    if (!isHeader(buf))
      continue;
    char resName[4] = "";
    int32_t count = 0;
    if (column_sscanf(buf, HeaderFormat, &resName[0], &count) < 0) {
      std::cerr << "ERROR CTab(" << _fileName << ", " << number << "): scan error" << std::endl;
      continue;
    }
    // The first header of a name stays in effect.
    if (!_index.count(resName))
      _index.emplace(resName, std::make_unique<FileLoc>(nextLinePos(_file), count));
  }
}

ResConn* CTab::findTable(const std::string& resName) {
  auto cached = _cache.find(resName);
  if (cached != _cache.end())
    return cached->second.get();
  auto loc = _index.find(resName);
  if (loc == _index.end() || !_file.is_open())
    return nullptr;
  _file.clear();
  if (!_file.seekg(loc->second->pos())) {
    _file.clear();
    return nullptr;
  }
  // Cached before reading, so that an entry that fails half-way is read only once.
  ResConn* table = _cache.emplace(resName, std::make_unique<ResConn>()).first->second.get();
  readEntry(resName, *table);
  return table;
}

void CTab::readEntry(const std::string& resName, ResConn& table) {
  char buf[DBbufsz];
  int lineCount = 0;
  while (readPiece(buf)) {
    if (isConnection(buf)) {
      char name[5] = "";
      int32_t count = 0;
      char conn[MaxConn][5] = {};
      if (column_sscanf(buf, ConnFormat, &name[0], &count, &conn[0][0], &conn[1][0],
                        &conn[2][0], &conn[3][0], &conn[4][0], &conn[5][0], &conn[6][0],
                        &conn[7][0], &conn[8][0]) < 0) {
        std::cerr << "ERROR CTab::findTable(" << resName << "): scan error" << std::endl;
        return;
      }
      ++lineCount;
      int n = count > MaxConn ? MaxConn : count;
      AtomConn atom(name, lineCount);
      for (int i = 0; i < n; ++i)
        atom.addConn(conn[i]);
      table.insert(std::move(atom));  // a repeated atom keeps its first line
    } else if (isEnd(buf) || isHeader(buf)) {
      return;
    }
  }
}

int CTab::numConn(const std::string& resName, const std::string& atomName) {
  const ResConn* table = findTable(resName);
  if (!table)
    return 0;
  const AtomConn* atom = table->get(atomName);
  return atom ? atom->num() : 0;
}

const FileLoc* CTab::location(const std::string& resName) const {
  auto it = _index.find(resName);
  return it == _index.end() ? nullptr : it->second.get();
}
