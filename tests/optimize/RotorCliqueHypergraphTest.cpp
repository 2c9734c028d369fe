// The score hypergraph of two real hydroxyl rotors: two serines whose OG atoms
// are 2.7 angstrom apart, each hydroxyl hydrogen able to point at the other
// oxygen.  With two members every dot is scored on exactly one term, so the sum
// of the terms for each pair of coarse states equals the two rotors' own scores.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <vector>

#include "../score/ScoreAtoms.h"
#include "optimize/CoarseStateWalk.h"
#include "optimize/GraphToHoldScores.h"
#include "score/RotDonor.h"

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

class RotorPair : public ::testing::Test {
protected:
  RotorPair()
      : dots(16.0f),
        index(false, false, false, false, 3, 0.6f, 0.8f, 0.4f, dots, 0.0f, 1.0f, 0.01f, false,
              false, false, messages) {}

  PDBrec* add(const char* name, int resSeq, const Point3d& p, const char* type) {
    records.push_back(makeAtom({.name = name, .resName = "SER", .resSeq = resSeq, .xyz = p,
                                .type = type}));
    index.put(records.back().get());
    return records.back().get();
  }

  // A serine side chain: CA, CB, OG, and HG at dihedral phi about OG-CB.
  void serine(int resSeq, const Point3d& ca, const Point3d& cb, const Point3d& og, double phi) {
    PDBrec* a = add(" CA", resSeq, ca, "C");
    PDBrec* b = add(" CB", resSeq, cb, "C");
    PDBrec* o = add(" OG", resSeq, og, "O");
    PDBrec* h = add(" HG", resSeq, tetrahedral(og, cb, ca, 0.98, phi), "Hpol");
    auto rotor = std::make_unique<RotDonor>(o->loc(), b->loc(),
                                            dihedral(h->loc(), o->loc(), b->loc(), a->loc()), *o);
    rotor->insertHatom(*h);
    index.insertMover(h->recName(), std::move(rotor));
  }

  std::ostringstream messages;
  DotSphManager dots;
  PDBrecList records;
  AtomPositions index;
};

TEST_F(RotorPair, TermsAddUpToTheRotorsOwnScoresForEveryPairOfStates) {
  serine(1, {1.36, 0, -0.5}, {0, 0, 0}, {0, 0, 1.43}, 60.0);
  serine(2, {1.7, 0, 6.35}, {1.2, 0, 4.9}, {0, 0, 4.13}, 180.0);
  index.finalizeMovers();
  const CliqueList cliques = index.findCliques();
  ASSERT_EQ(cliques.numCliques(), 1);
  std::vector<Mover*> members(cliques.clique(0).begin(), cliques.clique(0).end());
  ASSERT_EQ(members.size(), 2u);

  std::vector<int> numStates;
  for (Mover* m : members) {
    moveToFirstCoarseState(*m, index);
    int count = 1;
    while (m->_orientation + 1 < m->numOrientations(Mover::LOW_RES) &&
           m->setOrientation(m->_orientation + 1, index, Mover::LOW_RES))
      ++count;
    numStates.push_back(count);
  }
  ASSERT_GT(numStates[0] * numStates[1], 1);

  GraphToHoldScores g(&index, &dots, numStates, members);
  EXPECT_EQ(g.getNumD2Edges(), 1);
  g.setD2EIteratorAtBegining();
  bool pairTermVaries = false;
  for (int s0 = 0; s0 < numStates[0]; ++s0) {
    for (int s1 = 0; s1 < numStates[1]; ++s1) {
      const int states[2] = {s0, s1};
      double plain = 0.0;
      for (int i = 0; i < 2; ++i) {
        moveToFirstCoarseState(*members[i], index);
        for (int s = 1; s <= states[i]; ++s) stepToNextCoarseState(*members[i], index);
      }
      for (Mover* m : members) {
        double penalty;
        float bump, hb;
        bool bad;
        plain += m->determineScore(index, dots, 3, 0.0f, 1.0f, penalty, bump, hb, bad);
      }
      const double terms = g.getNodeScoreForState(0, s0) + g.getNodeScoreForState(1, s1) +
                           g.getScoreForFocusedD2E(s0, s1);
      EXPECT_NEAR(terms, plain, 1e-4 * (1.0 + std::fabs(plain))) << s0 << ", " << s1;
      pairTermVaries = pairTermVaries || g.getScoreForFocusedD2E(s0, s1) != g.getScoreForFocusedD2E(0, 0);
    }
  }
  EXPECT_TRUE(pairTermVaries);
}

}  // namespace
