// The objects of one hydrogen-building pass and the stages that use them: the het
// connection dictionary, the dot-sphere cache and the atom position index (with its
// movers and cliques).  They are built together after the settings report and
// released together before the records are written.
//
// The run driver calls these stages in a fixed order; each stage is one call into
// the subsystem that does the work.
#ifndef HAPSEL_HAPSEL_PASSSTAGES_H
#define HAPSEL_HAPSEL_PASSSTAGES_H

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "hapsel/RecordList.h"

class AtomPositions;
class CliqueList;
class CTab;
class DotSphManager;

class PassStages {
public:
  // Builds the het dictionary from DBfilename, the dot spheres at VdwDotDensity and
  // the atom position index with the scoring settings in force.
  PassStages();
  ~PassStages();
  PassStages(const PassStages&) = delete;
  PassStages& operator=(const PassStages&) = delete;

  // Registers an atom of the model in the atom position index (a new handle on the
  // same record body).
  void registerAtom(PDBrec& atom);

  // The residue walk: builds or standardizes hydrogens residue by residue, inserts
  // new ones after their residue, and registers a mover for every adjustable group.
  void buildHydrogens(PDBrecList& records, AdjustmentNotes& notes);

  // Number of movers registered in the index.
  int moverCount() const;
  // Whether a flip was registered, the only kind of group that takes new
  // hydrogens out of the model again.
  bool flipsRegistered() const;
  // Prepares the movers for scoring once all hydrogens are in place (on the
  // run's threads, with the result of one).
  void finalizeMovers();
  // Applies the orientation file; returns the number of groups it fixed, or -1 when
  // the file cannot be opened.
  int forceOrientations(const std::string& fileName, AdjustmentNotes& notes);
  // Whether the het dictionary file could be opened.
  bool dictionaryOpen() const;

  // Groups the movers that can touch into cliques; the rest are singletons.
  void findCliques();
  // The clique summary for standard error.
  void describeCliques(std::ostream& os) const;
  // Orients every singleton; returns the number left in a non-default orientation.
  int orientSingletons();
  int cliqueCount() const;
  // Searches clique i within the time limit (seconds): the number of members
  // left in a non-default orientation, or a negative result when the search was
  // abandoned or a member could not take its first orientation.
  int orientClique(int i, int timeLimit);
  // Orients every singleton and then searches every clique, on the run's threads
  // (-THREADS) with the result of doing so one after the other: the number of
  // singletons left in a non-default orientation, and in cliqueResults what
  // orientClique gives for each clique.
  int orientGroups(int timeLimit, std::vector<int>& cliqueResults);
  // The threads a pass orients groups on: -THREADS, or one per core.
  static int threads();
  void formatClique(AdjustmentNotes& notes, int i) const;
  void formatSingles(AdjustmentNotes& notes) const;
  // Inserts the change report block just before the insertion point.
  void describeChanges(PDBrecList& records, RecordPosition insertionPoint,
                       const AdjustmentNotes& notes);

private:
  // Declared in construction order; the index refers to the dot spheres, so it
  // goes first when the pass ends.
  std::unique_ptr<CTab> _dictionary;
  std::unique_ptr<DotSphManager> _dots;
  std::unique_ptr<AtomPositions> _index;
  // The cliques and singletons of the index's movers, once found (not owning them).
  std::unique_ptr<CliqueList> _cliques;
};

#endif
