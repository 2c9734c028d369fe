// The command-line options shared by the benchmarks that run the built program:
//
//   [--reps N] [--atoms N] [--source FILE] [--binary PATH] [--keep]
//
// runs per measurement, the size of the synthetic structure and the file it is
// made from, the program to time, and whether to keep the scratch directory.
#ifndef HAPSEL_BENCH_BENCHOPTIONS_H
#define HAPSEL_BENCH_BENCHOPTIONS_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

struct BenchOptions {
  int reps = 5;
  long syntheticAtoms = 165000;
  std::string source = std::string(HAPSEL_TEST_DATA) + "/3mht.pdb";
  std::string binary = HAPSEL_BINARY;
  bool keep = false;
};

// Reads the options after the program name; prints the usage and returns false
// on anything else.
inline bool parseBenchOptions(int argc, char** argv, BenchOptions& opt) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--reps" && hasValue) {
      opt.reps = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--atoms" && hasValue) {
      opt.syntheticAtoms = std::max(1L, std::atol(argv[++i]));
    } else if (a == "--source" && hasValue) {
      opt.source = argv[++i];
    } else if (a == "--binary" && hasValue) {
      opt.binary = argv[++i];
    } else if (a == "--keep") {
      opt.keep = true;
    } else {
      std::fprintf(stderr,
                   "usage: %s [--reps N] [--atoms N] [--source FILE] [--binary PATH] [--keep]\n",
                   argv[0]);
      return false;
    }
  }
  return true;
}

#endif
