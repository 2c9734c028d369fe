// Command line: every option row, its abbreviations and values, the recoverable
// messages, and (through the built binary) every informational and fatal exit.
#include "hapsel/CommandLine.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "RunBinary.h"
#include "hapsel/Version.h"
#include "toolclasses/RunSettings.h"

namespace {

// Result of one parse. The returned pointer is split in two because a std::string cannot hold
// null: inputIsNull records a null return, which stands for standard input, and input holds the
// text otherwise. err stays empty when the parse ran without capture.
struct Parsed {
  bool inputIsNull = true;
  std::string input;
  std::string err;
};

// Parses one command line from the initial settings; standard error is captured
// unless the parse is expected to end the process.
Parsed parseFresh(const std::vector<std::string>& args, bool capture = true) {
  // The settings are process-wide, so whatever an earlier parse changed would still be there. Many
  // rows check values that their arguments leave alone, such as MinNTermResNo staying 1 after a
  // rejected "-N-5", and these hold only from a fresh start.
  resetRunSettings();
  // The program name takes slot 0, as in main's argv, so the cases list only the real arguments.
  // The vector must be complete before any pointer into it is taken, since a later insertion could
  // move the strings and leave argv dangling.
  std::vector<std::string> storage{"hapsel"};
  storage.insert(storage.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : storage)
    argv.push_back(a.data());
  // Ends the array the way main's argv ends. The null is not counted: for {"-T", "in.pdb"} argc is
  // 3 while argv has 4 entries.
  argv.push_back(nullptr);

  Parsed p;
  // A parse that ends the process must run with capture off. Captured text goes to a temporary
  // file, so a death test's child would exit without its message reaching the stream that
  // EXPECT_EXIT matches.
  if (capture)
    testing::internal::CaptureStderr();
  const char* input = parseCommandLine(static_cast<int>(storage.size()), argv.data());
  if (capture)
    p.err = testing::internal::GetCapturedStderr();
  // The null test has to guard the copy, as building a std::string from a null pointer is
  // undefined. The copy is made here, while the local argument strings are alive, so the result
  // does not depend on them after the return.
  p.inputIsNull = input == nullptr;
  if (input)
    p.input = input;
  return p;
}

// The four settings that -FLIP, -NOFLIP, -BUILD and -NOBUILD all switch on. Those options are told
// apart by PenaltyMagnitude instead: the rows expect 1 for -FLIP and -BUILD, 9999 for -NOFLIP, and
// the given number for -NOBUILD.
bool flipFamilyOn() {
  return BuildHisHydrogens && SaveOHetcHydrogens && RotExistingOH && DemandFlipAllHNQs;
}

// One row of the option table: the arguments without the program name, and what must hold after
// they are parsed.
struct OptionCase {
  const char* what;
  std::vector<std::string> args;
  const char* input;  // expected input argument; null for standard input
  // A plain function pointer, so the lambdas in the table cannot capture anything. They read the
  // global settings directly and must therefore run before the next parse resets them.
  void (*check)();
  // An empty string is an expectation too: the parser must then have printed nothing.
  const char* err;    // expected standard error, exactly
};
// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the same
// namespace as OptionCase. Without it a failing row would be shown as raw bytes instead of its
// description.
void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.what; }

