#include "hapsel/RunDriver.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "hapsel/InputBatch.h"
#include "hapsel/InputReport.h"
#include "hapsel/InputSource.h"
#include "hapsel/MmcifOutput.h"
#include "hapsel/MmcifRun.h"
#include "hapsel/OutputChecks.h"
#include "hapsel/OutputFormat.h"
#include "hapsel/PassStages.h"
#include "hapsel/Tally.h"
#include "hapsel/Version.h"
#include "model/DuplicateAtoms.h"
#include "model/PDBrec.h"
#include "pdb/PDB.h"
#include "toolclasses/RunSettings.h"

int ReturnCodeGlobal = 0;
ModelSelection ModelPass;

namespace {

bool isHydrogen(const PDBrec& r) { return r.elem().atomicNumber() == 1; }

// Writes one line as a USER record through the record codec.
void writeUserLine(std::ostream& out, const std::string& line) {
  out << PDB(line.c_str()).chars() << '\n';
}

// Writes every line of a text block through the record codec.
void writeUserLines(std::ostream& out, const std::string& block) {
  std::istringstream lines(block);
  std::string line;
  while (std::getline(lines, line))
    writeUserLine(out, line);
}

// Decides what to do with a MODEL record: keep it (the wanted model) or skip its
// block.  Without -Model the wanted block is the ordinal-th in file order and its
// number becomes the model of this pass; with -Model it is every block of that
// number.  The MODEL record that follows the wanted block names the next pass.
class ModelFilter {
public:
  // True when the block this MODEL record opens is kept.
  bool openBlock(int serial) {
    ModelPass.sawModel = true;
    ++ordinal_;
    const bool wanted = ModelSpecified ? serial == ModelToProcess : ordinal_ == ModelPass.ordinal;
    if (wanted) {
      if (!ModelSpecified)
        ModelToProcess = serial;
      ModelPass.foundModel = true;
      inTarget_ = true;
      return true;
    }
    if (inTarget_ && !ModelSpecified) {
      ModelNext = serial;
      ModelPass.anotherFollows = true;
    }
    if (Verbose)
      reportSkip(serial);
    inTarget_ = false;
    return false;
  }

private:
  static void reportSkip(int serial) {
    if (ModelSpecified)
      std::cerr << "Model " << ModelToProcess << " specified, skipping model " << serial << "\n";
    else
      std::cerr << "Processing Model " << ModelToProcess << ", for now skipping model " << serial
                << "\n";
  }

