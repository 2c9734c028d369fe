// Cost of each mode of the built program, as ratios to -Trim on the same file.
//
// For ubiquitin (1ubq, start-up dominated), an X-ray structure with DNA, a cofactor
// and waters (3mht), and a synthetic structure of about 165,000 atoms made of
// translated copies of 3mht, the program runs as a child process with -Trim,
// -NOADJust, the default (orient every group) and -FLIP, the four modes in turn
// for each repetition so that drifts of the machine touch all alike.  It prints
// each mode's median wall time, its ratio to -Trim's, and its peak resident memory,
// also per input atom.  Start-up: -NOADJust on 1ubq within 2x of -Trim; memory:
// under 1 KB per atom on the synthetic structure in every mode.  It reports and
// does not judge.  A run ending with status 1 counts (an orientation search that
// gave no positive result: -FLIP on 3mht); its exit status is 1 only when a run
// cannot start or is killed, the synthetic structure cannot be written, or a thread
// count changes a run (below).
//
// Then, on the same three files, the default and -FLIP run with -THREADS1,
// -THREADS2, -THREADS4 and -THREADS8, all eight in turn for each repetition; it
// prints each one's median wall time and its speed-up against -THREADS1.  Every run
// must write the standard output and standard error, and end with the exit status,
// of the first -THREADS1 run of its file and mode: a difference prints a FAILED line,
// once for each file, mode and thread count.  Timings are never judged.
// --no-threads leaves this table out.  (The rows of the first table run without
// -THREADS, that is with one thread per core.)
//
//   bench_hapsel_modes [--reps N] [--atoms N] [--source FILE] [--binary PATH] [--keep]
//                      [--no-threads]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "BenchOptions.h"
#include "ChildProcess.h"
#include "SyntheticStructure.h"

namespace {

struct Mode {
  const char* label;
  std::vector<std::string> options;
};
const std::vector<Mode> Modes = {
    {"-Trim", {"-Trim"}}, {"-NOADJust", {"-NOADJust"}}, {"default", {}}, {"-FLIP", {"-FLIP"}}};

long atomRecords(const std::string& path) {
  std::ifstream in(path);
  long n = 0;
  for (std::string line; std::getline(in, line);)
    n += line.compare(0, 6, "ATOM  ") == 0 || line.compare(0, 6, "HETATM") == 0;
  return n;
}

double median(std::vector<double> t) {
  std::sort(t.begin(), t.end());
  const std::size_t n = t.size();
  return n == 0 ? 0 : n % 2 ? t[n / 2] : (t[n / 2 - 1] + t[n / 2]) / 2;
}

using Subjects = std::vector<std::pair<std::string, std::string>>;  // label, path

// Whether a run could be measured; prints why not.
bool measured(const ChildRun& run, const std::string& what) {
  if (run.started && !run.signalled() && run.exitCode() <= 1) return true;
  std::printf("  %s: run failed (status %d, signal %d)\n", what.c_str(), run.exitCode(),
              run.signal());
  return false;
}

// The table of modes as ratios to -Trim; returns false when a run failed.
bool modeTable(const BenchOptions& opt, const Subjects& subjects, const std::string& dir) {
  bool ok = true;
  std::printf("\nwall time: median of %d runs; peak memory: largest run\n\n", opt.reps);
  std::printf("%-14s %7s", "structure", "atoms");
  for (const Mode& m : Modes) std::printf(" | %9s s  ratio   MB  B/atom", m.label);
  std::printf("\n");
  for (const auto& [label, path] : subjects) {
    const long atoms = atomRecords(path);
    std::vector<std::vector<double>> wall(Modes.size());
    std::vector<long> peak(Modes.size(), 0);
    for (int r = 0; r < opt.reps; ++r) {
      for (std::size_t k = 0; k < Modes.size(); ++k) {
        std::vector<std::string> args = Modes[k].options;
        args.push_back(path);
        const ChildRun run = runChild(opt.binary, args, dir + "/out.pdb", dir + "/err.txt");
        ok &= measured(run, std::string(Modes[k].label) + " " + label);
        wall[k].push_back(run.wallSeconds);
        peak[k] = std::max(peak[k], run.peakKiB);
      }
    }
    const double trim = median(wall[0]);
    std::printf("%-14s %7ld", label.c_str(), atoms);
    for (std::size_t k = 0; k < Modes.size(); ++k)
      std::printf(" | %11.3f %6.2f %5.0f %6.0f", median(wall[k]), median(wall[k]) / trim,
                  peak[k] / 1024.0, peak[k] * 1024.0 / std::max(1L, atoms));
    std::printf("\n");
    std::fflush(stdout);
  }
  return ok;
}

const std::vector<Mode> ThreadModes = {{"default", {}}, {"-FLIP", {"-FLIP"}}};
const std::vector<int> ThreadCounts = {1, 2, 4, 8};

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// 1-based number of the first line in which two different texts differ.
long firstDifferingLine(const std::string& a, const std::string& b) {
  const auto mismatch = std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first;
  return 1 + std::count(a.begin(), mismatch, '\n');
}

// What one -THREADS1 run wrote: every run of the same file and mode must match it.
struct Reference {
  bool taken = false;
  int status = 0;
  std::string out, err;
};

// Compares a run with the reference of its file and mode (taking the first one as
// the reference); unless `quiet`, prints a FAILED line for each difference.
bool sameAsReference(Reference& ref, const ChildRun& run, const std::string& outPath,
                     const std::string& errPath, const std::string& what, bool quiet) {
  std::string out = readFile(outPath), err = readFile(errPath);
  if (!ref.taken) {
    ref = {true, run.exitCode(), std::move(out), std::move(err)};
    return true;
  }
  const bool same = run.exitCode() == ref.status && out == ref.out && err == ref.err;
  if (same || quiet) return same;
  if (run.exitCode() != ref.status)
    std::printf("FAILED: %s: exit status %d, -THREADS1 %d\n", what.c_str(), run.exitCode(),
                ref.status);
  if (out != ref.out)
    std::printf("FAILED: %s: standard output differs from -THREADS1's, first in line %ld\n",
                what.c_str(), firstDifferingLine(ref.out, out));
  if (err != ref.err)
    std::printf("FAILED: %s: standard error differs from -THREADS1's, first in line %ld\n",
                what.c_str(), firstDifferingLine(ref.err, err));
  return false;
}

// The table of thread counts for the default and -FLIP.  `measuredOk` becomes false
// when a run failed; returns false when a run differed from its -THREADS1 run.
bool threadTable(const BenchOptions& opt, const Subjects& subjects, const std::string& dir,
                 bool& measuredOk) {
  bool identical = true;
  std::printf("\nthreads: median wall time of %d runs, speed-up against -THREADS1 (%u cores)\n\n",
              opt.reps, std::thread::hardware_concurrency());
  std::printf("%-14s %-8s", "structure", "mode");
  for (int n : ThreadCounts) std::printf(" | -THREADS%-2d s speed-up", n);
  std::printf("\n");
  for (const auto& [label, path] : subjects) {
    const std::size_t runs = ThreadModes.size() * ThreadCounts.size();
    std::vector<std::vector<double>> wall(runs);
    std::vector<bool> differed(runs, false);  // reported once, not at every repetition
    std::vector<Reference> reference(ThreadModes.size());
    for (int r = 0; r < opt.reps; ++r) {
      for (std::size_t m = 0; m < ThreadModes.size(); ++m) {
        for (std::size_t t = 0; t < ThreadCounts.size(); ++t) {
          const std::string threads = "-THREADS" + std::to_string(ThreadCounts[t]);
          std::vector<std::string> args = {threads};
          args.insert(args.end(), ThreadModes[m].options.begin(), ThreadModes[m].options.end());
          args.push_back(path);
          const std::string outPath = dir + "/out.pdb", errPath = dir + "/err.txt";
          const ChildRun run = runChild(opt.binary, args, outPath, errPath);
          const std::string what = label + " " + ThreadModes[m].label + " " + threads;
          const std::size_t k = m * ThreadCounts.size() + t;
          if (!measured(run, what)) {
            measuredOk = false;
          } else if (!sameAsReference(reference[m], run, outPath, errPath, what, differed[k])) {
            differed[k] = true;
            identical = false;
          }
          wall[k].push_back(run.wallSeconds);
        }
      }
    }
    for (std::size_t m = 0; m < ThreadModes.size(); ++m) {
      const double one = median(wall[m * ThreadCounts.size()]);
      std::printf("%-14s %-8s", label.c_str(), ThreadModes[m].label);
      for (std::size_t t = 0; t < ThreadCounts.size(); ++t) {
        const double w = median(wall[m * ThreadCounts.size() + t]);
        std::printf(" | %11.3f %8.2f", w, one / w);
      }
      std::printf("\n");
    }
    std::fflush(stdout);
  }
  std::printf(identical ? "output, messages and exit status the same for every thread count\n"
                        : "FAILED: the thread counts do not all give the same run (see above)\n");
  return identical;
}

}  // namespace

