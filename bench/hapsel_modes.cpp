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
// cannot start or is killed, or the synthetic structure cannot be written.
//
//   bench_hapsel_modes [--reps N] [--atoms N] [--source FILE] [--binary PATH] [--keep]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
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

}  // namespace

int main(int argc, char** argv) {
  BenchOptions opt;
  opt.reps = 3;
  if (!parseBenchOptions(argc, argv, opt)) return 2;
  std::string dir = (std::filesystem::temp_directory_path() / "hapsel_modes_XXXXXX").string();
  if (!mkdtemp(dir.data())) {
    std::printf("cannot make a temporary directory\n");
    return 1;
  }
  std::printf("binary: %s\n", opt.binary.c_str());

  std::vector<std::pair<std::string, std::string>> subjects = {
      {"1ubq.pdb", std::string(HAPSEL_TEST_DATA) + "/1ubq.pdb"},
      {"3mht.pdb", std::string(HAPSEL_TEST_DATA) + "/3mht.pdb"}};
  const SyntheticStructure s = SyntheticStructure::fromFile(opt.source);
  const std::string synthetic = dir + "/synthetic.pdb";
  if (s.write(synthetic, s.copiesFor(opt.syntheticAtoms)) < 0) {
    std::printf("could not write the synthetic structure\n");
    return 1;
  }
  subjects.emplace_back("synthetic.pdb", synthetic);

  bool broken = false;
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
        if (!run.started || run.signalled() || run.exitCode() > 1) {
          std::printf("  %s %s: run failed (status %d, signal %d)\n", Modes[k].label,
                      label.c_str(), run.exitCode(), run.signal());
          broken = true;
        }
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
  if (opt.keep)
    std::printf("kept %s\n", dir.c_str());
  else
    std::filesystem::remove_all(dir);
  return broken ? 1 : 0;
}
