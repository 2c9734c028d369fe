#include "chem/CTab.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <vector>

#include "toolclasses/column_sscanf.h"
#include "toolclasses/ThreadMessages.h"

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
std::streampos nextLinePos(std::istream& file) {
  if (file.eof())
    file.clear();
  return file.tellg();
}

bool isWhite(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The common header, read without the general column reader: at least 20
// characters with no end of line among them, a blank in column 14, and a count of
// blanks and digits only (digits not interrupted).  It gives what HeaderFormat
// gives; any other header is left to the column reader (false).
bool plainHeader(const char* p, std::size_t len, char (&resName)[4], int32_t& count) {
  if (len < 20)
    return false;
  for (int i = 0; i < 20; ++i)
    if (p[i] == '\0' || p[i] == '\r')
      return false;
  if (p[13] != ' ')
    return false;
  int n = 3;
  while (n > 0 && isWhite(p[10 + n - 1]))
    --n;
  std::memcpy(resName, p + 10, n);
  resName[n] = '\0';
  int i = 14;
  while (i < 20 && isWhite(p[i]))
    ++i;
  int32_t v = 0;
  for (; i < 20 && p[i] >= '0' && p[i] <= '9'; ++i)
    v = v * 10 + (p[i] - '0');
  for (; i < 20; ++i)
    if (!isWhite(p[i]))
      return false;
  count = v;
  return true;
}

// Collects the headers of a file in file order, then sorts them by name keeping
// the first header of each name.
class IndexBuilder {
public:
  // One header piece (any length, possibly holding NULs), and the file offset just
  // after it.
  void header(const char* piece, std::size_t len, std::streamoff next) {
    char resName[4] = "";
    int32_t count = 0;
    if (!plainHeader(piece, len, resName, count)) {
      char buf[CTab::DBbufsz];
      std::memcpy(buf, piece, len);
      buf[len] = '\0';
      if (column_sscanf(buf, HeaderFormat, &resName[0], &count) < 0) {
        ++_index->scanErrors;
        return;
      }
    }
    _index->entries.emplace_back(resName, FileLoc(std::streampos(next), count));
  }

  std::shared_ptr<const CTab::HeaderIndex> finish() {
    // Sorted by name, and of equal names by file order, on packed keys: a name has
    // at most three characters and no NUL, so its bytes read as a big-endian
    // number (zero-padded) order like the strings.
    auto& e = _index->entries;
    std::vector<uint64_t> order;
    order.reserve(e.size());
    for (std::size_t i = 0; i < e.size(); ++i) {
      uint32_t key = 0;
      for (std::size_t k = 0; k < 3; ++k)
        key = (key << 8) | (k < e[i].first.size() ? static_cast<unsigned char>(e[i].first[k]) : 0u);
      order.push_back((static_cast<uint64_t>(key) << 32) | i);
    }
    std::sort(order.begin(), order.end());
    std::vector<std::pair<std::string, FileLoc>> sorted;
    sorted.reserve(e.size());
    for (std::size_t j = 0; j < order.size(); ++j) {
      // The first header of a name stays in effect.
      if (j > 0 && (order[j] >> 32) == (order[j - 1] >> 32))
        continue;
      sorted.push_back(std::move(e[order[j] & 0xffffffffu]));
    }
    e = std::move(sorted);
    return std::move(_index);
  }

private:
  std::shared_ptr<CTab::HeaderIndex> _index = std::make_shared<CTab::HeaderIndex>();
};

// The reader of a file in large blocks.  The buffer holds the file from offset
// `base` on; lines are cut exactly as the stream reader cuts them: in pieces of at
// most DBbufsz - 1 characters, each piece looked at as a line of its own, and a
// line feed right after a piece belongs to it.
class HeaderScanner {
public:
  explicit HeaderScanner(IndexBuilder& builder) : _builder(builder) {}

  // Reads the whole file; false on a read error.
  bool scan(int fd) {
    constexpr std::size_t Block = 1 << 16;
    std::vector<char> buf(Block + CTab::DBbufsz);
    std::size_t kept = 0;  // bytes of an unfinished line carried over
    for (;;) {
      const ssize_t got = ::read(fd, buf.data() + kept, Block);
      if (got < 0)
        return false;
      const std::size_t len = kept + static_cast<std::size_t>(got);
      if (got == 0) {
        // The last line, without a line feed.
        if (len > 0)
          lastLine(buf.data(), len);
        return true;
      }
      std::size_t lineStart = 0;
      std::size_t done = lineFeeds(buf.data(), len, lineStart);
      for (; done < len; ++done)
        if (buf[done] == '\n')
          lineFeedAt(buf.data(), done, lineStart);
      // Full pieces of an overlong unfinished line need nothing after them.
      while (len - lineStart > MaxPiece) {
        piece(buf.data(), lineStart, MaxPiece, lineStart + MaxPiece);
        lineStart += MaxPiece;
      }
      kept = len - lineStart;
      std::memmove(buf.data(), buf.data() + lineStart, kept);
      _base += static_cast<std::streamoff>(lineStart);
    }
  }

private:
  static constexpr std::size_t MaxPiece = CTab::DBbufsz - 1;

  void piece(const char* data, std::size_t pos, std::size_t len, std::size_t next) {
    const char first = data[pos];
    if (len >= 7 && (first == 'R' || first == 'r') && isHeader(data + pos))
      _builder.header(data + pos, len, _base + static_cast<std::streamoff>(next));
  }

  // The line [pos, lineEnd) whose line feed is at lineEnd.
  void line(const char* data, std::size_t pos, std::size_t lineEnd) {
    while (lineEnd - pos > MaxPiece) {
      piece(data, pos, MaxPiece, pos + MaxPiece);
      pos += MaxPiece;
    }
    piece(data, pos, lineEnd - pos, lineEnd + 1);
  }

  void lastLine(const char* data, std::size_t len) {
    std::size_t pos = 0;
    while (len - pos > MaxPiece) {
      piece(data, pos, MaxPiece, pos + MaxPiece);
      pos += MaxPiece;
    }
    piece(data, pos, len - pos, len);
  }

  // A line feed at `at`: most lines start with neither R nor r and are short,
  // with nothing to look at.
  void lineFeedAt(const char* data, std::size_t at, std::size_t& lineStart) {
    const char first = data[lineStart];
    if (first == 'R' || first == 'r' || at - lineStart > MaxPiece)
      line(data, lineStart, at);
    lineStart = at + 1;
  }

  void lineFeedsOfMask(const char* data, std::size_t i, unsigned mask, std::size_t& lineStart) {
    while (mask != 0) {
      lineFeedAt(data, i + static_cast<std::size_t>(__builtin_ctz(mask)), lineStart);
      mask &= mask - 1;
    }
  }

  // The line feeds of data[0, len) located a vector register at a time, since
  // nearly all of the half million lines of a dictionary are connection lines that
  // only need skipping.  Returns where the blocks stopped.
  std::size_t lineFeeds(const char* data, std::size_t len, std::size_t& lineStart) {
#if defined(__x86_64__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2 ? lineFeedsAvx2(data, len, lineStart) : lineFeedsSse2(data, len, lineStart);
#else
    (void)data, (void)len, (void)lineStart;
    return 0;
#endif
  }

#if defined(__x86_64__)
  __attribute__((target("avx2"))) std::size_t lineFeedsAvx2(const char* data, std::size_t len,
                                                            std::size_t& lineStart) {
    const __m256i lf = _mm256_set1_epi8('\n');
    std::size_t i = 0;
    for (; i + 32 <= len; i += 32) {
      const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i));
      lineFeedsOfMask(data, i, static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b, lf))),
                      lineStart);
    }
    return i;
  }

  std::size_t lineFeedsSse2(const char* data, std::size_t len, std::size_t& lineStart) {
    const __m128i lf = _mm_set1_epi8('\n');
    std::size_t i = 0;
    for (; i + 16 <= len; i += 16) {
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
      lineFeedsOfMask(data, i, static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(b, lf))),
                      lineStart);
    }
    return i;
  }
