// Cost of adding hydrogens, measured on the built program as a user runs it.
//
// For the largest corpus file (2jo4, ten NMR models), an X-ray structure with DNA, a
// cofactor and waters (3mht), and a synthetic structure of about 165,000 atoms made
// of translated copies of 3mht, the program is run as a child process both with
// -Trim (read and write only) and with -NOADJust (add every hydrogen, orient none),
// several times each, alternating the two so that drifts of the machine touch both
// alike.  It prints the median and best wall times side by side, the peak resident
// memory of each, and whether the two targets are met: -NOADJust within 3x the time
// of -Trim on the same file, and less than 1 GB (10^9 bytes) peak memory on the
// synthetic structure.  The synthetic file is also checked to come back unchanged
// from -Trim, which shows that it is a valid input.  The benchmark reports and
// does not judge: a missed target is printed, not failed.  Its exit status is 1
// only when a measurement is void: a run of the program cannot start, crashes or
// ends with a non-zero status, or the synthetic structure cannot be written or
// does not survive -Trim.  Last, the synthetic structure written as mmCIF is run
// with -NOADJust (mmCIF in and out) against the same run on its PDB file; the target
// is within 1.5x of the PDB time.
//
//   bench_hapsel_addh [--reps N] [--atoms N] [--source FILE] [--binary PATH] [--keep]
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <string>
#include <vector>

#include "BenchOptions.h"
#include "ChildProcess.h"
#include "SyntheticStructure.h"

namespace {

constexpr double TimeRatioTarget = 3.0;
constexpr double MemoryTargetBytes = 1e9;

using Options = BenchOptions;

// One input file to time.
struct Subject {
  std::string label;
  std::string path;
  long atoms = 0;
  int models = 0;
  bool memoryTarget = false;  // the 1 GB target applies to this one
};

// ATOM/HETATM records and MODEL records of a PDB file.
void countRecords(Subject& s) {
  std::ifstream in(s.path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.compare(0, 6, "ATOM  ") == 0 || line.compare(0, 6, "HETATM") == 0) ++s.atoms;
    if (line.compare(0, 6, "MODEL ") == 0) ++s.models;
  }
  s.models = std::max(s.models, 1);
}

// The runs of one mode on one file.
struct Series {
  std::vector<ChildRun> runs;

  double medianWall() const {
    std::vector<double> t;
    for (const ChildRun& r : runs) t.push_back(r.wallSeconds);
    std::sort(t.begin(), t.end());
    const std::size_t n = t.size();
    return n == 0 ? 0 : n % 2 ? t[n / 2] : (t[n / 2 - 1] + t[n / 2]) / 2;
  }
  double bestWall() const {
    double best = runs.empty() ? 0 : runs[0].wallSeconds;
    for (const ChildRun& r : runs) best = std::min(best, r.wallSeconds);
    return best;
  }
  // The largest peak of the runs: a memory target must hold for every run.
  long peakKiB() const {
    long peak = 0;
    for (const ChildRun& r : runs) peak = std::max(peak, r.peakKiB);
    return peak;
  }
  const ChildRun* firstFailure() const {
    for (const ChildRun& r : runs)
      if (!r.ok()) return &r;
    return nullptr;
  }
};

double megabytes(long kib) { return kib * 1024.0 / 1e6; }

// The last lines of a text file, for showing why a run failed.
void printTail(const std::string& path, int lines) {
  std::ifstream in(path);
  std::vector<std::string> tail;
  std::string line;
  while (std::getline(in, line)) {
    tail.push_back(line);
    if (static_cast<int>(tail.size()) > lines) tail.erase(tail.begin());
  }
  for (const std::string& l : tail) std::printf("      | %s\n", l.c_str());
}

// Hydrogens found in the input and added, from the last summary line of an output
// ("USER  MOD ... H: found=F, std=S, add=A, ..."); the summary of each model
// includes the counts of the models before it.  -1 when there is no such line.
struct HydrogenCounts {
  long found = -1;
  long added = -1;
};

HydrogenCounts hydrogenCounts(const std::string& outputPath) {
  std::ifstream in(outputPath);
  std::string line;
  HydrogenCounts counts;
  while (std::getline(in, line)) {
    if (line.compare(0, 10, "USER  MOD ") != 0) continue;
    const std::size_t found = line.find(" H: found=");
    const std::size_t added = line.find(", add=");
    if (found == std::string::npos || added == std::string::npos) continue;
    counts.found = std::atol(line.c_str() + found + 10);
    counts.added = std::atol(line.c_str() + added + 6);
  }
  return counts;
}

// Whether a -Trim output is the input unchanged after its one summary line (the input
// must have been written without trailing blanks, as the program writes records).
// Prints the first difference.
bool trimRoundTrips(const std::string& inputPath, const std::string& outputPath) {
  std::ifstream in(inputPath), out(outputPath);
  std::string a, b;
  if (!std::getline(out, b) || b.compare(0, 10, "USER  MOD ") != 0) {
    std::printf("  -Trim output does not begin with its summary line\n");
    return false;
  }
  for (long line = 1;; ++line) {
    const bool moreIn = static_cast<bool>(std::getline(in, a));
    const bool moreOut = static_cast<bool>(std::getline(out, b));
    if (!moreIn && !moreOut) return true;
    if (moreIn != moreOut || a != b) {
      std::printf("  input line %ld differs after -Trim:\n    in : %s\n    out: %s\n", line,
                  moreIn ? a.c_str() : "(end of file)", moreOut ? b.c_str() : "(end of file)");
      return false;
    }
  }
}

