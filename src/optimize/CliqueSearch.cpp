// The joint orientation of a clique of adjustable groups.
//
// The clique's coarse states are searched exactly: the score hypergraph splits
// the clique's contact score into terms over one, two or three groups, and the
// dynamic-programming optimiser maximises their sum.  One problem is solved per
// orientation-penalty threshold (a flip away from the deposited orientation
// costs a penalty; each problem allows only the states at or above the
// threshold), and one more per flippable group with that group held in its
// other flip state, to record how well the clique does with the alternative for
// the report.  The result is then polished one group at a time over the fine
// orientations around the chosen coarse ones.

#include <cmath>
#include <list>
#include <ostream>
#include <vector>

#include "chem/ElementInfo.h"
#include "optimize/CoarseStateWalk.h"
#include "optimize/GraphToHoldScores.h"
#include "optimize/NodeAndEdgeManager.h"
#include "score/AtomPositions.h"
#include "score/ReportFormat.h"

int AtomPositions::orientClique(const std::list<Mover*>& clique, int limit) {
  ReportFormat format(messageStream());
  // The size of the coarse search space, as a power of ten.
  double log10Permutations = 0.0;
  if (_verbose) messageStream() << "\n Processing set";
  int j = 0;
  for (Mover* m : clique) {
    const int n = m->numOrientations(Mover::LOW_RES);
    if (_verbose) {
      if (j % 4 == 3) messageStream() << "\n  ";
      messageStream() << ":" << m->_descr << "[" << n << "]";
    }
    log10Permutations += std::log10(static_cast<double>(n));
    ++j;
  }
  if (_verbose) {
    messageStream() << "\n permutations: ";
    if (log10Permutations < 6.0) {
      messageStream() << static_cast<long long>(std::floor(std::pow(10.0, log10Permutations) + 0.5));
    } else {
      const double exponent = std::floor(log10Permutations);
      messageStream() << static_cast<float>(std::pow(10.0, log10Permutations - exponent)) << "E"
          << static_cast<int>(exponent);
    }
    messageStream() << "\n";
  }
  std::list<Mover*> copy = clique;
  return SearchClique(copy, limit);
}

bool AtomPositions::initializeCliqueMovers(const std::list<Mover*>& clique,
                                           std::vector<Mover*>& members, int n) {
  int i = 0;
  for (Mover* m : clique) {
    if (i >= n) break;
    members[i++] = m;
  }
  for (i = 0; i < n; ++i) {
    Mover* m = members[i];
    if (!m->setOrientation(0, *this, Mover::LOW_RES)) {
      messageStream() << "\nERROR: exhaustiveSearchOfClique: failed to initialize item - " << m->_descr
          << "\n";
      return false;
    }
    m->_bestOrientation = 0;
    m->_bestScore = Mover::LowestScore;
    m->_bestHasBadBump = false;
  }
  return true;
}

void AtomPositions::setNumStatesForNodes(std::vector<Mover*>& members, int n,
                                         std::vector<int>& numStates,
                                         std::vector<std::vector<float>>& penalties) {
  numStates.assign(n, 0);
  penalties.assign(n, {});
  for (int i = 0; i < n; ++i) {
    Mover* m = members[i];
    m->setOrientation(0, *this, Mover::LOW_RES);
    int count = 1;
    while (m->_orientation + 1 < m->numOrientations(Mover::LOW_RES) &&
           m->setOrientation(m->_orientation + 1, *this, Mover::LOW_RES))
      ++count;
    numStates[i] = count;
    penalties[i].assign(count, 0.0f);
  }
}

