// The atom position index of one model, and the dot-contact score.
//
// Every atom of the model is hashed into 3.2 angstrom cells so that the atoms
// near a point are found by visiting a few cells.  The index also owns the
// registry of adjustable groups (movers) by key, the points of metal ions that
// keep groups apart, the water phantom hydrogens, and copies of the scoring
// settings of the run.  Its central operation, atomScore, rates one atom at one
// position by the dots of its van der Waals surface: contacts, hydrogen bonds
// and clashes with the atoms around it.
//
//     DotSphManager dots(VdwDotDensity);
//     AtomPositions xyz(DoOnlyAltA, UseXplorNames, UseOldNames, BackBoneModel,
//                       NBondCutoff, MinRegHBgap, MinChargedHBgap, BadBumpGapCut,
//                       dots, ProbeRadius, PenaltyMagnitude, OccupancyCutoff,
//                       Verbose, ShowOrientScore, ShowCliqueTicks, std::cerr);
//     for (auto& r : records) if (r->isAtom()) xyz.put(r.get());
//     float bump, hb; bool bad;
//     double s = xyz.atomScore(atom, atom.loc(), nearby, bondedAtoms,
//                              dots.fetch(atom.elem().explicitHRadius()),
//                              ProbeRadius, false, bump, hb, bad);
#ifndef HAPSEL_SCORE_ATOMPOSITIONS_H
#define HAPSEL_SCORE_ATOMPOSITIONS_H

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <iosfwd>
#include <list>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "model/AtomDescr.h"
#include "model/PDBrec.h"
// The free functions of contact scoring, used together with the index.
#include "score/AltConf.h"
#include "score/BondedList.h"
#include "score/ContactGeometry.h"
#include "score/Neighbors.h"
#include "score/BumperPoint.h"
#include "score/CellGrid.h"
#include "score/CliqueList.h"
#include "score/DotSph.h"
#include "score/DotsForAtom.h"
#include "score/LocBlk.h"
#include "score/Mover.h"
#include "score/NeighbourCache.h"
#include "score/RecordSet.h"
#include "toolclasses/OrderedTasks.h"

class ResBlk;

class AtomPositions {
public:
  // The atoms whose dots a partial score looks at, each with its dot subset.
  using AtomsToScore = std::vector<std::pair<AtomDescr, DotsForAtom*>>;
  // The atom grid: cell -> handles, in insertion order within a cell.
  using AtomGrid = CellGrid<PDBrec*>;

  AtomPositions(bool onlyA, bool useXplorNames, bool useOldNames, bool bbModel,
                int nBondCutoff, float minRegHBgap, float minChargedHBgap,
                float badBumpGapCut, DotSphManager& dotBucket, float probeRadius,
                float pmag, float occCutoff, bool verbose, bool showOrientScore,
                bool cliqueTicks, std::ostream& os);
  AtomPositions(const AtomPositions&) = delete;
  AtomPositions& operator=(const AtomPositions&) = delete;
  // Deletes the movers, the grid's handles (the water phantoms with them) and
  // the metal points; record bodies live on while the record list holds them.
  ~AtomPositions();

  // --- the atom grid -----------------------------------------------------------
  // Registers a new handle on the record's body under the cell of its position,
  // after the entries already in that cell.
  void put(PDBrec* r);
  // The largest covalent radius of the atoms put in the grid: no atom farther
  // from another than their radii allow can be bonded to it.  Atoms change their
  // element after being put only among types of one covalent radius (a nitrogen
  // becoming an acceptor, a carbon aromatic), or to no type at all.
  float largestCovalentRadius() const { return _largestCovalentRadius; }
  // To be called after an atom moved from prev: moves its grid entry to the cell
  // of its current position (nothing when the cell is the same).
  void reposition(const Point3d& prev, const PDBrec& r);
  // The atoms whose distance from p lies in [minDist, maxDist], in cell order
  // (x slowest, then y, then z; insertion order within a cell).
  std::vector<PDBrec*> neighbors(const Point3d& p, double minDist, double maxDist) const;
  const AtomGrid& atomGrid() const { return _xyzBlocks; }

