// Cost of the residue walk against reading and writing: each bundled entry is
// read into a record list, indexed, given its hydrogens (no orientation search)
// and written out; the walk alone should cost about as much as the reading.
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "chem/CTab.h"
#include "hapsel/RecordList.h"
#include "hapsel/ResidueWalk.h"
#include "hapsel/RunDriver.h"
#include "score/AtomPositions.h"
#include "score/DotSph.h"
#include "timing.h"
#include "toolclasses/RunSettings.h"

namespace {

// Copies the whole file into memory through its stream buffer, so the timed work below parses from
// a string and the disk reads of the structure stay out of the figures. A file that cannot be
// opened gives an empty string.
std::string slurp(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void readRecords(const std::string& text, PDBrecList& records) {
  std::istringstream in(text);
  inputRecords(in, records);
}

}  // namespace

int main() {
  Verbose = false;
  std::cerr.setstate(std::ios::failbit);  // element-guess warnings
  // One dictionary serves all entries and repetitions. CTab indexes its file on first use and
  // keeps the residue tables it has read, so the untimed warm-up call in timeIt absorbs those
  // costs.
  CTab dict(DBfilename, 1000);
  for (const char* name : {"1ubq", "1hpv", "3mht"}) {
    const std::string text = slurp(std::string(HAPSEL_TEST_DATA) + "/" + name + ".pdb");
    const std::string label = name;
    // The first three bodies are cumulative, so a stage is costed by subtraction: the walk is the
    // third mean minus the second. The temporary label string lives until timeIt returns, which
    // keeps its c_str() valid.
    timeIt((label + " read").c_str(), 20, [&] {
      PDBrecList records;
      readRecords(text, records);
      keep(records.size());
    });
    timeIt((label + " read + index").c_str(), 20, [&] {
      PDBrecList records;
      readRecords(text, records);
      DotSphManager dots(VdwDotDensity);
      AtomPositions xyz(DoOnlyAltA, UseXplorNames, UseOldNames, BackBoneModel, NBondCutoff,
                        MinRegHBgap, MinChargedHBgap, BadBumpGapCut, dots, ProbeRadius,
                        PenaltyMagnitude, OccupancyCutoff, Verbose, ShowOrientScore,
                        ShowCliqueTicks, std::cerr);
      for (auto& r : records) {
        if (r->isAtom()) xyz.put(r.get());
      }
      keep(records.size());
    });
    timeIt((label + " read + index + walk").c_str(), 20, [&] {
      // The records are read afresh in each repetition because the walk adds hydrogens to them; a
      // reused list would already hold those of the previous round.
      PDBrecList records;
      readRecords(text, records);
      DotSphManager dots(VdwDotDensity);
      AtomPositions xyz(DoOnlyAltA, UseXplorNames, UseOldNames, BackBoneModel, NBondCutoff,
                        MinRegHBgap, MinChargedHBgap, BadBumpGapCut, dots, ProbeRadius,
                        PenaltyMagnitude, OccupancyCutoff, Verbose, ShowOrientScore,
                        ShowCliqueTicks, std::cerr);
      for (auto& r : records) {
        if (r->isAtom()) xyz.put(r.get());
      }
      AdjustmentNotes notes;
      hapselList(dict, records, xyz, notes);
      keep(records.size());
    });
    // Neither index nor walk is run here, so subtracting the plain read time leaves the cost of
    // writing.
    timeIt((label + " read + write").c_str(), 20, [&] {
      PDBrecList records;
      readRecords(text, records);
      std::ostringstream out;
      outputRecords(out, records);
      keep(out.str().size());
    });
  }
  return 0;
}