// Each row is a test of its own and starts from reset settings, so rows do not depend on their
// order. Within a row the order of arguments does count: "-PEN3" before "-NOBUILD" shows that a
// missing value leaves the penalty at 3, and "-ONLTA" before "-ALLALT" shows that the second
// really clears what the first set.
const OptionCase optionCases[] = {
    {"-STRING takes the text as input", {"-STRING", "ATOM"}, "ATOM",
     [] { EXPECT_TRUE(StringInput); }, ""},
    {"-STRING with two texts keeps the last", {"-STRING", "one", "two"}, "two",
     [] { EXPECT_TRUE(StringInput); }, ""},
    {"-STRING text before the flag", {"text", "-string"}, "text",
     [] { EXPECT_TRUE(StringInput); }, ""},
    {"-FLIP", {"-FLIP", "in.pdb"}, "in.pdb",
     [] { EXPECT_TRUE(flipFamilyOn()); EXPECT_FLOAT_EQ(PenaltyMagnitude, 1.0f); }, ""},
    {"-FLIPPED matches FLIP in full", {"-flipped", "in.pdb"}, "in.pdb",
     [] { EXPECT_TRUE(flipFamilyOn()); }, ""},
    {"-FLIPs behaves as -FLIP", {"-FLIPs", "in.pdb"}, "in.pdb",
     [] { EXPECT_TRUE(flipFamilyOn()); }, ""},
    {"-NOFLIP", {"-NOFLIP", "in.pdb"}, "in.pdb",
     [] { EXPECT_TRUE(flipFamilyOn()); EXPECT_FLOAT_EQ(PenaltyMagnitude, 9999.0f); }, ""},
    {"-BUILD", {"-BUILD", "in.pdb"}, "in.pdb",
     [] { EXPECT_TRUE(flipFamilyOn()); EXPECT_FLOAT_EQ(PenaltyMagnitude, 1.0f); }, ""},
    {"-NOBUILD200", {"-NOBUILD200", "in.pdb"}, "in.pdb",
     [] { EXPECT_TRUE(flipFamilyOn()); EXPECT_FLOAT_EQ(PenaltyMagnitude, 200.0f); }, ""},
    {"-NOBUILD without a value keeps the penalty", {"-PEN3", "-NOBUILD", "in.pdb"}, "in.pdb",
     [] { EXPECT_TRUE(flipFamilyOn()); EXPECT_FLOAT_EQ(PenaltyMagnitude, 3.0f); }, ""},
    {"-NOBUILD0 is accepted", {"-NOBUILD0", "in.pdb"}, "in.pdb",
     [] { EXPECT_TRUE(flipFamilyOn()); EXPECT_FLOAT_EQ(PenaltyMagnitude, 0.0f); }, ""},
    {"-Quiet", {"-q", "in.pdb"}, "in.pdb", [] { EXPECT_FALSE(Verbose); }, ""},
    {"-NOTICKs", {"-NOTICK", "in.pdb"}, "in.pdb", [] { EXPECT_FALSE(ShowCliqueTicks); }, ""},
    {"-SHOWSCore", {"-SHOWSC", "in.pdb"}, "in.pdb", [] { EXPECT_TRUE(ShowOrientScore); }, ""},
    {"-NOCon", {"-NOC", "in.pdb"}, "in.pdb", [] { EXPECT_FALSE(KeepConnections); }, ""},
    {"-NOCONNECT matches NOCon in full", {"-NOCONNECT", "in.pdb"}, "in.pdb",
     [] { EXPECT_FALSE(KeepConnections); }, ""},
    {"-NOROTMET", {"-NOROTMET", "in.pdb"}, "in.pdb", [] { EXPECT_FALSE(OKProcessMetMe); }, ""},
    {"-NOADJust", {"-NOADJ", "in.pdb"}, "in.pdb", [] { EXPECT_FALSE(OKtoAdjust); }, ""},
    {"-HIS", {"-his", "in.pdb"}, "in.pdb", [] { EXPECT_TRUE(BuildHisHydrogens); }, ""},
    {"-OH after -NOOH", {"-NOOH", "-OH", "in.pdb"}, "in.pdb",
     [] { EXPECT_TRUE(SaveOHetcHydrogens); }, ""},
    {"-NOOH", {"-NOOH", "in.pdb"}, "in.pdb", [] { EXPECT_FALSE(SaveOHetcHydrogens); }, ""},
    {"-Xplor", {"-X", "in.pdb"}, "in.pdb",
     [] { EXPECT_TRUE(UseXplorNames); EXPECT_FALSE(UseOldNames); }, ""},
    // The old-format file is looked for beside the generated dictionary, even when
    // only the build tree holds that one.
    {"-OLDpdb switches dictionary, same directory", {"-OLD", "in.pdb"}, "in.pdb",
     [] {
       EXPECT_TRUE(UseOldNames);
       // The expected path is the new dictionary's path with its file name replaced. For
       // "/a/b/new.txt" the last slash is at 4, so substr(0, 5) keeps "/a/b/" and the old name is
       // appended. With no slash, rfind gives npos, npos + 1 wraps to 0, and only the bare old
       // name is left.
       const std::string fresh = defaultDictionaryPath(NewHetDictName);
       EXPECT_EQ(DBfilename, fresh.substr(0, fresh.rfind('/') + 1) + OldHetDictName);
     },
     ""},
    {"-OLDpdb then -DB uses the -DB file", {"-OLDpdb", "-DB", "x.txt", "in.pdb"}, "in.pdb",
     [] { EXPECT_EQ(DBfilename, "x.txt"); }, ""},
    {"-DB then -OLDpdb uses the old default", {"-DB", "x.txt", "-OLDpdb", "in.pdb"}, "in.pdb",
     [] { EXPECT_EQ(DBfilename, defaultDictionaryPath(OldHetDictName)); }, ""},
    {"-BBmodel", {"-BB", "in.pdb"}, "in.pdb", [] { EXPECT_TRUE(BackBoneModel); }, ""},
    {"-Trim", {"-T", "in.pdb"}, "in.pdb", [] { EXPECT_TRUE(RemoveHydrogens); }, ""},
    {"-Keep", {"-K", "in.pdb"}, "in.pdb", [] { EXPECT_FALSE(StandardizeRHBondLengths); }, ""},
    {"-ALLMETHYLS", {"-ALLMETHYLS", "in.pdb"}, "in.pdb",
     [] { EXPECT_TRUE(DemandRotAllMethyls); }, ""},
    {"-ROTEXist", {"-ROTEX", "in.pdb"}, "in.pdb", [] { EXPECT_TRUE(DemandRotExisting); }, ""},
    {"-ADDNHATGAP", {"-ADDNHATGAP", "in.pdb"}, "in.pdb", [] { EXPECT_TRUE(NeutralTermini); }, ""},
    {"-ROTNH3 after -NOROTNH3", {"-NOROTNH3", "-ROTNH3", "in.pdb"}, "in.pdb",
     [] { EXPECT_TRUE(DemandRotNH3); }, ""},
    {"-NOROTNH3", {"-NOROTNH3", "in.pdb"}, "in.pdb", [] { EXPECT_FALSE(DemandRotNH3); }, ""},
    {"-ROTEXOH", {"-ROTEXOH", "in.pdb"}, "in.pdb",
     [] { EXPECT_TRUE(RotExistingOH); EXPECT_FALSE(DemandRotExisting); }, ""},
    // A lone segment token installs no pair, so the process-wide map stays empty.
    {"-SEGIDmap consumes the next argument", {"-SEGID", "-A", "in.pdb"}, "in.pdb",
     [] { EXPECT_TRUE(UseSEGIDtoChainMap); }, ""},
    {"-SEGIDmap as last argument", {"in.pdb", "-SEGIDmap"}, "in.pdb",
     [] { EXPECT_FALSE(UseSEGIDtoChainMap); }, "no mapping info after -SEGIDmap flag\n"},
    {"-N5", {"-N5", "in.pdb"}, "in.pdb", [] { EXPECT_EQ(MinNTermResNo, 5); }, ""},
    {"-Nterm without value", {"-Nterm", "in.pdb"}, "in.pdb",
     [] { EXPECT_EQ(MinNTermResNo, 0); }, ""},
    {"-M2", {"-M2", "in.pdb"}, "in.pdb",
     [] { EXPECT_EQ(ModelToProcess, 2); EXPECT_EQ(ModelSpecified, 1); }, ""},
    {"-Model without value", {"-Model", "in.pdb"}, "in.pdb",
     [] { EXPECT_EQ(ModelToProcess, 0); EXPECT_EQ(ModelSpecified, 1); }, ""},
    {"-ONLTA", {"-ONLTA", "in.pdb"}, "in.pdb", [] { EXPECT_TRUE(DoOnlyAltA); }, ""},
    {"-ONLYA, as the help spells it", {"-onlya", "in.pdb"}, "in.pdb",
     [] { EXPECT_TRUE(DoOnlyAltA); }, ""},
    {"-ONLY is too short", {"-ONLY", "in.pdb"}, "in.pdb", [] { EXPECT_FALSE(DoOnlyAltA); },
     "unrecognized flag, \"-ONLY\", ignored.\n"},
    {"-ALLALT after -ONLTA", {"-ONLTA", "-ALLALT", "in.pdb"}, "in.pdb",
     [] { EXPECT_FALSE(DoOnlyAltA); }, ""},
    {"-CHARGEs", {"-CHARGES", "in.pdb"}, "in.pdb", [] { EXPECT_TRUE(ShowCharges); }, ""},
    {"-CHARG is unrecognized", {"-CHARG", "in.pdb"}, "in.pdb", [] { EXPECT_FALSE(ShowCharges); },
     "unrecognized flag, \"-CHARG\", ignored.\n"},
    {"-NOHETh", {"-NOHET", "in.pdb"}, "in.pdb", [] { EXPECT_FALSE(ProcessConnHydOnHets); }, ""},
    {"-DENSity", {"-DENS2.5", "in.pdb"}, "in.pdb", [] { EXPECT_FLOAT_EQ(VdwDotDensity, 2.5f); }, ""},
    {"-DENSITY16 reads after the full keyword", {"-DENSITY8", "in.pdb"}, "in.pdb",
     [] { EXPECT_FLOAT_EQ(VdwDotDensity, 8.0f); }, ""},
    {"-PEN2", {"-PEN2", "in.pdb"}, "in.pdb", [] { EXPECT_FLOAT_EQ(PenaltyMagnitude, 2.0f); }, ""},
    {"-PENalty2", {"-PENalty2", "in.pdb"}, "in.pdb",
     [] { EXPECT_FLOAT_EQ(PenaltyMagnitude, 2.0f); }, ""},
    {"-PENal.5", {"-PENal.5", "in.pdb"}, "in.pdb",
     [] { EXPECT_FLOAT_EQ(PenaltyMagnitude, 0.5f); }, ""},
    {"negative value after the full keyword", {"-Nterm-5", "in.pdb"}, "in.pdb",
     [] { EXPECT_EQ(MinNTermResNo, -5); }, ""},
    {"negative value after an abbreviation", {"-N-5", "in.pdb"}, "in.pdb",
     [] { EXPECT_EQ(MinNTermResNo, 1); }, "unrecognized flag, \"-N-5\", ignored.\n"},
    {"-RADius", {"-RAD1.4", "in.pdb"}, "in.pdb", [] { EXPECT_FLOAT_EQ(ProbeRadius, 1.4f); }, ""},
    {"-NBonds", {"-NB4", "in.pdb"}, "in.pdb", [] { EXPECT_EQ(NBondCutoff, 4); }, ""},
    {"-OCCcutoff", {"-OCC0.2", "in.pdb"}, "in.pdb",
     [] { EXPECT_FLOAT_EQ(OccupancyCutoff, 0.2f); }, ""},
    {"-H2OBcutoff reads an integer", {"-H2OB30", "in.pdb"}, "in.pdb",
     [] { EXPECT_FLOAT_EQ(WaterBcutoff, 30.0f); }, ""},
    {"-H2OOCCcutoff", {"-H2OOCC0.5", "in.pdb"}, "in.pdb",
     [] { EXPECT_FLOAT_EQ(WaterOCCcutoff, 0.5f); }, ""},
    {"-HBREGcutoff", {"-HBREG0.7", "in.pdb"}, "in.pdb",
     [] { EXPECT_FLOAT_EQ(MinRegHBgap, 0.7f); }, ""},
    {"-HBCHargedcutoff", {"-HBCH0.9", "in.pdb"}, "in.pdb",
     [] { EXPECT_FLOAT_EQ(MinChargedHBgap, 0.9f); }, ""},
    {"-BADBumpcutoff", {"-BADB0.5", "in.pdb"}, "in.pdb",
     [] { EXPECT_FLOAT_EQ(BadBumpGapCut, 0.5f); }, ""},
    {"-NONMETALBump", {"-NONMETALB0.2", "in.pdb"}, "in.pdb",
     [] { EXPECT_FLOAT_EQ(NonMetalBumpBias, 0.2f); }, ""},
    {"-METALBump", {"-METALB0.9", "in.pdb"}, "in.pdb",
     [] { EXPECT_FLOAT_EQ(MetalBumpBias, 0.9f); }, ""},
    {"-GAPERROR1.4 is accepted", {"-GAPERROR1.4", "in.pdb"}, "in.pdb",
     [] { EXPECT_FLOAT_EQ(GapWidth, 1.4f); }, ""},
    {"-FIX", {"-FIX", "o.txt", "in.pdb"}, "in.pdb", [] { EXPECT_EQ(OFile, "o.txt"); }, ""},
    {"-FIX as last argument", {"in.pdb", "-FIX"}, "in.pdb", [] { EXPECT_TRUE(OFile.empty()); },
     "no filename after -FIX flag\n"},
    {"-DB consumes a dash argument", {"-DB", "-Trim", "in.pdb"}, "in.pdb",
     [] { EXPECT_EQ(DBfilename, "-Trim"); EXPECT_FALSE(RemoveHydrogens); }, ""},
    {"-DB as last argument", {"in.pdb", "-DB"}, "in.pdb",
     [] { EXPECT_EQ(DBfilename, defaultDictionaryPath(NewHetDictName)); },
     "no filename after -DB flag\n"},
    {"-LIMITsearch", {"-LIMIT30", "in.pdb"}, "in.pdb", [] { EXPECT_EQ(ExhaustiveLimit, 30); }, ""},
    // -THREADS is not abbreviated: -T stays -Trim, and the count is read whole.
    {"-THREADS", {"-THREADS8", "in.pdb"}, "in.pdb",
     [] { EXPECT_EQ(ThreadCount, 8); EXPECT_FALSE(RemoveHydrogens); }, ""},
    {"-THREADS0 is one per core", {"-THREADS0", "-T", "in.pdb"}, "in.pdb",
     [] { EXPECT_EQ(ThreadCount, 0); EXPECT_TRUE(RemoveHydrogens); }, ""},
    {"unknown flag, scan goes on", {"-bogus", "-T", "in.pdb"}, "in.pdb",
     [] { EXPECT_TRUE(RemoveHydrogens); }, "unrecognized flag, \"-bogus\", ignored.\n"},
    {"double dash", {"--", "in.pdb"}, "in.pdb", [] {}, "unrecognized flag, \"--\", ignored.\n"},
    {"second file name", {"in.pdb", "other.pdb"}, "in.pdb", [] {},
     "unrecognized parameter, \"other.pdb\", ignored.\n"},
    {"file name after a dash", {"-", "other.pdb"}, nullptr, [] {},
     "unrecognized parameter, \"other.pdb\", ignored.\n"},
    {"dash after a file name: the file is read", {"in.pdb", "-"}, "in.pdb", [] {},
     "unrecognized parameter, \"-\", ignored.\n"},
    {"dash after options and a file name", {"-T", "in.pdb", "-Q", "-"}, "in.pdb",
     [] { EXPECT_TRUE(RemoveHydrogens); EXPECT_FALSE(Verbose); },
     "unrecognized parameter, \"-\", ignored.\n"},
    {"second dash", {"-", "-"}, nullptr, [] {}, "unrecognized parameter, \"-\", ignored.\n"},
    {"lone dash selects standard input", {"-"}, nullptr, [] { EXPECT_FALSE(StringInput); }, ""},
    {"-STRING with a lone dash", {"-STRING", "-"}, nullptr, [] { EXPECT_TRUE(StringInput); }, ""},
    {"repeated option: last wins", {"-PEN2", "-PEN3", "in.pdb"}, "in.pdb",
     [] { EXPECT_FLOAT_EQ(PenaltyMagnitude, 3.0f); }, ""},
    // Both ends of every range are accepted.
    {"range ends of the reals",
     {"-NOBUILD0", "-PENalty100000", "-DENSity0.1", "-RADius3", "-OCC1", "-H2OOCC0",
      "-HBREG3", "-HBCH0", "-BADB3", "-NONMETALB0", "-METALB3", "in.pdb"},
     "in.pdb",
     [] {
       // -NOBUILD0 and -PENalty100000 write the same setting, and the later one wins, so only the
       // upper end is visible here. That 0 was accepted follows from the parse carrying on with no
       // message; its stored value has a row of its own.
       EXPECT_FLOAT_EQ(PenaltyMagnitude, 100000.0f);
       // EXPECT_FLOAT_EQ allows a few units in the last place. An exact comparison would tie the
       // test to the way 0.1, which has no exact binary form, is converted and rounded.
       EXPECT_FLOAT_EQ(VdwDotDensity, 0.1f);
       EXPECT_FLOAT_EQ(ProbeRadius, 3.0f);
       EXPECT_FLOAT_EQ(OccupancyCutoff, 1.0f);
       // -OCC1 and -H2OOCC0 stand in the same command line with opposite ends of the same range,
       // so a mix-up of the two cutoffs would show as swapped values.
       EXPECT_FLOAT_EQ(WaterOCCcutoff, 0.0f);
       EXPECT_FLOAT_EQ(MinRegHBgap, 3.0f);
       EXPECT_FLOAT_EQ(MinChargedHBgap, 0.0f);
       EXPECT_FLOAT_EQ(BadBumpGapCut, 3.0f);
       EXPECT_FLOAT_EQ(NonMetalBumpBias, 0.0f);
       EXPECT_FLOAT_EQ(MetalBumpBias, 3.0f);
     },
     ""},
    {"range ends of the whole numbers",
     {"-Nterm-999", "-M99999", "-NB10", "-H2OB10000", "-LIMIT1000000", "in.pdb"}, "in.pdb",
     [] {
       // The keyword is written in full because a minus sign is read as part of the value only
       // after the whole word. The abbreviated "-N-5" is an unrecognized flag, as its own row
       // shows.
       EXPECT_EQ(MinNTermResNo, -999);
       EXPECT_EQ(ModelToProcess, 99999);
       EXPECT_EQ(NBondCutoff, 10);
       // The option accepts only whole numbers, yet the setting is compared as a real. "-H2OB30.7"
       // is refused in the value error table for that reason.
       EXPECT_FLOAT_EQ(WaterBcutoff, 10000.0f);
       EXPECT_EQ(ExhaustiveLimit, 1000000);
     },
     ""},
    {"other range ends", {"-N2436111", "-M0", "-NB0", "-DENSity100", "-GAPERROR0", "in.pdb"},
     "in.pdb",
     [] {
       // The top of the -Nterm range; -999, the bottom, is in the row before. The abbreviation
       // works here because a digit follows it directly.
       EXPECT_EQ(MinNTermResNo, 2436111);
       EXPECT_EQ(ModelToProcess, 0);
       EXPECT_EQ(NBondCutoff, 0);
       EXPECT_FLOAT_EQ(VdwDotDensity, 100.0f);
       // Only the lower end of -GAPERROR is tried here. The upper end, 1.4, has a separate row,
       // and 1.41 is a fatal exit with its own message.
       EXPECT_FLOAT_EQ(GapWidth, 0.0f);
     },
     ""},
    // A complete number longer than the usual ten characters is read whole.
    {"a long number is read whole", {"-PENalty0.000000000025", "-M000000000002", "in.pdb"},
     "in.pdb",
     [] {
       // The value text is 14 characters long. Cut after ten it would be "0.00000000", which is
       // zero, so the comparison with 2.5e-11 tells a whole read from a shortened one.
       EXPECT_FLOAT_EQ(PenaltyMagnitude, 2.5e-11f);
       // The same trap for whole numbers: the first ten of the twelve digits are zeros, so a
       // shortened read would give model 0 instead of 2.
       EXPECT_EQ(ModelToProcess, 2);
     },
     ""},
    {"exponent and bare point forms", {"-DENS1.5e1", "-RAD.5", "-PEN2.", "in.pdb"}, "in.pdb",
     [] {
       // 1.5e1 is 15, and a point with digits on just one side, ".5" or "2.", counts as a complete
       // number. The forms without enough digits, "." alone and "1e", are in the value error
       // table.
       EXPECT_FLOAT_EQ(VdwDotDensity, 15.0f);
       EXPECT_FLOAT_EQ(ProbeRadius, 0.5f);
       EXPECT_FLOAT_EQ(PenaltyMagnitude, 2.0f);
     },
     ""},
};

