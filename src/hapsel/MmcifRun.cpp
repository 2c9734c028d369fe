#include "hapsel/MmcifRun.h"

#include <malloc.h>

#include <iostream>
#include <sstream>
#include <string>

#include "hapsel/InputSource.h"
#include "hapsel/MmcifAtomSites.h"
#include "hapsel/MmcifOutput.h"
#include "hapsel/MmcifStructConn.h"
#include "hapsel/OutputFormat.h"
#include "hapsel/Tally.h"
#include "hapsel/RunDriver.h"
#include "toolclasses/RunSettings.h"

namespace {

CovalentLinks& currentLinks() {
  static CovalentLinks links;
  return links;
}

// Points inputMmcifLinks() at the input block's links for the lifetime of a run.
struct CurrentBlock {
  explicit CurrentBlock(const MmcifAtomSites& sites) { currentLinks() = structConnLinks(sites); }
  ~CurrentBlock() { currentLinks() = CovalentLinks(); }
};

// Wraps a model's atoms in MODEL and ENDMDL records for PDB output of a file
// with several models; the change report then goes before the MODEL record, as
// for PDB input.
void addModelRecords(PDBrecList& records, int number) {
  PDB model(PDB::MODEL);
  model.model.serial = number;
  records.push_front(std::make_unique<PDBrec>(model));
  records.push_back(std::make_unique<PDBrec>(PDB(PDB::ENDMDL)));
}

// A large document is a few very large vectors of strings that grow by doubling
// while it is read and written.  Served from the heap and kept there when freed,
// the memory of one grown-out vector is reused by the next instead of being
// returned to the system and faulted in anew.
void keepLargeBlocksInTheHeap() {
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
}

}  // namespace

int processMmcifInput(InputSource& source, std::ostream& out) {
  keepLargeBlocksInTheHeap();
  MmcifAtomSites sites;
  std::string problem;
  const std::string name = source.name ? source.name : "-";
  if (!sites.parse(source.text, name, problem)) {
    reportInputError(source, problem);
    return 1;
  }
  const CurrentBlock current(sites);
  source.text.clear();
  source.text.shrink_to_fit();

  const bool mmcifOut = writesMmcif(InputFormat::Mmcif);
  if (!mmcifOut) {
    const std::string beyond = sites.firstIdentifierBeyondPdb();
    if (!beyond.empty()) {
      std::cerr << "hapsel: cannot write PDB format: the " << beyond << " of "
                << source.describe() << " does not fit the PDB columns" << std::endl;
      return 1;
    }
  }

  int first = 0, last = sites.modelCount() - 1;
  if (ModelSpecified) {
    first = last = sites.findModel(ModelToProcess);
    if (first < 0) {
      std::cerr << "*error* model " << ModelToProcess << " is not in the input" << std::endl;
      return 1;
    }
  }
  const bool severalModels = sites.modelCount() > 1 || ModelSpecified;

  MmcifOutput& output = pendingMmcifOutput();
  if (mmcifOut) output.start(&sites);
  FullResidueIds::clear();
  for (int m = first; m <= last; ++m) {
    ModelToProcess = sites.modelNumber(m);
    if (Verbose) reportPassStart(std::cerr, source.name);
    Tally = TallyCounts{};  // every model counts its own atoms
    PDBrecList records;
    sites.makeRecords(m, records);
    if (severalModels && !mmcifOut) addModelRecords(records, sites.modelNumber(m));
    if (mmcifOut) {
      std::ostringstream summary;
      processRecords(records, summary);
      output.addSummary(summary.str());
      output.addPass(records, sites.modelNumber(m));
    } else {
      processRecords(records, out);
      outputRecords(out, records);
    }
    if (Verbose) reportClosing(std::cerr);
  }
  if (mmcifOut) {
    sites.releaseRows();  // the writer's text reuses their memory
    output.write(out);
  }
  FullResidueIds::clear();
  return ReturnCodeGlobal;
}


const CovalentLinks& inputMmcifLinks() { return currentLinks(); }
