/*
 * Holds the process-wide settings as plain globals and works out where the program's data files
 * are on disk. One reset function is the single source of the starting values, and a static object
 * calls it while the program loads, so main already finds them in place. That reset also picks the
 * default dictionary path, which means the file system is probed before main and again at each
 * later reset.
 */
#include "toolclasses/RunSettings.h"

#include <sys/stat.h>
#include <unistd.h>

#ifndef HAPSEL_INSTALL_DATADIR
#define HAPSEL_INSTALL_DATADIR "/usr/local/share/hapsel"
#endif
#ifndef HAPSEL_PROJECT_README
#define HAPSEL_PROJECT_README "README.md"
#endif
#ifndef HAPSEL_BUILD_DATADIR
#define HAPSEL_BUILD_DATADIR HAPSEL_INSTALL_DATADIR
#endif

// These numbers and flags have no initialisers, so they read as zero or false until
// resetRunSettings has run; a new setting needs its starting value there too.
float GapWidth;
float MetalBumpBias;
float NonMetalBumpBias;
float BadBumpGapCut;
float MinChargedHBgap;
float MinRegHBgap;
float PenaltyMagnitude;
float WaterOCCcutoff;
float WaterBcutoff;
float OccupancyCutoff;
float VdwDotDensity;
float ProbeRadius;

int ExhaustiveLimit;
int NBondCutoff;
int ThreadCount;
int ModelToProcess;
int ModelSpecified;
int ModelNext;
int MinNTermResNo;

bool ShowCliqueTicks;
bool OKtoAdjust;
bool OKProcessMetMe;
bool DemandRotNH3;
bool SaveOHetcHydrogens;
bool ProcessConnHydOnHets;
bool StandardizeRHBondLengths;
bool KeepConnections;
bool Verbose;
bool ShowCharges;
bool StringInput;
bool ShowOrientScore;
bool DoOnlyAltA;
bool DemandFlipAllHNQs;
bool DemandRotExisting;
bool NeutralTermini;
bool RotExistingOH;
bool DemandRotAllMethyls;
bool BackBoneModel;
bool UseOldNames;
bool UseXplorNames;
bool BuildHisHydrogens;
bool RemoveHydrogens;
bool UseSEGIDtoChainMap;

// Must stay above initialSettings: objects in one file are constructed in order of definition, and
// that constructor assigns to these strings.
std::string DBfilename;
bool DBfilenameGiven = false;
std::string OFile;

namespace {
bool fileExists(const std::string& path) {
  struct stat st;
  // Tests existence only: a directory or an unreadable file of that name also passes.
  return stat(path.c_str(), &st) == 0;
}
}  // namespace

std::string besideExecutableDataDirectory() {
  char path[4096];
  // readlink appends no NUL, so the string is built from the returned count; a failure gives -1
  // and an empty result.
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  std::string exe(path, static_cast<std::size_t>(n));
  const std::size_t slash = exe.rfind('/');
  if (slash == std::string::npos) return {};
  std::string dir = exe.substr(0, slash);  // .../bin
  const std::size_t up = dir.rfind('/');
  if (up == std::string::npos) return {};
  // For /opt/h/bin/hapsel the first cut leaves /opt/h/bin, the second /opt/h, giving
  // /opt/h/share/hapsel.
  return dir.substr(0, up) + "/share/hapsel";
}

std::string dictionaryDirectory() {
  const std::string beside = besideExecutableDataDirectory();
  if (!beside.empty() && fileExists(beside + "/" + NewHetDictName))
    return beside;
  const std::string installed = HAPSEL_INSTALL_DATADIR;
  if (fileExists(installed + "/" + NewHetDictName))
    return installed;
  const std::string built = HAPSEL_BUILD_DATADIR;
  if (fileExists(built + "/" + NewHetDictName))
    return built;
  // Returned without a successful probe, so a result does not prove that the dictionary exists.
  return installed;
}

std::string defaultDictionaryPath(const char* fileName) {
  return dictionaryDirectory() + "/" + fileName;
}

std::string installedDataDirectory() { return HAPSEL_INSTALL_DATADIR; }

std::string readmePath() {
  const std::string beside = besideExecutableDataDirectory();
  // Without the empty check, an unknown executable path would probe /README.md at the file system
  // root.
  if (!beside.empty() && fileExists(beside + "/README.md"))
    return beside + "/README.md";
  const std::string installed = std::string(HAPSEL_INSTALL_DATADIR) + "/README.md";
  if (fileExists(installed))
    return installed;
  return HAPSEL_PROJECT_README;
}

void resetRunSettings() {
  GapWidth = 0.3f;
  MetalBumpBias = 0.865f;
  NonMetalBumpBias = 0.125f;
  BadBumpGapCut = 0.4f;
  MinChargedHBgap = 0.8f;
  MinRegHBgap = 0.6f;
  PenaltyMagnitude = 1.0f;
  WaterOCCcutoff = 0.66f;
  WaterBcutoff = 40.0f;
  OccupancyCutoff = 0.01f;
  VdwDotDensity = 16.0f;
  ProbeRadius = 0.0f;

  ExhaustiveLimit = 600;
  NBondCutoff = 3;
  ThreadCount = 0;
  ModelToProcess = 1;
  ModelSpecified = 0;
  ModelNext = 0;
  MinNTermResNo = 1;

  ShowCliqueTicks = true;
  OKtoAdjust = true;
  OKProcessMetMe = true;
  DemandRotNH3 = true;
  SaveOHetcHydrogens = true;
  ProcessConnHydOnHets = true;
  StandardizeRHBondLengths = true;
  KeepConnections = true;
  Verbose = true;
  ShowCharges = false;
  StringInput = false;
  ShowOrientScore = false;
  DoOnlyAltA = false;
  DemandFlipAllHNQs = false;
  DemandRotExisting = false;
  NeutralTermini = false;
  RotExistingOH = false;
  DemandRotAllMethyls = false;
  BackBoneModel = false;
  UseOldNames = false;
  UseXplorNames = false;
  BuildHisHydrogens = false;
  RemoveHydrogens = false;
  UseSEGIDtoChainMap = false;

  DBfilename = defaultDictionaryPath(NewHetDictName);
  DBfilenameGiven = false;
  OFile.clear();
}

namespace {
// Sets the initial values before main runs.
struct InitialSettings {
  InitialSettings() { resetRunSettings(); }
} initialSettings;
}  // namespace
