// The built program on whole files: the model loop and its summaries, model
// selection, standard input and -STRING, CONECT and MASTER filtering, -Trim, and
// inputs that must fail cleanly or pass without a crash.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "RunBinary.h"

namespace {

// Ends right before the number, so a test appends the expected count and the text after it to pin
// the whole value.
const std::string summaryPrefix = "USER  MOD hapsel.3.16.111118 H: found=";
// Summary line of -Trim runs. It shares its start with summaryPrefix but parts from it after the
// version, so passes() given one prefix does not split at lines of the other kind.
const std::string trimPrefix = "USER  MOD hapsel.3.16.111118 removed ";

// getline drops the line feed and gives no empty last element for a final newline: "a\n\nb\n"
// becomes "a", "", "b". A carriage return stays at the end of its line.
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line))
    out.push_back(line);
  return out;
}

// rfind with position 0 can match only at the very start, so it does not search the rest of a long
// text.
bool startsWith(const std::string& s, const std::string& head) { return s.rfind(head, 0) == 0; }

// Strips blanks and carriage returns only; tabs stay. Tests apply it to the input side and compare
// with unstripped output, so trailing blanks left by the program show up as a difference.
std::string rstrip(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r'))
    s.pop_back();
  return s;
}

// The output of each pass, split at its summary line.
std::vector<std::vector<std::string>> passes(const std::string& out, const std::string& head) {
  std::vector<std::vector<std::string>> result;
  for (const std::string& line : splitLines(out)) {
    // A summary line opens a new block and becomes its element 0, so callers read it as pass[0].
    // Empty output gives no blocks at all, which the size assertions in the tests then catch.
    if (startsWith(line, head))
      result.emplace_back();
    if (result.empty())
      result.emplace_back();  // text before any summary line: a fault, kept visible
    result.back().push_back(line);
  }
  return result;
}

// Adds the bool as 0 or 1, so the result is the number of matching lines.
int countStarting(const std::vector<std::string>& lines, const std::string& head) {
  int n = 0;
  for (const std::string& l : lines)
    n += startsWith(l, head);
  return n;
}

bool isAtom(const std::string& l) { return startsWith(l, "ATOM  ") || startsWith(l, "HETATM"); }
// The element is right-justified in columns 77-78, hence offset 76 and " H". The length test must
// come first: substr throws when the offset lies past the end of a short line. Deuterium (" D")
// does not count here, unlike in isHydrogenRecord.
bool isHydrogenAtom(const std::string& l) { return isAtom(l) && l.size() >= 78 && l.substr(76, 2) == " H"; }

// Hydrogens per model of a file, by the element columns (an oracle independent of
// the program's element guessing), counted on all records and on HETATM records.
struct ModelCounts {
  // Both vectors grow together, one entry for each MODEL record in file order, whatever its
  // number. hetH[k] is a part of h[k], not an addition to it.
  std::vector<int> h, hetH;
};
ModelCounts hydrogensPerModel(const std::string& path) {
  ModelCounts c;
  for (const std::string& l : splitLines(readWholeFile(path))) {
    if (startsWith(l, "MODEL ")) {
      c.h.push_back(0);
      c.hetH.push_back(0);
    } else if (isHydrogenAtom(l) && !c.h.empty()) {
      ++c.h.back();
      if (startsWith(l, "HETATM"))
        ++c.hetH.back();
    }
  }
  return c;
}

// Returns whole records, so one comparison with a list of modelRecord() strings checks how many
// there are, their numbers and their columns.
std::vector<std::string> modelLines(const std::vector<std::string>& lines) {
  std::vector<std::string> m;
  for (const std::string& l : lines)
    if (startsWith(l, "MODEL "))
      m.push_back(l);
  return m;
}

// Gives 14 characters with the number right-justified to column 14: 2 becomes "MODEL", eight
// blanks and "2". No trailing blanks are added.
std::string modelRecord(int n) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "MODEL    %5d", n);
  return buf;
}


const std::string twoJo4 = testDataFile("2jo4.pdb");

