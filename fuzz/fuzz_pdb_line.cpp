// Fuzz target of the record codec: any bytes, parsed as one line and as a stream of
// lines, written back, and fed to the column reader and the Hybrid-36 decoder.  The
// codec must never crash, hang or read outside its input, and its written lines must
// stay inside their bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <streambuf>
#include <string>

#include "pdb/PDB.h"
#include "pdb/hybrid_36_c.h"

namespace {

// Swallows the warnings about overlong lines so the fuzzer's output stays readable.
class NullBuffer : public std::streambuf {
protected:
  int overflow(int c) override { return c; }
};

void check(bool condition) {
  if (!condition) std::abort();
}

// Writes the record and checks the line: bounded, no trailing whitespace.
void writeAndCheck(const PDB& rec) {
  const char* text = rec.chars();
  const std::size_t n = std::strlen(text);
  check(n < 512);
  if (n > 1) check(text[n - 1] != ' ');
  // A written line is itself a line that can be read.
  PDB again(text);
  (void)again.chars();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static NullBuffer nullBuffer;
  static std::ostream* silenced = [] {
    std::cerr.rdbuf(&nullBuffer);
    return &std::cerr;
  }();
  (void)silenced;
  if (size == 0) return 0;

  // The first byte picks the USER sub-record versions in force.
  const int versions[] = {5, 6, 7, 1};
  PDB::pdbrunInputVersion = versions[data[0] & 3];
  PDB::pdbrunOutputVersion = (data[0] & 4) ? 5 : 6;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

  // One line, up to its first NUL.
  PDB rec(text.c_str());
  writeAndCheck(rec);
  if (rec.type() == PDB::UNKNOWN) {
    // An uninterpreted line is kept unchanged up to column 80 (its CR LF end aside).
    std::string expected(text.c_str());
    if (!expected.empty() && expected.back() == '\n') expected.pop_back();
    if (!expected.empty() && expected.back() == '\r') expected.pop_back();
    expected.resize(80, ' ');
    check(expected == rec.unknown.rawText);
  }
  PDB copy = rec;
  check(PDB::byteCmp(copy, rec) == 0);

  // The same bytes as a stream of lines.
  std::istringstream in(text);
  PDB line;
  int records = 0;
  while (readPDBrecord(in, line) && records < 100000) {
    writeAndCheck(line);
    ++records;
  }

  // The column reader and the Hybrid-36 decoder over the raw text.
  char s1[64], s2[64];
  int32_t i1 = 0;
  double d1 = 0.0;
  (void)PDB::sscanf(text.c_str(), "%6 %5s%d%8f %10s%6R", s1, &i1, &d1, s2, &d1);
  int value = 0;
  for (unsigned width = 4; width <= 5; ++width) {
    if (text.size() >= width) {
      const char* err = hy36decode(width, text.c_str(), width, &value);
      if (err == nullptr) {
        char back[8];
        check(hy36encode(width, value, back) == nullptr);
      }
    }
  }
  if (size >= 5) {
    int32_t v;
    std::memcpy(&v, data + 1, sizeof v);
    char out[8];
    (void)hy36encode(4 + (data[0] & 1), v, out);
    check(std::strlen(out) == 4u + (data[0] & 1));
  }
  return 0;
}
