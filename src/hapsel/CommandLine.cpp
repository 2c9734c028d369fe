#include "hapsel/CommandLine.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>

#include "hapsel/OutputFormat.h"
#include "hapsel/Version.h"
#include "model/PDBrec.h"
#include "toolclasses/RunSettings.h"
#include "toolclasses/utility.h"

namespace {

// Number values are read from at most this many characters after the keyword
// when the text is no longer; a longer complete number is read whole.
constexpr int MaxValueChars = 10;

[[noreturn]] void fatalOptionError(const char* message) {
  std::cerr << message << std::endl;
  std::exit(1);
}

// The values a numeric option accepts, both ends included.
struct ValueRange {
  double low;
  double high;
};

// The range of a numeric option that names none: whatever its setting can hold.
constexpr ValueRange IntegerLimits{std::numeric_limits<int>::min(),
                                   std::numeric_limits<int>::max()};
constexpr ValueRange FloatLimits{-std::numeric_limits<float>::max(),
                                 std::numeric_limits<float>::max()};

class OptionScan;

// A bound as a user writes it: whole numbers in full (2436111, not 2.43611e+06).
std::string boundText(double v) {
  if (v == std::floor(v) && std::fabs(v) < 1e15)
    return std::to_string(static_cast<long long>(v));
  std::ostringstream os;
  os << v;
  return os.str();
}

struct OptionRow {
  const char* keyword;  // minimum part in capitals, as the help shows it
  int minLength;
  void (*apply)(OptionScan&);
  // The values a numeric option accepts; none for options without a value.
  std::optional<ValueRange> range = std::nullopt;
};

// The argument scan as seen by one option: the option text without its dash, the
// number of keyword letters it matched, and access to the following argument for
// options that take one.
class OptionScan {
public:
  OptionScan(int argc, char** argv) : argc_(argc), argv_(argv) {}

  bool atEnd() const { return index_ >= argc_; }
  const char* current() const { return argv_[index_]; }
  void advance() { ++index_; }

  void select(const OptionRow& row, const char* text, int matched) {
    row_ = &row;
    text_ = text;
    matched_ = matched;
  }

  // The whole number written right after the matched letters, 0 when none is.
  // Anything but a whole number in the option's range ends the run.
  int integerValue() const {
    if (valueText()[0] == '\0')
      return 0;
    if (!isIntegerText(valueText()))
      rejectValue(IntegerLimits, "a whole number");
    const ValueRange r = rangeOr(IntegerLimits);
    // Read as a real first, so that a number too long for an int is caught
    // before it is converted.
    const double v = parseReal(text_, matched_, valueLength(), 0.0);
    if (!(v >= r.low && v <= r.high))
      rejectValue(IntegerLimits, "a whole number");
    return parseInteger(text_, matched_, valueLength());
  }

  // The real number written right after the matched letters, or the current value
  // when none is.  Anything but a number in the option's range ends the run.
  float realValue(float current) const { return realInRange(numberValue(current)); }

  // The number written, or the current value when none is; only its form is
  // checked (a complete number), so a caller may test a limit of its own first.
  double numberValue(double current) const {
    if (valueText()[0] == '\0')
      return current;
    if (!isRealText(valueText()))
      rejectValue(FloatLimits, "a number");
    return parseReal(text_, matched_, valueLength(), current);
  }
  // The number as the setting's float, once it lies in the option's range (an
  // infinite value does not).
  float realInRange(double v) const {
    const ValueRange r = rangeOr(FloatLimits);
    if (!(v >= FloatLimits.low && v <= FloatLimits.high))
      rejectValue(FloatLimits, "a number");
    // Compared as the float the setting holds, so that a bound written in the
    // option (1.4) is accepted however its digits round in double precision.
    const float f = static_cast<float>(v);
    if (!(f >= static_cast<float>(r.low) && f <= static_cast<float>(r.high)))
      rejectValue(FloatLimits, "a number");
    return f;
  }