  // --- the contact score ---------------------------------------------------------
  // The dot-contact score of atom a placed at p.  Neighbours within
  // nearbyRadius of p are the candidates; the atoms of exclude (those bonded to
  // a) hide the dots inside them.  With onlyBumps only clashes count (hydrogen
  // bonds count as clashes too).  bumpSubScore and hbSubScore receive the clash
  // and hydrogen-bond parts of the total and hasBadBump whether any dot overlapped
  // by the bad-bump cut or more.  All are divided by the dot density: areas.
  double atomScore(const PDBrec& a, const Point3d& p, float nearbyRadius,
                   const std::list<PDBrec*>& exclude, const DotSph& dots,
                   float probeRadius, bool onlyBumps, float& bumpSubScore,
                   float& hbSubScore, bool& hasBadBump) const;
  // The same score, with the neighbours taken from cache (gathered around pivot,
  // the point the atom turns about, when the cache does not hold them): the
  // result is that of the call above.
  double atomScore(const PDBrec& a, const Point3d& p, float nearbyRadius,
                   const std::list<PDBrec*>& exclude, const DotSph& dots,
                   float probeRadius, bool onlyBumps, float& bumpSubScore,
                   float& hbSubScore, bool& hasBadBump, NeighbourCache& cache,
                   const Point3d& pivot) const;

  // --- the dot-subset hook of the score hypergraph --------------------------------
  // While the hook is on, an atom is scored only when it is listed in
  // atoms_to_score_ptr_ (same residue number and radius, stored position within
  // 0.001 angstrom), and then only on the dots its entry has on.
  // Notes the largest radius among the atoms in the grid, and among the atom
  // types a flip gives its atoms.  From then on a scoring call looks for
  // neighbours only as far as one of that radius can touch, which may be much
  // less than the largest radius of any atom type.  Called once every atom is in
  // the grid, before the groups are prepared.
  void boundContactRadii();

  // Forgets the dot outcomes the calling thread remembers from its last scoring
  // calls, so that the next call works every dot out afresh.
  static void forgetDotMemo();

  void setAtomsToScore(AtomsToScore* atoms) { atoms_to_score_ptr_ = atoms; }
  AtomsToScore* atomsToScore() const { return atoms_to_score_ptr_; }
  // Turning the hook on without a list is a programming error (checked).
  void turnOnDotSubsetHook();
  void turnOffDotSubsetHook() { dot_subset_hook_on_ = false; }
  bool dotSubsetHookOn() const { return dot_subset_hook_on_; }

  // --- the mover registry ----------------------------------------------------------
  // Takes ownership of m under key; false (and m is deleted) when the key is taken.
  bool insertMover(const std::string& key, std::unique_ptr<Mover> m);
  // The mover registered under key, or null.
  Mover* findMover(const std::string& key) const;
  const std::map<std::string, Mover*>& movers() const { return _motionDesc; }
  // Whether an Asn, Gln or His flip was ever registered: only a flip takes
  // atoms out of the model (a ring NH of another protonation state).
  bool flipsRegistered() const { return _flipsRegistered.load(std::memory_order_relaxed); }
  // Disables the Asn, Gln or His flip of the atom's residue and alternate
  // conformation, if one is registered.  Rotating groups are not affected.
  void doNotAdjust(const PDBrec& a);
  // The registry key of the flip of a's residue and conformation:
  // chain, residue number, insertion code, residue name, four blanks, altLoc.
  static std::string flipKey(const PDBrec& a);

  // --- mover creation while hydrogens are built ------------------------------------
  // Offers a hydrogen of a rotatable group: c1 carries it, c2 (bonded to c1)
  // defines the rotation axis and c3 the reference of its dihedral angle.  The
  // switches say which kinds of group may become rotors (OH/SH donors, NH3+,
  // methyls).
  void insertRot(const PDBrec& hydrogen, const PDBrec& c1, const PDBrec& c2,
                 const PDBrec& c3, bool doOHSH, bool doNH3, bool doMethyl);
  // Registers the flips of an Asn, Gln or His residue; returns the alternate
  // conformation codes that got one (empty for a residue that cannot flip).
  std::list<char> insertFlip(const ResBlk& rblk);
  // Offers a newly built hydrogen to its residue's flips of the given codes.
  void insertFlip(PDBrec* hydrogen, const std::list<char>& altCodes);
  // The registry key of a rotating group: the hydrogen's chain, residue number
  // text, insertion code and residue name, the heavy atom's name and the
  // hydrogen's alternate location.
  static std::string rotKey(const PDBrec& hydrogen, const PDBrec& heavyAtom);
  // The registry key of the flip of a's residue in conformation altCode.
  static std::string flipKey(const PDBrec& a, char altCode);

