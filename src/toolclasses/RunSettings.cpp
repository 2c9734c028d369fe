#include "toolclasses/RunSettings.h"

#include <sys/stat.h>

#ifndef HAPSEL_INSTALL_DATADIR
#define HAPSEL_INSTALL_DATADIR "/usr/local/share/hapsel"
#endif
#ifndef HAPSEL_BUILD_DATADIR
#define HAPSEL_BUILD_DATADIR HAPSEL_INSTALL_DATADIR
#endif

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

std::string DBfilename;
bool DBfilenameGiven = false;
std::string OFile;

namespace {
bool fileExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}
}  // namespace

std::string dictionaryDirectory() {
  const std::string installed = HAPSEL_INSTALL_DATADIR;
  if (fileExists(installed + "/" + NewHetDictName))
    return installed;
  const std::string built = HAPSEL_BUILD_DATADIR;
  if (fileExists(built + "/" + NewHetDictName))
    return built;
  return installed;
}

std::string defaultDictionaryPath(const char* fileName) {
  return dictionaryDirectory() + "/" + fileName;
}

std::string installedDataDirectory() { return HAPSEL_INSTALL_DATADIR; }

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
