// The optimiser on the score hypergraph of real rotors: in chain A of the
// methyltransferase 3mht every hydroxyl, thiol, NH3+ and methionine methyl gets
// its hydrogens and its rotor, registered as the residue walk registers them.
// Two cliques form: Tyr 285 OH with Ser 305 OG (2.7 angstrom apart), and the
// methyls of Met 118 and Met 140 with the thiol of Cys 170.  For each clique,
// whatever order the eliminations take, the optimiser's best total must equal
// the best total found by trying every combination of enabled states on the
// same hypergraph, and the states it returns must reach that total.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "../score/ScoreAtoms.h"
#include "chem/ElementInfo.h"
#include "optimize/CoarseStateWalk.h"
#include "optimize/GraphToHoldScores.h"
#include "optimize/NodeAndEdgeManager.h"

namespace {

// The point len from b at the tetrahedral angle to the bond b-c, with dihedral
// phi (degrees) about b-c measured from d.
Point3d tetrahedral(const Point3d& b, const Point3d& c, const Point3d& d, double len,
                    double phi) {
  const Point3d axis = (b - c).normal();
  Point3d side = (d - c) - axis * dot(d - c, axis);
  side.normalize();
  const Point3d third = cross(axis, side);
  const double t = (180.0 - 109.5) * M_PI / 180.0, p = phi * M_PI / 180.0;
  return b + (axis * std::cos(t) + (side * std::cos(p) + third * std::sin(p)) * std::sin(t)) * len;
}

class RotorModel : public ::testing::Test {
protected:
  RotorModel()
      : dots(16.0f),
        index(false, false, false, false, 3, 0.6f, 0.8f, 0.4f, dots, 0.25f, 1.0f, 0.01f, false,
              false, false, messages) {
    std::ifstream in(std::string(HAPSEL_TEST_DATA) + "/3mht.pdb");
    EXPECT_TRUE(in);
    PDB rec;
    while (readPDBrecord(in, rec)) {
      records.push_back(std::make_unique<PDBrec>(rec));
      PDBrec* r = records.back().get();
      if (r->isAtom() && std::string_view(r->chain()) == " A") index.put(r);
    }
  }

  PDBrec* atom(int resSeq, std::string_view name) {
    for (auto& r : records)
      if (r->isAtom() && std::string_view(r->chain()) == " A" && r->resno() == resSeq &&
          name == r->atomname())
        return r.get();
    ADD_FAILURE() << "no atom " << resSeq << name;
    return records.front().get();
  }

  // A hydrogen of heavy atom `heavy` (bonded to `axis`, dihedral measured from
  // `ref`) placed at phi, and registered with the group's rotor as the residue
  // walk registers it.
  void hydrogen(int resSeq, const char* heavy, const char* axis, const char* ref,
                const char* hName, const char* type, double len, double phi) {
    PDBrec* o = atom(resSeq, heavy);
    PDBrec* b = atom(resSeq, axis);
    PDBrec* a = atom(resSeq, ref);
    records.push_back(std::make_unique<PDBrec>());
    PDBrec* h = records.back().get();
    o->clone(h);
    h->atomname(hName);
    h->loc(tetrahedral(o->loc(), b->loc(), a->loc(), len, phi));
    h->elem(atomType(type));
    h->elementLabel(" H");
    index.put(h);
    index.insertRot(*h, *o, *b, *a, true, true, true);
  }
  // A methionine methyl, staggered.
  void methyl(int resSeq) {
    hydrogen(resSeq, " CE", " SD", " CG", " HE1", "H", 1.09, 180.0);
    hydrogen(resSeq, " CE", " SD", " CG", " HE2", "H", 1.09, 60.0);
    hydrogen(resSeq, " CE", " SD", " CG", " HE3", "H", 1.09, -60.0);
  }

  void addAllRotors();