class OptionRowTest : public testing::TestWithParam<OptionCase> {};

// Runs one table row: parse, compare the returned input, run the row's own check on the settings,
// then compare the messages.
TEST_P(OptionRowTest, SetsItsSettingsAndReports) {
  const OptionCase& c = GetParam();
  // Adds the row's description to each failure below, including those raised inside check(), whose
  // lambda has no access to the row it belongs to.
  SCOPED_TRACE(c.what);
  Parsed p = parseFresh(c.args);
  // A null expectation means the parser must return null itself. An empty string would not do,
  // which is why inputIsNull is tested and not input.empty().
  if (c.input) {
    EXPECT_FALSE(p.inputIsNull);
    EXPECT_EQ(p.input, c.input);
  } else {
    EXPECT_TRUE(p.inputIsNull);
  }
  c.check();
  // An exact comparison, so an extra message fails the row just as a missing or reworded one does.
  EXPECT_EQ(p.err, c.err);
}

// Tests are numbered by their position in the table, so inserting a row shifts the numbers of
// those after it. The description in what is the steadier way to identify a row.
INSTANTIATE_TEST_SUITE_P(CommandLine, OptionRowTest, testing::ValuesIn(optionCases));

// One letter short of each keyword's minimum: no row takes it, so it is reported
// and leaves every setting at its initial value.
class TooShortTest : public testing::TestWithParam<const char*> {};

