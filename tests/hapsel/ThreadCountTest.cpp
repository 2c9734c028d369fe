// The number of threads that orient the groups changes how long a run takes and
// nothing else: with -THREADS2, -THREADS8 or one thread per core (no option) the
// standard output, the standard error (every message in the same order, the
// per-orientation lines of -SHOWSCore included) and the exit status are those of
// -THREADS1.  Each case runs the same file and options once with -THREADS1 and once
// with the thread count under test, on the corpus structures and on a larger
// structure made of translated copies of 3mht, on which many independent groups
// are oriented at once.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "OutputAtoms.h"
#include "RunBinary.h"
#include "SyntheticStructure.h"

namespace {

// Copies of 3mht in the larger structure: far more groups than threads, and still
// quick under the sanitizer build.
constexpr int SyntheticCopies = 8;
const char* const SyntheticLabel = "3mht_x8";
// 1ubq with the hydroxyl hydrogen of Ser A 20 given 15 A from its oxygen, kept
// there (-Keep) and turned (-ROTEXist): a group whose hydrogen sweeps a circle too
// wide for room to be made in the grid beforehand, which must run alone.
const char* const FarHydrogenLabel = "1ubq_farH";

// Writes that structure; false when 1ubq cannot be read or the file written.
bool writeFarHydrogen(const std::string& path) {
  std::ifstream in(testDataFile("1ubq.pdb"));
  std::ofstream out(path);
  std::string line;
  bool added = false;
  while (std::getline(in, line)) {
    out << line << "\n";
    if (line.rfind("ATOM", 0) == 0 && line.compare(12, 14, " OG  SER A  20") == 0) {
      char xyz[32];
      std::snprintf(xyz, sizeof xyz, "%8.3f", std::stod(line.substr(30, 8)) + 15.0);
      out << line.substr(0, 12) << " HG " << line.substr(16, 14) << xyz
          << line.substr(38, 38) << " H\n";
      added = true;
    }
  }
  return added && static_cast<bool>(out);
}

// A hung worker shows as a run past this limit instead of a stalled suite.
constexpr unsigned RunLimitSeconds = 240;

struct ThreadCase {
  std::string file;  // a bundled structure, or SyntheticLabel
  std::vector<std::string> options;
  int threads;  // compared with -THREADS1; 0 runs without the option (one per core)
};

std::string optionText(const std::vector<std::string>& options) {
  std::string text;
  for (const std::string& o : options)
    text += (text.empty() ? "" : " ") + o;
  return text.empty() ? "(default)" : text;
}

std::string threadText(int threads) {
  return threads == 0 ? "no -THREADS (one per core)" : "-THREADS" + std::to_string(threads);
}

void PrintTo(const ThreadCase& c, std::ostream* os) {
  *os << c.file << " " << optionText(c.options) << " " << threadText(c.threads);
}

std::vector<ThreadCase> threadCases() {
  const std::vector<std::string> corpus = {"1a1f.pdb", "1a1p.pdb", "1ejg.pdb", "1hpv.pdb",
                                           "1ubq.pdb", "2jo4.pdb", "3hsy.pdb", "3mht.pdb"};
  const std::vector<std::vector<std::string>> optionSets = {
      {}, {"-FLIP"}, {"-ALLALT", "-HIS", "-ROTEXist"}};
  std::vector<ThreadCase> cases;
  for (const std::string& file : corpus)
    for (const auto& options : optionSets)
      for (int threads : {2, 8, 0})
        cases.push_back({file, options, threads});
  // The per-orientation lines are written while the groups are being oriented.
  for (const char* file : {"1ubq.pdb", "3mht.pdb"})
    for (int threads : {2, 8})
      cases.push_back({file, {"-FLIP", "-SHOWSCore"}, threads});
  for (int threads : {2, 8})
    cases.push_back({SyntheticLabel, {"-FLIP"}, threads});
  for (int threads : {2, 8})
    cases.push_back({FarHydrogenLabel, {"-Keep", "-ROTEXist", "-FLIP"}, threads});
  return cases;
}

std::string caseName(const testing::TestParamInfo<ThreadCase>& info) {
  const ThreadCase& c = info.param;
  std::string name = c.file.substr(0, c.file.find('.'));
  if (c.options.empty())
    name += "_default";
  for (const std::string& o : c.options) {
    name += '_';
    name.append(o, 1);
  }
  name += "_THREADS";
  name += c.threads == 0 ? std::string("cores") : std::to_string(c.threads);
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch)))
      ch = '_';
  return name;
}