  // The number of coarse states of a member, counted as the clique search does.
  int countStates(Mover& m) {
    moveToFirstCoarseState(m, index);
    int count = 1;
    while (m._orientation + 1 < m.numOrientations(Mover::LOW_RES) &&
           m.setOrientation(m._orientation + 1, index, Mover::LOW_RES))
      ++count;
    return count;
  }

  std::ostringstream messages;
  DotSphManager dots;
  PDBrecList records;
  AtomPositions index;
};

// The total of one combination of enabled states over every term of the graph.
double graphTotal(GraphToHoldScores& g, const std::vector<int>& s) {
  double sum = 0.0;
  for (int i = 0; i < g.getNumNodes(); ++i) sum += g.getNodeScoreForState(i, s[i]);
  for (g.setD2EIteratorAtBegining(); !g.getD2EIteratorAtEnd(); g.incrementD2EIterator())
    sum += g.getScoreForFocusedD2E(s[g.getFirstIndexFocusedD2E()], s[g.getSecondIndexFocusedD2E()]);
  for (g.setD3EIteratorAtBegining(); !g.getD3EIteratorAtEnd(); g.incrementD3EIterator())
    sum += g.getScoreForFocusedD3E(s[g.getFirstIndexFocusedD3E()], s[g.getSecondIndexFocusedD3E()],
                                   s[g.getThirdIndexFocusedD3E()]);
  return sum;
}

// The best total over every combination of enabled states, the first on ties.
double bruteForceBest(GraphToHoldScores& g, std::vector<int>& bestStates) {
  const int n = g.getNumNodes();
  std::vector<int> s(n, 0);
  double best = 0.0;
  bool first = true;
  for (;;) {
    const double t = graphTotal(g, s);
    if (first || t > best) best = t, bestStates = s, first = false;
    int c = n - 1;
    while (c >= 0 && s[c] + 1 >= g.getNumEnabledStatesForNode(c)) s[c--] = 0;
    if (c < 0) return best;
    ++s[c];
  }
}

// Every hydroxyl, thiol, NH3+ and methionine methyl of chain A gets its
// hydrogens and its rotor.
void RotorModel::addAllRotors() {
  std::vector<std::pair<int, std::string>> residues;
  for (auto& r : records)
    if (r->isAtom() && std::string_view(r->chain()) == " A" &&
        (residues.empty() || residues.back().first != r->resno()))
      residues.emplace_back(r->resno(), r->resname());
  for (const auto& [resSeq, name] : residues) {
    if (name == "SER") hydrogen(resSeq, " OG", " CB", " CA", " HG", "Hpol", 0.98, 180.0);
    if (name == "THR") hydrogen(resSeq, " OG1", " CB", " CA", " HG1", "Hpol", 0.98, 180.0);
    if (name == "TYR") hydrogen(resSeq, " OH", " CZ", " CE1", " HH", "Hpol", 0.98, 0.0);
    if (name == "CYS") hydrogen(resSeq, " SG", " CB", " CA", " HG", "Hpol", 1.3, 180.0);
    if (name == "MET") methyl(resSeq);
    if (name == "LYS")
      for (const auto& [h, phi] : {std::pair{" HZ1", 180.0}, {" HZ2", 60.0}, {" HZ3", -60.0}})
        hydrogen(resSeq, " NZ", " CE", " CD", h, "Hpol", 1.0, phi);
  }
}

// The optimiser's result against the brute-force optimum of one hypergraph,
// for the whole problem and for one with every member's first state disabled
// (as a penalty threshold poses it).
void expectOptimum(GraphToHoldScores& g, const std::string& what) {
  for (bool restricted : {false, true}) {
    g.setAllStatesEnabled();
    if (restricted)
      for (int i = 0; i < g.getNumNodes(); ++i)
        if (g.getNumStatesForNode(i) > 1) g.disableStateOnNode(i, 0);
    g.setStateDisablingCompleteForNow();

    std::vector<int> expectedStates;
    const double expected = bruteForceBest(g, expectedStates);

    NodeAndEdgeManager* opt = NodeAndEdgeManager::getInstance();
    opt->InitializeNetwork(g);
    ASSERT_FALSE(opt->computeOptimalNetworkConfiguration()) << what;
    const double best = opt->getScoreOfOptimalNetworkConfiguration();
    const std::vector<int> states = opt->getOptimalNetworkState();
    opt->clear();

    // Sums of the same float terms in other orders: equal to rounding.
    const double tol = 1e-4 * (1.0 + std::fabs(expected));
    EXPECT_NEAR(best, expected, tol) << what << " restricted " << restricted;
    ASSERT_EQ(static_cast<int>(states.size()), g.getNumNodes());
    for (int i = 0; i < g.getNumNodes(); ++i) {
      ASSERT_GE(states[i], 0) << what;
      ASSERT_LT(states[i], g.getNumEnabledStatesForNode(i)) << what;
    }
    EXPECT_NEAR(graphTotal(g, states), expected, tol) << what << " restricted " << restricted;
  }
}

TEST_F(RotorModel, OptimiserFindsTheBestCombinationOfEveryRealClique) {
  addAllRotors();
  index.finalizeMovers();
  const CliqueList cliques = index.findCliques();
  ASSERT_GE(cliques.numCliques(), 2);
  std::size_t largest = 0;
  for (int c = 0; c < cliques.numCliques(); ++c) {
    std::vector<Mover*> members(cliques.clique(c).begin(), cliques.clique(c).end());
    std::vector<int> numStates;
    for (Mover* m : members) numStates.push_back(countStates(*m));
    GraphToHoldScores g(&index, &dots, numStates, members);
    ASSERT_GE(g.getNumD2Edges(), 1);
    largest = std::max(largest, members.size());
    std::string what = "clique";
    for (Mover* m : members) what += " " + m->_descr;
    expectOptimum(g, what);
  }
  // Not only pairs: the methyls of Met 118 and Met 140 and the thiol of Cys 170
  // form one clique, one of them tied to the others only through the search.
  EXPECT_EQ(largest, 3u);
}

}  // namespace