struct Measurement {
  Series trim, addH;
};

// reps runs of each mode, alternating.  The outputs of the last runs stay in
// `dir` as trim.pdb and addh.pdb.
Measurement measure(const Options& opt, const Subject& s, const std::string& dir) {
  Measurement m;
  const std::string err = dir + "/stderr.txt";
  for (int r = 0; r < opt.reps; ++r) {
    m.trim.runs.push_back(runChild(opt.binary, {"-Trim", s.path}, dir + "/trim.pdb", err));
    if (!m.trim.runs.back().ok()) std::rename(err.c_str(), (dir + "/trim.err").c_str());
    m.addH.runs.push_back(runChild(opt.binary, {"-NOADJust", s.path}, dir + "/addh.pdb", err));
    if (!m.addH.runs.back().ok()) std::rename(err.c_str(), (dir + "/addh.err").c_str());
  }
  return m;
}

// Reports the first failed run of a series; returns whether there was one.  Neither
// mode orients groups, so no run has a reason to end with a non-zero status.
bool reportFailure(const char* mode, const Subject& s, const Series& series,
                   const std::string& errPath) {
  const ChildRun* f = series.firstFailure();
  if (!f) return false;
  if (!f->started)
    std::printf("  hapsel %s %s: could not be started\n", mode, s.label.c_str());
  else if (f->signalled())
    std::printf("  hapsel %s %s: killed by signal %d (%s)\n", mode, s.label.c_str(), f->signal(),
                strsignal(f->signal()));
  else
    std::printf("  hapsel %s %s: exit status %d\n", mode, s.label.c_str(), f->exitCode());
  printTail(errPath, 5);
  return true;
}

void printHeader(int reps) {
  std::printf("\nwall time: median and best of %d runs each; peak memory: largest run\n\n", reps);
  std::printf("%-22s %7s %6s | %9s %7s | %11s %7s | %6s | %8s %12s | %7s %7s\n", "structure",
              "atoms", "models", "-Trim s", "best", "-NOADJust s", "best", "ratio", "-Trim MB",
              "-NOADJust MB", "H found", "added");
}

void printRow(const Subject& s, const Measurement& m, const HydrogenCounts& h) {
  const double ratio = m.addH.medianWall() / m.trim.medianWall();
  std::printf("%-22s %7ld %6d | %9.3f %7.3f | %11.3f %7.3f | %6.2f | %8.1f %12.1f | %7ld %7ld\n",
              s.label.c_str(), s.atoms, s.models, m.trim.medianWall(), m.trim.bestWall(),
              m.addH.medianWall(), m.addH.bestWall(), ratio, megabytes(m.trim.peakKiB()),
              megabytes(m.addH.peakKiB()), h.found, h.added);
  std::fflush(stdout);
}

// A target measured on failed runs is neither met nor missed.
const char* verdict(const Measurement& m, bool met) {
  if (m.trim.firstFailure() || m.addH.firstFailure()) return "void (a run failed)";
  return met ? "met" : "NOT MET";
}

void printTargets(const std::vector<Subject>& subjects, const std::vector<Measurement>& results) {
  std::printf("\ntargets:\n");
  for (std::size_t i = 0; i < subjects.size(); ++i) {
    const double ratio = results[i].addH.medianWall() / results[i].trim.medianWall();
    std::printf("  -NOADJust within %.0fx of -Trim on %-22s %6.2fx   %s\n", TimeRatioTarget,
                subjects[i].label.c_str(), ratio, verdict(results[i], ratio <= TimeRatioTarget));
  }
  for (std::size_t i = 0; i < subjects.size(); ++i) {
    if (!subjects[i].memoryTarget) continue;
    const long kib = std::max(results[i].trim.peakKiB(), results[i].addH.peakKiB());
    const double bytes = kib * 1024.0;
    std::printf("  peak memory under 1 GB on %-30s %8.1f MB  %s\n", subjects[i].label.c_str(),
                bytes / 1e6, verdict(results[i], bytes < MemoryTargetBytes));
  }
}

constexpr double MmcifRatioTarget = 1.5;

