#include "hapsel/CommandLine.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "hapsel/OutputFormat.h"
#include "hapsel/Version.h"
#include "model/PDBrec.h"
#include "toolclasses/RunSettings.h"
#include "toolclasses/utility.h"

namespace {

// Number values are read from at most this many characters after the keyword.
constexpr int MaxValueChars = 10;

[[noreturn]] void fatalOptionError(const char* message) {
  std::cerr << message << std::endl;
  std::exit(1);
}

// The argument scan as seen by one option: the option text without its dash, the
// number of keyword letters it matched, and access to the following argument for
// options that take one.
class OptionScan {
public:
  OptionScan(int argc, char** argv) : argc_(argc), argv_(argv) {}

  bool atEnd() const { return index_ >= argc_; }
  const char* current() const { return argv_[index_]; }
  void advance() { ++index_; }

  void select(const char* text, int matched) {
    text_ = text;
    matched_ = matched;
  }
  // The number written right after the matched letters.
  int integerValue() const { return parseInteger(text_, matched_, MaxValueChars); }
  float realValue(float current) const {
    return static_cast<float>(parseReal(text_, matched_, MaxValueChars, current));
  }
  // Consumes and returns the next argument whatever it looks like, or null.
  const char* takeNextArgument() {
    if (index_ + 1 >= argc_)
      return nullptr;
    return argv_[++index_];
  }

private:
  int argc_;
  char** argv_;
  int index_ = 1;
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
}

void buildWithPenalty(OptionScan& s) {
  PenaltyMagnitude = s.realValue(PenaltyMagnitude);
  if (PenaltyMagnitude < 0) {
    std::cerr << "!!ERROR!!" << std::endl
              << "Penalty Magnitude for -NOBUILD must be > 0" << std::endl
              << std::endl;
    hapselHelp(false);
  }
  flipFamily();
}

void halfGapWidth(OptionScan& s) {
  GapWidth = s.realValue(GapWidth);
  if (GapWidth > 1.4f)
    fatalOptionError("Max allowed HalfGapWidth is 1.4");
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
  if (const char* name = s.takeNextArgument())
    DBfilename = name;
  else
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

struct OptionRow {
  const char* keyword;  // minimum part in capitals, as the help shows it
  int minLength;
  void (*apply)(OptionScan&);
};

// The options in matching order: the first keyword that matches wins, so an
// abbreviation shared by two keywords goes to the earlier one (-CH is -Changes).
const OptionRow optionTable[] = {
    {"STRING", 6, [](OptionScan&) { StringInput = true; }},
    {"FLIP", 4, [](OptionScan&) { flipFamily(); }},
    {"NOFLIP", 6, [](OptionScan&) { PenaltyMagnitude = 9999; flipFamily(); }},
    {"BUILD", 5, [](OptionScan&) { flipFamily(); }},
    {"NOBUILD", 7, buildWithPenalty},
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
    {"Nterm", 1, [](OptionScan& s) { MinNTermResNo = s.integerValue(); }},
    {"Model", 1,
     [](OptionScan& s) {
       ModelToProcess = s.integerValue();
       ModelSpecified = 1;
     }},
    {"ONLTA", 5, [](OptionScan&) { DoOnlyAltA = true; }},
    // The help spells this option -ONLYA; both spellings are accepted.
    {"ONLYA", 5, [](OptionScan&) { DoOnlyAltA = true; }},
    {"ALLALT", 6, [](OptionScan&) { DoOnlyAltA = false; }},
    {"CHARGEs", 6, [](OptionScan&) { ShowCharges = true; }},
    {"NOHETh", 5, [](OptionScan&) { ProcessConnHydOnHets = false; }},
    {"DENSity", 4, [](OptionScan& s) { VdwDotDensity = s.realValue(VdwDotDensity); }},
    {"PENalty", 3, [](OptionScan& s) { PenaltyMagnitude = s.realValue(PenaltyMagnitude); }},
    {"RADius", 3, [](OptionScan& s) { ProbeRadius = s.realValue(ProbeRadius); }},
    {"NBonds", 2, [](OptionScan& s) { NBondCutoff = s.integerValue(); }},
    {"OCCcutoff", 3, [](OptionScan& s) { OccupancyCutoff = s.realValue(OccupancyCutoff); }},
    {"H2OBcutoff", 4,
     [](OptionScan& s) { WaterBcutoff = static_cast<float>(s.integerValue()); }},
    {"H2OOCCcutoff", 6, [](OptionScan& s) { WaterOCCcutoff = s.realValue(WaterOCCcutoff); }},
    {"HBREGcutoff", 5, [](OptionScan& s) { MinRegHBgap = s.realValue(MinRegHBgap); }},
    {"HBCHargedcutoff", 4,
     [](OptionScan& s) { MinChargedHBgap = s.realValue(MinChargedHBgap); }},
    {"BADBumpcutoff", 4, [](OptionScan& s) { BadBumpGapCut = s.realValue(BadBumpGapCut); }},
    {"NONMETALBump", 9,
     [](OptionScan& s) { NonMetalBumpBias = s.realValue(NonMetalBumpBias); }},
    {"METALBump", 6, [](OptionScan& s) { MetalBumpBias = s.realValue(MetalBumpBias); }},
    {"GAPERROR", 8, halfGapWidth},
    {"REFerence", 3, [](OptionScan&) { showReference(); }},
    {"FIX", 3, orientationFile},
    {"DB", 2, dictionaryFile},
    {"LIMITsearch", 5, [](OptionScan& s) { ExhaustiveLimit = s.integerValue(); }},
    {"CIFout", 3, [](OptionScan&) { RequestedOutput = OutputChoice::Mmcif; }},
    {"PDBout", 3, [](OptionScan&) { RequestedOutput = OutputChoice::Pdb; }},
    {"Help", 1, [](OptionScan&) { hapselHelp(true); }},
};

void applyOption(OptionScan& scan, const char* argument) {
  const char* text = argument + 1;  // without the dash
  for (const OptionRow& row : optionTable) {
    int matched = compArgStr(text, row.keyword, row.minLength);
    if (matched > 0) {
      scan.select(text, matched);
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
     << "-PDBout           write PDB format (default: the format of the input)\n";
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
    if (std::strcmp(argument, "-") == 0) {
      input = nullptr;
      inputGiven = true;
    } else if (argument[0] == '-') {
      applyOption(scan, argument);
    } else if (inputGiven && !StringInput) {
      std::cerr << "unrecognized parameter, \"" << argument << "\", ignored." << std::endl;
    } else {
      input = argument;
      inputGiven = true;
    }
  }
  if (!inputGiven)
    hapselHelp(false);
  return input;
}