#endif

  IndexBuilder& _builder;
  std::streamoff _base = 0;  // file offset of the buffer's first byte
};

// Indexes a regular file read in large blocks; false when it cannot be read so
// (then it is read as a stream).
bool indexBlocks(const std::string& fileName, IndexBuilder& builder) {
  const int fd = ::open(fileName.c_str(), O_RDONLY);
  if (fd < 0)
    return false;
  struct stat st;
  bool done = false;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    HeaderScanner scanner(builder);
    done = scanner.scan(fd);
  }
  ::close(fd);
  return done;
}

// What identifies one version of a file: a file rewritten in place changes its
// size or its times.
struct FileStamp {
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  timespec mtime{};
  timespec ctime{};
  bool operator==(const FileStamp& o) const {
    return dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
           mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec &&
           ctime.tv_nsec == o.ctime.tv_nsec;
  }
};

bool stampOf(const std::string& fileName, FileStamp& stamp) {
  struct stat st;
  if (::stat(fileName.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    return false;
  stamp.dev = st.st_dev;
  stamp.ino = st.st_ino;
  stamp.size = st.st_size;
  stamp.mtime = st.st_mtim;
  stamp.ctime = st.st_ctim;
  return true;
}

// The header indexes read so far in this process, by path.
struct CachedIndex {
  FileStamp stamp;
  std::shared_ptr<const CTab::HeaderIndex> index;
};
std::mutex cacheMutex;
std::map<std::string, CachedIndex>& indexCache() {
  static auto* cache = new std::map<std::string, CachedIndex>();  // never destroyed
  return *cache;
}

// Dictionaries that cannot seek, read into memory once, by path, with their header
// index once it is built.
struct MemoryCopy {
  std::shared_ptr<const std::string> text;
  std::shared_ptr<const CTab::HeaderIndex> index;
};
std::map<std::string, MemoryCopy>& memoryCopies() {
  static auto* copies = new std::map<std::string, MemoryCopy>();  // never destroyed
  return *copies;
}

bool isRegularFile(const std::string& fileName) {
  struct stat st;
  return ::stat(fileName.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The in-memory copy of a dictionary that is not a regular file: the one read
// earlier in this process, or the whole of the stream just opened.  A pipe is not
// opened a second time, since it would wait for a writer that is gone.
MemoryCopy& memoryCopy(const std::string& fileName, std::istream* opened) {
  MemoryCopy& copy = memoryCopies()[fileName];
  if (!copy.text && opened) {
    std::string text{std::istreambuf_iterator<char>(*opened), std::istreambuf_iterator<char>()};
    copy.text = std::make_shared<const std::string>(std::move(text));
  }
  return copy;
}

// The prebuilt index beside a dictionary, written at build time: a signature, the
// size and modification time of the dictionary it was made from, the number of
// headers that failed their scan, and the entries in index order, each as its name
// (four bytes, NUL-padded), the position after its header and its atom count.
// An index whose dictionary has changed since (another size or time) is not used.
constexpr char PrebuiltSignature[8] = {'H', 'S', 'D', 'I', 'C', 'T', 'I', '1'};

struct PrebuiltHead {
  char signature[8];
  std::int64_t size;
  std::int64_t mtimeSec;
  std::int64_t mtimeNsec;
  std::int32_t scanErrors;
  std::uint32_t count;
};
struct PrebuiltEntry {
  char name[4];
  std::int32_t atomCount;
  std::int64_t pos;
};

bool sameVersion(const PrebuiltHead& h, const struct stat& st) {
  // Whole seconds only: installing a file keeps its time to the second.
  return h.size == static_cast<std::int64_t>(st.st_size) &&
         h.mtimeSec == static_cast<std::int64_t>(st.st_mtim.tv_sec);
}

// The prebuilt index of the dictionary, or null when there is none for this
// version of it.
std::shared_ptr<const CTab::HeaderIndex> readPrebuiltIndex(const std::string& dictName) {
  struct stat st;
  if (::stat(dictName.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    return nullptr;
  std::ifstream in(CTab::prebuiltIndexName(dictName), std::ios::binary);
  PrebuiltHead head{};
  if (!in.read(reinterpret_cast<char*>(&head), sizeof head) ||
      std::memcmp(head.signature, PrebuiltSignature, sizeof PrebuiltSignature) != 0 ||
      !sameVersion(head, st) || head.scanErrors < 0)
    return nullptr;
  std::vector<PrebuiltEntry> entries(head.count);
  if (head.count > 0 &&
      !in.read(reinterpret_cast<char*>(entries.data()),
               static_cast<std::streamsize>(entries.size() * sizeof(PrebuiltEntry))))
    return nullptr;
  auto index = std::make_shared<CTab::HeaderIndex>();
  index->scanErrors = head.scanErrors;
  index->entries.reserve(entries.size());
  for (const PrebuiltEntry& e : entries) {
    const std::size_t len = strnlen(e.name, sizeof e.name);
    index->entries.emplace_back(std::string(e.name, len),
                                FileLoc(std::streampos(e.pos), e.atomCount));
  }
  return index;
}

// Reads the next piece of a line (at most DBbufsz-1 characters).  A longer line is
// returned in several pieces.  Returns false at the end of the file.
bool readPieceOf(std::istream& file, char* buf) {
  if (file.getline(buf, CTab::DBbufsz))
    return true;  // a whole line, or the last one without a line feed
  if (file.eof() || file.bad())
    return false;
  file.clear();  // the buffer filled up: the rest of the line comes next
  return true;
}

// The header index of a dictionary, read in large blocks or, when it is held in
// memory (a pipe, say) or a read fails, piece by piece from `file`.
std::shared_ptr<const CTab::HeaderIndex> scanHeaders(const std::string& fileName,
                                                     std::istream& file, bool inMemory) {
  IndexBuilder builder;
  if (inMemory || !indexBlocks(fileName, builder)) {
    builder = IndexBuilder();
    char buf[CTab::DBbufsz];
    while (readPieceOf(file, buf)) {
      if (isHeader(buf))
        builder.header(buf, std::strlen(buf), nextLinePos(file));
    }
  }
  return builder.finish();
}

}  // namespace

CTab::CTab(const std::string& fileName, int number) : _fileName(fileName), _number(number) {
  // A directory opens like a file on some systems but cannot be read; it is
  // reported like a missing file instead of giving a silently empty dictionary.
  std::error_code ec;
  if (!std::filesystem::is_directory(fileName, ec)) {
    _inMemory = !isRegularFile(fileName);
    std::lock_guard<std::mutex> lock(cacheMutex);
    if (_inMemory && memoryCopy(fileName, nullptr).text) {
      _file = std::make_unique<std::istringstream>(*memoryCopy(fileName, nullptr).text);
    } else {
      auto file = std::make_unique<std::ifstream>(fileName, std::ios::in | std::ios::binary);
      if (file->is_open() && _inMemory)
        _file = std::make_unique<std::istringstream>(*memoryCopy(fileName, file.get()).text);
      else if (file->is_open())
        _file = std::move(file);
    }
  }
  if (!_file) {
    threadMessages() << "ERROR CTab(" << fileName << "): could not open" << std::endl;
    _indexed = true;  // nothing to index
    return;
  }
}

CTab::~CTab() = default;

bool CTab::readPiece(char* buf) const { return readPieceOf(*_file, buf); }

void CTab::indexFile() const {
  _indexed = true;
  FileStamp stamp;
  const bool stamped = !_inMemory && stampOf(_fileName, stamp);
  {
    std::lock_guard<std::mutex> lock(cacheMutex);
    if (_inMemory) {
      _index = memoryCopy(_fileName, nullptr).index;
    } else if (stamped) {
      auto it = indexCache().find(_fileName);
      if (it != indexCache().end() && it->second.stamp == stamp)
        _index = it->second.index;
    }
  }

  if (!_index) {
    if (!_inMemory)
      _index = readPrebuiltIndex(_fileName);
    if (!_index)
      _index = scanHeaders(_fileName, *_file, _inMemory);
    std::lock_guard<std::mutex> lock(cacheMutex);
    if (_inMemory)
      memoryCopy(_fileName, nullptr).index = _index;
    else if (stamped)
      indexCache()[_fileName] = CachedIndex{stamp, _index};
  }

  for (int i = 0; i < _index->scanErrors; ++i)
    threadMessages() << "ERROR CTab(" << _fileName << ", " << _number << "): scan error"
                     << std::endl;
  if (_index->entries.empty())
    threadMessages() << "WARNING CTab(" << _fileName << "): the dictionary holds no residues"
                     << std::endl;
}

ResConn* CTab::findTable(const std::string& resName) {
  auto cached = _cache.find(resName);
  if (cached != _cache.end())
    return cached->second.get();
  const FileLoc* loc = location(resName);
  if (loc == nullptr || !_file)
    return nullptr;
  _file->clear();
  if (!_file->seekg(loc->pos())) {
    _file->clear();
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
        threadMessages() << "ERROR CTab::findTable(" << resName << "): scan error" << std::endl;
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
  indexOnFirstUse();
  if (!_index)
    return nullptr;
  const auto& e = _index->entries;
  auto it = std::lower_bound(e.begin(), e.end(), resName,
                             [](const auto& entry, const std::string& name) {
                               return entry.first < name;
                             });
  return it != e.end() && it->first == resName ? &it->second : nullptr;
}

std::string CTab::prebuiltIndexName(const std::string& dictName) { return dictName + ".index"; }

bool CTab::writePrebuiltIndex(const std::string& dictName) {
  struct stat st;
  std::ifstream file(dictName, std::ios::in | std::ios::binary);
  if (!file.is_open() || ::stat(dictName.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    return false;
  const std::shared_ptr<const HeaderIndex> index = scanHeaders(dictName, file, false);
  PrebuiltHead head{};
  std::memcpy(head.signature, PrebuiltSignature, sizeof PrebuiltSignature);
  head.size = static_cast<std::int64_t>(st.st_size);
  head.mtimeSec = static_cast<std::int64_t>(st.st_mtim.tv_sec);
  head.mtimeNsec = static_cast<std::int64_t>(st.st_mtim.tv_nsec);
  head.scanErrors = index->scanErrors;
  head.count = static_cast<std::uint32_t>(index->entries.size());
  std::vector<PrebuiltEntry> entries;
  entries.reserve(index->entries.size());
  for (const auto& [name, loc] : index->entries) {
    PrebuiltEntry e{};
    std::memcpy(e.name, name.data(), std::min(name.size(), sizeof e.name));
    e.atomCount = loc.atomCount();
    e.pos = static_cast<std::int64_t>(loc.pos());
    entries.push_back(e);
  }
  const std::string outName = prebuiltIndexName(dictName);
  std::ofstream out(outName, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(&head), sizeof head);
  out.write(reinterpret_cast<const char*>(entries.data()),
            static_cast<std::streamsize>(entries.size() * sizeof(PrebuiltEntry)));
  out.close();
  return static_cast<bool>(out);
}