namespace {

// Puts a member into coarse state s, stepping from orientation 0.
void moveToCoarseState(Mover& m, AtomPositions& xyz, int s) {
  moveToFirstCoarseState(m, xyz);
  for (int k = 0; k < s; ++k) stepToNextCoarseState(m, xyz);
}

// The score of one member where it stands, with its sub-scores.
struct MemberScore {
  double score = 0.0;
  double penalty = 0.0;
  float bump = 0.0f;
  float hb = 0.0f;
  bool badBump = false;
};

MemberScore scoreMember(Mover& m, AtomPositions& xyz) {
  MemberScore s;
  s.score = m.determineScore(xyz, xyz.dotBucket(), xyz.nBondCutoff(), xyz.probeRadius(),
                             xyz.penaltyMagnitude(), s.penalty, s.bump, s.hb, s.badBump);
  return s;
}

// The optimiser's best state of every node, as coarse state indices of the members.
std::vector<int> optimalStates(const GraphToHoldScores& graph, const NodeAndEdgeManager& opt) {
  const std::vector<int>& enabled = opt.getOptimalNetworkState();
  std::vector<int> states(graph.getNumNodes());
  for (int i = 0; i < graph.getNumNodes(); ++i)
    states[i] = graph.convertEnabledState2OriginalStateEnumerationOnNode(i, enabled[i]);
  return states;
}

void reportSkipped(std::ostream& os) {
  os << " Skipping iteration; node with all states disabled\n";
}

// The score of each member's starting orientation, recorded before the score
// hypergraph scores the members on subsets of their dots: a full score, the
// whole contact of the group with everything around it.
void recordStartingScores(const std::vector<Mover*>& members, AtomPositions& xyz) {
  for (Mover* m : members)
    if (!m->_initScoreSet) scoreMember(*m, xyz);
}

// Gives the clique up: nothing is chosen, and every member goes back to its
// first coarse orientation (for a flip, the side chain as read), so that the
// output holds no orientation the search merely passed through.
int abandonClique(const std::vector<Mover*>& members, AtomPositions& xyz,
                  NodeAndEdgeManager& opt) {
  opt.clear();
  for (Mover* m : members) {
    moveToFirstCoarseState(*m, xyz);
    m->_bestOrientation = 0;
    m->_bestScore = Mover::LowestScore;
    m->_bestHasBadBump = false;
    m->resetFlipMaxScore(0);
    m->resetFlipMaxScore(1);
  }
  return AtomPositions::CliqueAbandoned;
}

}  // namespace