TEST(ModelLoop, EveryModelInOrderWithItsOwnCounts) {
  RunResult r = runHapsel({"-Quiet", "-NOADJust", twoJo4});
  ASSERT_FALSE(r.crashed);
  EXPECT_EQ(r.status, 0);
  const ModelCounts counts = hydrogensPerModel(twoJo4);
  ASSERT_EQ(counts.h.size(), 10u);
  auto all = passes(r.out, summaryPrefix);
  // Must stop the test on a mismatch, since the loop below indexes counts.h by pass number.
  ASSERT_EQ(all.size(), 10u);
  for (std::size_t k = 0; k < all.size(); ++k) {
    SCOPED_TRACE("pass " + std::to_string(k + 1));
    const auto& pass = all[k];
    // The ", std=" after the number keeps a count from matching as the start of a longer one, such
    // as 12 against 123.
    EXPECT_TRUE(startsWith(pass[0], summaryPrefix + std::to_string(counts.h[k]) + ", std="))
        << pass[0];
    EXPECT_EQ(modelLines(pass), std::vector<std::string>{modelRecord(static_cast<int>(k) + 1)});
    EXPECT_EQ(countStarting(pass, "ENDMDL"), 1);
    EXPECT_EQ(countStarting(pass, "HEADER"), 1);  // records outside models in every pass
    // The connection records stand outside the models, so each pass repeats the full set rather
    // than sharing it out.
    EXPECT_EQ(countStarting(pass, "CONECT"), 44);
    EXPECT_EQ(countStarting(pass, "MASTER"), 0);
    EXPECT_EQ(pass.back(), "END");
  }
}

TEST(ModelLoop, ProgressReportsEveryPass) {
  RunResult r = runHapsel({"-NOADJust", twoJo4});
  EXPECT_NE(r.err.find("Processing Model 1, for now skipping model 2\n"), std::string::npos);
  // The two lines are searched as one string, which also checks that the model is announced
  // directly before its first skip message. The final line feed keeps "model 1" from matching
  // "model 10".
  EXPECT_NE(r.err.find("Using Model: \"10\"\nProcessing Model 10, for now skipping model 1\n"),
            std::string::npos);
  EXPECT_NE(r.err.find("Processing Model 10, for now skipping model 9\n"), std::string::npos);
}

TEST(ModelLoop, SpecifiedModelOnly) {
  RunResult r = runHapsel({"-NOADJust", "-Model", twoJo4});  // -Model alone: model 0
  EXPECT_EQ(r.status, 1);
  r = runHapsel({"-NOADJust", "-M2", twoJo4});
  EXPECT_EQ(r.status, 0);
  auto all = passes(r.out, summaryPrefix);
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(modelLines(all[0]), std::vector<std::string>{modelRecord(2)});
  // Index 1 is the second MODEL block, here model 2.
  EXPECT_TRUE(startsWith(all[0][0], summaryPrefix + std::to_string(hydrogensPerModel(twoJo4).h[1]) + ", "));
  EXPECT_NE(r.err.find("Using Model: \"2\"\n"), std::string::npos);
  for (int skipped : {1, 3, 10})
    EXPECT_NE(r.err.find("Model 2 specified, skipping model " + std::to_string(skipped) + "\n"),
              std::string::npos);
  // The chosen model must not be listed among the skipped ones.
  EXPECT_EQ(r.err.find("skipping model 2\n"), std::string::npos);
}

TEST(ModelLoop, SpecifiedModelMissingIsAnError) {
  // The file holds models 1 to 10, so these numbers lie just past the end and just before the
  // start.
  for (const char* option : {"-Model11", "-Model0"}) {
    SCOPED_TRACE(option);
    RunResult r = runHapsel({"-Quiet", option, twoJo4});
    EXPECT_EQ(r.status, 1);
    // The failure must leave standard output empty, with no partial pass written.
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("*error* model "), std::string::npos);
  }
}