TEST_P(TooShortTest, IsAnUnrecognizedFlag) {
  Parsed p = parseFresh({GetParam(), "in.pdb"});
  // The flag is quoted back as it was typed, dash included. For "-FLI" the whole of standard error
  // must be: unrecognized flag, "-FLI", ignored.
  EXPECT_EQ(p.err, std::string("unrecognized flag, \"") + GetParam() + "\", ignored.\n");
  // An ignored flag must not swallow the argument after it, so the file name still arrives as the
  // input.
  EXPECT_EQ(p.input, "in.pdb");
  // Five settings serve as a sample. Three start on and two start off, so a wrongly accepted flag
  // shows in either direction: "-NOAD" would clear OKtoAdjust, and "-STRIN" would set StringInput.
  EXPECT_TRUE(Verbose && KeepConnections && OKtoAdjust && !RemoveHydrogens && !StringInput);
}

// Keywords that may be cut to a single letter, such as -T or -Q, cannot appear here: one letter
// less is a lone dash, which selects standard input. "-ROTEXO" is a telling entry, for it is
// longer than the accepted "-ROTEX" but its O does not match -ROTEXist, and it is still one letter
// short of -ROTEXOH. "-H2O" is left to a death test because -Help takes it.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, TooShortTest,
    testing::Values("-STRIN", "-FLI", "-NOFLI", "-BUIL", "-NOBUIL", "-NOTIC", "-SHOWS", "-NO",
                    "-NOROTME", "-NOAD", "-HI", "-O", "-NOO", "-OL", "-B", "-ALLMETHYL", "-ROTE",
                    "-ADDNHATGA", "-ROTNH", "-NOROTNH", "-ROTEXO", "-SEGI", "-ONLT", "-ONLY",
                    "-ALLAL", "-CHARG", "-NOHE", "-DEN", "-PE", "-RA", "-OC", "-HBRE", "-HBC",
                    "-BAD", "-NONMETAL", "-METAL", "-GAPERRO", "-RE", "-FI", "-D", "-LIMI"));