int AtomPositions::SearchClique(std::list<Mover*> clique, int limit) {
  const int n = static_cast<int>(clique.size());
  maxAtomRadius(ElementInfo::StdElemTbl().maxExplicitHRadius());

  std::vector<Mover*> members(n, nullptr);
  if (!initializeCliqueMovers(clique, members, n)) return CliqueNotInitialized;
  recordStartingScores(members, *this);
  std::vector<int> numStates;
  std::vector<std::vector<float>> penalties;
  setNumStatesForNodes(members, n, numStates, penalties);

  GraphToHoldScores graph(this, &_dotBucket, numStates, members);
  std::list<float> distinctPenalties;
  graph.getPenalties(penalties, distinctPenalties);

  int flippers = 0;
  for (Mover* m : members)
    if (m->canFlip()) ++flippers;
  const int problems = static_cast<int>(distinctPenalties.size()) + flippers;
  if (_verbose)
    messageStream() << " Num optimizations problems to be solved for this clique: " << problems << "\n";
  // Every problem gets an equal share of the limit, in seconds and fractions of
  // a second; one that would overrun its share gives the whole clique up.
  const double timePerProblem =
      problems > 0 ? static_cast<double>(limit) / problems : static_cast<double>(limit);

  NodeAndEdgeManager* opt = NodeAndEdgeManager::getInstance();
  auto giveUp = [&] {
    if (_verbose) {
      messageStream() << " Abandoned Optimization.  Projected that " << problems
          << " optimizations would take more than " << limit << " seconds.\n"
          << "Increase time LIMIT to optimize this clique\n";
    }
    return abandonClique(members, *this, *opt);
  };

  // Coarse search: one problem per penalty threshold, the mildest first.
  std::vector<int> bestStates(n, 0);
  float bestScore = -1.0f;
  float bestTotal = 0.0f;
  bool solved = false;
  for (auto t = distinctPenalties.rbegin(); t != distinctPenalties.rend(); ++t) {
    graph.setAllStatesEnabled();
    for (int i = 0; i < n; ++i)
      for (int s = 0; s < numStates[i]; ++s)
        if (penalties[i][s] < *t) graph.disableStateOnNode(i, s);
    graph.setStateDisablingCompleteForNow();
    if (graph.anyNodeWithAllStatesDisabled()) {
      reportSkipped(messageStream());
      continue;
    }
    opt->InitializeNetwork(graph);
    opt->setTimeLimit(timePerProblem);
    if (opt->computeOptimalNetworkConfiguration()) return giveUp();
    const std::vector<int> states = optimalStates(graph, *opt);
    // A configuration costs the penalty of its most penalised member.
    float penalty = 0.0f;
    for (int i = 0; i < n; ++i)
      if (i == 0 || penalties[i][states[i]] < penalty) penalty = penalties[i][states[i]];
    const float score = static_cast<float>(opt->getScoreOfOptimalNetworkConfiguration());
    const float total = score + penalty;
    if (!solved || total > bestTotal) {
      bestStates = states;
      bestScore = score;
      bestTotal = total;
    }
    solved = true;
    opt->clear();
  }

  graph.setAllStatesEnabled();
  if (_verbose) messageStream() << " Optimal score following low resolution optimization: " << bestScore << "\n";
  for (int i = 0; i < n; ++i) moveToCoarseState(*members[i], *this, bestStates[i]);

  std::vector<MemberScore> kept(n);
  std::vector<int> chosenFlip(n, -1);
  for (int i = 0; i < n; ++i) {
    Mover* m = members[i];
    kept[i] = scoreMember(*m, *this);
    m->_bestOrientation = m->_orientation;
    m->_bestScore = kept[i].score;
    m->_bestHasBadBump = kept[i].badBump;
    if (m->canFlip()) {
      m->trackFlipMaxScore(m->flipState(), bestScore, kept[i].badBump);
      chosenFlip[i] = m->flipState();
    }
  }

  // How well the clique does with each flip held in its other state.
  for (int i = 0; i < n; ++i) {
    Mover* m = members[i];
    if (!m->canFlip()) continue;
    graph.setAllStatesEnabled();
    for (int s = 0; s < numStates[i]; ++s) {
      walkToCoarseState(*m, *this, s);
      if (m->flipState() == chosenFlip[i]) graph.disableStateOnNode(i, s);
    }
    graph.setStateDisablingCompleteForNow();
    if (graph.anyNodeWithAllStatesDisabled()) {
      reportSkipped(messageStream());
      continue;
    }
    opt->InitializeNetwork(graph);
    opt->setTimeLimit(timePerProblem);
    if (opt->computeOptimalNetworkConfiguration()) return giveUp();
    const std::vector<int> states = optimalStates(graph, *opt);
    for (int k = 0; k < n; ++k) moveToCoarseState(*members[k], *this, states[k]);
    const MemberScore alone = scoreMember(*m, *this);
    m->trackFlipMaxScore(m->flipState(),
                         static_cast<float>(opt->getScoreOfOptimalNetworkConfiguration()),
                         alone.badBump);
    opt->clear();
  }

  graph.setAllStatesEnabled();
  for (int i = 0; i < n; ++i) moveToCoarseState(*members[i], *this, bestStates[i]);
  // The flips are marked only once the clique is sure to be solved.
  for (int i = 0; i < n; ++i)
    if (chosenFlip[i] > 0) members[i]->markFlipAtoms();

  // Fine local search, one member at a time, scoring the whole clique.
  int changed = 0;
  double cliqueBest = bestScore;
  bool anyHires = false;
  std::vector<MemberScore> now(n);
  for (int k = 0; k < n; ++k) {
    Mover* mk = members[k];
    if (!mk->hasHires()) {
      if (!mk->isDefaultO(mk->_bestOrientation, Mover::LOW_RES)) ++changed;
      continue;
    }
    anyHires = true;
    const int fine = mk->numOrientations(Mover::HIGH_RES);
    for (int h = 0; h < fine; ++h) {
      if (!mk->setOrientation(h, *this, Mover::HIGH_RES)) break;
      if (_verbose && !_showOrientScore && _cliqueTicks) messageStream() << ">";
      double total = 0.0;
      double maxPenalty = 0.0;
      for (int i = 0; i < n; ++i) {
        now[i] = scoreMember(*members[i], *this);
        total += now[i].score;
        if (now[i].penalty < maxPenalty) maxPenalty = now[i].penalty;
      }
      for (int i = 0; i < n; ++i)
        if (members[i]->canFlip())
          members[i]->trackFlipMaxScore(members[i]->flipState(), total, now[i].badBump);
      if (h == 0 || total > cliqueBest) {
        for (int i = 0; i < n; ++i) {
          Mover* m = members[i];
          m->_bestHiResOrientation = m->_hiResOrientation;
          m->_bestScore = now[i].score;
          m->_bestHasBadBump = now[i].badBump;
          kept[i] = now[i];
        }
        cliqueBest = total;
      }
      if (_verbose) {
        if (_showOrientScore)
          messageStream() << "> adjustment score =" << total << ", maxPenalty=" << maxPenalty
              << ", bestScore=" << cliqueBest << "\n";
        else if (_cliqueTicks)
          messageStream() << " : " << cliqueBest << "       \r";
      }
    }
    if (mk->_bestHiResOrientation != mk->_hiResOrientation)
      mk->setOrientation(mk->_bestHiResOrientation, *this, Mover::HIGH_RES);
    if (!mk->isDefaultO(mk->_bestHiResOrientation, Mover::HIGH_RES)) ++changed;
    kept[k] = scoreMember(*mk, *this);
  }

  if (_verbose) {
    if (anyHires) messageStream() << "\n";
    messageStream() << " Optimal score following high resolution, local optimization: " << cliqueBest
        << "\n";
  }
  return changed;
}
