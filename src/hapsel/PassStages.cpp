#include "hapsel/PassStages.h"

#include <iostream>

#include "chem/CTab.h"
#include "hapsel/ResidueWalk.h"
#include "score/AtomPositions.h"
#include "score/DotSph.h"
#include "toolclasses/RunSettings.h"

// Stages whose subsystems are not wired in yet are marked "not yet wired": they do
// nothing, so a pass reads, counts and writes the records back unchanged.

PassStages::PassStages()
    : _dictionary(std::make_unique<CTab>(DBfilename, 1000)),
      _dots(std::make_unique<DotSphManager>(VdwDotDensity)),
      _index(std::make_unique<AtomPositions>(
          DoOnlyAltA, UseXplorNames, UseOldNames, BackBoneModel, NBondCutoff, MinRegHBgap,
          MinChargedHBgap, BadBumpGapCut, *_dots, ProbeRadius, PenaltyMagnitude,
          OccupancyCutoff, Verbose, ShowOrientScore, ShowCliqueTicks, std::cerr)) {}

PassStages::~PassStages() = default;

void PassStages::registerAtom(PDBrec& atom) { _index->put(&atom); }

void PassStages::buildHydrogens(PDBrecList& records, AdjustmentNotes& notes) {
  hapselList(*_dictionary, records, *_index, notes);
}

int PassStages::moverCount() const { return static_cast<int>(_index->movers().size()); }

void PassStages::finalizeMovers() {
  // Not yet wired: AtomPositions::finalizeMovers().
}

int PassStages::forceOrientations(const std::string& /*fileName*/, AdjustmentNotes& /*notes*/) {
  return 0;  // Not yet wired: AtomPositions::forceOrientations(fileName, notes).
}

void PassStages::findCliques() {
  // Not yet wired: AtomPositions::findCliques().
}

void PassStages::describeCliques(std::ostream& /*os*/) const {
  // Not yet wired: CliqueList::describe(os).
}

int PassStages::orientSingletons() {
  return 0;  // Not yet wired: AtomPositions::orientSingles(singletons).
}

int PassStages::cliqueCount() const {
  return 0;  // Not yet wired: number of cliques in the CliqueList.
}

int PassStages::orientClique(int /*i*/, int /*timeLimit*/) {
  return 1;  // Not yet wired: AtomPositions::orientClique(clique i, timeLimit).
}

void PassStages::formatClique(AdjustmentNotes& /*notes*/, int /*i*/) const {
  // Not yet wired: CliqueList::formatClique(notes, i).
}

void PassStages::formatSingles(AdjustmentNotes& /*notes*/) const {
  // Not yet wired: CliqueList::formatSingles(notes).
}

void PassStages::describeChanges(PDBrecList& /*records*/, RecordPosition /*insertionPoint*/,
                                 const AdjustmentNotes& /*notes*/) {
  // Not yet wired: AtomPositions::describeChanges(records, insertionPoint, notes).
}