  // --- the orientation file (-FIX) ----------------------------------------------------
  // Applies the user's fixed and limited orientations (see ForcedOrientations.h)
  // to the finalized movers: appends one note per applied line and returns the
  // number of groups fixed by F and R lines, or -1 when the file cannot be opened.
  // Problems go to the message stream.
  int forceOrientations(const std::string& fileName, std::vector<std::string>& notes);

  // --- orienting the movers --------------------------------------------------------
  // Gives every registered mover its key as description and lets it collect what
  // it needs from the finished model (bonded atoms, candidate angles).
  void finalizeMovers();
  // Groups the valid, complete movers whose possible atom positions can touch
  // (across residues, outside metal atoms) into cliques; the rest are singletons.
  // The neighbour search runs on up to `threads` threads, with the same result.
  CliqueList findCliques(int threads = 1) const;
  // Orients each singleton alone: best coarse orientation, then best fine one
  // around it.  Returns the number left in a non-default orientation.
  int orientSingles(const std::list<Mover*>& singles);
  // Reports the clique on the message stream and searches it (SearchClique).
  int orientClique(const std::list<Mover*>& clique, int limit);
  // Finds the best joint orientation of the clique's members within limit
  // seconds.  Returns the number of members left in a non-default orientation
  // (0 is a successful search that kept every member where it started), or one
  // of the two failures below.
  int SearchClique(std::list<Mover*> clique, int limit);
  // The search was abandoned: an optimisation problem of the clique projected
  // a running time beyond its share of the limit.
  static constexpr int CliqueAbandoned = -1;
  // A member could not take its first orientation.
  static constexpr int CliqueNotInitialized = -2;
  // Copies the clique into members (n slots) and puts each in orientation 0;
  // false, with a message, when one cannot be.
  bool initializeCliqueMovers(const std::list<Mover*>& clique, std::vector<Mover*>& members,
                              int n);
  // Counts the coarse states of each member and sizes its penalty row (zeroed).
  void setNumStatesForNodes(std::vector<Mover*>& members, int n, std::vector<int>& numStates,
                            std::vector<std::vector<float>>& penalties);
  // The score of the mover where it is now, counting only the listed atoms on
  // their listed dots; the orientation penalty goes to penalty.
  float determineScoreForMover(Mover* m, const AtomsToScore& dots, double& penalty);

  // --- the change report ---------------------------------------------------------------
  // Inserts the USER  MOD block (a header, the notes, a closing rule) just before
  // insertionPoint; nothing when there are no notes.
  void describeChanges(PDBrecList& records, PDBrecList::iterator insertionPoint,
                       const std::vector<std::string>& notes);

  // --- metals and waters -------------------------------------------------------------
  // Records every metal atom of the residue (in atom-index order) as an excluded
  // point, newest first.
  void manageMetals(const ResBlk& rblk);
  const std::list<BumperPoint*>& excludedPoints() const { return _excludePoints; }
  // Gives each water oxygen one phantom donor hydrogen towards every hydrogen-bond
  // acceptor around it (one per aromatic ring).  Phantoms live in the grid only:
  // they are scored as partners but never written out.  The acceptors are found on
  // `threads` threads, with the result of one.
  void generateWaterPhantomHs(const std::list<PDBrec*>& waters, int threads = 1);

  // --- settings ----------------------------------------------------------------------
  bool onlyA() const { return _onlyA; }
  bool useXplorNames() const { return _useXplorNames; }
  bool useOldNames() const { return _useOldNames; }
  bool bbModel() const { return _bbModel; }
  int nBondCutoff() const { return _nBondCutoff; }
  float minRegHBgap() const { return _minRegHBgap; }
  float minChargedHBgap() const { return _minChargedHBgap; }
  float badBumpGapCut() const { return _badBumpGapCut; }
  DotSphManager& dotBucket() const { return _dotBucket; }
  float probeRadius() const { return _probeRadius; }
  float penaltyMagnitude() const { return _pmag; }
  float occupancyCutoff() const { return _occCutoff; }
  bool verbose() const { return _verbose; }
  bool showOrientScore() const { return _showOrientScore; }
  bool cliqueTicks() const { return _cliqueTicks; }
  // The run's message stream, or the buffer of the task running on this thread
  // while a pass runs on several threads (see MessageCapture).
  std::ostream& messageStream() const { return capturedMessages ? *capturedMessages : _os; }
  // The largest atom radius, set before a clique is scored.
  float maxAtomRadius() const { return _maxVDWrad; }
  void maxAtomRadius(float r) { _maxVDWrad = r; }