  int ordinal_ = 0;
  bool inTarget_ = false;
};

// -Model named a model the input does not hold.  A file without MODEL records is
// one model, number 1.
bool wantedModelMissing() {
  if (!ModelSpecified)
    return false;
  if (ModelPass.sawModel)
    return !ModelPass.foundModel;
  return ModelToProcess != 1;
}

// Orients the movers found by the residue walk and collects the change report.
// Returns nothing; the counts go to Tally and a failed clique search to the exit
// status.
void adjustGroups(PassStages& stages, PDBrecList& records, RecordPosition insertionPoint,
                  AdjustmentNotes& notes) {
  if (!OKtoAdjust && OFile.empty())
    return;
  if (stages.moverCount() > 0)
    stages.finalizeMovers();
  if (!OFile.empty()) {
    const int fixed = stages.forceOrientations(OFile, notes);
    if (fixed < 0)
      ReturnCodeGlobal = 1;  // the orientations asked for were not applied
    else
      Tally._adjustedGroups += fixed;
  }
  if (!OKtoAdjust || stages.moverCount() == 0)
    return;

  stages.findCliques();
  if (Verbose) {
    // In one piece: standard error writes every insertion at once.
    std::ostringstream text;
    stages.describeCliques(text);
    std::cerr << text.str();
  }
  std::vector<int> cliqueResults;
  Tally._adjustedGroups += stages.orientGroups(ExhaustiveLimit, cliqueResults);
  const int cliques = stages.cliqueCount();
  for (const int result : cliqueResults) {
    // A search that keeps every member where it started is a result like any
    // other; only an abandoned search or a member that could not take its
    // first orientation is a failure.
    if (result >= 0)
      Tally._adjustedGroups += result;
    else
      ReturnCodeGlobal = 1;
  }
  for (int i = 0; i < cliques; ++i)
    stages.formatClique(notes, i);
  stages.formatSingles(notes);
  stages.describeChanges(records, insertionPoint, notes);
}

// Opens a named input file; on failure writes one line naming the file to standard
// error and returns false.  A directory opens as a stream on some systems but
// yields nothing, so it is refused here.
bool openInputFile(const char* name, std::ifstream& in) {
  struct stat st;
  const char* problem = nullptr;
  if (stat(name, &st) != 0)
    problem = std::strerror(errno);
  else if (S_ISDIR(st.st_mode))
    problem = std::strerror(EISDIR);
  else {
    in.open(name, std::ios::in | std::ios::binary);
    if (!in.is_open())
      problem = std::strerror(errno);
  }
  if (problem) {
    std::cerr << "hapsel: cannot read input file \"" << name << "\": " << problem << std::endl;
    return false;
  }
  return true;
}

// The part of reading a line that follows the file: its warnings, the input
// report, the model selection and the list of records kept.
void keepRecord(const InputBatch& batch, InputBatch::Line& line, InputReport& report,
                ModelFilter& models, bool& active, PDBrecList& records) {
  InputBatch::warnIfCut(std::cerr, line);
  if (!line.record)
    batch.makeUserRecord(line);
  if (!line.typingWarnings.empty())
    std::cerr << line.typingWarnings << std::flush;
  std::unique_ptr<PDBrec> r = std::move(line.record);
  const PDB& rec = r->record();
  UnreadableAtomLine& unreadable = line.unreadable;
  if (!unreadable.problem.empty()) {
    report.unreadableAtomLine(line.number, unreadable.problem);
    r->verbatimText(std::move(unreadable.text));
  }
  bool keep = false;
  switch (rec.type()) {
    case PDB::ATOM:
    case PDB::HETATM:
      report.atomRecord();
      keep = active;
      break;
    case PDB::CONECT:
      keep = KeepConnections && active;
      break;
    case PDB::MASTER:
      keep = false;
      break;
    case PDB::MODEL:
      keep = active = models.openBlock(rec.model.serial);
      break;
    case PDB::ENDMDL:
      keep = active;
      active = true;
      break;
    default:
      keep = active;
      break;
  }
  if (!keep)
    return;  // discarded records are freed at once
  if (r->isAtom()) {
    if (r->hasFlag(PDBrec::NAME_MODIFIED))
      ++Tally._ambigNamesMarked;
    r->MapSEGIDtoChain();
  }
  records.push_back(std::move(r));
}

}  // namespace

void inputRecords(std::istream& in, PDBrecList& records) {
  InputReport quiet(false);
  inputRecords(in, records, quiet);
}

void inputRecords(std::istream& in, PDBrecList& records, InputReport& report) {
  ModelPass.sawModel = false;
  ModelPass.foundModel = false;
  ModelPass.anotherFollows = false;
  if (ModelSpecified)
    ModelNext = 0;

  ModelFilter models;
  bool active = true;  // inside the wanted model or outside any model
  // Every line becomes a record, with its element looked up, before the model
  // selection decides on it: an atom name that cannot be typed is reported
  // wherever it stands in the file, in every pass.  The lines are made into
  // records a batch at a time on the run's threads; their warnings are written
  // here, line by line in file order.
  InputBatch batch;
  while (batch.read(in, PassStages::threads())) {
    for (InputBatch::Line& line : batch.lines())
      keepRecord(batch, line, report, models, active, records);
  }
}

void dropHydrogens(PDBrecList& records) {
  for (auto it = records.begin(); it != records.end();) {
    const PDBrec& r = **it;
    bool drop = false;
    switch (r.type()) {
      case PDB::ATOM:
      case PDB::HETATM:
        if (isHydrogen(r)) {
          noteRemovedInTally(r);
          drop = true;
        }
        break;
      case PDB::ANISOU:
      case PDB::SIGATM:
      case PDB::SIGUIJ:
        drop = isHydrogen(r);
        break;
      default:
        break;
    }
    it = drop ? records.erase(it) : std::next(it);
  }
}