// -NOADJust on the synthetic structure written as mmCIF (mmCIF in and out) against
// the same run on its PDB file, alternated.  The mmCIF copy is written by gemmi
// convert, or by hapsel -CIFout when that program is missing.  Returns false when
// a measurement is void.
bool measureMmcif(const Options& opt, const std::string& pdbPath, const std::string& dir) {
  const std::string cifPath = dir + "/synthetic.cif";
  const std::string convert = "gemmi convert '" + pdbPath + "' '" + cifPath + "' 2>/dev/null";
  if (std::system(convert.c_str()) != 0) {
    const ChildRun made = runChild(opt.binary, {"-Quiet", "-Trim", "-CIFout", pdbPath}, cifPath,
                                   dir + "/cif.err");
    if (!made.ok()) {
      std::printf("\nmmCIF: the synthetic structure could not be written as mmCIF\n");
      return false;
    }
  }
  Series pdb, cif;
  for (int r = 0; r < opt.reps; ++r) {
    pdb.runs.push_back(runChild(opt.binary, {"-NOADJust", pdbPath}, dir + "/addh.pdb", dir + "/e"));
    cif.runs.push_back(runChild(opt.binary, {"-NOADJust", cifPath}, dir + "/addh.cif", dir + "/e"));
  }
  if (pdb.firstFailure() || cif.firstFailure()) {
    std::printf("\nmmCIF: a -NOADJust run failed\n");
    return false;
  }
  const double ratio = cif.medianWall() / pdb.medianWall();
  std::printf("\n%-30s %11s %7s | %8s\n", "synthetic -NOADJust", "median s", "best", "peak MB");
  std::printf("%-30s %11.3f %7.3f | %8.1f\n", "PDB in, PDB out", pdb.medianWall(), pdb.bestWall(),
              megabytes(pdb.peakKiB()));
  std::printf("%-30s %11.3f %7.3f | %8.1f\n", "mmCIF in, mmCIF out", cif.medianWall(),
              cif.bestWall(), megabytes(cif.peakKiB()));
  std::printf("  mmCIF within %.1fx of PDB: %6.2fx   %s\n", MmcifRatioTarget, ratio,
              ratio <= MmcifRatioTarget ? "met" : "NOT MET");
  return true;
}

std::string makeTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "hapsel_bench_XXXXXX").string();
  return mkdtemp(pattern.data()) ? pattern : std::string();
}

// Writes the synthetic structure into `dir`; an empty path when it cannot be made.
std::string makeSynthetic(const Options& opt, const std::string& dir, long& atoms) {
  const std::string path = dir + "/synthetic.pdb";
  const SyntheticStructure s = SyntheticStructure::fromFile(opt.source);
  const int copies = s.copiesFor(opt.syntheticAtoms);
  atoms = s.write(path, copies);
  if (atoms < 0) {
    std::printf("could not write %d copies of %s to %s\n", copies, opt.source.c_str(),
                path.c_str());
    return {};
  }
  std::printf("synthetic: %d translated copies of %s (%ld atoms each), %ld atoms\n", copies,
              std::filesystem::path(opt.source).filename().c_str(), s.atomsPerCopy(), atoms);
  return path;
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (!parseBenchOptions(argc, argv, opt)) return 2;
  struct stat st{};
  if (stat(opt.binary.c_str(), &st) != 0) {
    std::printf("no hapsel binary at %s (build the target hapsel_exe first)\n", opt.binary.c_str());
    return 1;
  }
  const std::string dir = makeTempDir();
  if (dir.empty()) {
    std::printf("cannot make a temporary directory\n");
    return 1;
  }
  std::printf("binary: %s\nscratch: %s\n", opt.binary.c_str(), dir.c_str());

  std::vector<Subject> subjects = {
      {"2jo4.pdb", std::string(HAPSEL_TEST_DATA) + "/2jo4.pdb"},
      {"3mht.pdb", std::string(HAPSEL_TEST_DATA) + "/3mht.pdb"},
  };
  long syntheticAtoms = 0;
  const std::string synthetic = makeSynthetic(opt, dir, syntheticAtoms);
  if (!synthetic.empty()) subjects.push_back({"synthetic.pdb", synthetic, 0, 0, true});
  for (Subject& s : subjects) countRecords(s);
  // Hand back what building the synthetic file took, so the children start small.
  malloc_trim(0);

  bool broken = synthetic.empty();
  std::vector<Measurement> results;
  printHeader(opt.reps);
  for (const Subject& s : subjects) {
    results.push_back(measure(opt, s, dir));
    const Measurement& m = results.back();
    printRow(s, m, hydrogenCounts(dir + "/addh.pdb"));
    broken |= reportFailure("-Trim", s, m.trim, dir + "/trim.err");
    broken |= reportFailure("-NOADJust", s, m.addH, dir + "/addh.err");
    if (s.memoryTarget && m.trim.firstFailure() == nullptr) {
      const bool same = trimRoundTrips(s.path, dir + "/trim.pdb");
      std::printf("  %s comes back from -Trim %s\n", s.label.c_str(),
                  same ? "unchanged" : "CHANGED");
      broken |= !same;
    }
  }
  printTargets(subjects, results);
  if (!synthetic.empty()) broken |= !measureMmcif(opt, synthetic, dir);
  std::printf("\n(each peak includes this benchmark's own resident set at fork, %.1f MB at most,\n"
              " which a child inherits until exec)\n",
              megabytes(selfPeakKiB()));

  if (opt.keep)
    std::printf("kept %s\n", dir.c_str());
  else
    std::filesystem::remove_all(dir);
  return broken ? 1 : 0;
}