  // --- running on several threads ------------------------------------------------------
  // While one lives, the messages of this thread go to `to`.
  class MessageCapture {
  public:
    explicit MessageCapture(std::ostream& to) : _previous(capturedMessages) {
      capturedMessages = &to;
    }
    ~MessageCapture() { capturedMessages = _previous; }
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

  private:
    std::ostream* _previous;
  };
  // What the hydrogen building of a stretch of residues on one thread adds to
  // the index, held apart while other stretches are built on other threads:
  // the movers it registers, the metal points it makes and the atoms it puts
  // into the grid, in the order made.  Movers and points not yet taken are
  // deleted with it.
  struct WalkAdditions {
    std::map<std::string, Mover*> movers;
    std::list<BumperPoint*> metals;  // newest first, like the index's own list
    std::vector<PDBrec*> placed;
    WalkAdditions() = default;
    WalkAdditions(WalkAdditions&&) = default;
    WalkAdditions& operator=(WalkAdditions&&) = default;
    ~WalkAdditions();
  };
  // While one lives, the calling thread's mover registrations, metal points and
  // grid entries go to `to` and its movers are looked up there: a stretch of
  // residues sees only the movers of its own residues.
  class WalkCapture {
  public:
    explicit WalkCapture(WalkAdditions& to) : _previous(capturedAdditions) {
      capturedAdditions = &to;
    }
    ~WalkCapture() { capturedAdditions = _previous; }
    WalkCapture(const WalkCapture&) = delete;
    WalkCapture& operator=(const WalkCapture&) = delete;

  private:
    WalkAdditions* _previous;
  };
  // Takes what a stretch added, as if it had been added here in that order:
  // the movers join the registry (their keys must be new to it), the metal
  // points go before the earlier ones and the atoms are put into the grid.
  // Stretches are taken in walk order.
  void takeWalkAdditions(WalkAdditions& part);

  // How far apart two groups must stay, beyond the reach of their atoms, for the
  // orientation of one to neither see nor touch anything the other's sees or
  // touches: the scoring and bonded-atom searches around each atom, widened by
  // a grid cell, as both groups' searches may meet in one cell.
  double independenceDistance() const;
  // The spheres of every group's footprint, one footprint per group, worked out
  // on `threads` threads.
  static std::vector<std::vector<Sphere>> footprints(const std::vector<std::vector<Mover*>>& groups,
                                                     int threads);
  // Gives every grid cell the groups' atoms can move into (within their
  // footprints `prints`) room for all of them, so that moving them allocates
  // nothing while other threads read the grid.  Groups marked false in `writes`
  // move nothing and need no room (empty: all move).
  void makeRoomForMoves(const std::vector<std::vector<Mover*>>& groups,
                        const std::vector<std::vector<Sphere>>& prints, int threads,
                        const std::vector<bool>& writes);
  // Runs task(i) for every group i, on `threads` threads, groups whose footprints
  // come within independenceDistance() one after the other in their order; each
  // task's messages are written to the message stream in group order at the end.
  // Groups marked false in `writes` only read around them: two such groups
  // never wait for each other (empty: all write).
  void runGroups(const std::vector<std::vector<Mover*>>& groups, int threads,
                 const std::function<void(int)>& task, const std::vector<bool>& writes = {});
  // finalizeMovers on `threads` threads: the same result for any number.
  void finalizeMovers(int threads);
  // The orientation of the singletons and then of every clique, on `threads`
  // threads: the number of singletons left in a non-default orientation, and in
  // cliqueResults what orientClique returns for each clique.  The result is that
  // of orientSingles and then orientClique in clique order, for any number.
  int orientInParallel(const CliqueList& cliques, int limit, int threads,
                       std::vector<int>& cliqueResults);
  // Orients one singleton (see orientSingles); true when it is left in a
  // non-default orientation.  The first singleton of a list writes the first
  // item of its report in a field of 8.
  bool orientSingle(Mover& m, bool firstOfList);

private:
  // A neighbour that may touch the scored atom, with what the dot loop needs.
  struct Candidate {
    const PDBrec* rec;
    Point3d loc;
    float radius;
    float reachSq;        // (radius + probe)^2
    double reach;         // its square root
    bool hbPartner;       // can form a hydrogen bond with the scored atom
    bool omnidirectional; // an omnidirectional hydrogen that is not a partner
    float allowance;      // overlap allowed to a hydrogen bond
  };
  // Sets in live the bits of the dots in patches from which a probe placed on
  // p may reach a candidate, the reach widened by slack; no other dot can touch
  // one.
  static void markReachableDots(const Point3d& p, double slack, const DotPatches& patches,
                                const std::vector<Candidate>& candidates,
                                std::vector<std::uint64_t>& live);
  // Checked in builds with assertions: no dot left out of live reaches a
  // candidate.
  static bool noDotOutsideReaches(const Point3d& p, int n, const Point3d* probeCentres,
                                  const DotSph& dots, const std::vector<std::uint64_t>& live,
                                  const std::vector<Candidate>& candidates);
  // A bonded atom whose interior hides dots.
  struct Occluder {
    Point3d loc;
    float radiusSq;
  };