// The same file that gives ten passes when named by path gives one pass when piped in; models 2 to
// 10 are only reported as skipped.
TEST(ModelLoop, StandardInputGivesTheFirstModelOnly) {
  RunResult r = runHapsel({"-NOADJust", "-"}, readWholeFile(twoJo4));
  EXPECT_EQ(r.status, 0);
  auto all = passes(r.out, summaryPrefix);
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(modelLines(all[0]), std::vector<std::string>{modelRecord(1)});
  EXPECT_NE(r.err.find("Processing file: --standard input--\n"), std::string::npos);
  for (int skipped = 2; skipped <= 10; ++skipped)
    EXPECT_NE(r.err.find("Processing Model 1, for now skipping model " + std::to_string(skipped) + "\n"),
              std::string::npos);
}

// Model numbers that do not start at 1, or repeat, still give one pass per block.
TEST(ModelLoop, ModelsInFileOrderWhateverTheirNumbers) {
  const std::string atom = "ATOM      1  N   GLY A   1       1.000   2.000   3.000  1.00  0.00           N\n";
  struct Case {
    const char* what;
    std::vector<int> numbers;
  };
  // Pass k must carry the k-th number as written. The numbers 1, 2, 1 need three passes, so a
  // repeated number must neither merge two blocks nor end the loop early, and 5, 4 must not be
  // sorted.
  for (const Case& c : {Case{"from 0", {0, 1, 2}}, Case{"from 2", {2, 3}},
                        Case{"repeated", {1, 2, 1}}, Case{"descending", {5, 4}}}) {
    SCOPED_TRACE(c.what);
    std::string text = "HEADER    TEST\n";
    for (int n : c.numbers)
      text += modelRecord(n) + "\n" + atom + "ENDMDL\n";
    const TemporaryDirectory dir;
    const std::string path = dir.write("input.pdb", text + "END\n");
    RunResult r = runHapsel({"-Quiet", "-NOADJust", path});
    EXPECT_EQ(r.status, 0);
    auto all = passes(r.out, summaryPrefix);
    ASSERT_EQ(all.size(), c.numbers.size());
    for (std::size_t k = 0; k < all.size(); ++k)
      EXPECT_EQ(modelLines(all[k]), std::vector<std::string>{modelRecord(c.numbers[k])});
    unlink(path.c_str());
  }
}

TEST(Filtering, ConnectionsKeptUnchangedOrDroppedWithNOCon) {
  std::vector<std::string> input;
  for (const std::string& l : splitLines(readWholeFile(twoJo4)))
    if (startsWith(l, "CONECT"))
      input.push_back(rstrip(l));
  // -M1 limits the run to one pass; otherwise the output would hold the connection records ten
  // times over and could not equal the input list.
  RunResult kept = runHapsel({"-Quiet", "-NOADJust", "-M1", twoJo4});
  std::vector<std::string> output;
  for (const std::string& l : splitLines(kept.out))
    if (startsWith(l, "CONECT"))
      output.push_back(l);
  EXPECT_EQ(output, input);

  RunResult dropped = runHapsel({"-Quiet", "-NOADJust", "-NOCon", twoJo4});
  EXPECT_EQ(dropped.status, 0);
  EXPECT_EQ(countStarting(splitLines(dropped.out), "CONECT"), 0);
  EXPECT_EQ(countStarting(splitLines(dropped.out), "MASTER"), 0);
  // Dropping the connections must not cost any pass.
  EXPECT_EQ(passes(dropped.out, summaryPrefix).size(), 10u);
}

TEST(Trim, RemovesEveryHydrogenModelByModel) {
  RunResult r = runHapsel({"-Trim", twoJo4});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.find("H: found="), std::string::npos);
  const ModelCounts counts = hydrogensPerModel(twoJo4);
  auto all = passes(r.out, trimPrefix);
  ASSERT_EQ(all.size(), 10u);
  for (std::size_t k = 0; k < all.size(); ++k) {
    // Compares the whole line, so nothing may follow the hets count.
    EXPECT_EQ(all[k][0], trimPrefix + std::to_string(counts.h[k]) + " hydrogens (" +
                             std::to_string(counts.hetH[k]) + " hets)");
    for (const std::string& l : all[k])
      EXPECT_FALSE(isHydrogenAtom(l)) << l;
  }
  // The report of every pass counts that model's hydrogens only.
  std::string reports;
  for (std::size_t k = 0; k < counts.h.size(); ++k)
    reports += "Trimming: removed " + std::to_string(counts.h[k]) + " hydrogens (" +
               std::to_string(counts.hetH[k]) + " hets)\n";
  std::string seen;
  std::istringstream err(r.err);
  // Collects only the report lines, so other progress messages do not matter, while a missing,
  // extra or misplaced report breaks the equality.
  for (std::string line; std::getline(err, line);)
    if (startsWith(line, "Trimming: "))
      seen += line + "\n";
  EXPECT_EQ(seen, reports);
  EXPECT_EQ(r.err.find("Database of HETATM connections"), std::string::npos);
}