// A digit after an accepted abbreviation ends it, so -H2O is -Help followed by "2O".
TEST(CommandLineDeathTest, DigitEndsAnAbbreviation) {
  // In this style the child process starts the test binary anew and runs just this test, instead
  // of going on from a fork of the current process, which is risky once threads exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Exit status 1 alone proves little, as the short help ends the same way. "-NBonds#" occurs in
  // the extended help but not in the short one, so matching it shows that -Help was recognized.
  // Longer keywords still win where they fit: "-H2OB30" sets the water cutoff.
  EXPECT_EXIT(parseFresh({"-H2O", "in.pdb"}, false), testing::ExitedWithCode(1), "-NBonds#");
}

// Checks that a parse leaves nothing behind once the settings are reset, neither in the settings
// looked at here nor inside the parser. The table tests above rely on this, since their rows may
// share one process.
TEST(CommandLine, CanBeParsedRepeatedlyInOneProcess) {
  parseFresh({"-T", "-M3", "a.pdb"});
  EXPECT_TRUE(RemoveHydrogens);
  EXPECT_EQ(ModelToProcess, 3);
  parseFresh({"b.pdb"});
  EXPECT_FALSE(RemoveHydrogens);
  // 1 is the initial model number. ModelSpecified is what tells this default from an explicit
  // "-M1", so it has to return to 0 as well.
  EXPECT_EQ(ModelToProcess, 1);
  EXPECT_EQ(ModelSpecified, 0);
}

// The het dictionary path: a local file of the default name beats the environment,
// which beats the compiled-in path; -DB beats them all.
class HetDictionaryPath : public testing::Test {
protected:
  // Moves the test into a new directory, because a dictionary of the default name in the current
  // one would take precedence. The old directory is saved before the change. A failed ASSERT here
  // skips the test body, but TearDown still runs.
  void SetUp() override {
    // getcwd returns null when the path does not fit, so a very deep working directory stops the
    // test here and is not silently cut short.
    char buffer[4096];
    ASSERT_NE(getcwd(buffer, sizeof buffer), nullptr);
    savedDir_ = buffer;
    ASSERT_FALSE(dir_.path().empty());
    ASSERT_EQ(chdir(dir_.path().c_str()), 0);
    // A value inherited from the shell that started the tests would otherwise decide the result of
    // the compiled-in case.
    unsetenv("HAPSEL_HET_DICT");
  }
  // The environment and the working directory belong to the whole process, so both are put back
  // for the tests that follow. This happens before dir_ is destroyed, so the process has left the
  // directory by the time it is deleted. EXPECT instead of ASSERT lets the settings be reset even
  // if the directory change fails.
  void TearDown() override {
    unsetenv("HAPSEL_HET_DICT");
    EXPECT_EQ(chdir(savedDir_.c_str()), 0);
    resetRunSettings();
  }
  // Absolute path of the directory the test started in, needed because a relative one would lose
  // its meaning after chdir.
  std::string savedDir_;
  TemporaryDirectory dir_;  // removed with the dictionaries the tests put there
};

TEST_F(HetDictionaryPath, CompiledInWhenNothingElse) {
  parseFresh({"in.pdb"});
  EXPECT_EQ(DBfilename, defaultDictionaryPath(NewHetDictName));
}

TEST_F(HetDictionaryPath, EnvironmentWhenSetAndNotEmpty) {
  // The parser is expected to take the path as plain text; the test creates no such file. The last
  // argument, 1, makes setenv replace an existing value, which the second call below depends on.
  setenv("HAPSEL_HET_DICT", "/elsewhere/dict.txt", 1);
  parseFresh({"in.pdb"});
  EXPECT_EQ(DBfilename, "/elsewhere/dict.txt");
  // A variable that is set but empty must count as not set; otherwise the dictionary name would be
  // empty.
  setenv("HAPSEL_HET_DICT", "", 1);
  parseFresh({"in.pdb"});
  EXPECT_EQ(DBfilename, defaultDictionaryPath(NewHetDictName));
}

TEST_F(HetDictionaryPath, LocalFileBeatsEnvironment) {
  // The relative name puts the file in the temporary directory that SetUp entered. The stream is a
  // temporary object, so it is flushed and closed at the end of this statement, before the parse
  // looks for the file.
  std::ofstream(NewHetDictName) << "END\n";
  setenv("HAPSEL_HET_DICT", "/elsewhere/dict.txt", 1);
  parseFresh({"in.pdb"});
  // The bare file name is stored, not a path with the directory in front.
  EXPECT_EQ(DBfilename, NewHetDictName);
  // The local file and the variable are both still in place, so -DB has to win against the two
  // together.
  parseFresh({"-DB", "mine.txt", "in.pdb"});
  EXPECT_EQ(DBfilename, "mine.txt");
}

// ---- The informational texts ----------------------------------------------------

std::string helpStart() {
  // Opening lines shared by the short and the extended help. The banner comes from bannerLine(),
  // so these comparisons do not check its wording; a separate test below does. Starting with that
  // std::string is also what lets the literals be joined with +.
  return bannerLine() + "\n" +
         "hapsel.3.16.111118\n"
         "arguments: [-flags] filename or -\n"
         "\n"
         "Suggested usage:\n"
         "hapsel -FLIP myfile.pdb > myfileFH.pdb (do NQH-flips)\n"
         "hapsel -NOFLIP myfile.pdb > myfileH.pdb (do NOT do NQH-flips)\n"
         "\n"
         "Flags:\n"
         "-FLIP             add H and rotate and flip NQH groups\n"
         "-NOFLIP           add H and rotate groups with no NQH flips\n"
         "-Trim             remove (rather than add) hydrogens\n";
}

