/*
 * Turns a file name or standard input into a source of known format, with its text loaded unless
 * it is a plain PDB file. openInputSource reads a first block, unpacks the input if that block
 * starts as gzip, and only then tests for mmCIF, because the test needs uncompressed text. A plain
 * file found to be mmCIF is then read whole. Each failure is reported through reportInputError
 * before false is returned.
 */
#include "hapsel/InputSource.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include <zlib.h>

#include <algorithm>

namespace {

constexpr unsigned char GzipMagic0 = 0x1f;
constexpr unsigned char GzipMagic1 = 0x8b;
// How much of a plain file is looked at to tell its format.
constexpr std::size_t SniffBytes = 64 * 1024;

bool startsWithGzipMagic(const char* data, std::size_t size) {
  return size >= 2 && static_cast<unsigned char>(data[0]) == GzipMagic0 &&
         static_cast<unsigned char>(data[1]) == GzipMagic1;
}

// Uncompresses gzip data held in memory, member after member (concatenated gzip
// files are one stream); on damaged or truncated data sets problem and returns
// false.  zlib is used directly because the format is told by the content: the
// name of the input says nothing.
bool inflateGzip(const std::string& packed, std::string& text, std::string& problem) {
  z_stream z{};
  // Adding 16 to the window bits makes zlib expect a gzip header and trailer instead of its own
  // format.
  if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) {
    problem = "cannot start gzip decompression";
    return false;
  }
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  z.avail_in = static_cast<uInt>(packed.size());
  char buffer[256 * 1024];
  bool ok = true;
  for (;;) {
    z.next_out = reinterpret_cast<Bytef*>(buffer);
    z.avail_out = sizeof buffer;
    const int status = inflate(&z, Z_NO_FLUSH);
    // Output is appended before the status is examined, because the call that returns Z_STREAM_END
    // can also deliver the last bytes of a member.
    text.append(buffer, sizeof buffer - z.avail_out);
    if (status == Z_STREAM_END) {
      if (z.avail_in == 0) break;
      // The reset leaves next_in and avail_in alone, so the next member is read from where this
      // one stopped.
      inflateReset(&z);  // another member follows
      continue;
    }
    // Z_BUF_ERROR means that inflate could make no progress. With no input left the end marker can
    // no longer come, so the stream is cut short; otherwise the next round simply offers an empty
    // output buffer.
    if (status == Z_BUF_ERROR && z.avail_in == 0) {
      problem = "truncated gzip stream";
      ok = false;
      break;
    }
    if (status != Z_OK && status != Z_BUF_ERROR) {
      problem = std::string("damaged gzip stream") + (z.msg ? std::string(": ") + z.msg : "");
      ok = false;
      break;
    }
  }
  inflateEnd(&z);
  return ok;
}

// Appends to text in 64 KiB blocks. The limit is tested only between blocks, so it is not an exact
// cut: SniffBytes equals one block and gives a single read, while the largest size_t reads to the
// end. A short block means end of file or an error, and ferror tells which.
bool readAll(std::FILE* f, std::string& text, std::size_t limit) {
  char buffer[64 * 1024];
  while (text.size() < limit) {
    const std::size_t n = std::fread(buffer, 1, sizeof buffer, f);
    text.append(buffer, n);
    if (n < sizeof buffer) return !std::ferror(f);
  }
  return true;
}

// A file that cannot be opened, or is a directory.
const char* unopenable(const char* name) {
  struct stat st;
  if (stat(name, &st) != 0) return std::strerror(errno);
  if (S_ISDIR(st.st_mode)) return std::strerror(EISDIR);
  return nullptr;
}

}  // namespace

std::string InputSource::describe() const {
  return name ? std::string("input file \"") + name + "\"" : std::string("standard input");
}

void reportInputError(const InputSource& source, const std::string& problem) {
  std::cerr << "hapsel: cannot read " << source.describe() << ": " << problem << std::endl;
}

bool looksLikeMmcif(const char* text, std::size_t size) {
  std::size_t i = 0;
  while (i < size) {
    while (i < size && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n'))
      ++i;
    if (i >= size) return false;
    // The first character that is neither blank nor part of a comment line decides. The length
    // test comes first, so that strncmp stays inside text, which is bounded by size and not by a
    // NUL.
    if (text[i] != '#') return size - i >= 5 && std::strncmp(text + i, "data_", 5) == 0;
    while (i < size && text[i] != '\n') ++i;  // a comment line
  }
  return false;
}

// Expects a newly made source: text is appended to and the flags are only ever turned on. The name
// pointer is kept, not the characters, so argument must outlive source.
bool openInputSource(const char* argument, InputSource& source) {
  source.name = argument;
  std::string head;
  if (argument) {
    if (const char* problem = unopenable(argument)) {
      reportInputError(source, problem);
      return false;
    }
    std::FILE* f = std::fopen(argument, "rb");
    if (f == nullptr) {
      reportInputError(source, std::strerror(errno));
      return false;
    }
    const bool ok = readAll(f, head, SniffBytes);
    std::fclose(f);
    if (!ok) {
      reportInputError(source, std::strerror(EIO));
      return false;
    }
  } else {
    // Standard input cannot be read twice: it is read whole.
    if (!readAll(stdin, head, static_cast<std::size_t>(-1))) {
      reportInputError(source, std::strerror(EIO));
      return false;
    }
  }

  if (startsWithGzipMagic(head.data(), head.size())) {
    source.gzipped = true;
    std::string packed;
    // For a file, head holds only the first 64 KiB, so the packed data is read again from the
    // start; standard input is already complete in head.
    if (argument) {
      std::FILE* f = std::fopen(argument, "rb");
      const bool ok = f != nullptr && readAll(f, packed, static_cast<std::size_t>(-1));
      if (f) std::fclose(f);
      if (!ok) {
        // EIO stands in when the failed read left errno at zero.
        reportInputError(source, std::strerror(errno ? errno : EIO));
        return false;
      }
    } else {
      packed = std::move(head);
    }
    std::string problem;
    if (!inflateGzip(packed, source.text, problem)) {
      reportInputError(source, problem);
      return false;
    }
    source.inMemory = true;
  } else if (!argument) {
    source.text = std::move(head);
    source.inMemory = true;
  }

  // Once the input is in memory, head may have been moved from or hold packed bytes, so text is
  // examined instead. The window is SniffBytes in either case.
  const std::string& sniffed = source.inMemory ? source.text : head;
  source.format = looksLikeMmcif(sniffed.data(), std::min(sniffed.size(), SniffBytes))
                      ? InputFormat::Mmcif
                      : InputFormat::Pdb;
  if (source.format == InputFormat::Mmcif && !source.inMemory) {
    std::FILE* f = std::fopen(argument, "rb");
    const bool ok = f != nullptr && readAll(f, source.text, static_cast<std::size_t>(-1));
    if (f) std::fclose(f);
    if (!ok) {
      reportInputError(source, std::strerror(errno ? errno : EIO));
      return false;
    }
    source.inMemory = true;
  }
  return true;
}