TEST(Trim, HeavyAtomsOfTheModelPassThroughUnchanged) {
  RunResult r = runHapsel({"-Quiet", "-Trim", "-M1", twoJo4});
  std::vector<std::string> expected, got;
  bool inModel = false;
  for (const std::string& l : splitLines(readWholeFile(twoJo4))) {
    if (startsWith(l, "MODEL "))
      inModel = l == modelRecord(1) + std::string(l.size() - 14, ' ');
    if (isAtom(l) && inModel && !isHydrogenAtom(l))
      expected.push_back(rstrip(l));
  }
  for (const std::string& l : splitLines(r.out))
    if (isAtom(l))
      got.push_back(l);
  EXPECT_EQ(got, expected);
}

// Every corpus entry, with deposited hydrogens or without, one model or many: each
// pass of -Trim writes every other record of the input unchanged (apart from
// trailing blanks) and in order: the records outside any model and those of its own
// model, MASTER dropped, and nothing else but its summary line.  Crambin at 0.54 A
// has anisotropic records for its hydrogens, which go with them; 1hpv carries
// footnote numbers in columns 67-72; 3hsy has ten and more SOURCE continuations.
class TrimCorpus : public ::testing::TestWithParam<const char*> {};

// Wider than isHydrogenAtom: it also takes the anisotropic and sigma records that accompany an
// atom, and deuterium, because these leave the output together with the hydrogen.
bool isHydrogenRecord(const std::string& l) {
  const bool atomLike = isAtom(l) || startsWith(l, "ANISOU") || startsWith(l, "SIGATM") ||
                        startsWith(l, "SIGUIJ");
  return atomLike && l.size() >= 78 && (l.substr(76, 2) == " H" || l.substr(76, 2) == " D");
}

// The records each pass must write, model by model (one pass for a file without
// models), and the hydrogens each pass removes.
struct TrimExpectation {
  // Outer index is the pass. The lists hold the records without the summary line, already stripped
  // of trailing blanks.
  std::vector<std::vector<std::string>> records;
  std::vector<int> hydrogens, hetHydrogens;
};

TrimExpectation expectedTrim(const std::string& path) {
  const std::vector<std::string> input = splitLines(readWholeFile(path));
  // A file without MODEL records still gets one pass, hence the minimum of 1.
  const int models = std::max(1, countStarting(input, "MODEL "));
  TrimExpectation e{std::vector<std::vector<std::string>>(models), std::vector<int>(models),
                    std::vector<int>(models)};
  // With no MODEL record or a single one, the index stays 0 throughout and everything lands in one
  // list.
  int model = models == 1 ? 0 : -1;  // the model whose block we are in, -1 outside
  int lastModel = -1;
  for (const std::string& l : input) {
    // Switches before the record is stored, so the MODEL line goes to its own block. Blocks are
    // counted by position, not by the number they carry.
    if (startsWith(l, "MODEL ") && models > 1) model = ++lastModel;
    if (isHydrogenRecord(l)) {
      // Only ATOM and HETATM records add to the counts; an ANISOU record of a hydrogen is dropped
      // without being counted.
      if (isAtom(l)) {
        ++e.hydrogens[std::max(model, 0)];
        e.hetHydrogens[std::max(model, 0)] += startsWith(l, "HETATM");
      }
    } else if (!startsWith(l, "MASTER")) {
      if (model >= 0) {
        e.records[model].push_back(rstrip(l));
      } else {
        // A record outside the models goes to each list at the current point. With two models,
        // HEADER opens both lists, and END closes both after their own ENDMDL.
        for (auto& pass : e.records) pass.push_back(rstrip(l));
      }
    }
    // Comes after the record is stored, so ENDMDL still belongs to the model it closes; only what
    // follows counts as outside.
    if (startsWith(l, "ENDMDL") && models > 1) model = -1;
  }
  return e;
}