// Kept apart because both help forms contain these lines at different places: straight after the
// opening in the short form, after the adjustment flags in the extended one.
const char* const buildLines =
    "-NOBUILD#.#       build with a given penalty often 200 or 999\n"
    "-BUILD            add H, including His sc NH, then rotate and flip groups\n"
    "                  (except for pre-existing methionine methyl hydrogens)\n";

// The text before it already ends its own line, so the two newlines here come out as two blank
// lines.
const char* const helpEnd =
    "\n"
    "\n"
    "-STRING           pass hapsel a string object from a script, must be quoted\n"
    "usage: from within a script, hapsel -STRING \"_name_of_string_variable_\"\n"
    "\n"
    "-Quiet            do not write extra info to the console\n"
    "-REFerence        display citation reference\n"
    "-Version          display the version of hapsel\n"
    "-Changes          display the change log\n"
    "-Help             the more extensive description of command line arguments\n";

// Takes no arguments, so that its address can serve as expectedErr in the exit table.
std::string shortHelp() { return helpStart() + "\n" + buildLines + helpEnd; }

// The extended help with the default settings; the dictionary path and penalty
// are the values that vary in these tests.
std::string extendedHelp(const std::string& dictionary, const std::string& penalty = "1") {
  // The penalty is passed as text to pin down its printed form as well: "1" and "2.5", with no
  // trailing zeros. The other defaults are written out in the lines below, so changing an initial
  // setting that the help displays means changing this text too.
  return helpStart() +
         "\n"
         "-NOOH             remove hydrogens on OH and SH groups\n"
         "-OH               add hydrogens on OH and SH groups (default)\n"
         "\n"
         "-HIS              create NH hydrogens on HIS rings\n"
         "-FLIPs            allow complete ASN, GLN and HIS sidechains to flip\n"
         "                        (usually used with -HIS)\n"
         "-NOHETh           do not attempt to add NH proton on Het groups\n"
         "-ROTNH3           allow lysine NH3 to rotate (default)\n"
         "-NOROTNH3         do not allow lysine NH3 to rotate\n"
         "-ROTEXist         allow existing rotatable groups (OH, SH, Met-CH3) to rotate\n"
         "-ROTEXOH          allow existing OH & SH groups to rotate\n"
         "-ALLALT           process adjustments for all conformations (default)\n"
         "-ONLYA            only adjust 'A' conformations\n"
         "-CHARGEs          output charge state for appropriate hydrogen records\n"
         "-NOROTMET         do not rotate methionine methyl groups\n"
         "-NOADJust         do not process any rot or flip adjustments\n"
         "\n" +
         buildLines +
         "\n"
         "                  (same as: -OH -ROTEXOH -HIS -FLIP)\n"
         "-Keep             keep bond lengths as found\n"
         "-NBonds#          remove dots if cause within n bonds (default=3)\n"
         "-Model#           which model to process (default=1)\n"
         "-Nterm#           max number of nterm residue (default=1)\n"
         "-DENSity#.#       dot density (in dots/A^2) for VDW calculations (Real, default=16)\n"
         "-RADius#.#        probe radius (in A) for VDW calculations (Real, default=0)\n"
         "-OCCcutoff#.#     occupancy cutoff for adjustments (default=0.01)\n"
         "-H2OOCCcutoff#.#  occupancy cutoff for water atoms (default=0.66)\n"
         "-H2OBcutoff#      B-factor  cutoff for water atoms (Integer, default=40)\n"
         "-PENalty#.#       fraction of std. bias towards original orientation (default=" +
         penalty +
         ")\n"
         "-HBREGcutoff#.#   over this gap regular HBonds bump (default=0.6)\n"
         "-HBCHargedcut#.#  over this gap charged HBonds bump (default=0.8)\n"
         "-BADBumpcut#.#    at this gap a bump is 'bad' (default=0.4)\n"
         "-METALBump#.#     H 'bumps' metals at radius plus this (default=0.865)\n"
         "-NONMETALBump#.#  'bumps' nonmetal at radius plus this (default=0.125)\n"
         "-SEGIDmap \"seg,c...\"  assign chainID based on segment identifier field\n"
         "-Xplor            use Xplor conventions for naming polar hydrogens\n"
         "-OLDpdb \t      use the pre-remediation names for hydrogens\n"
         "-BBmodel\t      expects a backbone only model and will build HA hydrogens on Calpha "
         "truncated residues\n"
         "-NOCon            drop conect records\n"
         "-LIMIT#           max seconds to spend in exhaustive search (default=600)\n"
         "-NOTICKs          do not display the set orientation ticker during processing\n"
         "-SHOWSCore        display scores for each orientation considered during processing\n"
         "-FIX \"filename\"   if given, file specifies orientations for adjustable groups\n"
         "-DB \"filename\"    file to search for het info\n"
         "                        (default=\"" +
         dictionary +
         "\")\n"
         "note: can also redirect with unix environment variable: HAPSEL_HET_DICT\n"
         "\n"
         "-CIFout           write PDBx/mmCIF (default: the format of the input)\n"
         "-PDBout           write PDB format (default: the format of the input)\n"
         "-THREADS#         threads that orient the groups (default=0: one per core)\n" +
         helpEnd;
}

TEST(HelpText, ShortFormExactly) {
  resetRunSettings();
  std::ostringstream os;
  writeHelp(os, false);
  EXPECT_EQ(os.str(), shortHelp());
}

TEST(HelpText, ExtendedFormExactlyWithCurrentValues) {
  resetRunSettings();
  std::ostringstream os;
  writeHelp(os, true);
  // DBfilename is passed as it stands after the reset, so the help has to show the current
  // dictionary setting, whichever file that is.
  EXPECT_EQ(os.str(), extendedHelp(DBfilename));
}

TEST(HelpText, ReferenceNamesHapselAndItsInstalledReadme) {
  std::ostringstream os;
  writeReference(os);
  // Built from the same constant and path function as the code, so this line checks the layout
  // only. The next expectation looks at the wording of the constant itself.
  EXPECT_EQ(os.str(), std::string("Please cite: ") + LiteratureReference + "\n" +
                          "For more information see " + readmePath() + "\n");
  EXPECT_NE(std::string(LiteratureReference).find("hapsel"), std::string::npos);
}

TEST(HelpText, BannerCarriesVersionAndAttribution) {
  // rfind with start position 0 can match only at the beginning, so a result of 0 means "starts
  // with". The comma at the end requires the version and date to be followed by more text, whose
  // content is left open.
  EXPECT_EQ(bannerLine().rfind("hapsel: version 3.16 11/18/2011, ", 0), 0u);
}

