// The built program on damaged input and in a damaged setting: atom lines that
// cannot be read, coordinates too wide for their columns, inputs without atoms, an
// output that cannot be written, dictionaries that are pipes or missing, a stray
// "-" after the input, and the counts of each model's summary line.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "RunBinary.h"

namespace {

const std::string oneUbq = testDataFile("1ubq.pdb");
const std::string summaryPrefix = "USER  MOD hapsel.3.16.111118 H: found=";

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    out.push_back(line);
  return out;
}

std::string joinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines)
    text += l + "\n";
  return text;
}

bool startsWith(const std::string& s, const std::string& head) { return s.rfind(head, 0) == 0; }

int occurrences(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1))
    ++n;
  return n;
}

// A test name made of a case's description.
std::string caseName(const char* what) {
  std::string name = what;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

// A file in a fresh temporary directory, removed with the directory.
class TemporaryFile {
public:
  explicit TemporaryFile(const std::string& content, const std::string& name = "input.pdb")
      : path_(dir_.write(name, content)) {}
  const std::string& path() const { return path_; }
  const std::string& dir() const { return dir_.path(); }

private:
  TemporaryDirectory dir_;
  std::string path_;
};

// ---------------------------------------------------------------------------
// Atom lines that cannot be read as atoms

// The index of the n-th ATOM line of a file's lines.
std::size_t atomLineIndex(const std::vector<std::string>& lines, int n) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (startsWith(lines[i], "ATOM  ") && n-- == 0)
      return i;
  return lines.size();
}

struct Damage {
  const char* what;
  std::string (*apply)(std::string line);
  const char* problem;
};

std::string overwrite(std::string line, std::size_t column, const std::string& text) {
  line.replace(column - 1, text.size(), text);
  return line;
}

const Damage damages[] = {
    {"x not a number", [](std::string l) { return overwrite(l, 31, "  abc.de"); },
     "the x coordinate \"abc.de\" is not a finite number"},
    {"y nan", [](std::string l) { return overwrite(l, 39, "     nan"); },
     "the y coordinate \"nan\" is not a finite number"},
    {"B-factor", [](std::string l) { return overwrite(l, 61, " 1..46"); },
     "the B-factor \"1..46\" is not a finite number"},
    {"tab", [](std::string l) { return overwrite(l, 39, "\t"); }, "a tab character in column 39"},
    {"cut before z", [](std::string l) { return l.substr(0, 44); },
     "the line ends at column 44, before the z coordinate ends at column 54"},
    {"NUL byte", [](std::string l) { return overwrite(l, 40, std::string(1, '\0')); },
     "a NUL byte in column 40"},
};

class UnreadableAtomLine : public testing::TestWithParam<Damage> {};

// The CB of Gln 2 in 1ubq, in the middle of its residue: the output is the output
// of the file without that line, plus the line itself, as it was, in its place.
TEST_P(UnreadableAtomLine, IsKeptAsTextAndHydrogensAreBuiltAsIfItWereAbsent) {
  const Damage& d = GetParam();
  std::vector<std::string> lines = splitLines(readWholeFile(oneUbq));
  const std::size_t at = atomLineIndex(lines, 12);
  ASSERT_TRUE(startsWith(lines[at], "ATOM     13  CB  GLN A   2"));
  const std::string bad = d.apply(lines[at]);

  std::vector<std::string> without = lines;
  without.erase(without.begin() + static_cast<long>(at));
  lines[at] = bad;
  const TemporaryFile damaged(joinLines(lines)), absent(joinLines(without));

  const RunResult r = runHapsel({"-Quiet", damaged.path()});
  const RunResult reference = runHapsel({"-Quiet", absent.path()});
  EXPECT_EQ(r.status, 0);
  std::vector<std::string> out = splitLines(r.out);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < out.size(); ++i)
    if (out[i] == bad)
      kept = i, ++kept;  // one past the kept line
  ASSERT_GT(kept, 0u) << "the line is not in the output";
  out.erase(out.begin() + static_cast<long>(kept - 1));
  EXPECT_EQ(joinLines(out), reference.out);
  EXPECT_EQ(r.err, "WARNING: input line " + std::to_string(at + 1) +
                       " is not a readable atom record: " + d.problem +
                       "; the line is kept as text and no atom is made of it\n");
}

INSTANTIATE_TEST_SUITE_P(DamagedInput, UnreadableAtomLine, testing::ValuesIn(damages),
                         [](const auto& info) { return caseName(info.param.what); });