void scanAndGroupRecords(PDBrecList& records, PassStages& stages,
                         RecordPosition& insertionPoint) {
  insertionPoint = records.end();
  for (auto it = records.begin(); it != records.end(); ++it) {
    PDBrec& r = **it;
    if (r.type() == PDB::MODEL && insertionPoint == records.end())
      insertionPoint = it;
    if (!r.isAtom())
      continue;
    if (insertionPoint == records.end())
      insertionPoint = it;
    if (isHydrogen(r)) {
      ++Tally._foundH;
      if (r.type() == PDB::HETATM)
        ++Tally._foundHetH;
    }
    stages.registerAtom(r);
  }
  if (insertionPoint == records.end())
    insertionPoint = records.begin();
}

void reportPassStart(std::ostream& os, const char* name) {
  os << bannerLine() << "\n";
  if (name)
    os << "Processing file: \"" << name << "\"\n";
  else if (StringInput)
    os << "Processing input string\n";
  else
    os << "Processing file: --standard input--\n";
  if (ProcessConnHydOnHets && !RemoveHydrogens)
    os << "Database of HETATM connections: \"" << DBfilename << "\"\n";
  if (ModelToProcess != 1)
    os << "Using Model: \"" << ModelToProcess << "\"\n";
}

void reportSettings(std::ostream& os) {
  if (!OFile.empty())
    os << "Using orientation info in \"" << OFile << "\".\n";
  if (UseSEGIDtoChainMap)
    PDBrec::DumpSEGIDtoChainMap(os, "Mapping ");
  if (DoOnlyAltA)
    os << "Processing only 'A' conformations.\n";
  os << "VDW dot density = " << VdwDotDensity << "/A^2\n";
  if (ProbeRadius > 0.01)
    os << "Probe radius = " << ProbeRadius << "A\n";
  if (PenaltyMagnitude > 0.0001 || PenaltyMagnitude < -0.0001)
    os << "Orientation penalty scale = " << PenaltyMagnitude << " ("
       << static_cast<int>(PenaltyMagnitude * 100 + 0.5) << "%)\n";
  else
    os << "No Orientation penalty (-penalty0.0)\n";
  os << "Eliminate contacts within " << NBondCutoff << " bonds.\n";
  os << "Ignore atoms with |occupancy| <= " << OccupancyCutoff << " during adjustments.\n";
  os << "Waters ignored if B-Factor >= " << WaterBcutoff << " or |occupancy| < "
     << WaterOCCcutoff << "\n";
  os << "Aromatic rings in amino acids accept hydrogen bonds.\n";
  if (BuildHisHydrogens)
    os << "Building His ring NH Hydrogens.\n";
  if (DemandFlipAllHNQs)
    os << "Flipping Asn, Gln and His groups.\n"
       << "For each flip state, bumps where gap is more than " << BadBumpGapCut
       << "A are indicated with '!'.\n";
  if (SaveOHetcHydrogens) {
    os << "Building or keeping OH & SH Hydrogens.\n";
    if (RotExistingOH && !DemandRotExisting)
      os << "Rotating existing OH & SH Hydrogens\n";
  } else {
    os << "Dropping existing OH & SH Hydrogens.\n";
  }
  if (NeutralTermini)
    os << "Adding \"amide\" Hydrogens to chain breaks.\n";
  if (DemandRotNH3)
    os << "Rotating NH3 Hydrogens.\n";
  if (DemandRotAllMethyls)
    os << "Rotating ALL methyls.\n";
  if (!OKProcessMetMe)
    os << "Not processing Met methyls.\n";
  else if (!DemandRotAllMethyls)
    os << "Processing Met methyls.\n";
  if (DemandRotExisting)
    os << "Rotating pre-existing groups.\n";
}

void reportCounts(std::ostream& os) {
  os << "Found " << Tally._foundH << " hydrogens (" << Tally._foundHetH << " hets)\n"
     << "Standardized " << Tally._standardizedH << " hydrogens (" << Tally._standardizedHetH
     << " hets)\n"
     << "Added " << Tally._addedH << " hydrogens (" << Tally._addedHetH << " hets)\n"
     << "Removed " << Tally._removedH << " hydrogens (" << Tally._removedHetH << " hets)\n";
  if (Tally._adjustedGroups > 0)
    os << "Adjusted " << Tally._adjustedGroups << " group(s)\n";
  if (Tally._ambigNamesMarked > 0)
    os << "Renamed and marked " << Tally._ambigNamesMarked << " ambiguous 'A' atom name(s)\n";
}