TEST(HelpText, ChangeHistoryIsDated) {
  std::ostringstream os;
  writeChanges(os);
  // The change history has to open with the banner on a line of its own, ahead of its dated
  // entries.
  EXPECT_EQ(os.str().rfind(bannerLine() + "\n", 0), 0u);
  EXPECT_NE(os.str().find("11/18/2011"), std::string::npos);
}

// ---- Exits, in process ------------------------------------------------------------

TEST(CommandLineDeathTest, HelpAndFatalErrorsExitWithStatusOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The pattern is a regular expression searched for within the child's standard error, so one
  // typical phrase is enough; the exact texts are compared through the binary below. The dots in
  // later patterns are escaped to match only real dots.
  EXPECT_EXIT(parseFresh({}, false), testing::ExitedWithCode(1), "Suggested usage:");
  EXPECT_EXIT(parseFresh({"-H"}, false), testing::ExitedWithCode(1), "-NBonds#");
  EXPECT_EXIT(parseFresh({"-V"}, false), testing::ExitedWithCode(1), "hapsel\\.3\\.16\\.111118");
  // 1.41 lies just above the accepted 1.4. This upper limit has its own message, while a negative
  // -GAPERROR gets the general range message.
  EXPECT_EXIT(parseFresh({"-GAPERROR1.41", "in.pdb"}, false), testing::ExitedWithCode(1),
              "Max allowed HalfGapWidth is 1\\.4");
  EXPECT_EXIT(parseFresh({"-X", "-OLD", "in.pdb"}, false), testing::ExitedWithCode(1),
              "Cannot use both -Xplor and -OLDpdb flags");
}

// ---- Exits, through the binary: exact standard error and status --------------------

struct ExitCase {
  const char* what;
  std::vector<std::string> args;
  // A function instead of a string, so the text is put together when the row's test runs and not
  // while the table is initialized. The dictionary path and the banner are thus looked up at that
  // time.
  std::string (*expectedErr)();
};
void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.what; }

std::string versionText() { return "hapsel.3.16.111118\n"; }
// Calls the same writer in the test process. Comparing the binary with it shows that the option
// leads to this text and nothing else is printed; the content is checked by the history test
// above.
std::string changesText() {
  std::ostringstream os;
  writeChanges(os);
  return os.str();
}
std::string referenceText() {
  std::ostringstream os;
  writeReference(os);
  return os.str();
}
std::string defaultExtendedHelp() {
  // Affects only the test process. The binary runs separately and starts from its own initial
  // settings.
  resetRunSettings();
  return extendedHelp(defaultDictionaryPath(NewHetDictName));
}

// Covers which option leads to which text and what may surround it. An informational option ends
// the run even if an input file is given, before or after it. Settings made earlier on the line
// show up in the help, as "-PEN2.5" does, and messages already printed stay in front of the final
// text.
const ExitCase exitCases[] = {
    {"no arguments", {}, shortHelp},
    {"options but no input", {"-T", "-Q"}, shortHelp},
    {"-v", {"-v", "in.pdb"}, versionText},
    {"-V", {"-V"}, versionText},
    {"-version", {"-version"}, versionText},
    {"-CH", {"-CH"}, changesText},
    {"-CHA", {"-CHA"}, changesText},
    {"-Changes", {"-Changes", "in.pdb"}, changesText},
    {"-H", {"-H"}, defaultExtendedHelp},
    {"-Help after a file", {"in.pdb", "-help"}, defaultExtendedHelp},
    {"-Help shows current values", {"-PEN2.5", "-Help"},
     [] { return extendedHelp(defaultDictionaryPath(NewHetDictName), "2.5"); }},
    {"-Help shows the -DB file", {"-DB", "my.txt", "-H"},
     [] { return extendedHelp("my.txt"); }},
    {"-REFerence", {"-REF"}, referenceText},
    {"-NOBUILD-5", {"-NOBUILD-5", "in.pdb"},
     [] {
       // A negative -NOBUILD value has an error block of its own followed by the short help. Too
       // large a value, such as 1e39, gets the one-line range message instead.
       return "!!ERROR!!\nPenalty Magnitude for -NOBUILD must be > 0\n\n" + shortHelp();
     }},
    {"-GAPERROR1.41", {"-GAPERROR1.41", "in.pdb"},
     [] { return std::string("Max allowed HalfGapWidth is 1.4\n"); }},
    {"-Xplor -OLDpdb", {"-Xplor", "-OLDpdb", "in.pdb"},
     [] { return std::string("Cannot use both -Xplor and -OLDpdb flags\n"); }},
    {"-OLDpdb -Xplor", {"-OLDpdb", "-Xplor", "in.pdb"},
     [] { return std::string("Cannot use both -Xplor and -OLDpdb flags\n"); }},
    {"messages before an exit", {"-bogus", "-V"},
     [] { return "unrecognized flag, \"-bogus\", ignored.\n" + versionText(); }},
};

// Option values that are no complete number, not finite or out of range: one line
// naming the argument, the value, the option and its range, status 1, before any
// input is read (the input file does not exist).
struct ValueErrorCase {
  // Serves both as the argument handed to the program and as the row's label in failure reports.
  const char* argument;
  const char* expectedErr;
};
void PrintTo(const ValueErrorCase& c, std::ostream* os) { *os << c.argument; }