  // Consumes and returns the next argument whatever it looks like, or null.
  const char* takeNextArgument() {
    if (index_ + 1 >= argc_)
      return nullptr;
    return argv_[++index_];
  }

private:
  const char* valueText() const { return text_ + matched_; }
  int valueLength() const {
    const int n = static_cast<int>(std::strlen(valueText()));
    return n > MaxValueChars ? n : MaxValueChars;
  }
  ValueRange rangeOr(ValueRange limits) const { return row_->range.value_or(limits); }

  // One line naming the argument, its value, the option and its range; status 1.
  [[noreturn]] void rejectValue(ValueRange limits, const char* kind) const {
    const ValueRange r = rangeOr(limits);
    std::cerr << "hapsel: invalid value \"" << valueText() << "\" in \"-" << text_
              << "\": -" << row_->keyword << " takes " << kind << " from " << boundText(r.low)
              << " to " << boundText(r.high) << std::endl;
    std::exit(1);
  }

  int argc_;
  char** argv_;
  int index_ = 1;
  const OptionRow* row_ = nullptr;
  const char* text_ = "";
  int matched_ = 0;
};

// -FLIP and its relatives turn on all NQH flipping and OH/SH and His building.
void flipFamily() {
  BuildHisHydrogens = true;
  SaveOHetcHydrogens = true;
  RotExistingOH = true;
  DemandFlipAllHNQs = true;
}

void useXplorNames() {
  if (UseOldNames)
    fatalOptionError("Cannot use both -Xplor and -OLDpdb flags");
  UseXplorNames = true;
}

void useOldNames() {
  if (UseXplorNames)
    fatalOptionError("Cannot use both -Xplor and -OLDpdb flags");
  UseOldNames = true;
  DBfilename = defaultDictionaryPath(OldHetDictName);
  DBfilenameGiven = false;
}

void buildWithPenalty(OptionScan& s) {
  const double penalty = s.numberValue(PenaltyMagnitude);
  if (penalty < 0) {
    std::cerr << "!!ERROR!!" << std::endl
              << "Penalty Magnitude for -NOBUILD must be > 0" << std::endl
              << std::endl;
    hapselHelp(false);
  }
  PenaltyMagnitude = s.realInRange(penalty);
  flipFamily();
}

// The widest tolerance of chain-break detection, in angstrom.
constexpr float MaxHalfGapWidth = 1.4f;

void halfGapWidth(OptionScan& s) {
  const double width = s.numberValue(GapWidth);
  // Short-circuited so that only a value near the limit is converted to float.
  if (width > 2 * MaxHalfGapWidth || static_cast<float>(width) > MaxHalfGapWidth)
    fatalOptionError("Max allowed HalfGapWidth is 1.4");
  GapWidth = s.realInRange(width);
}

void segmentMap(OptionScan& s) {
  const char* text = s.takeNextArgument();
  if (!text) {
    std::cerr << "no mapping info after -SEGIDmap flag" << std::endl;
    return;
  }
  UseSEGIDtoChainMap = true;
  PDBrec::InstallMapOfSEGIDstoChains(text);
}

void orientationFile(OptionScan& s) {
  if (const char* name = s.takeNextArgument())
    OFile = name;
  else
    std::cerr << "no filename after -FIX flag" << std::endl;
}

void dictionaryFile(OptionScan& s) {
  if (const char* name = s.takeNextArgument()) {
    DBfilename = name;
    DBfilenameGiven = true;
  } else
    std::cerr << "no filename after -DB flag" << std::endl;
}

[[noreturn]] void showVersion() {
  std::cerr << VersionTag << std::endl;
  std::exit(1);
}

[[noreturn]] void showReference() {
  writeReference(std::cerr);
  std::exit(1);
}

// The ranges of the numeric options: each covers every value a real run uses, and
// keeps the run's work bounded and its numbers inside the types that hold them.
constexpr ValueRange PenaltyRange{0, 100000};      // -NOFLIP stands for 9999
constexpr ValueRange ResidueNumberRange{-999, 2436111};  // every number a PDB file holds
constexpr ValueRange ModelNumberRange{0, 99999};   // the MODEL serial columns
constexpr ValueRange DotDensityRange{0.1, 100};    // dots per square angstrom
constexpr ValueRange ProbeRadiusRange{0, 3};       // angstrom; a water is 1.4
constexpr ValueRange BondCountRange{0, 10};
constexpr ValueRange OccupancyRange{0, 1};
constexpr ValueRange BFactorRange{0, 10000};       // above the largest B the columns hold
constexpr ValueRange GapRange{0, 3};               // overlaps and allowances, angstrom
constexpr ValueRange HalfGapWidthRange{0, MaxHalfGapWidth};
constexpr ValueRange SearchSecondsRange{0, 1000000};
constexpr ValueRange ThreadCountRange{0, 1024};     // 0: one thread per core

// The options in matching order: the first keyword that matches wins, so an
// abbreviation shared by two keywords goes to the earlier one (-CH is -Changes).
const OptionRow optionTable[] = {
    {"STRING", 6, [](OptionScan&) { StringInput = true; }},
    {"FLIP", 4, [](OptionScan&) { flipFamily(); }},
    {"NOFLIP", 6, [](OptionScan&) { PenaltyMagnitude = 9999; flipFamily(); }},
    {"BUILD", 5, [](OptionScan&) { flipFamily(); }},
    {"NOBUILD", 7, buildWithPenalty, PenaltyRange},
    {"Version", 1, [](OptionScan&) { showVersion(); }},
    {"Changes", 1, [](OptionScan&) { hapselChanges(); }},
    {"Quiet", 1, [](OptionScan&) { Verbose = false; }},
    {"NOTICKs", 6, [](OptionScan&) { ShowCliqueTicks = false; }},
    {"SHOWSCore", 6, [](OptionScan&) { ShowOrientScore = true; }},
    {"NOCon", 3, [](OptionScan&) { KeepConnections = false; }},
    {"NOROTMET", 8, [](OptionScan&) { OKProcessMetMe = false; }},
    {"NOADJust", 5, [](OptionScan&) { OKtoAdjust = false; }},
    {"HIS", 3, [](OptionScan&) { BuildHisHydrogens = true; }},
    {"OH", 2, [](OptionScan&) { SaveOHetcHydrogens = true; }},
    {"NOOH", 4, [](OptionScan&) { SaveOHetcHydrogens = false; }},
    {"Xplor", 1, [](OptionScan&) { useXplorNames(); }},
    {"OLDpdb", 3, [](OptionScan&) { useOldNames(); }},
    {"BBmodel", 2, [](OptionScan&) { BackBoneModel = true; }},
    {"Trim", 1, [](OptionScan&) { RemoveHydrogens = true; }},
    {"Keep", 1, [](OptionScan&) { StandardizeRHBondLengths = false; }},
    {"ALLMETHYLS", 10, [](OptionScan&) { DemandRotAllMethyls = true; }},
    {"ROTEXist", 5, [](OptionScan&) { DemandRotExisting = true; }},
    {"ADDNHATGAP", 10, [](OptionScan&) { NeutralTermini = true; }},
    {"ROTNH3", 6, [](OptionScan&) { DemandRotNH3 = true; }},
    {"NOROTNH3", 8, [](OptionScan&) { DemandRotNH3 = false; }},
    {"ROTEXOH", 7, [](OptionScan&) { RotExistingOH = true; }},
    // Every argument this accepts is already taken by FLIP above.
    {"FLIPs", 4, [](OptionScan&) { DemandFlipAllHNQs = true; }},
    {"SEGIDmap", 5, segmentMap},
    {"Nterm", 1, [](OptionScan& s) { MinNTermResNo = s.integerValue(); }, ResidueNumberRange},
    {"Model", 1,
     [](OptionScan& s) {
       ModelToProcess = s.integerValue();
       ModelSpecified = 1;
     },
     ModelNumberRange},
    {"ONLTA", 5, [](OptionScan&) { DoOnlyAltA = true; }},
    // The help spells this option -ONLYA; both spellings are accepted.
    {"ONLYA", 5, [](OptionScan&) { DoOnlyAltA = true; }},
    {"ALLALT", 6, [](OptionScan&) { DoOnlyAltA = false; }},
    {"CHARGEs", 6, [](OptionScan&) { ShowCharges = true; }},
    {"NOHETh", 5, [](OptionScan&) { ProcessConnHydOnHets = false; }},
    {"DENSity", 4, [](OptionScan& s) { VdwDotDensity = s.realValue(VdwDotDensity); },
     DotDensityRange},
    {"PENalty", 3, [](OptionScan& s) { PenaltyMagnitude = s.realValue(PenaltyMagnitude); },
     PenaltyRange},
    {"RADius", 3, [](OptionScan& s) { ProbeRadius = s.realValue(ProbeRadius); },
     ProbeRadiusRange},
    {"NBonds", 2, [](OptionScan& s) { NBondCutoff = s.integerValue(); }, BondCountRange},
    {"OCCcutoff", 3, [](OptionScan& s) { OccupancyCutoff = s.realValue(OccupancyCutoff); },
     OccupancyRange},
    {"H2OBcutoff", 4,
     [](OptionScan& s) { WaterBcutoff = static_cast<float>(s.integerValue()); }, BFactorRange},
    {"H2OOCCcutoff", 6, [](OptionScan& s) { WaterOCCcutoff = s.realValue(WaterOCCcutoff); },
     OccupancyRange},
    {"HBREGcutoff", 5, [](OptionScan& s) { MinRegHBgap = s.realValue(MinRegHBgap); }, GapRange},
    {"HBCHargedcutoff", 4,
     [](OptionScan& s) { MinChargedHBgap = s.realValue(MinChargedHBgap); }, GapRange},
    {"BADBumpcutoff", 4, [](OptionScan& s) { BadBumpGapCut = s.realValue(BadBumpGapCut); },
     GapRange},
    {"NONMETALBump", 9,
     [](OptionScan& s) { NonMetalBumpBias = s.realValue(NonMetalBumpBias); }, GapRange},
    {"METALBump", 6, [](OptionScan& s) { MetalBumpBias = s.realValue(MetalBumpBias); },
     GapRange},
    {"GAPERROR", 8, halfGapWidth, HalfGapWidthRange},
    {"REFerence", 3, [](OptionScan&) { showReference(); }},
    {"FIX", 3, orientationFile},
    {"DB", 2, dictionaryFile},
    {"LIMITsearch", 5, [](OptionScan& s) { ExhaustiveLimit = s.integerValue(); },
     SearchSecondsRange},
    {"CIFout", 3, [](OptionScan&) { RequestedOutput = OutputChoice::Mmcif; }},
    {"PDBout", 3, [](OptionScan&) { RequestedOutput = OutputChoice::Pdb; }},
    {"THREADS", 7, [](OptionScan& s) { ThreadCount = s.integerValue(); }, ThreadCountRange},
    {"Help", 1, [](OptionScan&) { hapselHelp(true); }},
};

void applyOption(OptionScan& scan, const char* argument) {
  const char* text = argument + 1;  // without the dash
  for (const OptionRow& row : optionTable) {
    int matched = compArgStr(text, row.keyword, row.minLength);
    if (matched > 0) {
      scan.select(row, text, matched);
      row.apply(scan);
      return;
    }
  }
  std::cerr << "unrecognized flag, \"" << argument << "\", ignored." << std::endl;
}

bool fileExists(const std::string& name) {
  struct stat st;
  return stat(name.c_str(), &st) == 0;
}

void writeHelpStart(std::ostream& os) {
  os << bannerLine() << "\n"
     << VersionTag << "\n"
     << "arguments: [-flags] filename or -\n"
     << "\n"
     << "Suggested usage:\n"
     << "hapsel -FLIP myfile.pdb > myfileFH.pdb (do NQH-flips)\n"
     << "hapsel -NOFLIP myfile.pdb > myfileH.pdb (do NOT do NQH-flips)\n"
     << "\n"
     << "Flags:\n"
     << "-FLIP             add H and rotate and flip NQH groups\n"
     << "-NOFLIP           add H and rotate groups with no NQH flips\n"
     << "-Trim             remove (rather than add) hydrogens\n";
}

void writeBuildLines(std::ostream& os) {
  os << "-NOBUILD#.#       build with a given penalty often 200 or 999\n"
     << "-BUILD            add H, including His sc NH, then rotate and flip groups\n"
     << "                  (except for pre-existing methionine methyl hydrogens)\n";
}

void writeExtendedFlags(std::ostream& os) {
  os << "\n"
     << "-NOOH             remove hydrogens on OH and SH groups\n"
     << "-OH               add hydrogens on OH and SH groups (default)\n"
     << "\n"
     << "-HIS              create NH hydrogens on HIS rings\n"
     << "-FLIPs            allow complete ASN, GLN and HIS sidechains to flip\n"
     << "                        (usually used with -HIS)\n"
     << "-NOHETh           do not attempt to add NH proton on Het groups\n"
     << "-ROTNH3           allow lysine NH3 to rotate (default)\n"
     << "-NOROTNH3         do not allow lysine NH3 to rotate\n"
     << "-ROTEXist         allow existing rotatable groups (OH, SH, Met-CH3) to rotate\n"
     << "-ROTEXOH          allow existing OH & SH groups to rotate\n"
     << "-ALLALT           process adjustments for all conformations (default)\n"
     << "-ONLYA            only adjust 'A' conformations\n"
     << "-CHARGEs          output charge state for appropriate hydrogen records\n"
     << "-NOROTMET         do not rotate methionine methyl groups\n"
     << "-NOADJust         do not process any rot or flip adjustments\n"
     << "\n";
  writeBuildLines(os);
  os << "\n"
     << "                  (same as: -OH -ROTEXOH -HIS -FLIP)\n"
     << "-Keep             keep bond lengths as found\n"
     << "-NBonds#          remove dots if cause within n bonds (default=" << NBondCutoff << ")\n"
     << "-Model#           which model to process (default=" << ModelToProcess << ")\n"
     << "-Nterm#           max number of nterm residue (default=" << MinNTermResNo << ")\n"
     << "-DENSity#.#       dot density (in dots/A^2) for VDW calculations (Real, default="
     << VdwDotDensity << ")\n"
     << "-RADius#.#        probe radius (in A) for VDW calculations (Real, default="
     << ProbeRadius << ")\n"
     << "-OCCcutoff#.#     occupancy cutoff for adjustments (default=" << OccupancyCutoff
     << ")\n"
     << "-H2OOCCcutoff#.#  occupancy cutoff for water atoms (default=" << WaterOCCcutoff
     << ")\n"
     << "-H2OBcutoff#      B-factor  cutoff for water atoms (Integer, default=" << WaterBcutoff
     << ")\n"
     << "-PENalty#.#       fraction of std. bias towards original orientation (default="
     << PenaltyMagnitude << ")\n"
     << "-HBREGcutoff#.#   over this gap regular HBonds bump (default=" << MinRegHBgap << ")\n"
     << "-HBCHargedcut#.#  over this gap charged HBonds bump (default=" << MinChargedHBgap
     << ")\n"
     << "-BADBumpcut#.#    at this gap a bump is 'bad' (default=" << BadBumpGapCut << ")\n"
     << "-METALBump#.#     H 'bumps' metals at radius plus this (default=" << MetalBumpBias
     << ")\n"
     << "-NONMETALBump#.#  'bumps' nonmetal at radius plus this (default=" << NonMetalBumpBias
     << ")\n"
     << "-SEGIDmap \"seg,c...\"  assign chainID based on segment identifier field\n"
     << "-Xplor            use Xplor conventions for naming polar hydrogens\n"
     << "-OLDpdb \t      use the pre-remediation names for hydrogens\n"
     << "-BBmodel\t      expects a backbone only model and will build HA hydrogens on "
        "Calpha truncated residues\n"
     << "-NOCon            drop conect records\n"
     << "-LIMIT#           max seconds to spend in exhaustive search (default="
     << ExhaustiveLimit << ")\n"
     << "-NOTICKs          do not display the set orientation ticker during processing\n"
     << "-SHOWSCore        display scores for each orientation considered during processing\n"
     << "-FIX \"filename\"   if given, file specifies orientations for adjustable groups\n"
     << "-DB \"filename\"    file to search for het info\n"
     << "                        (default=\"" << DBfilename << "\")\n"
     << "note: can also redirect with unix environment variable: HAPSEL_HET_DICT\n"
     << "\n"
     << "-CIFout           write PDBx/mmCIF (default: the format of the input)\n"
     << "-PDBout           write PDB format (default: the format of the input)\n"
     << "-THREADS#         threads that orient the groups (default=" << ThreadCount
     << ": one per core)\n";
}

void writeHelpEnd(std::ostream& os) {
  os << "\n"
     << "\n"
     << "-STRING           pass hapsel a string object from a script, must be quoted\n"
     << "usage: from within a script, hapsel -STRING \"_name_of_string_variable_\"\n"
     << "\n"
     << "-Quiet            do not write extra info to the console\n"
     << "-REFerence        display citation reference\n"
     << "-Version          display the version of hapsel\n"
     << "-Changes          display the change log\n"
     << "-Help             the more extensive description of command line arguments\n";
}

}  // namespace