void reportClosing(std::ostream& os) {
  os << "If you publish work which uses hapsel, please cite:\n"
     << LiteratureReference << "\n"
     << "For more information see " << informationAddress() << "\n";
}

void writeSummaryLines(std::ostream& out) {
  std::ostringstream line;
  line << "USER  MOD " << VersionTag << " H: found=" << Tally._foundH
       << ", std=" << Tally._standardizedH << ", add=" << Tally._addedH
       << ", rem=" << Tally._removedH << ", adj=" << Tally._adjustedGroups;
  writeUserLine(out, line.str());
  if (Tally._ambigNamesMarked > 0)
    writeUserLine(out, "USER  MOD renamed " + std::to_string(Tally._ambigNamesMarked) +
                           " ambiguous 'A' atoms (marked in segID field)");
  if (UseSEGIDtoChainMap) {
    std::ostringstream map;
    PDBrec::DumpSEGIDtoChainMap(map, "USER  MOD mapped ");
    writeUserLines(out, map.str());
  }
}

void writeTrimSummaryLine(std::ostream& out) {
  writeUserLine(out, std::string("USER  MOD ") + VersionTag + " removed " +
                         std::to_string(Tally._removedH) + " hydrogens (" +
                         std::to_string(Tally._removedHetH) + " hets)");
}

// Lets go of a pass's dictionary, dot spheres and atom index once the summary
// is written.  On more than one thread they are destroyed on a thread of their
// own while the records are written: they hold handles on the records only, and
// letting go of a handle touches its record's count alone, never what the
// writing reads; finish() waits for it.  On one thread they are kept, to be
// retired with the records after the pass (see retire()).
class PassRelease {
public:
  PassRelease() = default;
  PassRelease(const PassRelease&) = delete;
  PassRelease& operator=(const PassRelease&) = delete;
  ~PassRelease() { finish(); }

  void start(std::unique_ptr<PassStages> stages) {
    if (PassStages::threads() <= 1) {
      _kept = std::move(stages);
      return;
    }
    try {
      _thread = std::thread([s = std::move(stages)]() mutable { s.reset(); });
    } catch (const std::system_error&) {
      // No thread to be had: the stages went with the failed call's closure.
    }
  }
  void finish() {
    if (_thread.joinable()) _thread.join();
  }
  // The stages kept on one thread (null otherwise).
  std::unique_ptr<PassStages> kept() { return std::move(_kept); }

private:
  std::thread _thread;
  std::unique_ptr<PassStages> _kept;
};

void processRecords(PDBrecList& records, std::ostream& out, PassRelease* release) {
  if (RemoveHydrogens) {
    dropHydrogens(records);
    if (Verbose)
      std::cerr << "Trimming: removed " << Tally._removedH << " hydrogens (" << Tally._removedHetH
                << " hets)\n";
    writeTrimSummaryLine(out);
  } else {
    if (Verbose)
      reportSettings(std::cerr);
    // The dictionary, dot spheres and index live until the summary.
    auto owned = std::make_unique<PassStages>();
    PassStages& stages = *owned;
    if (DBfilenameGiven && !stages.dictionaryOpen())
      ReturnCodeGlobal = 1;  // the dictionary asked for with -DB was not used
    AdjustmentNotes notes;
    RecordPosition insertionPoint;
    scanAndGroupRecords(records, stages, insertionPoint);
    stages.buildHydrogens(records, notes);
    adjustGroups(stages, records, insertionPoint, notes);
    // Without flips no new hydrogen left the model: the records need no look.
    if (stages.flipsRegistered()) uncountDroppedHydrogens(records);
    if (Verbose)
      reportCounts(std::cerr);
    writeSummaryLines(out);
    if (release != nullptr)
      release->start(std::move(owned));
    owned.reset();
  }
}