// Empty when the texts are the same; otherwise the number and both versions of the
// first line in which they differ, so that a failure shows one line and not two
// whole outputs.
std::string firstDifference(const std::string& reference, const std::string& other,
                            const std::string& otherLabel) {
  if (reference == other)
    return "";
  const std::vector<std::string> a = linesOf(reference), b = linesOf(other);
  std::size_t n = 0;
  while (n < a.size() && n < b.size() && a[n] == b[n])
    ++n;
  const auto shown = [](const std::vector<std::string>& v, std::size_t i) {
    return i < v.size() ? "\"" + v[i] + "\"" : std::string("(end of text)");
  };
  std::ostringstream os;
  os << "first difference in line " << n + 1 << " (of " << a.size() << " and " << b.size()
     << "):\n  -THREADS1: " << shown(a, n) << "\n  " << otherLabel << ": " << shown(b, n);
  if (n == a.size() && n == b.size())
    os << " (the texts differ only in a final newline)";
  return os.str();
}

class ThreadCount : public testing::TestWithParam<ThreadCase> {};

TEST_P(ThreadCount, RunIsThatOfOneThread) {
  const ThreadCase& c = GetParam();
  const TemporaryDirectory dir;  // no dictionary of the cwd
  std::string input = testDataFile(c.file.c_str());
  if (c.file == SyntheticLabel) {
    const SyntheticStructure source = SyntheticStructure::fromFile(testDataFile("3mht.pdb"));
    input = dir.file("3mht_x8.pdb");
    ASSERT_GT(source.write(input, SyntheticCopies), 0) << "could not write " << input;
  } else if (c.file == FarHydrogenLabel) {
    input = dir.file("1ubq_farH.pdb");
    ASSERT_TRUE(writeFarHydrogen(input)) << "could not write " << input;
  }
  const auto run = [&](const std::string& threadOption) {
    std::vector<std::string> args;
    if (!threadOption.empty())
      args.push_back(threadOption);
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back(input);
    return runHapsel(args, "", dir.path(), RunLimitSeconds);
  };
  const std::string what = c.file + " with " + optionText(c.options);
  const std::string label = c.threads == 0 ? "no -THREADS" : threadText(c.threads);

  const RunResult reference = run("-THREADS1");
  ASSERT_FALSE(reference.crashed || reference.timedOut) << what << " -THREADS1 did not finish";
  const RunResult other = run(c.threads == 0 ? "" : threadText(c.threads));
  ASSERT_FALSE(other.timedOut) << what << " " << label << " was still running after "
                               << RunLimitSeconds << " s";
  ASSERT_FALSE(other.crashed) << what << " " << label << " was ended by a signal";

  EXPECT_EQ(other.status, reference.status)
      << "exit status of " << what << ": " << label << " differs from -THREADS1";
  const std::string outDiff = firstDifference(reference.out, other.out, label);
  EXPECT_TRUE(outDiff.empty()) << "standard output of " << what << ": " << label
                               << " differs from -THREADS1; " << outDiff;
  const std::string errDiff = firstDifference(reference.err, other.err, label);
  EXPECT_TRUE(errDiff.empty()) << "standard error of " << what << ": " << label
                               << " differs from -THREADS1; " << errDiff;
}

INSTANTIATE_TEST_SUITE_P(Corpus, ThreadCount, testing::ValuesIn(threadCases()), caseName);

// The comparison itself: it must see a change in any line, a missing last line and a
// missing final newline, and name the line.
TEST(ThreadCountDifference, NamesTheFirstDifferingLine) {
  EXPECT_EQ(firstDifference("a\nb\nc\n", "a\nb\nc\n", "-THREADS8"), "");
  const std::string changed = firstDifference("a\nb\nc\n", "a\nB\nc\n", "-THREADS8");
  EXPECT_NE(changed.find("line 2 "), std::string::npos) << changed;
  EXPECT_NE(changed.find("\"b\""), std::string::npos) << changed;
  EXPECT_NE(changed.find("\"B\""), std::string::npos) << changed;
  const std::string shorter = firstDifference("a\nb\n", "a\n", "-THREADS2");
  EXPECT_NE(shorter.find("line 2 "), std::string::npos) << shorter;
  EXPECT_NE(shorter.find("(end of text)"), std::string::npos) << shorter;
  EXPECT_NE(firstDifference("a\n", "a", "-THREADS2"), "");
}

}  // namespace