int main(int argc, char** argv) {
  // --no-threads is this benchmark's own; the other options are shared.
  bool threadRows = true;
  std::vector<char*> shared;
  for (int i = 0; i < argc; ++i) {
    if (i > 0 && std::string(argv[i]) == "--no-threads")
      threadRows = false;
    else
      shared.push_back(argv[i]);
  }
  BenchOptions opt;
  opt.reps = 3;
  if (!parseBenchOptions(static_cast<int>(shared.size()), shared.data(), opt)) {
    std::fprintf(stderr, "       [--no-threads]  (leaves out the table of thread counts)\n");
    return 2;
  }
  std::string dir = (std::filesystem::temp_directory_path() / "hapsel_modes_XXXXXX").string();
  if (!mkdtemp(dir.data())) {
    std::printf("cannot make a temporary directory\n");
    return 1;
  }
  std::printf("binary: %s\n", opt.binary.c_str());

  Subjects subjects = {{"1ubq.pdb", std::string(HAPSEL_TEST_DATA) + "/1ubq.pdb"},
                       {"3mht.pdb", std::string(HAPSEL_TEST_DATA) + "/3mht.pdb"}};
  const SyntheticStructure s = SyntheticStructure::fromFile(opt.source);
  const std::string synthetic = dir + "/synthetic.pdb";
  if (s.write(synthetic, s.copiesFor(opt.syntheticAtoms)) < 0) {
    std::printf("could not write the synthetic structure\n");
    return 1;
  }
  subjects.emplace_back("synthetic.pdb", synthetic);

  bool measuredOk = modeTable(opt, subjects, dir);
  const bool identical = !threadRows || threadTable(opt, subjects, dir, measuredOk);
  if (opt.keep)
    std::printf("kept %s\n", dir.c_str());
  else
    std::filesystem::remove_all(dir);
  return measuredOk && identical ? 0 : 1;
}