// Names the first lines where two record lists part, with their line numbers.
::testing::AssertionResult sameLines(const std::vector<std::string>& got,
                                     const std::vector<std::string>& expected) {
  std::ostringstream differences;
  int shown = 0;
  // Runs to the longer list, so surplus lines on either side are reported, with "(nothing)"
  // standing for the side that has ended.
  const std::size_t n = std::max(got.size(), expected.size());
  // One missing line shifts all that follow, so the report stops after five differences to stay
  // readable.
  for (std::size_t i = 0; i < n && shown < 5; ++i) {
    const std::string g = i < got.size() ? got[i] : "(nothing)";
    const std::string x = i < expected.size() ? expected[i] : "(nothing)";
    if (g == x) continue;
    differences << "\n  line " << i + 1 << ": expected \"" << x << "\"\n          got      \"" << g
                << "\"";
    ++shown;
  }
  if (shown == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << got.size() << " lines, expected " << expected.size()
                                       << differences.str();
}

TEST_P(TrimCorpus, WritesEveryOtherRecordUnchanged) {
  const std::string path = testDataFile(GetParam());
  RunResult r = runHapsel({"-Quiet", "-Trim", path});
  ASSERT_EQ(r.status, 0) << r.err;
  const TrimExpectation e = expectedTrim(path);
  auto all = passes(r.out, trimPrefix);
  ASSERT_EQ(all.size(), e.records.size());
  for (std::size_t k = 0; k < all.size(); ++k) {
    SCOPED_TRACE("pass " + std::to_string(k + 1));
    // Each model's summary counts that model's own hydrogens.
    std::vector<std::string> got = all[k];
    EXPECT_EQ(got.front(), trimPrefix + std::to_string(e.hydrogens[k]) + " hydrogens (" +
                               std::to_string(e.hetHydrogens[k]) + " hets)");
    // The expected lists have no summary line, so it is checked above and then removed before the
    // comparison.
    got.erase(got.begin());
    EXPECT_TRUE(sameLines(got, e.records[k]));
  }
}

INSTANTIATE_TEST_SUITE_P(RealEntries, TrimCorpus,
                         ::testing::Values("1a1f.pdb", "1a1p.pdb", "1ejg.pdb", "1hpv.pdb",
                                           "1ubq.pdb", "2jo4.pdb", "3hsy.pdb", "3mht.pdb"));

TEST(InputErrors, UnreadableInputFileIsReportedWithStatusOne) {
  const TemporaryDirectory dir;
  // The second name is a directory, which can often be opened like a file and fails only when
  // read, so it tests a different point of failure from a missing file.
  for (const std::string& name : {dir.file("no-such-file.pdb"), dir.path()}) {
    SCOPED_TRACE(name);
    RunResult r = runHapsel({name});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    ASSERT_EQ(splitLines(r.err).size(), 1u) << r.err;
    EXPECT_NE(r.err.find("\"" + name + "\""), std::string::npos);
  }
}

TEST(StringInput, TextIsProcessedAsOneModel) {
  const std::string text =
      "HEADER    TEST\n"
      "ATOM      1  N   GLY A   1       1.000   2.000   3.000  1.00  0.00           N\n"
      "ATOM      2  H   GLY A   1       1.500   2.000   3.000  1.00  0.00           H\n";
  RunResult r = runHapsel({"-STRING", "-Trim", text});
  EXPECT_EQ(r.status, 0);
  // Compares the complete output: the summary, then the header and the nitrogen, with the hydrogen
  // line gone and no END record added.
  EXPECT_EQ(r.out, trimPrefix + "1 hydrogens (0 hets)\nHEADER    TEST\n" +
                       "ATOM      1  N   GLY A   1       1.000   2.000   3.000  1.00  0.00           N\n");
  EXPECT_NE(r.err.find("Processing input string\n"), std::string::npos);
}

TEST(SegmentMap, ChainsFromSegmentsReportedAndRecorded) {
  const std::string text =
      "ATOM      1  N   GLY A   1       1.000   2.000   3.000  1.00  0.00      SEGA N\n"
      "ATOM      2  N   GLY A   2       1.000   2.000   3.000  1.00  0.00      SEGB N\n";
  // The segment is given in lower case and must still match SEGA in columns 73-76.
  RunResult r = runHapsel({"-SEGIDmap", "sega,Q", "-NOADJust", "-STRING", text});
  EXPECT_EQ(r.status, 0);
  // Both atoms enter with chain A. The mapped segment gets Q, while SEGB, which has no mapping,
  // gets a blank chain instead of keeping A.
  EXPECT_EQ(r.out, summaryPrefix + "0, std=0, add=0, rem=0, adj=0\n" +
                       "USER  MOD mapped segID \"SEGA\" to chainID \"Q\"\n" +
                       "ATOM      1  N   GLY Q   1       1.000   2.000   3.000  1.00  0.00      SEGA N\n" +
                       "ATOM      2  N   GLY     2       1.000   2.000   3.000  1.00  0.00      SEGB N\n");
  EXPECT_NE(r.err.find("\nMapping segID \"SEGA\" to chainID \"Q\"\n"), std::string::npos);
}

// After -STRING the dash stands for empty text, so the result equals that of an empty file.
TEST(StringInput, LoneDashIsAnEmptyInput) {
  RunResult r = runHapsel({"-Quiet", "-STRING", "-"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, summaryPrefix + "0, std=0, add=0, rem=0, adj=0\n");
}

TEST(BadInput, EmptyInputGivesTheSummaryLineOnly) {
  RunResult r = runHapsel({"-Quiet", "-"}, "");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, summaryPrefix + "0, std=0, add=0, rem=0, adj=0\n");
  const TemporaryDirectory dir;
  // Repeats the check with an empty file named by path, the other way for input to arrive.
  r = runHapsel({"-Quiet", dir.write("input.pdb", "")});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, summaryPrefix + "0, std=0, add=0, rem=0, adj=0\n");
}

