/*
 * Runs the stages of a pass by forwarding each to the atom position index or to the clique list
 * made from it. Atoms are registered and hydrogens built first, then movers are finalized, and
 * findCliques must run before the orienting and clique-reporting stages, which otherwise do
 * nothing or return 0. Finalizing and group orienting each have a one-thread path, which buffers
 * its messages, and a path that hands the thread count to the index.
 */
#include "hapsel/PassStages.h"

#include <algorithm>
#include <iostream>
#include <sstream>
#include <thread>

#include "chem/CTab.h"
#include "hapsel/MmcifRun.h"
#include "hapsel/ResidueWalk.h"
#include "score/AtomPositions.h"
#include "score/CliqueList.h"
#include "score/DotSph.h"
#include "toolclasses/RunSettings.h"

namespace {

// The messages of a stage run on one thread, written out in one piece when it
// ends, as the stage run on several threads writes them: standard error writes
// every insertion at once, and orienting a large structure reports thousands
// of lines.
class StageMessages {
public:
  explicit StageMessages(const AtomPositions& index)
      : _out(index.messageStream()), _capture(_buffer) {
    // Takes over the stream's precision, flags and fill, so numbers look the same as if written to
    // it directly.
    _buffer.copyfmt(_out);
  }
  // Also runs when the stage throws, so messages gathered up to then still come out.
  ~StageMessages() { _out << _buffer.str(); }
  StageMessages(const StageMessages&) = delete;
  StageMessages& operator=(const StageMessages&) = delete;

private:
  std::ostream& _out;
  std::ostringstream _buffer;
  // Declared after _buffer because it is built on it; it is therefore destroyed first, while the
  // buffer still exists.
  AtomPositions::MessageCapture _capture;
};

}  // namespace

PassStages::PassStages()
    : _dictionary(std::make_unique<CTab>(DBfilename, 1000)),
      _dots(std::make_unique<DotSphManager>(VdwDotDensity)),
      _index(std::make_unique<AtomPositions>(
          DoOnlyAltA, UseXplorNames, UseOldNames, BackBoneModel, NBondCutoff, MinRegHBgap,
          MinChargedHBgap, BadBumpGapCut, *_dots, ProbeRadius, PenaltyMagnitude,
          OccupancyCutoff, Verbose, ShowOrientScore, ShowCliqueTicks, std::cerr)) {}

// Defined here, where the types held by the unique_ptr members are complete; the header only
// forward-declares them.
PassStages::~PassStages() = default;

void PassStages::registerAtom(PDBrec& atom) { _index->put(&atom); }

void PassStages::buildHydrogens(PDBrecList& records, AdjustmentNotes& notes) {
  hapselList(*_dictionary, records, *_index, notes, inputMmcifLinks(), threads());
}

bool PassStages::dictionaryOpen() const { return _dictionary->isOpen(); }

int PassStages::moverCount() const { return static_cast<int>(_index->movers().size()); }

bool PassStages::flipsRegistered() const { return _index->flipsRegistered(); }

int PassStages::threads() {
  if (ThreadCount > 0) return ThreadCount;
  // hardware_concurrency may return 0 when the core count is unknown; max turns that into 1.
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

void PassStages::finalizeMovers() {
  if (threads() > 1) {
    _index->finalizeMovers(threads());
    return;
  }
  // Must be a named object: it lives until the function returns, after finalizeMovers has
  // reported.
  const StageMessages messages(*_index);
  _index->finalizeMovers(1);
}

int PassStages::forceOrientations(const std::string& fileName, AdjustmentNotes& notes) {
  return _index->forceOrientations(fileName, notes);
}

void PassStages::findCliques() {
  // A repeated call replaces the earlier list.
  _cliques = std::make_unique<CliqueList>(_index->findCliques(threads()));
}

void PassStages::describeCliques(std::ostream& os) const {
  if (_cliques) _cliques->describe(os);
}

int PassStages::orientSingletons() {
  return _cliques ? _index->orientSingles(_cliques->singletons()) : 0;
}

int PassStages::orientGroups(int timeLimit, std::vector<int>& cliqueResults) {
  // Cleared before the early return, so results of an earlier call never remain.
  cliqueResults.clear();
  if (!_cliques) return 0;
  const int n = threads();
  if (n > 1) return _index->orientInParallel(*_cliques, timeLimit, n, cliqueResults);
  const StageMessages messages(*_index);
  const int changed = orientSingletons();
  // One result per clique in index order: with 3 cliques, cliqueResults[2] belongs to clique 2,
  // even if its search was abandoned.
  for (int i = 0; i < _cliques->numCliques(); ++i)
    cliqueResults.push_back(orientClique(i, timeLimit));
  return changed;
}

int PassStages::cliqueCount() const { return _cliques ? _cliques->numCliques() : 0; }

int PassStages::orientClique(int i, int timeLimit) {
  // No such clique: nothing searched, nothing adjusted.
  if (!_cliques || i < 0 || i >= _cliques->numCliques())
    return 0;
  return _index->orientClique(_cliques->clique(i), timeLimit);
}

void PassStages::formatClique(AdjustmentNotes& notes, int i) const {
  if (_cliques) _cliques->formatClique(notes, i);
}

void PassStages::formatSingles(AdjustmentNotes& notes) const {
  if (_cliques) _cliques->formatSingles(notes);
}

void PassStages::describeChanges(PDBrecList& records, RecordPosition insertionPoint,
                                 const AdjustmentNotes& notes) {
  _index->describeChanges(records, insertionPoint, notes);
}