  // Puts m under key in the mover registry, in place of an empty entry if any.
  void registerMover(const std::string& key, std::unique_ptr<Mover> m);
  // The flip of a's residue in conformation code, made and registered when the
  // registry has none; setDescr gives a new one its key as description.
  Mover* flipMover(const PDBrec& a, char code, bool setDescr);

  // A grid handle on r's body.
  PDBrec* newHandle(const PDBrec& r);
  bool usable(const PDBrec& r) const;
  bool aboveOccupancyCutoff(const PDBrec& r) const;
  // The dot subset of atom a while the hook is on; null when a is not listed.
  const DotsForAtom* dotSubsetFor(const PDBrec& a) const;
  // The storage of one scoring call: the candidates, the occluders and the
  // exclusions, kept per thread (see scratch()).
  struct Scratch;
  // The score of a at p on the candidates gathered around it (cache as in
  // atomScore, or null).
  double scoreAt(const PDBrec& a, const Point3d& p, float nearbyRadius,
                 const std::list<PDBrec*>& exclude, const DotSph& dots, float probeRadius,
                 bool onlyBumps, float& bumpSubScore, float& hbSubScore, bool& hasBadBump,
                 NeighbourCache* cache, const Point3d& pivot) const;
  void gatherCandidates(const PDBrec& a, const Point3d& p, float nearbyRadius,
                        const std::list<PDBrec*>& exclude, float probeRadius,
                        NeighbourCache* cache, const Point3d& pivot, Scratch& scratch) const;
  // Appends b, which passed the distance pre-test, to the candidates when it can
  // touch a placed at p.  confsChecked: b is known to be in a conformation that
  // interacts with a's (a cached neighbourhood holds only such atoms);
  // surelyInReach: the pre-test found b so far within reach that the exact gap
  // test would pass.
  void considerCandidate(const PDBrec& a, const Point3d& p, const PDBrec* b,
                         float probeRadius, int partnerMask, int aCharge, bool confsChecked,
                         bool surelyInReach, Scratch& scratch) const;
  // Whether cache holds the neighbourhood of a at p, the grid around it unchanged.
  bool cacheHolds(NeighbourCache& cache, const PDBrec& a, const Point3d& p,
                  float nearbyRadius, const std::list<PDBrec*>& exclude) const;
  // Gathers the neighbourhood of a at p turning about pivot into cache; false
  // (the cache left empty) where the coordinates reach no cell.
  bool gatherNeighbourhood(NeighbourCache& cache, const PDBrec& a, const Point3d& p,
                           float nearbyRadius, const std::list<PDBrec*>& exclude,
                           const Point3d& pivot) const;
  // Records that r's grid entry moved from cell `from` to cell `to`.
  void noteChange(const PDBrec& r, const LocBlk& from, const LocBlk& to);
  double scoreDots(const PDBrec& a, const Point3d& p, const std::list<PDBrec*>& exclude,
                   const DotSph& dots, float probeRadius, bool onlyBumps,
                   const DotsForAtom* subset, float& bumpSubScore, float& hbSubScore,
                   bool& hasBadBump, Scratch& scratch) const;
  // What each dot of a at p adds to the score, before the bonded atoms hide
  // any and before a dot subset picks its share: taken from the thread's memo
  // when a was last scored there against the same candidates, worked out (and
  // remembered) otherwise.
  struct DotOutcome;
  struct DotMemo;
  const std::vector<DotOutcome>& dotOutcomes(const PDBrec& a, const Point3d& p,
                                             const DotSph& dots, float probeRadius,
                                             bool onlyBumps, double slack,
                                             Scratch& scratch) const;
  // Works out the outcomes of all the dots of a at p on the scratch candidates.
  void tallyDots(const PDBrec& a, const Point3d& p, const DotSph& dots, float probeRadius,
                 bool onlyBumps, double slack, Scratch& scratch,
                 std::vector<DotOutcome>& outcomes) const;
  // Whether a is scored at all, and its dot subset while the hook is on.
  bool scorable(const PDBrec& a, const DotsForAtom*& subset) const;
  // The bonded atoms that may hide some of the dots of radius dotRadius on p
  // (their reach widened by slack).
  void gatherOccluders(const PDBrec& a, const Point3d& p, double dotRadius, double slack,
                       const std::list<PDBrec*>& exclude,
                       std::vector<Occluder>& occluders) const;