TEST(BadInput, BinaryGarbageDoesNotCrash) {
  std::string garbage;
  // A fixed seed makes the same bytes on each run, so a failure can be repeated.
  unsigned state = 12345;
  for (int i = 0; i < 20000; ++i) {
    state = state * 1103515245u + 12345u;
    // Takes bits 16 to 23, because the lowest bits of such a generator repeat after very short
    // cycles. The unsigned arithmetic wraps by definition.
    garbage.push_back(static_cast<char>(state >> 16));
  }
  garbage += std::string(1000, 'A') + "\nATOM  \0\xff\n" + std::string(5000, '\n');
  for (const auto& args : {std::vector<std::string>{"-"}, std::vector<std::string>{"-Trim", "-"}}) {
    RunResult r = runHapsel(args, garbage);
    EXPECT_FALSE(r.crashed);
    EXPECT_EQ(r.status, 0);
    // Only the part common to both summary prefixes is tested, since the loop runs with and
    // without -Trim.
    EXPECT_TRUE(startsWith(r.out, "USER  MOD hapsel.3.16.111118 "));
  }
}

TEST(BadInput, CarriageReturnLineEndsReadLikeLineFeeds) {
  const std::string lf = readWholeFile(testDataFile("1ubq.pdb"));
  std::string crlf;
  for (char c : lf) {
    // Turns each "\n" into "\r\n" and leaves all other bytes alone, so the two runs differ only in
    // line ends.
    if (c == '\n')
      crlf += '\r';
    crlf += c;
  }
  RunResult a = runHapsel({"-Quiet", "-Trim", "-"}, lf);
  RunResult b = runHapsel({"-Quiet", "-Trim", "-"}, crlf);
  EXPECT_FALSE(b.crashed);
  EXPECT_EQ(b.status, 0);
  EXPECT_EQ(countStarting(splitLines(b.out), "ATOM"), countStarting(splitLines(a.out), "ATOM"));
  // The whole outputs must be equal, so a carriage return carried through to the end of a record
  // would fail here even when the atom counts agree.
  EXPECT_EQ(b.out, a.out);
}

}  // namespace