// Each message quotes the argument as typed but names the option by its full keyword: "-DENS." is
// reported as a -DENSity error. Numbers too big for a type are reported like any other value out
// of range: 1e39 is above the largest float, about 3.4e38, 1e400 above the largest double, about
// 1.8e308, and 99999999999 above a 32-bit int.
const ValueErrorCase valueErrorCases[] = {
    // Values that made a run take minutes or never end.
    {"-RADius1000", "hapsel: invalid value \"1000\" in \"-RADius1000\": -RADius takes a number "
                    "from 0 to 3\n"},
    {"-RADius99", "hapsel: invalid value \"99\" in \"-RADius99\": -RADius takes a number from 0 "
                  "to 3\n"},
    {"-DENSity100000", "hapsel: invalid value \"100000\" in \"-DENSity100000\": -DENSity takes a "
                       "number from 0.1 to 100\n"},
    {"-NBonds200", "hapsel: invalid value \"200\" in \"-NBonds200\": -NBonds takes a whole number "
                   "from 0 to 10\n"},
    // Values past what the settings' types hold.
    {"-PENalty1e30", "hapsel: invalid value \"1e30\" in \"-PENalty1e30\": -PENalty takes a "
                     "number from 0 to 100000\n"},
    {"-NOBUILD1e39", "hapsel: invalid value \"1e39\" in \"-NOBUILD1e39\": -NOBUILD takes a "
                     "number from 0 to 100000\n"},
    {"-Model99999999999", "hapsel: invalid value \"99999999999\" in \"-Model99999999999\": -Model "
                          "takes a whole number from 0 to 99999\n"},
    {"-PENalty1e400", "hapsel: invalid value \"1e400\" in \"-PENalty1e400\": -PENalty takes a "
                      "number from 0 to 100000\n"},
    // Text that is not one complete number.
    {"-DENSitynan", "hapsel: invalid value \"nan\" in \"-DENSitynan\": -DENSity takes a number "
                    "from 0.1 to 100\n"},
    {"-DENSityinf", "hapsel: invalid value \"inf\" in \"-DENSityinf\": -DENSity takes a number "
                    "from 0.1 to 100\n"},
    {"-DENSityabc", "hapsel: invalid value \"abc\" in \"-DENSityabc\": -DENSity takes a number "
                    "from 0.1 to 100\n"},
    {"-DENSity1,5", "hapsel: invalid value \"1,5\" in \"-DENSity1,5\": -DENSity takes a number "
                    "from 0.1 to 100\n"},
    {"-DENS.", "hapsel: invalid value \".\" in \"-DENS.\": -DENSity takes a number from 0.1 to "
               "100\n"},
    {"-PEN1e", "hapsel: invalid value \"1e\" in \"-PEN1e\": -PENalty takes a number from 0 to "
               "100000\n"},
    {"-H2OB30.7", "hapsel: invalid value \"30.7\" in \"-H2OB30.7\": -H2OBcutoff takes a whole "
                  "number from 0 to 10000\n"},
    {"-M2x", "hapsel: invalid value \"2x\" in \"-M2x\": -Model takes a whole number from 0 to "
             "99999\n"},
    {"-LIMIT1e3", "hapsel: invalid value \"1e3\" in \"-LIMIT1e3\": -LIMITsearch takes a whole "
                  "number from 0 to 1000000\n"},
    // Just outside each range.
    {"-PENalty-2", "hapsel: invalid value \"-2\" in \"-PENalty-2\": -PENalty takes a number from "
                   "0 to 100000\n"},
    {"-DENS0.09", "hapsel: invalid value \"0.09\" in \"-DENS0.09\": -DENSity takes a number from "
                  "0.1 to 100\n"},
    {"-RADius-0.1", "hapsel: invalid value \"-0.1\" in \"-RADius-0.1\": -RADius takes a number "
                    "from 0 to 3\n"},
    {"-OCC1.01", "hapsel: invalid value \"1.01\" in \"-OCC1.01\": -OCCcutoff takes a number from "
                 "0 to 1\n"},
    {"-H2OOCC2", "hapsel: invalid value \"2\" in \"-H2OOCC2\": -H2OOCCcutoff takes a number from "
                 "0 to 1\n"},
    {"-H2OB10001", "hapsel: invalid value \"10001\" in \"-H2OB10001\": -H2OBcutoff takes a whole "
                   "number from 0 to 10000\n"},
    {"-HBREG3.5", "hapsel: invalid value \"3.5\" in \"-HBREG3.5\": -HBREGcutoff takes a number "
                  "from 0 to 3\n"},
    {"-HBCH4", "hapsel: invalid value \"4\" in \"-HBCH4\": -HBCHargedcutoff takes a number from "
               "0 to 3\n"},
    {"-BADB9", "hapsel: invalid value \"9\" in \"-BADB9\": -BADBumpcutoff takes a number from 0 "
               "to 3\n"},
    {"-NONMETALB5", "hapsel: invalid value \"5\" in \"-NONMETALB5\": -NONMETALBump takes a "
                    "number from 0 to 3\n"},
    {"-METALBump-1", "hapsel: invalid value \"-1\" in \"-METALBump-1\": -METALBump takes a "
                     "number from 0 to 3\n"},
    {"-GAPERROR-0.1", "hapsel: invalid value \"-0.1\" in \"-GAPERROR-0.1\": -GAPERROR takes a "
                      "number from 0 to 1.4\n"},
    {"-NB11", "hapsel: invalid value \"11\" in \"-NB11\": -NBonds takes a whole number from 0 "
              "to 10\n"},
    {"-Nterm-1000", "hapsel: invalid value \"-1000\" in \"-Nterm-1000\": -Nterm takes a whole "
                    "number from -999 to 2436111\n"},
    {"-N2436112", "hapsel: invalid value \"2436112\" in \"-N2436112\": -Nterm takes a whole "
                  "number from -999 to 2436111\n"},
    {"-Model-1", "hapsel: invalid value \"-1\" in \"-Model-1\": -Model takes a whole number from "
                 "0 to 99999\n"},
    {"-LIMIT1000001", "hapsel: invalid value \"1000001\" in \"-LIMIT1000001\": -LIMITsearch "
                      "takes a whole number from 0 to 1000000\n"},
    {"-THREADS1025", "hapsel: invalid value \"1025\" in \"-THREADS1025\": -THREADS takes a "
                     "whole number from 0 to 1024\n"},
    {"-THREADS-1", "hapsel: invalid value \"-1\" in \"-THREADS-1\": -THREADS takes a whole "
                   "number from 0 to 1024\n"},
};

class ValueErrorTest : public testing::TestWithParam<ValueErrorCase> {};

TEST_P(ValueErrorTest, IsACommandLineError) {
  const ValueErrorCase& c = GetParam();
  // The missing file shows the order of events. If the value were accepted, the program would go
  // on to the input, and its standard error could no longer be exactly the expected line.
  RunResult r = runHapsel({c.argument, "no-such-input.pdb"});
  EXPECT_EQ(r.status, 1);
  // Standard output is where users redirect the resulting structure, so a refused command line
  // must leave it empty.
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, c.expectedErr);
}

INSTANTIATE_TEST_SUITE_P(CommandLine, ValueErrorTest, testing::ValuesIn(valueErrorCases));

class ExitTest : public testing::TestWithParam<ExitCase> {};

// Runs the built binary once per row and compares its status and both output streams in full,
// where the in-process death tests only search for a phrase.
TEST_P(ExitTest, WritesItsTextAndEndsWithStatusOne) {
  const ExitCase& c = GetParam();
  SCOPED_TRACE(c.what);
  // Run in an empty directory so that no local dictionary changes the help text.
  const TemporaryDirectory dir;
  RunResult r = runHapsel(c.args, "", dir.path());
  EXPECT_EQ(r.status, 1);
  // Requested help and version texts go to standard error as well, so a redirected output file
  // never receives them in place of a structure.
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, c.expectedErr());
}

INSTANTIATE_TEST_SUITE_P(CommandLine, ExitTest, testing::ValuesIn(exitCases));

}  // namespace