  // The grid's handles live in _handles (a deque never moves its elements), so
  // that registering an atom allocates no node of its own and the handles are
  // released in the order they were made, next to each other in memory.  A moved
  // atom keeps its handle: reposition moves the handle to the end of its new cell.
  AtomGrid _xyzBlocks;  // handles owned by _handles
  std::deque<PDBrec> _handles;
  std::map<std::string, Mover*> _motionDesc;   // owned movers
  std::list<BumperPoint*> _excludePoints;      // owned metal points
  // Set by residues built on any thread (see flipsRegistered).
  std::atomic<bool> _flipsRegistered{false};

  bool _onlyA;
  bool _useXplorNames;
  bool _useOldNames;
  bool _bbModel;
  int _nBondCutoff;
  float _minRegHBgap;
  float _minChargedHBgap;
  float _badBumpGapCut;
  DotSphManager& _dotBucket;
  float _largestCovalentRadius = 0.0f;
  // The largest radius an atom the score can meet has, once the atoms are all
  // in the grid (see boundContactRadii); negative before.
  float _largestContactRadius = -1.0f;
  float _probeRadius;
  float _pmag;
  float _occCutoff;
  bool _verbose;
  bool _showOrientScore;
  bool _cliqueTicks;
  std::ostream& _os;
  // Tells this index's entries in the per-thread dot memo from those of an
  // index that was destroyed (whose atoms' addresses may be reused).
  const std::uint64_t _serial;

  // The state of one scoring thread.  The settings of the search of one clique
  // (the largest atom radius and the dot-subset hook) and the working storage of
  // atomScore belong to the thread that scores, so that groups far apart can be
  // oriented at the same time.
  static thread_local float _maxVDWrad;
  static thread_local bool dot_subset_hook_on_;
  static thread_local AtomsToScore* atoms_to_score_ptr_;  // not owned
  static thread_local std::ostream* capturedMessages;     // see MessageCapture
  static thread_local WalkAdditions* capturedAdditions;   // see WalkCapture
  // The registry that registrations and lookups of this thread use.
  std::map<std::string, Mover*>& moverTable();
  const std::map<std::string, Mover*>& moverTable() const;
  // The footprint of the group this thread runs in a pass on several threads.
  static thread_local const std::vector<Sphere>* _groupFootprint;
  // Whether p lies in that footprint (always, outside such a pass).  Builds with
  // assertions check every move and every scored position against it: a place
  // outside the footprint could be one another thread works at.
  static bool inGroupFootprint(const Point3d& p);
  struct FootprintScope {
    explicit FootprintScope(const std::vector<Sphere>& f) { _groupFootprint = &f; }
    ~FootprintScope() { _groupFootprint = nullptr; }
    FootprintScope(const FootprintScope&) = delete;
    FootprintScope& operator=(const FootprintScope&) = delete;
  };

  // Working storage of atomScore, kept so that scoring does not allocate once the
  // buffers have grown to the largest neighbourhood.
  static Scratch& scratch();

  // The last changes of the atom grid made on this thread, for the neighbourhood
  // caches (a cache is only ever checked against the log it was stamped with).
  struct GridChange {
    const void* body = nullptr;
    LocBlk from, to;
    Point3d at;  // where the atom went
  };
  static constexpr std::uint64_t ChangeLogSize = 64;
  struct ChangeLog {
    std::array<GridChange, ChangeLogSize> changes{};
    std::uint64_t count = 0;  // changes recorded on this thread
    std::uint64_t era = 0;    // unique over all threads and eras
  };
  static ChangeLog& changeLog();
  // Starts a new era of this thread's change log: the caches gathered before it
  // are gathered again.
  static void beginEra();

  std::mutex _handleLock;  // guards _handles while a pass runs on several threads
};

#endif