// Ten lines are listed one by one; the rest are counted in one closing line.
TEST(UnreadableAtomLines, AfterTenOnlyACount) {
  std::vector<std::string> lines = splitLines(readWholeFile(oneUbq));
  for (int n = 100; n < 112; ++n)
    lines[atomLineIndex(lines, n)].replace(38, 8, "     nan");
  const TemporaryFile damaged(joinLines(lines));
  const RunResult r = runHapsel({"-Quiet", "-NOADJust", damaged.path()});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(occurrences(r.err, "is not a readable atom record"), 10);
  EXPECT_EQ(occurrences(r.err, "WARNING: "), 11);
  EXPECT_NE(r.err.find("WARNING: 12 atom lines in all are not readable atom records and were "
                       "kept as text (the first 10 are listed above)\n"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(occurrences(r.out, "     nan"), 12);
}

// A multi-model file is read once per model; the line is reported once, and kept
// in the output of its own model only.
TEST(UnreadableAtomLines, ReportedOnceInAMultiModelFile) {
  std::vector<std::string> lines = splitLines(readWholeFile(testDataFile("2jo4.pdb")));
  std::size_t model3 = 0;
  while (lines[model3].rfind("MODEL        3", 0) != 0)
    ++model3;
  std::size_t at = model3 + 1;
  lines[at] = lines[at].substr(0, 50);
  const TemporaryFile damaged(joinLines(lines));
  const RunResult r = runHapsel({"-Quiet", "-NOADJust", damaged.path()});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(occurrences(r.err, "WARNING: input line " + std::to_string(at + 1) + " "), 1) << r.err;
  EXPECT_EQ(occurrences(r.out, lines[at] + "\n"), 1);
  EXPECT_EQ(occurrences(r.out, summaryPrefix), 10);
}

// ---------------------------------------------------------------------------
// Coordinates too wide for the PDB columns

const std::string farGlycine =
    "ATOM      1  N   GLY A   1    9998.500  24.430   2.614  1.00  9.67           N\n"
    "ATOM      2  CA  GLY A   1    9999.500  25.413   2.842  1.00 10.38           C\n"
    "ATOM      3  C   GLY A   1    9999.999  26.335   4.060  1.00  9.62           C\n"
    "ATOM      4  O   GLY A   1    9999.000  26.850   4.791  1.00  9.62           O\n";

// A hydrogen built next to x = 9999.5 lands past 9999.999: one warning for the
// file, naming the first such atom, however many models and atoms follow.
TEST(WideCoordinates, OneWarningNamingTheFirstAtom) {
  const std::string text = "MODEL        1\n" + farGlycine + "ENDMDL\nMODEL        2\n" +
                           farGlycine + "ENDMDL\n";
  const TemporaryFile input(text);
  const RunResult r = runHapsel({"-Quiet", "-NOADJust", input.path()});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(occurrences(r.out, "********"), 2);
  EXPECT_EQ(r.err,
            "WARNING: atom \" A   1 GLY HA2 \" at (10000.4, 24.8867, 2.55022) has a coordinate "
            "outside the PDB columns (-999.999 to 9999.999), written as ********; it and any "
            "others are kept in full by mmCIF output (-CIFout)\n");
}

std::string zinc(int number, const char* x, const char* y) {
  char line[100];
  std::snprintf(line, sizeof line,
                "HETATM%5d ZN    ZN B%4d    %8s%8s   2.000  1.00  9.67          ZN\n", number,
                number, x, y);
  return line;
}

// An input coordinate that reads but cannot be written, at both ends of the range;
// the ends themselves fit.
TEST(WideCoordinates, InputAtomsAndTrim) {
  const std::string text = zinc(1, "10000.00", "  25.000") + zinc(2, "-999.999", "9999.999") +
                           zinc(3, "  10.000", "-1000.00");
  for (const char* mode : {"-NOADJust", "-Trim"}) {
    SCOPED_TRACE(mode);
    const RunResult r = runHapsel({"-Quiet", mode, "-"}, text);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(occurrences(r.err, "WARNING: atom \" B   1 "), 1) << r.err;
    EXPECT_EQ(occurrences(r.err, "WARNING"), 1) << r.err;
    EXPECT_EQ(occurrences(r.out, "********"), 2);
    EXPECT_NE(r.out.find(zinc(2, "-999.999", "9999.999")), std::string::npos);
  }
  const RunResult last = runHapsel({"-Quiet", "-Trim", "-"}, text.substr(text.find("HETATM    2")));
  EXPECT_EQ(occurrences(last.err, "WARNING: atom \" B   3 "), 1) << last.err;
}

// ---------------------------------------------------------------------------
// Inputs without atoms

struct NoAtomsCase {
  const char* what;
  std::string text;
};

std::string binaryBytes() {
  std::string bytes;
  for (int i = 0; i < 3000; ++i)
    bytes += static_cast<char>((i * 131 + 7) % 256);
  return bytes;
}

const NoAtomsCase noAtomCases[] = {
    {"empty", ""},
    {"blank", "\n   \n\n"},
    {"binary", binaryBytes()},
    {"text without atoms", "HEADER    NOTHING HERE\nREMARK   1 NO COORDINATES\nEND\n"},
};

class NoAtoms : public testing::TestWithParam<NoAtomsCase> {};

TEST_P(NoAtoms, WarnOnceAndSucceed) {
  const NoAtomsCase& c = GetParam();
  SCOPED_TRACE(c.what);
  const TemporaryFile file(c.text);
  struct Run {
    std::vector<std::string> args;
    std::string stdinText, named;
  };
  for (const Run& run : {Run{{"-Quiet", file.path()}, "", "input file \"" + file.path() + "\""},
                         Run{{"-Quiet", "-"}, c.text, "standard input"},
                         Run{{"-Quiet", "-Trim", "-"}, c.text, "standard input"}}) {
    const RunResult r = runHapsel(run.args, run.stdinText);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(occurrences(r.err, "WARNING: " + run.named + " holds no atom records\n"), 1) << r.err;
    EXPECT_EQ(occurrences(r.out, "USER  MOD hapsel.3.16.111118 "), 1);
    EXPECT_EQ(r.out.find("ATOM"), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(DamagedInput, NoAtoms, testing::ValuesIn(noAtomCases),
                         [](const auto& info) { return caseName(info.param.what); });

TEST(NoAtoms, AStringWithoutAtoms) {
  const RunResult r = runHapsel({"-Quiet", "-STRING", "HEADER    ONLY"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "WARNING: input string holds no atom records\n");
}

// ---------------------------------------------------------------------------
// An output that cannot be written

bool haveDevFull() { return access("/dev/full", W_OK) == 0; }

const std::string writeError =
    "hapsel: cannot write to standard output: No space left on device\n";

// A large output fails while it is written, a small one only at the final flush.
TEST(WriteErrors, FullDeviceIsOneErrorAndStatus1) {
  if (!haveDevFull())
    GTEST_SKIP() << "no /dev/full";
  struct Case {
    const char* what;
    std::vector<std::string> args;
  };
  for (const Case& c : {Case{"a whole entry", {"-Quiet", oneUbq}},
                        Case{"trimmed", {"-Quiet", "-Trim", oneUbq}},
                        Case{"the summary line alone", {"-Quiet", "-"}}}) {
    SCOPED_TRACE(c.what);
    RunStreams streams;
    streams.stdoutPath = "/dev/full";
    const RunResult r = runHapsel(c.args, streams);
    EXPECT_FALSE(r.crashed);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(occurrences(r.err, writeError), 1) << r.err;
    EXPECT_EQ(occurrences(r.err, "cannot write"), 1) << r.err;
  }
}

// No further model is processed once the output fails.
TEST(WriteErrors, TheModelLoopStops) {
  if (!haveDevFull())
    GTEST_SKIP() << "no /dev/full";
  RunStreams streams;
  streams.stdoutPath = "/dev/full";
  const RunResult r = runHapsel({"-NOADJust", testDataFile("2jo4.pdb")}, streams);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(occurrences(r.err, "Processing file: "), 1);
  EXPECT_EQ(occurrences(r.err, writeError), 1);
}

// ---------------------------------------------------------------------------
// Dictionaries that cannot seek, and files that cannot be used

// The entry of 1hpv's inhibitor (478) from the generated dictionary, or empty
// when the build made no dictionary.
std::string inhibitorEntry() {
  std::ifstream dict(std::string(HAPSEL_BUILD_DATADIR) + "/hapsel_wwPDB_het_dict.txt");
  std::string entry, line;
  bool inside = false;
  while (std::getline(dict, line)) {
    if (startsWith(line, "RESIDUE   478 "))
      inside = true;
    if (inside)
      entry += line + "\n";
    if (inside && startsWith(line, "END"))
      break;
  }
  return entry;
}

const std::string notInDictionary = "*WARNING*: Res \"478\" not in HETATM Connection Database";

class PipedDictionary : public testing::Test {
protected:
  void SetUp() override {
    entry_ = inhibitorEntry();
    if (entry_.empty())
      GTEST_SKIP() << "no generated dictionary";
    dict_ = std::make_unique<TemporaryFile>(entry_, "dict.txt");
  }

  // The output with the dictionary as a regular file.
  RunResult reference(const std::string& input) {
    RunResult r = runHapsel({"-Quiet", "-NOADJust", "-DB", dict_->path(), input});
    EXPECT_EQ(r.err.find(notInDictionary), std::string::npos);
    return r;
  }

  std::string entry_;
  std::unique_ptr<TemporaryFile> dict_;
};

TEST_F(PipedDictionary, StandardInputWorksLikeAFile) {
  const std::string input = testDataFile("1hpv.pdb");
  RunStreams streams;
  streams.stdinText = entry_;
  streams.stdinIsPipe = true;
  const RunResult r = runHapsel({"-Quiet", "-NOADJust", "-DB", "/dev/stdin", input}, streams);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err.find(notInDictionary), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("ERROR CTab"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, reference(input).out);
}

// A FIFO can be read only once: the second model uses the copy read for the first.
TEST_F(PipedDictionary, FifoServesEveryModel) {
  std::string model;
  for (const std::string& l : splitLines(readWholeFile(testDataFile("1hpv.pdb"))))
    if (startsWith(l, "HETATM") && l.substr(17, 3) == "478")
      model += l + "\n";
  const TemporaryFile input("MODEL        1\n" + model + "ENDMDL\nMODEL        2\n" + model +
                            "ENDMDL\n");
  const std::string fifo = dict_->dir() + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::atomic<bool> finished{false};
  std::thread writer([&] {
    std::ofstream(fifo, std::ios::binary) << entry_;  // waits for the reader
    // A program that opened the FIFO again would wait for a writer for ever: give
    // it one that writes nothing, so that the test fails instead of hanging.
    while (!finished) {
      const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0)
        close(fd);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  const RunResult r = runHapsel({"-Quiet", "-NOADJust", "-DB", fifo, input.path()});
  finished = true;
  writer.join();
  unlink(fifo.c_str());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err.find(notInDictionary), std::string::npos) << r.err;
  const RunResult expected = reference(input.path());
  EXPECT_EQ(r.out, expected.out);
  EXPECT_EQ(occurrences(r.out, "H: found=0, std=0, add=0,"), 0);
}

TEST(RequestedFiles, MissingDictionaryCompletesWithStatus1) {
  const RunResult missing = runHapsel({"-Quiet", "-DB", "/nonexistent/dict.txt", oneUbq});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "ERROR CTab(/nonexistent/dict.txt): could not open\n");
  const RunResult empty = runHapsel({"-Quiet", "-DB", "/dev/null", oneUbq});
  EXPECT_EQ(empty.status, 0);
  EXPECT_EQ(empty.err, "WARNING CTab(/dev/null): the dictionary holds no residues\n");
  EXPECT_EQ(missing.out, empty.out);
  EXPECT_GT(occurrences(missing.out, "\nATOM  "), 1000);
}

// The default dictionary, here named by the environment, keeps its message and
// status when it is missing.
TEST(RequestedFiles, MissingDefaultDictionaryKeepsStatus0) {
  const TemporaryFile place("");
  ASSERT_EQ(setenv("HAPSEL_HET_DICT", "/nonexistent/default_dict.txt", 1), 0);
  const RunResult r = runHapsel({"-Quiet", oneUbq}, "", place.dir());
  unsetenv("HAPSEL_HET_DICT");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "ERROR CTab(/nonexistent/default_dict.txt): could not open\n");
}

// ---------------------------------------------------------------------------
// A "-" after the input file

TEST(StrayDash, ReportedAndTheFileIsRead) {
  const RunResult r = runHapsel({"-Quiet", oneUbq, "-"}, readWholeFile(testDataFile("1a1p.pdb")));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "unrecognized parameter, \"-\", ignored.\n");
  EXPECT_EQ(r.out, runHapsel({"-Quiet", oneUbq}).out);
}

// ---------------------------------------------------------------------------
// Counts of the summary line

// The stderr counts of each model of an NMR entry are that model's own.
TEST(SummaryCounts, ReportLinesPerModel) {
  const std::string path = testDataFile("2jo4.pdb");
  std::vector<int> perModel;
  for (const std::string& l : splitLines(readWholeFile(path))) {
    if (startsWith(l, "MODEL "))
      perModel.push_back(0);
    else if ((startsWith(l, "ATOM") || startsWith(l, "HETATM")) && l.size() >= 78 &&
             l.substr(76, 2) == " H" && !perModel.empty())
      ++perModel.back();
  }
  const RunResult r = runHapsel({"-NOADJust", path});
  std::vector<int> found;
  for (const std::string& l : splitLines(r.err))
    if (startsWith(l, "Found "))
      found.push_back(std::atoi(l.c_str() + 6));
  EXPECT_EQ(found, perModel);
}

// 1a1p holds 100 hydrogens; some are named by two plans.  Each is standardized and
// counted once, as the annotations of the output show.
TEST(SummaryCounts, EachStandardizedHydrogenOnce) {
  const RunResult r = runHapsel({"-Quiet", testDataFile("1a1p.pdb")});
  ASSERT_EQ(r.status, 0) << r.err;
  int marked = 0;
  for (const std::string& l : splitLines(r.out))
    if (startsWith(l, "ATOM") || startsWith(l, "HETATM"))
      marked += l.size() >= 84 && l.substr(81, 3) == "std";
  EXPECT_EQ(marked, 100);
  EXPECT_TRUE(startsWith(r.out, summaryPrefix + "100, std=100, ")) << r.out.substr(0, 80);
}

}  // namespace
