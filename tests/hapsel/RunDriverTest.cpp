// The pass driver in process: model selection while reading, trimming, atom
// registration and the insertion point, output, and the exact report texts.
#include "hapsel/RunDriver.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "hapsel/PassStages.h"
#include "hapsel/Tally.h"
#include "hapsel/Version.h"
#include "model/PDBrec.h"
#include "toolclasses/RunSettings.h"

namespace {

// A het dictionary of one residue that no test structure holds: no warning about a
// missing or empty dictionary, and no hydrogens on het groups.
std::string oneResidueDictionary() { return std::string(HAPSEL_TEST_DATA) + "/dict/one_residue.txt"; }

// The driver keeps its settings, counts, model selection and return code in globals shared by all
// tests in the process. Every test therefore calls this first and only then changes the settings
// it needs.
void freshRun() {
  resetRunSettings();
  DBfilename = oneResidueDictionary();
  Tally = TallyCounts{};
  ModelPass = ModelSelection{};
  ReturnCodeGlobal = 0;
}

// Builds a fixed-column PDB atom line: name in columns 13-16, x in 31-38 and element in 77-78.
// Chain A, residue 1, y and z never vary. The name is padded on the right only, so the caller
// supplies the leading blank: " N" becomes " N  ". An element of two blanks leaves that field
// empty.
std::string atomLine(const char* kind, int serial, const char* name, const char* res, double x,
                     const char* element) {
  char line[100];
  std::snprintf(line, sizeof line, "%-6s%5d %-4s %3s A   1    %8.3f   2.000   3.000  1.00  0.00          %2s",
                kind, serial, name, res, x, element);
  return line;
}

// Three models of one glycine; model k has its N at x = k and model 1 also has H.
const std::string threeModels =
    "HEADER    TEST STRUCTURE\n"
    "MODEL        1\n" +
    atomLine("ATOM", 1, " N", "GLY", 1.0, " N") + "\n" +
    atomLine("ATOM", 2, " H", "GLY", 1.5, " H") + "\n" +
    "ENDMDL\n"
    "MODEL        2\n" +
    atomLine("ATOM", 1, " N", "GLY", 2.0, " N") + "\n" +
    "ENDMDL\n"
    "MODEL        3\n" +
    atomLine("ATOM", 1, " N", "GLY", 3.0, " N") + "\n" +
    "ENDMDL\n"
    "CONECT    1    2\n"
    "MASTER        0    0    0    0    0    0    0    0    2    0    2    0\n"
    "END\n";

// Turns the list into plain strings, so that a failed comparison prints readable text.
std::vector<std::string> lines(const PDBrecList& records) {
  std::vector<std::string> out;
  for (const auto& r : records)
    out.push_back(r->record().chars());
  return out;
}

// What one read left behind: the text of the records kept in the list and the messages sent to
// standard error.
struct Read {
  std::vector<std::string> kept;
  std::string err;
};

Read readInput(const std::string& text) {
  std::istringstream in(text);
  PDBrecList records;
  // The capture spans only the call to inputRecords, so err holds exactly the messages of the
  // read.
  testing::internal::CaptureStderr();
  inputRecords(in, records);
  Read r;
  r.err = testing::internal::GetCapturedStderr();
  r.kept = lines(records);
  return r;
}

// Keeps only the record names (columns 1-6) and the x coordinate of atoms, which
// identify the model an atom came from.
std::vector<std::string> outline(const std::vector<std::string>& kept) {
  // For example, an atom line with "   1.000" in the x field becomes "ATOM 1.000", and "MODEL
  // 2" becomes "MODEL 2". Other records shrink to their bare name.
  std::vector<std::string> o;
  for (const std::string& l : kept) {
    // A line shorter than six characters, such as END, is taken whole; padded names such as "ATOM
    // " lose their blanks below.
    std::string name = l.substr(0, 6);
    while (!name.empty() && name.back() == ' ')
      name.pop_back();
    // The x field starts at offset 30 and is eight wide. Its leading blanks are cut, which
    // requires the field to hold a number: on a blank field the search would give npos and substr
    // would throw.
    if (name == "ATOM" || name == "HETATM")
      name += " " + l.substr(30, 8).substr(l.substr(30, 8).find_first_not_of(' '));
    // The number is whatever follows the last blank, so a MODEL line must not end in blanks.
    if (name == "MODEL")
      name += " " + l.substr(l.find_last_of(' ') + 1);
    o.push_back(name);
  }
  return o;
}

using Outline = std::vector<std::string>;

// Records outside the models, here HEADER, CONECT and END, are kept along with the chosen model,
// while MASTER is dropped.
TEST(InputRecords, FirstPassKeepsFirstModelAndNotesTheNext) {
  freshRun();
  Read r = readInput(threeModels);
  EXPECT_EQ(outline(r.kept), (Outline{"HEADER", "MODEL 1", "ATOM 1.000", "ATOM 1.500", "ENDMDL",
                                      "CONECT", "END"}));
  // Model 3 is skipped as well, but the next model stays the first one after the chosen model: 2,
  // not 3.
  EXPECT_EQ(ModelNext, 2);
  EXPECT_TRUE(ModelPass.anotherFollows);
  EXPECT_TRUE(ModelPass.foundModel);
  EXPECT_EQ(r.err,
            "Processing Model 1, for now skipping model 2\n"
            "Processing Model 1, for now skipping model 3\n");
}

// A later pass reads the same text from the start, so models on both sides of the chosen one are
// skipped. The test sets ordinal and ModelToProcess together; they agree here because the models
// are numbered 1, 2, 3.
TEST(InputRecords, LaterPassKeepsItsModelInFileOrder) {
  freshRun();
  ModelPass.ordinal = 2;
  ModelToProcess = 2;
  Read r = readInput(threeModels);
  EXPECT_EQ(outline(r.kept),
            (Outline{"HEADER", "MODEL 2", "ATOM 2.000", "ENDMDL", "CONECT", "END"}));
  // Only a model after the chosen one can be next: model 1 was skipped too, yet the result is 3.
  EXPECT_EQ(ModelNext, 3);
  EXPECT_EQ(r.err,
            "Processing Model 2, for now skipping model 1\n"
            "Processing Model 2, for now skipping model 3\n");
}

// Models 1 and 2 are skipped in this pass but come before the chosen one, so they must not
// announce a further pass.
TEST(InputRecords, LastModelHasNoSuccessor) {
  freshRun();
  ModelPass.ordinal = 3;
  ModelToProcess = 3;
  Read r = readInput(threeModels);
  EXPECT_EQ(outline(r.kept),
            (Outline{"HEADER", "MODEL 3", "ATOM 3.000", "ENDMDL", "CONECT", "END"}));
  EXPECT_FALSE(ModelPass.anotherFollows);
}

// With ModelSpecified set, ModelToProcess alone picks the model, and ordinal is left as freshRun
// made it.
TEST(InputRecords, SpecifiedModelIsChosenByNumber) {
  freshRun();
  ModelToProcess = 2;
  ModelSpecified = 1;
  Read r = readInput(threeModels);
  EXPECT_EQ(outline(r.kept),
            (Outline{"HEADER", "MODEL 2", "ATOM 2.000", "ENDMDL", "CONECT", "END"}));
  // A specified model is the only one wanted, so nothing is noted as next although model 3 follows
  // in the input. The skip messages also change, since "for now" would promise a later pass.
  EXPECT_EQ(ModelNext, 0);
  EXPECT_FALSE(ModelPass.anotherFollows);
  EXPECT_EQ(r.err,
            "Model 2 specified, skipping model 1\n"
            "Model 2 specified, skipping model 3\n");
}

// Numbering need not start at 1. The first MODEL record decides ModelToProcess, which drops to 0
// here, and the model numbered 1 then becomes the next one.
TEST(InputRecords, FirstPassTakesTheNumberOfTheFirstModel) {
  freshRun();
  const std::string fromZero = "MODEL        0\n" + atomLine("ATOM", 1, " N", "GLY", 1.0, " N") +
                               "\nENDMDL\nMODEL        1\n" +
                               atomLine("ATOM", 1, " N", "GLY", 2.0, " N") + "\nENDMDL\n";
  Read r = readInput(fromZero);
  EXPECT_EQ(outline(r.kept), (Outline{"MODEL 0", "ATOM 1.000", "ENDMDL"}));
  EXPECT_EQ(ModelToProcess, 0);
  EXPECT_EQ(ModelNext, 1);
  EXPECT_TRUE(ModelPass.anotherFollows);
}

// Every line is typed before model selection, so an atom name whose element cannot
// be told is reported even inside a model this pass skips.
TEST(InputRecords, AtomsOfSkippedModelsAreTypedToo) {
  freshRun();
  // The warning below must appear even with Verbose off, unlike the skip reports; turning it off
  // also keeps those reports out of err.
  Verbose = false;
  // The second atom has a blank element field and the name " QQ1", so neither the field nor the
  // name tells its element.
  const std::string text = "MODEL        1\n" + atomLine("ATOM", 1, " N", "GLY", 1.0, " N") +
                           "\nENDMDL\nMODEL        2\n" +
                           atomLine("HETATM", 1, " QQ1", "XYZ", 2.0, "  ") + "\nENDMDL\n";
  Read r = readInput(text);
  EXPECT_EQ(outline(r.kept), (Outline{"MODEL 1", "ATOM 1.000", "ENDMDL"}));
  EXPECT_NE(r.err.find("WARNING: atom  QQ1 from XYZ"), std::string::npos) << r.err;
}

// Compared with the first-pass test, only CONECT disappears from the outline. MASTER is absent
// from both, so its removal does not depend on KeepConnections.
TEST(InputRecords, ConnectionsDroppedOnRequestMasterAlways) {
  freshRun();
  KeepConnections = false;
  Read r = readInput(threeModels);
  EXPECT_EQ(outline(r.kept),
            (Outline{"HEADER", "MODEL 1", "ATOM 1.000", "ATOM 1.500", "ENDMDL", "END"}));
}

TEST(InputRecords, QuietSuppressesSkipReports) {
  freshRun();
  Verbose = false;
  EXPECT_EQ(readInput(threeModels).err, "");
}

// Both atoms have blank element fields, so the names " AD1" and " AD2" have to be interpreted. The
// tally counts atoms, giving 2 for the two lines.
TEST(InputRecords, CountsMarkedAmbiguousNames) {
  freshRun();
  Read r = readInput(atomLine("ATOM", 1, " AD1", "ASN", 1.0, "  ") + "\n" +
                     atomLine("ATOM", 2, " AD2", "ASN", 1.0, "  ") + "\n");
  EXPECT_EQ(Tally._ambigNamesMarked, 2);
}

// ---- trimming ----------------------------------------------------------------

TEST(DropHydrogens, RemovesHydrogenRecordsAndTheirCompanions) {
  // The input pairs each kind of companion record with the hydrogen of serial 2, and gives the
  // nitrogen an ANISOU of its own. Dropping every ANISOU would therefore fail the test just as
  // keeping the hydrogen's would.
  freshRun();
  std::string anisouH = "ANISOU    2  H   GLY A   1      100    100    100      0      0      0           H";
  std::string anisouN = "ANISOU    1  N   GLY A   1      100    100    100      0      0      0           N";
  std::string sigatmH = "SIGATM    2  H   GLY A   1       0.010   0.010   0.010  0.00  0.00           H";
  std::string siguijH = "SIGUIJ    2  H   GLY A   1       10     10     10      0      0      0           H";
  const std::string text = atomLine("ATOM", 1, " N", "GLY", 1.0, " N") + "\n" + anisouN + "\n" +
                           atomLine("ATOM", 2, " H", "GLY", 1.5, " H") + "\n" + anisouH + "\n" +
                           sigatmH + "\n" + siguijH + "\n" +
                           atomLine("HETATM", 3, " H1", "LIG", 4.0, " H") + "\n" +
                           atomLine("HETATM", 4, " C1", "LIG", 5.0, " C") + "\n";
  std::istringstream in(text);
  PDBrecList records;
  inputRecords(in, records);
  dropHydrogens(records);
  // The single ANISOU left belongs to the nitrogen; outline shows no coordinate for it because it
  // is not an atom record.
  EXPECT_EQ(outline(lines(records)), (Outline{"ATOM 1.000", "ANISOU", "HETATM 5.000"}));
  // Companion records are not counted. The total of 2 is the ATOM " H" plus the HETATM " H1", and
  // the het count of 1 is a part of that total, not an addition to it.
  EXPECT_EQ(Tally._removedH, 2);
  EXPECT_EQ(Tally._removedHetH, 1);
}

// ---- atom registration and the insertion point ----------------------------------

struct ScanCase {
  // A label for the case, shown in failure messages; it plays no part in the checks.
  const char* what;
  std::string text;
  int insertionIndex;  // -1 for the end of the list
  // foundH is the total and includes the het hydrogens; foundHetH is the part of it on het groups.
  int foundH, foundHetH;
};
// GoogleTest finds this overload by argument lookup and prints the label; without it, a failing
// case would be shown as raw bytes.
void PrintTo(const ScanCase& c, std::ostream* os) { *os << c.what; }

class ScanTest : public testing::TestWithParam<ScanCase> {};

// Reads the text as a pass would, then lets scanAndGroupRecords set the position and update the
// tally. Both the list and the position must stay in scope until the checks are done, since the
// position points into the list.
TEST_P(ScanTest, InsertionPointAndFoundHydrogens) {
  const ScanCase& c = GetParam();
  SCOPED_TRACE(c.what);
  freshRun();
  std::istringstream in(c.text);
  PDBrecList records;
  inputRecords(in, records);
  PassStages stages;
  RecordPosition at;
  scanAndGroupRecords(records, stages, at);
  // The end of the list is compared directly, because its distance would vary with the number of
  // records.
  if (c.insertionIndex < 0)
    EXPECT_TRUE(at == records.end());
  else
    EXPECT_EQ(std::distance(records.begin(), at), c.insertionIndex);
  EXPECT_EQ(Tally._foundH, c.foundH);
  EXPECT_EQ(Tally._foundHetH, c.foundHetH);
}

// The position is the first MODEL or atom record, or the first record when there is neither. In
// "first atom", HEADER and REMARK take indexes 0 and 1, so the result is 2; only the HETATM is a
// hydrogen, and it raises both counts to 1. In "model before atoms", MODEL at index 1 wins over
// the atom at index 2.
INSTANTIATE_TEST_SUITE_P(
    RunDriver, ScanTest,
    testing::Values(
        ScanCase{"empty list", "", -1, 0, 0},
        ScanCase{"no atoms: first record", "HEADER    X\nREMARK   1 A\n", 0, 0, 0},
        ScanCase{"first atom", "HEADER    X\nREMARK   1 A\n" +
                                   atomLine("ATOM", 1, " N", "GLY", 1.0, " N") + "\n" +
                                   atomLine("HETATM", 2, " H1", "LIG", 1.0, " H") + "\n",
                 2, 1, 1},
        ScanCase{"model before atoms", "HEADER    X\nMODEL        1\n" +
                                           atomLine("ATOM", 1, " H", "GLY", 1.0, " H") +
                                           "\nENDMDL\n",
                 1, 1, 0}));

// ---- output ---------------------------------------------------------------------

TEST(OutputRecords, WritesValidRecordsOnly) {
  freshRun();
  std::istringstream in("HEADER    X\n" + atomLine("ATOM", 1, " N", "GLY", 1.0, " N") +
                        "\nEND\n");
  PDBrecList records;
  inputRecords(in, records);
  (*std::next(records.begin()))->valid(false);
  std::ostringstream out;
  outputRecords(out, records);
  EXPECT_EQ(out.str(), "HEADER    X\nEND\n");
}

// ---- reports ----------------------------------------------------------------------

TEST(Reports, PassStartVariants) {
  // The four reports share one set of globals, and each step builds on the changes made before it.
  freshRun();
  std::ostringstream named, standardInput, string, trimmed;
  reportPassStart(named, "a.pdb");
  EXPECT_EQ(named.str(), bannerLine() + "\nProcessing file: \"a.pdb\"\n" +
                             "Database of HETATM connections: \"" + DBfilename + "\"\n");
  // A null name stands for standard input. The model line appears for a number other than 1, and
  // switching off ProcessConnHydOnHets removes the database line.
  ModelToProcess = 3;
  ProcessConnHydOnHets = false;
  reportPassStart(standardInput, nullptr);
  EXPECT_EQ(standardInput.str(), bannerLine() + "\nProcessing file: --standard input--\n" +
                                     "Using Model: \"3\"\n");
  // With StringInput set, a null name means the string argument instead of standard input. Going
  // back to model 1 removes the model line.
  StringInput = true;
  ModelToProcess = 1;
  reportPassStart(string, nullptr);
  EXPECT_EQ(string.str(), bannerLine() + "\nProcessing input string\n");
  // Trimming needs no het dictionary, so its line stays out even with ProcessConnHydOnHets on
  // again. StringInput is still set, but a given name takes precedence.
  ProcessConnHydOnHets = true;
  RemoveHydrogens = true;
  reportPassStart(trimmed, "a.pdb");
  EXPECT_EQ(trimmed.str(), bannerLine() + "\nProcessing file: \"a.pdb\"\n");
}

// Pins the whole text, line order included, for untouched settings. The two tests after it show
// which lines appear, change or vanish when settings differ.
TEST(Reports, SettingsWithDefaults) {
  freshRun();
  std::ostringstream os;
  reportSettings(os);
  EXPECT_EQ(os.str(),
            "VDW dot density = 16/A^2\n"
            "Orientation penalty scale = 1 (100%)\n"
            "Eliminate contacts within 3 bonds.\n"
            "Ignore atoms with |occupancy| <= 0.01 during adjustments.\n"
            "Waters ignored if B-Factor >= 40 or |occupancy| < 0.66\n"
            "Aromatic rings in amino acids accept hydrogen bonds.\n"
            "Building or keeping OH & SH Hydrogens.\n"
            "Rotating NH3 Hydrogens.\n"
            "Processing Met methyls.\n");
}

TEST(Reports, SettingsWithEveryOptionalLine) {
  // The optional lines do not all come at the end: the orientation file and the 'A' conformations
  // precede the dot density, and the probe radius follows it.
  freshRun();
  OFile = "fix.txt";
  DoOnlyAltA = true;
  ProbeRadius = 0.25f;
  // The scale is printed both as it is and as a whole percentage: 0.333 gives 33.3, shown as 33%.
  PenaltyMagnitude = 0.333f;
  BuildHisHydrogens = true;
  // This one setting adds two lines: the flipping itself and the legend for the '!' marks.
  DemandFlipAllHNQs = true;
  RotExistingOH = true;
  NeutralTermini = true;
  // "Rotating ALL methyls." takes the place of the line about Met methyls seen with the defaults.
  DemandRotAllMethyls = true;
  UseSEGIDtoChainMap = false;
  std::ostringstream os;
  reportSettings(os);
  EXPECT_EQ(os.str(),
            "Using orientation info in \"fix.txt\".\n"
            "Processing only 'A' conformations.\n"
            "VDW dot density = 16/A^2\n"
            "Probe radius = 0.25A\n"
            "Orientation penalty scale = 0.333 (33%)\n"
            "Eliminate contacts within 3 bonds.\n"
            "Ignore atoms with |occupancy| <= 0.01 during adjustments.\n"
            "Waters ignored if B-Factor >= 40 or |occupancy| < 0.66\n"
            "Aromatic rings in amino acids accept hydrogen bonds.\n"
            "Building His ring NH Hydrogens.\n"
            "Flipping Asn, Gln and His groups.\n"
            "For each flip state, bumps where gap is more than 0.4A are indicated with '!'.\n"
            "Building or keeping OH & SH Hydrogens.\n"
            "Rotating existing OH & SH Hydrogens\n"
            "Adding \"amide\" Hydrogens to chain breaks.\n"
            "Rotating NH3 Hydrogens.\n"
            "Rotating ALL methyls.\n");
}

TEST(Reports, SettingsWithGroupsOff) {
  freshRun();
  // A zero penalty replaces the scale line with its own wording instead of printing a scale of 0
  // (0%).
  PenaltyMagnitude = 0.0f;
  SaveOHetcHydrogens = false;
  DemandRotNH3 = false;
  OKProcessMetMe = false;
  DemandRotExisting = true;
  // Has no line of its own in this report: with SaveOHetcHydrogens off the existing OH and SH
  // hydrogens are dropped, leaving none to rotate.
  RotExistingOH = true;
  std::ostringstream os;
  reportSettings(os);
  EXPECT_EQ(os.str(),
            "VDW dot density = 16/A^2\n"
            "No Orientation penalty (-penalty0.0)\n"
            "Eliminate contacts within 3 bonds.\n"
            "Ignore atoms with |occupancy| <= 0.01 during adjustments.\n"
            "Waters ignored if B-Factor >= 40 or |occupancy| < 0.66\n"
            "Aromatic rings in amino acids accept hydrogen bonds.\n"
            "Dropping existing OH & SH Hydrogens.\n"
            "Not processing Met methyls.\n"
            "Rotating pre-existing groups.\n");
}

TEST(Reports, CountsAndSummaryLines) {
  freshRun();
  // The values go to the fields by position, so a change in the order of TallyCounts changes their
  // meaning. In pairs of total and het part they are found 5 and 2, removed 1 and 0, added 7 and
  // 3, standardized 4 and 1.
  Tally = TallyCounts{5, 2, 1, 0, 7, 3, 4, 1, 0, 0};
  std::ostringstream counts, summary;
  reportCounts(counts);
  EXPECT_EQ(counts.str(),
            "Found 5 hydrogens (2 hets)\n"
            "Standardized 4 hydrogens (1 hets)\n"
            "Added 7 hydrogens (3 hets)\n"
            "Removed 1 hydrogens (0 hets)\n");
  writeSummaryLines(summary);
  // The summary line always carries adj, even as 0, whereas the report above leaves out its
  // adjusted line when there is nothing to count.
  EXPECT_EQ(summary.str(), "USER  MOD hapsel.3.16.111118 H: found=5, std=4, add=7, rem=1, adj=0\n");

  // Nonzero counts bring out the two conditional lines of the report, in this order and right
  // after the removed line.
  Tally._adjustedGroups = 2;
  Tally._ambigNamesMarked = 3;
  std::ostringstream counts2, summary2;
  reportCounts(counts2);
  EXPECT_NE(counts2.str().find("Removed 1 hydrogens (0 hets)\nAdjusted 2 group(s)\n"
                               "Renamed and marked 3 ambiguous 'A' atom name(s)\n"),
            std::string::npos);
  // The ambiguous names get a second USER  MOD line of their own; the first line differs from
  // before only in adj=2.
  writeSummaryLines(summary2);
  EXPECT_EQ(summary2.str(),
            "USER  MOD hapsel.3.16.111118 H: found=5, std=4, add=7, rem=1, adj=2\n"
            "USER  MOD renamed 3 ambiguous 'A' atoms (marked in segID field)\n");
}

TEST(Reports, TrimSummaryAndClosing) {
  freshRun();
  // Again a total and its het part: 4 of the 9 removed hydrogens were on het groups.
  Tally._removedH = 9;
  Tally._removedHetH = 4;
  std::ostringstream trim, closing;
  writeTrimSummaryLine(trim);
  EXPECT_EQ(trim.str(), "USER  MOD hapsel.3.16.111118 removed 9 hydrogens (4 hets)\n");
  // The citation and the readme path come from the program's own definitions, so only the wording
  // around them is fixed here.
  reportClosing(closing);
  EXPECT_EQ(closing.str(), std::string("If you publish work which uses hapsel, please cite:\n") +
                               LiteratureReference + "\nFor more information see " +
                               readmePath() + "\n");
}

// ---- whole passes in process ---------------------------------------------------------

struct Pass {
  // The two outputs of a pass: the records written and the messages sent to standard error.
  std::string out, err;
};

// Runs one complete pass over the text. The null name makes the report speak of standard input,
// and the output stream is a string, so no file is involved.
Pass runPass(const std::string& text) {
  std::istringstream in(text);
  std::ostringstream out;
  testing::internal::CaptureStderr();
  processPDBfile(in, nullptr, out);
  return {out.str(), testing::internal::GetCapturedStderr()};
}

// The summary line precedes even HEADER. Only model 1 is written and counted: its one hydrogen
// gives found=1.
TEST(ProcessPDBfile, WritesSummaryThenRecords) {
  freshRun();
  Verbose = false;
  Pass p = runPass(threeModels);
  EXPECT_EQ(p.out, "USER  MOD hapsel.3.16.111118 H: found=1, std=0, add=0, rem=0, adj=0\n"
                   "HEADER    TEST STRUCTURE\n"
                   "MODEL        1\n" +
                       atomLine("ATOM", 1, " N", "GLY", 1.0, " N") + "\n" +
                       atomLine("ATOM", 2, " H", "GLY", 1.5, " H") + "\n" +
                       "ENDMDL\n"
                       "CONECT    1    2\n"
                       "END\n");
  EXPECT_EQ(p.err, "");
}

TEST(ProcessPDBfile, TrimWritesRemovalLineAndNoHydrogens) {
  freshRun();
  Verbose = false;
  RemoveHydrogens = true;
  Pass p = runPass(threeModels);
  // The removal line replaces the usual summary. The total is 1 because only the chosen model's
  // hydrogen was in the list, and CONECT is written as it was read.
  EXPECT_EQ(p.out, "USER  MOD hapsel.3.16.111118 removed 1 hydrogens (0 hets)\n"
                   "HEADER    TEST STRUCTURE\n"
                   "MODEL        1\n" +
                       atomLine("ATOM", 1, " N", "GLY", 1.0, " N") + "\n" +
                       "ENDMDL\n"
                       "CONECT    1    2\n"
                       "END\n");
}

TEST(ProcessPDBfile, VerboseReportOrder) {
  freshRun();
  Pass p = runPass(threeModels);
  const std::string& e = p.err;
  // Gives the offset of the first occurrence, so comparing two offsets compares the order in which
  // the messages were printed.
  const auto at = [&](const char* text) { return e.find(text); };
  EXPECT_LT(at("Processing file: --standard input--"), at("for now skipping model 2"));
  EXPECT_LT(at("for now skipping model 3"), at("VDW dot density"));
  EXPECT_LT(at("Processing Met methyls."), at("Found 1 hydrogens (0 hets)"));
  EXPECT_LT(at("Removed 0 hydrogens (0 hets)"), at("If you publish work"));
  // Searching backwards from position 0 can match only at the very start, so this says that the
  // report begins with the banner.
  EXPECT_EQ(e.rfind(bannerLine(), 0), 0u);
}

// The input holds models 1 to 3. Asking for 7 stops the pass before any output, with not even a
// summary line, and the error is reported although Verbose is off.
TEST(ProcessPDBfile, SpecifiedModelMissingWritesNothing) {
  freshRun();
  ModelToProcess = 7;
  ModelSpecified = 1;
  Verbose = false;
  Pass p = runPass(threeModels);
  EXPECT_EQ(p.out, "");
  EXPECT_EQ(p.err, "*error* model 7 is not in the input\n");
  EXPECT_EQ(ReturnCodeGlobal, 1);
}

TEST(ProcessPDBfile, ModelOneOfAFileWithoutModels) {
  freshRun();
  // Input without MODEL records counts as model 1, so asking for that number succeeds and asking
  // for 2 fails.
  ModelSpecified = 1;
  Verbose = false;
  Pass p = runPass(atomLine("ATOM", 1, " N", "GLY", 1.0, " N") + "\n");
  EXPECT_EQ(ReturnCodeGlobal, 0);
  EXPECT_NE(p.out.find("ATOM      1"), std::string::npos);
  // Needed between the two runs as well: it puts back the settings and clears the return code and
  // counts of the first one.
  freshRun();
  ModelSpecified = 1;
  ModelToProcess = 2;
  Verbose = false;
  p = runPass(atomLine("ATOM", 1, " N", "GLY", 1.0, " N") + "\n");
  EXPECT_EQ(ReturnCodeGlobal, 1);
  EXPECT_EQ(p.out, "");
}

TEST(ProcessInputArgument, StringWithoutTextIsAnEmptyInput) {
  freshRun();
  StringInput = true;
  Verbose = false;
  std::ostringstream out;
  // A null argument with StringInput set is read as empty text, not as an error. The pass still
  // runs to its end, returns 0 and writes a summary line with zero counts.
  EXPECT_EQ(processInputArgument(nullptr, out), 0);
  EXPECT_EQ(out.str(), "USER  MOD hapsel.3.16.111118 H: found=0, std=0, add=0, rem=0, adj=0\n");
}

}  // namespace
