// Process-wide run settings: the options in force for this run.
//
// Every setting has a fixed initial value and is changed only by the command line
// parser (and, for the model numbers, by the model loop).  They live at the bottom
// of the library stack because hydrogen building, chain-break detection and scoring
// all read them.  Floating settings are single precision, as the reports print them.
#ifndef HAPSEL_TOOLCLASSES_RUNSETTINGS_H
#define HAPSEL_TOOLCLASSES_RUNSETTINGS_H

#include <string>

extern float GapWidth;          // half-width of the chain-break tolerance (-GAPERROR)
extern float MetalBumpBias;     // allowance added to a bonded metal's radius (-METALBump)
extern float NonMetalBumpBias;  // the same for bonded non-metals (-NONMETALBump)
extern float BadBumpGapCut;     // overlap from which a clash is bad (-BADBumpcutoff)
extern float MinChargedHBgap;   // overlap allowed for a charged H-bond (-HBCHargedcutoff)
extern float MinRegHBgap;       // overlap allowed for a regular H-bond (-HBREGcutoff)
extern float PenaltyMagnitude;  // scale of the penalty for leaving the input orientation
extern float WaterOCCcutoff;    // water atoms with |occupancy| below this are ignored
extern float WaterBcutoff;      // water atoms with B at or above this are ignored
extern float OccupancyCutoff;   // atoms with |occupancy| at or below this are ignored
extern float VdwDotDensity;     // dots per square angstrom on contact spheres
extern float ProbeRadius;       // probe radius in angstrom

extern int ExhaustiveLimit;     // seconds allowed for the search of one clique
extern int NBondCutoff;         // contacts within this many bonds are not scored
extern int ThreadCount;         // threads orienting the groups; 0: one per core
extern int ModelToProcess;      // model of the current pass (0 means stop)
extern int ModelSpecified;      // non-zero once -Model named a model
extern int ModelNext;           // model that follows the processed one (0 when none)
extern int MinNTermResNo;       // highest residue number that is a true N-terminus

extern bool ShowCliqueTicks;
extern bool OKtoAdjust;
extern bool OKProcessMetMe;
extern bool DemandRotNH3;
extern bool SaveOHetcHydrogens;
extern bool ProcessConnHydOnHets;
extern bool StandardizeRHBondLengths;
extern bool KeepConnections;
extern bool Verbose;
extern bool ShowCharges;
extern bool StringInput;
extern bool ShowOrientScore;
extern bool DoOnlyAltA;
extern bool DemandFlipAllHNQs;
extern bool DemandRotExisting;
extern bool NeutralTermini;
extern bool RotExistingOH;
extern bool DemandRotAllMethyls;
extern bool BackBoneModel;
extern bool UseOldNames;
extern bool UseXplorNames;
extern bool BuildHisHydrogens;
extern bool RemoveHydrogens;
extern bool UseSEGIDtoChainMap;

extern std::string DBfilename;  // path of the het connection dictionary
extern bool DBfilenameGiven;    // DBfilename was named with -DB (not a default)
extern std::string OFile;       // path of the orientation-fixing file (-FIX)

// File names of the two het dictionaries.
inline constexpr const char* NewHetDictName = "hapsel_wwPDB_het_dict.txt";
inline constexpr const char* OldHetDictName = "hapsel_het_dict.txt";

// The directory of the dictionaries: share/hapsel beside the executable's bin
// directory when the generated dictionary is there (an installed program, whatever
// prefix it was installed to), else the installed data directory when the
// generated dictionary is there, otherwise the build tree's data directory when
// it is there (a binary run uninstalled), otherwise the installed one.  Both
// dictionaries are looked for in this one directory, so -OLDpdb switches the file
// name and keeps the directory.
std::string dictionaryDirectory();

// The compiled-in path of a dictionary file: its name in dictionaryDirectory().
std::string defaultDictionaryPath(const char* fileName);

// The installed data directory (dictionaries and the README), fixed at build time.
std::string installedDataDirectory();

// The data directory beside the running executable (the parent of its directory,
// then share/hapsel); empty when the executable's path is unknown.
std::string besideExecutableDataDirectory();

// The README the program points users to: the one installed beside the
// executable, else the one in the installed data directory, else the project's
// own README in its source tree.
std::string readmePath();

// Puts every setting back to its initial value (used by tests that parse several
// command lines in one process).
void resetRunSettings();

#endif