namespace {

// The starting score a clique search records for each member (the "180deg="
// value of a methyl's report line) is the full contact score of the member in
// its first orientation, not the share of it the score hypergraph gives the
// member's own vertex.
TEST_F(RotorModel, CliqueSearchRecordsTheFullScoreOfTheStartingOrientation) {
  addAllRotors();
  index.finalizeMovers();
  const CliqueList cliques = index.findCliques();
  // The search reaches as far for neighbours as the largest atom of the table.
  index.maxAtomRadius(ElementInfo::StdElemTbl().maxExplicitHRadius());
  int methyls = 0;
  for (int c = 0; c < cliques.numCliques(); ++c) {
    const std::list<Mover*>& clique = cliques.clique(c);
    // Every member in its first orientation, scored whole; the record of the
    // first score is then cleared so that the search makes its own.
    for (Mover* m : clique) moveToFirstCoarseState(*m, index);
    std::vector<double> expected;
    for (Mover* m : clique) {
      double penalty = 0.0;
      float bump = 0.0f, hb = 0.0f;
      bool badBump = false;
      expected.push_back(m->determineScore(index, dots, 3, 0.25f, 1.0f, penalty, bump, hb,
                                           badBump));
      m->_initScore = Mover::LowestScore;
      m->_initScoreSet = false;
    }
    ASSERT_GE(index.SearchClique(clique, 600), 0);
    std::size_t i = 0;
    for (Mover* m : clique) {
      EXPECT_DOUBLE_EQ(m->_initScore, expected[i++]) << m->_descr;
      if (m->type() == 0) ++methyls;
    }
  }
  // The methyls of Met 118 and Met 140 share their clique's contacts.
  EXPECT_EQ(methyls, 2);
}

}  // namespace