namespace {

// The records of the latest pass (and on one thread its index), kept after
// it.  Freeing a few hundred thousand records and their index entries one by
// one takes longer than writing them out; after the last pass the process ends
// with them, and the system takes the memory back at once.  A pass frees those
// of the pass before it before reading its own, so a file of many models holds
// one model's records at a time.
struct RetiredPass {
  PDBrecList records;
  std::unique_ptr<PassStages> stages;
};
RetiredPass* Retired = nullptr;

void freeRetiredPass() {
  delete Retired;
  Retired = nullptr;
}

void retire(PDBrecList& records, PassRelease& release) {
  freeRetiredPass();
  Retired = new RetiredPass{std::move(records), release.kept()};
}

}  // namespace

void processPDBfile(std::istream& in, const char* name, std::ostream& out) {
  freeRetiredPass();
  Tally = TallyCounts{};  // every model counts its own atoms
  if (Verbose)
    reportPassStart(std::cerr, name);

  PDBrecList records;
  // The first pass over an input reports what is wrong with its lines; the later
  // passes of a multi-model file read the same lines again.
  InputReport report(ModelPass.ordinal == 1);
  inputRecords(in, records, report);
  report.finish(name);
  if (wantedModelMissing()) {
    std::cerr << "*error* model " << ModelToProcess << " is not in the input" << std::endl;
    ReturnCodeGlobal = 1;
    return;
  }
  warnDuplicateAtoms(records, std::cerr);

  if (writesMmcif(InputFormat::Pdb)) {
    std::ostringstream summary;
    processRecords(records, summary);
    MmcifOutput& output = pendingMmcifOutput();
    if (!output.started())
      output.start(nullptr);
    output.addSummary(summary.str());
    output.addPass(records, ModelToProcess);
  } else {
    PassRelease release;
    processRecords(records, out, &release);
    outputRecords(out, records);
    release.finish();
    // Checked before the closing report, whose file lookups would overwrite the
    // system's reason for a failed write.
    outputWritten(out);
    retire(records, release);
  }
  if (Verbose)
    reportClosing(std::cerr);
}

namespace {

// mmCIF output of a PDB input starts from the document its records convert to.
void startMmcifOutputOfPdb(const InputSource& source) {
  MmcifOutput& output = pendingMmcifOutput();
  output.start(nullptr);
  if (!source.name || source.inMemory) {
    output.convertPdbText(source.text, source.describe());
  } else {
    std::ifstream in(source.name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    output.convertPdbText(text.str(), source.describe());
  }
}

// Runs the passes of a PDB-format input; an mmCIF output is written once they
// are all done.  A write that fails ends the model loop.
int processPDBinput(InputSource& source, std::ostream& out) {
  ModelPass.ordinal = 1;
  if (writesMmcif(InputFormat::Pdb))
    startMmcifOutputOfPdb(source);
  if (!source.name) {
    std::istringstream text(std::move(source.text));
    processPDBfile(text, nullptr, out);
  } else {
    for (;;) {
      if (source.inMemory) {
        std::istringstream in(source.text);
        processPDBfile(in, source.name, out);
      } else {
        std::ifstream in;
        if (!openInputFile(source.name, in))
          return 1;
        processPDBfile(in, source.name, out);
      }
      if (!outputWritten(out))
        return 1;
      if (ModelSpecified || !ModelPass.anotherFollows)
        break;
      ++ModelPass.ordinal;
      ModelToProcess = ModelNext;
      ModelNext = 0;
    }
  }
  if (pendingMmcifOutput().started())
    pendingMmcifOutput().write(out);
  return ReturnCodeGlobal;
}

// The passes of one input argument; returns the exit status.
int runPasses(const char* argument, std::ostream& out) {
  if (StringInput) {
    // A lone "-" after -STRING leaves no text: an empty input.
    InputSource source;
    source.text = argument ? argument : "";
    source.inMemory = true;
    return processPDBinput(source, out);
  }
  InputSource source;
  if (!openInputSource(argument, source))
    return 1;
  if (source.format == InputFormat::Mmcif)
    return processMmcifInput(source, out);
  return processPDBinput(source, out);
}

}  // namespace

int processInputArgument(const char* argument, std::ostream& out) {
  resetOutputChecks();
  const int status = runPasses(argument, out);
  // The last lines may reach the output only with the final flush.
  return outputFlushed(out) ? status : 1;
}
