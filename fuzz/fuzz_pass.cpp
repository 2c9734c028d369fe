// Fuzz target of the whole pass: any bytes, read as a PDB file on standard input
// and run through one complete pass (reading, hydrogen building, scoring, clique
// search, change report, writing).  The first byte picks the mode: an even byte the
// default run, an odd one -FLIP.  The pass must never crash, read outside its data
// or hang; an input that runs longer than a few seconds ends the fuzzing run as a
// timeout, with the input saved.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "hapsel/CommandLine.h"
#include "hapsel/RunDriver.h"
#include "hapsel/Tally.h"
#include "toolclasses/RunSettings.h"

namespace {

// Seconds one input may run before the run stops (libFuzzer's -timeout), unless the
// command line sets another limit.  The instrumented pass runs about fifteen times
// slower than a release build, so this is under a second of a real run; the first
// 200 kB of a bundled entry (what the smoke run reads) take about 2 seconds.
constexpr const char* TimeoutFlag = "-timeout=10";

// Swallows the output and the warnings, so the fuzzer spends its time in the pass.
class NullBuffer : public std::streambuf {
protected:
  int overflow(int c) override { return c; }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// Sets the run settings as the command line would: quiet, no orientation ticker,
// and a one-second clique search limit, so that a large clique is abandoned the way
// a real run abandons one at -LIMIT rather than tripping the timeout.
void applyOptions(bool flip) {
  resetRunSettings();
  std::vector<std::string> args{"hapsel", "-Quiet", "-NOTICKs", "-LIMIT1", "-"};
  if (flip) args.insert(args.begin() + 1, "-FLIP");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  (void)parseCommandLine(static_cast<int>(args.size()), argv.data());
}

}  // namespace

// Adds the per-input time limit to the fuzzer's flags when none is given.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  for (int i = 1; i < *argc; ++i)
    if (std::strncmp((*argv)[i], "-timeout=", 9) == 0) return 0;
  static std::vector<char*> withTimeout;
  withTimeout.assign(*argv, *argv + *argc);
  withTimeout.push_back(const_cast<char*>(TimeoutFlag));
  withTimeout.push_back(nullptr);
  *argc += 1;
  *argv = withTimeout.data();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static NullBuffer nullBuffer;
  static std::ostream nullOut(&nullBuffer);
  static const bool silenced = [] {
    std::cerr.rdbuf(&nullBuffer);
    return true;
  }();
  (void)silenced;
  if (size == 0) return 0;

  applyOptions((data[0] & 1) != 0);
  Tally = TallyCounts{};
  ReturnCodeGlobal = 0;
  ModelPass = ModelSelection{};

  std::istringstream in(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  processPDBfile(in, nullptr, nullOut);
  return 0;
}