void writeHelp(std::ostream& os, bool extended) {
  writeHelpStart(os);
  if (extended) {
    writeExtendedFlags(os);
  } else {
    os << "\n";
    writeBuildLines(os);
  }
  writeHelpEnd(os);
  os.flush();
}

void writeChanges(std::ostream& os) {
  os << bannerLine() << "\n"
     << "Changes in " << VersionTag << ":\n"
     << "11/18/2011 an input file that cannot be opened or read is an error (status 1),\n"
     << "           not an empty input\n"
     << "11/18/2011 without -Model every model of the file is processed, in file order,\n"
     << "           whatever its number\n"
     << "11/18/2011 -Model naming a model the input does not hold is an error (status 1)\n"
     << "11/18/2011 -ONLYA is accepted as well as -ONLTA\n"
     << "11/18/2011 -STRING with a lone - is an empty input\n";
  os.flush();
}

void writeReference(std::ostream& os) {
  os << "Please cite: " << LiteratureReference << "\n"
     << "For more information see " << informationAddress() << "\n";
  os.flush();
}

void hapselHelp(bool extended) {
  writeHelp(std::cerr, extended);
  std::exit(1);
}

void hapselChanges() {
  writeChanges(std::cerr);
  std::exit(1);
}

void establishHetDictionaryFileName() {
  const std::string compiledIn = defaultDictionaryPath(NewHetDictName);
  const std::size_t slash = compiledIn.rfind('/');
  const std::string localName =
      slash == std::string::npos ? compiledIn : compiledIn.substr(slash + 1);
  if (fileExists(localName)) {
    DBfilename = localName;
    return;
  }
  const char* fromEnvironment = std::getenv("HAPSEL_HET_DICT");
  if (fromEnvironment && *fromEnvironment) {
    DBfilename = fromEnvironment;
    return;
  }
  DBfilename = compiledIn;
}

const char* parseCommandLine(int argc, char** argv) {
  establishHetDictionaryFileName();

  const char* input = nullptr;
  bool inputGiven = false;
  OptionScan scan(argc, argv);
  for (; !scan.atEnd(); scan.advance()) {
    const char* argument = scan.current();
    const bool dash = std::strcmp(argument, "-") == 0;
    if (argument[0] == '-' && !dash) {
      applyOption(scan, argument);
    } else if (inputGiven && !StringInput) {
      // A second input, a file name or a dash for standard input alike: the first
      // one stays.
      std::cerr << "unrecognized parameter, \"" << argument << "\", ignored." << std::endl;
    } else if (dash) {
      input = nullptr;
      inputGiven = true;
    } else {
      input = argument;
      inputGiven = true;
    }
  }
  if (!inputGiven)
    hapselHelp(false);
  return input;
}
