// The rotating methyl / NH3+ group: its angle ladders, how it turns its
// hydrogens (and their grid entries), its scoring, bumper points and positions.
#include "score/RotMethyl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "RotorFixture.h"
#include "ScoreAtoms.h"
#include "toolclasses/utility.h"

namespace {

// How closely a hydrogen turned by delta degrees measures at its new dihedral:
// turns and dihedrals convert degrees with five-digit factors.
double turnTol(double delta) { return 1e-5 + 2e-5 * std::fabs(delta); }

// An alanine-like methyl: CA (axis), CB (heavy), N (reference) and three
// hydrogens staggered at start, start + 120 and start - 120 degrees.
class MethylFixture : public ::testing::Test {
protected:
  PDBrec* addAtom(const char* name, const Point3d& p, const char* type, int resSeq = 1,
                  const char* resName = "ALA") {
    TestAtom a;
    a.name = name;
    a.xyz = p;
    a.type = type;
    a.resSeq = resSeq;
    a.resName = resName;
    return model.add(a);
  }

  // Builds the group with its first hydrogen at `start` degrees; heavyType "N"
  // makes an NH3+ group.
  void build(double start, const char* heavyType = "C", bool finalize = true) {
    ca = addAtom(" CA", g.axis, "C");
    n = addAtom(" N", g.ref, "N");
    cb = addAtom(" CB", g.heavy, heavyType);
    const char* names[3] = {" HB1", " HB2", " HB3"};
    for (int i = 0; i < 3; ++i) h[i] = addAtom(names[i], g.at(start + 120.0 * i, 1.09), "H");
    // The nominal angle: a measured 180 may read -179.999999, from which the way
    // to 180 is a full turn.
    startAngle = start;
    mover = std::make_unique<RotMethyl>(cb->loc(), ca->loc(), startAngle, *cb);
    for (PDBrec* hy : h) mover->insertHatom(*hy);
    if (finalize) mover->finalize(3, false, false, false, model.index, model.dots);
  }

  // Whether the grid holds an entry of record r within 0.001 angstrom of p.
  bool inGridAt(const PDBrec& r, const Point3d& p) const {
    for (PDBrec* e : model.index.neighbors(p, 0.0, 0.001)) {
      if (e->sameBody(r)) return true;
    }
    return false;
  }

  RotorGeometry g;
  TestModel model;
  PDBrec* ca = nullptr;
  PDBrec* n = nullptr;
  PDBrec* cb = nullptr;
  PDBrec* h[3] = {};
  double startAngle = 0.0;
  std::unique_ptr<RotMethyl> mover;
};

TEST(RotMethylAngles, CoarseLadderIs180Then30DegreeStepsAlternating) {
  TestModel model;
  PDBrec* cb = model.add({" CB", "ALA", 1, Point3d(0, 0, 1.53), "C"});
  RotMethyl m(cb->loc(), Point3d(), 180.0, *cb);
  ASSERT_EQ(m.numOrientations(Mover::LOW_RES), 4);
  ASSERT_EQ(m.numOrientations(Mover::HIGH_RES), 60);
  const double expected[4] = {180.0, -150.0, 150.0, -120.0};
  for (int o = 0; o < 4; ++o) EXPECT_DOUBLE_EQ(m.orientationAngle(o, Mover::LOW_RES), expected[o]) << o;
}

TEST_F(MethylFixture, FineLadderSpansSixtyDegreesAroundTheCoarseAngle) {
  build(180.0);
  struct Case {
    int coarse;
    int fine;
    double angle;
  };
  const Case cases[] = {
      {0, 0, 180.0},   {0, 1, -179.0},  {0, 2, 179.0},   {0, 58, 151.0}, {0, 59, -150.0},
      {1, 0, 180.0},   {1, 30, -150.0}, {1, 59, -121.0},  // 210 - 30 ... 210 + 29
      {2, 0, 180.0},   {2, 30, 150.0},  {2, 59, 121.0},   // 150 + 30 ... 150 - 29
      {3, 0, -150.0},  {3, 59, -91.0},                    // 240 - 30 ... 240 + 29
  };
  for (const Case& c : cases) {
    mover->setOrientation(c.coarse, model.index, Mover::LOW_RES);
    EXPECT_NEAR(mover->orientationAngle(c.fine, Mover::HIGH_RES), c.angle, 1e-9)
        << "coarse " << c.coarse << " fine " << c.fine;
  }
}

TEST_F(MethylFixture, ConstantAnswersOfARotor) {
  build(180.0);
  EXPECT_EQ(mover->type(), 0);
  EXPECT_TRUE(mover->isComplete());
  EXPECT_TRUE(mover->hasHires());
  EXPECT_FALSE(mover->canFlip());
  EXPECT_TRUE(mover->canRotate());
  EXPECT_EQ(mover->flipState(), 0);
  EXPECT_TRUE(mover->_valid);
  EXPECT_TRUE(mover->exampleAtom().sameBody(*cb));
  const std::string before = h[0]->annotation();
  EXPECT_FALSE(mover->markFlipAtoms());
  EXPECT_EQ(std::string(h[0]->annotation()), before);
  mover->limitOrientations(true, Mover::LOW_RES);
  EXPECT_EQ(mover->numOrientations(Mover::LOW_RES), 4);
}

TEST_F(MethylFixture, ConstructionDefaults) {
  build(-150.0, "C", false);
  EXPECT_EQ(mover->_descr, "");
  EXPECT_EQ(mover->_bestScore, -9.9e+99);
  EXPECT_EQ(mover->_initScore, -9.9e+99);
  for (int fs = 0; fs < 2; ++fs) {
    EXPECT_EQ(mover->_flipMaxScore[fs], -9.9e+99) << fs;
    EXPECT_FALSE(mover->_flipMaxBadBump[fs]) << fs;
  }
  EXPECT_EQ(mover->_orientation, 0);
  EXPECT_EQ(mover->_hiResOrientation, 0);
  EXPECT_EQ(mover->_bestOrientation, 0);
  EXPECT_EQ(mover->_bestHiResOrientation, 0);
  EXPECT_FALSE(mover->_bestHasBadBump);
  EXPECT_FALSE(mover->_initHasBadBump);
  EXPECT_FALSE(mover->_initScoreSet);
  EXPECT_TRUE(mover->_valid);
  EXPECT_TRUE(mover->_touchingMovers.empty());
  // The starting angle is kept as given, and nothing is bonded before finalize.
  EXPECT_EQ(mover->angle(), -150.0);
  EXPECT_TRUE(mover->bondedLists().empty());
}

TEST_F(MethylFixture, HydrogensAreAddedInFront) {
  build(180.0, "C", false);
  ASSERT_EQ(mover->hydrogens().size(), 3u);
  EXPECT_TRUE(mover->hydrogens().front().sameBody(*h[2]));
  EXPECT_TRUE(mover->hydrogens().back().sameBody(*h[0]));
}

TEST_F(MethylFixture, TurningMovesEveryHydrogenAndItsGridEntry) {
  build(180.0);
  const Point3d cbBefore = cb->loc();
  Point3d before[3];
  for (int i = 0; i < 3; ++i) before[i] = h[i]->loc();
  ASSERT_TRUE(mover->setOrientation(1, model.index, Mover::LOW_RES));
  // The grid check means something only if some hydrogen changed its cell.
  int crossed = 0;
  for (int i = 0; i < 3; ++i) crossed += !LocBlk(before[i]).sameCell(LocBlk(h[i]->loc()));
  ASSERT_GT(crossed, 0);
  EXPECT_DOUBLE_EQ(mover->angle(), -150.0);
  EXPECT_EQ(mover->_orientation, 1);
  // Every hydrogen turned by -150 - 180 = -330 degrees (the difference is not
  // folded), which is +30 about the CA-CB axis.
  for (int i = 0; i < 3; ++i) {
    EXPECT_LT(angleApart(g.phiOf(h[i]->loc()), 210.0 + 120.0 * i), turnTol(330)) << i;
    EXPECT_NEAR(distance2(h[i]->loc(), cb->loc()), 1.09, 1e-9);
    EXPECT_TRUE(inGridAt(*h[i], h[i]->loc())) << i;
  }
  EXPECT_EQ(cb->loc(), cbBefore);
}

TEST_F(MethylFixture, SmallDifferencesDoNotMoveButTheIndexIsRecorded) {
  build(179.95);
  const Point3d before = h[0]->loc();
  mover->_orientation = 3;
  ASSERT_TRUE(mover->setOrientation(0, model.index, Mover::LOW_RES));
  EXPECT_EQ(mover->_orientation, 0);
  EXPECT_EQ(mover->angle(), 179.95);
  EXPECT_EQ(h[0]->loc(), before);
  // A fine index is recorded separately.
  ASSERT_TRUE(mover->setOrientation(2, model.index, Mover::HIGH_RES));
  EXPECT_EQ(mover->_hiResOrientation, 2);
  EXPECT_EQ(mover->_orientation, 0);
  EXPECT_DOUBLE_EQ(mover->angle(), 179.0);
}

TEST_F(MethylFixture, TheTurnIsNotFoldedIntoRange) {
  // From -179.95 to 180 the group is turned by 359.95 degrees: back to nearly
  // where it was, and the angle reads 180.
  build(-179.95);
  const Point3d before = h[0]->loc();
  ASSERT_TRUE(mover->setOrientation(0, model.index, Mover::LOW_RES));
  EXPECT_DOUBLE_EQ(mover->angle(), 180.0);
  EXPECT_LT(distance2(h[0]->loc(), before), 0.002);  // 0.06 degrees at 1 angstrom
}

TEST_F(MethylFixture, FineOrientationsAroundTheCoarseOnes) {
  build(180.0);
  mover->setOrientation(0, model.index, Mover::LOW_RES);
  mover->setOrientation(59, model.index, Mover::HIGH_RES);
  EXPECT_DOUBLE_EQ(mover->angle(), -150.0);
  EXPECT_EQ(mover->describeOrientation(), "methyl -150");
  mover->setOrientation(1, model.index, Mover::LOW_RES);
  mover->setOrientation(0, model.index, Mover::HIGH_RES);
  EXPECT_DOUBLE_EQ(mover->angle(), 180.0);
  EXPECT_LT(angleApart(g.phiOf(h[0]->loc()), 180.0), turnTol(60));
}

TEST_F(MethylFixture, DefaultOrientationIsCoarseZeroWithin1Degree) {
  build(180.0);
  struct Case {
    double angle;
    int orientation;
    Mover::SearchStrategy ss;
    int coarse;  // _orientation while asked
    bool isDefault;
  };
  const Case cases[] = {
      {181.5, 0, Mover::LOW_RES, 0, false},  {180.5, 0, Mover::LOW_RES, 0, true},
      {-179.5, 0, Mover::LOW_RES, 0, true},  {179.2, 0, Mover::LOW_RES, 0, true},
      {180.0, 1, Mover::LOW_RES, 0, false},  {180.0, 7, Mover::HIGH_RES, 0, true},
      {180.0, 0, Mover::HIGH_RES, 2, false},
  };
  for (const Case& c : cases) {
    mover->setHydAngle(c.angle, model.index);
    mover->_orientation = c.coarse;
    EXPECT_EQ(mover->isDefaultO(c.orientation, c.ss), c.isDefault)
        << c.angle << " " << c.orientation << " " << c.ss;
  }
}

TEST_F(MethylFixture, SetHydAngleFoldsTheAngleAndKeepsTheIndices) {
  build(180.0);
  mover->setOrientation(2, model.index, Mover::LOW_RES);
  mover->setHydAngle(-190.0, model.index);
  EXPECT_DOUBLE_EQ(mover->angle(), 170.0);
  EXPECT_EQ(mover->_orientation, 2);
  // Turned by 150 - 180, then by -190 - 150.
  EXPECT_LT(angleApart(g.phiOf(h[0]->loc()), 170.0), turnTol(370));
  EXPECT_EQ(mover->describeOrientation(), "methyl  170");
}

TEST_F(MethylFixture, SetHydAngleTurnsOnlyBeyondATenThousandthOfADegree) {
  build(180.0);
  struct Case {
    double delta;
    bool moves;
  };
  const Case cases[] = {{0.00005, false}, {-0.00009, false}, {0.0002, true}, {-0.0002, true}};
  for (const Case& c : cases) {
    mover->setHydAngle(180.0, model.index);
    const Point3d before = h[0]->loc();
    const double target = mover->angle() + c.delta;
    mover->setHydAngle(target, model.index);
    EXPECT_EQ(h[0]->loc() != before, c.moves) << c.delta;
    // The angle is taken, folded, even when the hydrogens stay.
    EXPECT_DOUBLE_EQ(mover->angle(), clampAngle(target, -180)) << c.delta;
  }
}

TEST_F(MethylFixture, NH3GroupDiffersOnlyInItsName) {
  build(-150.0, "N");
  EXPECT_EQ(mover->groupName(), "NH3+   ");
  EXPECT_EQ(mover->describeOrientation(), "NH3+   -150");
  EXPECT_EQ(mover->type(), 0);
  EXPECT_EQ(mover->numOrientations(Mover::LOW_RES), 4);
}

TEST_F(MethylFixture, MethylAt180Description) {
  build(180.0);
  EXPECT_EQ(mover->describeOrientation(), "methyl  180");
  EXPECT_EQ(mover->groupName().size(), 7u);
}

TEST_F(MethylFixture, BondedListsFollowTheBondsOfTheGroup) {
  // A far carbon of another residue is within the search radius but not bonded.
  addAtom(" CG", Point3d(0.0, 3.0, 2.5), "C", 7, "LEU");
  build(180.0);
  const rotor::BondedLists& lists = mover->bondedLists();
  ASSERT_EQ(lists.size(), 4u);  // CB, then the hydrogens newest first
  const auto names = [](const std::list<PDBrec*>& l) {
    std::multiset<std::string> s;
    for (const PDBrec* r : l) s.insert(r->atomname());
    return s;
  };
  EXPECT_EQ(names(lists[0]),
            (std::multiset<std::string>{" CA", " N", " HB1", " HB2", " HB3"}));
  // HB3: CB at one bond, CA and the other two hydrogens at two, N at three.
  EXPECT_EQ(names(lists[1]), (std::multiset<std::string>{" CB", " CA", " N", " HB1", " HB2"}));
  EXPECT_EQ(names(lists[3]), (std::multiset<std::string>{" CB", " CA", " N", " HB2", " HB3"}));
}

TEST_F(MethylFixture, BondedListsReachAsManyBondsAsTheCutoff) {
  // CB-CA-N: N is two bonds from CB and three from each hydrogen.
  build(180.0, "C", false);
  struct Case {
    int cutoff;
    std::multiset<std::string> heavy;
    std::multiset<std::string> newestH;
  };
  const Case cases[] = {
      {1, {" CA", " HB1", " HB2", " HB3"}, {" CB"}},
      {2, {" CA", " N", " HB1", " HB2", " HB3"}, {" CB", " CA", " HB1", " HB2"}},
      {3, {" CA", " N", " HB1", " HB2", " HB3"}, {" CB", " CA", " N", " HB1", " HB2"}},
  };
  const auto names = [](const std::list<PDBrec*>& l) {
    std::multiset<std::string> s;
    for (const PDBrec* r : l) s.insert(r->atomname());
    return s;
  };
  for (const Case& c : cases) {
    mover->finalize(c.cutoff, false, false, false, model.index, model.dots);
    const rotor::BondedLists& lists = mover->bondedLists();
    ASSERT_EQ(lists.size(), 4u) << c.cutoff;
    EXPECT_EQ(names(lists[0]), c.heavy) << c.cutoff;
    EXPECT_EQ(names(lists[1]), c.newestH) << c.cutoff;
  }
}

TEST_F(MethylFixture, TheMoverReleasesItsHandles) {
  build(180.0);
  EXPECT_GT(cb->useCount(), 2);  // record list, grid, mover, bonded lists
  mover.reset();
  EXPECT_EQ(cb->useCount(), 2);  // record list and grid
  EXPECT_EQ(h[0]->useCount(), 2);
}

TEST_F(MethylFixture, ScoreSumsTheHeavyAtomAndHydrogensAndRecordsTheFirst) {
  // An oxygen of another residue near the 180 position of HB1.
  addAtom(" O", g.at(180.0, 3.3), "O", 9, "GLY");
  build(180.0);
  const float probe = 0.25f;
  double penalty = 7.0;
  float bump = 1.0f, hb = 1.0f;
  bool bad = true;
  const double s0 = mover->determineScore(model.index, model.dots, 3, probe, 1.0f, penalty,
                                          bump, hb, bad);
  EXPECT_EQ(penalty, 0.0);
  EXPECT_TRUE(mover->_initScoreSet);
  EXPECT_EQ(mover->_initScore, s0);
  EXPECT_EQ(mover->_initHasBadBump, bad);

  // The same sum, atom by atom.
  const float maxR = ElementInfo::StdElemTbl().maxExplicitHRadius();
  double expect = 0.0;
  float eb = 0.0f, eh = 0.0f;
  bool ebad = false;
  std::vector<const PDBrec*> atoms{&mover->heavyAtom()};
  for (const PDBrec& hy : mover->hydrogens()) atoms.push_back(&hy);
  for (std::size_t i = 0; i < atoms.size(); ++i) {
    const float r = atoms[i]->elem().explicitHRadius();
    float b, hh;
    bool bb;
    expect += model.index.atomScore(*atoms[i], atoms[i]->loc(), maxR + probe + r,
                                    mover->bondedLists()[i], model.dots.fetch(r), probe,
                                    false, b, hh, bb);
    eb += b;
    eh += hh;
    ebad = ebad || bb;
  }
  EXPECT_EQ(s0, expect);
  EXPECT_EQ(bump, eb);
  EXPECT_EQ(hb, eh);
  EXPECT_EQ(bad, ebad);
  EXPECT_NE(s0, 0.0);

  // A later score at another angle leaves the first one recorded.
  mover->setOrientation(1, model.index, Mover::LOW_RES);
  const double s1 = mover->determineScore(model.index, model.dots, 3, probe, 1.0f, penalty,
                                          bump, hb, bad);
  EXPECT_NE(s1, s0);
  EXPECT_EQ(mover->_initScore, s0);
}

TEST_F(MethylFixture, BumperPointsCoverSixtyDegreesEitherSide) {
  build(180.0);
  std::vector<BumperPoint> bumpers;
  float maxR = 0.5f;
  const int n = mover->makebumpers(bumpers, 4, maxR);
  EXPECT_EQ(n, 36);
  ASSERT_EQ(bumpers.size(), 36u);
  EXPECT_FLOAT_EQ(maxR, atomType("H").explicitHRadius());
  std::set<int> ids;
  for (const BumperPoint& bp : bumpers) {
    EXPECT_EQ(bp.moverId(), 4);
    EXPECT_FLOAT_EQ(bp.vdwRad(), atomType("H").explicitHRadius());
    EXPECT_TRUE(bp.active());
    ids.insert(bp.pointId());
    // Point k belongs to hydrogen k / 12 (newest first) at offset -60 + 10 (k % 12).
    const int k = bp.pointId();
    const PDBrec* hy = h[2 - k / 12];
    const double offset = -60 + 10 * (k % 12);
    EXPECT_LT(angleApart(g.phiOf(bp.loc()), g.phiOf(hy->loc()) + offset), turnTol(offset))
        << k;
  }
  EXPECT_EQ(*ids.begin(), 0);
  EXPECT_EQ(*ids.rbegin(), 35);

  // A larger radius already noted is kept.
  float big = 2.0f;
  std::vector<BumperPoint> more;
  mover->makebumpers(more, 1, big);
  EXPECT_EQ(big, 2.0f);
}

TEST_F(MethylFixture, AllPositionsAreTheHeavyAtomAndEachHydrogenAtEachCoarseAngle) {
  build(175.0);  // off the ladder: positions are taken relative to the current angle
  float maxR = 1.0f;
  const std::list<AtomDescr> all = mover->getAtDescOfAllPos(maxR);
  ASSERT_EQ(all.size(), 13u);
  EXPECT_EQ(maxR, 1.0f);
  EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
  int heavies = 0;
  std::multiset<long> phis;
  for (const AtomDescr& d : all) {
    EXPECT_EQ(d.getResno(), 1);
    ASSERT_NE(d.getRec(), nullptr);
    if (d.getRec()->sameBody(*cb)) {
      ++heavies;
      EXPECT_EQ(d.getLoc(), cb->loc());
      EXPECT_FLOAT_EQ(d.getVdwRad(), 1.75f);
    } else {
      EXPECT_FLOAT_EQ(d.getVdwRad(), 1.17f);
      phis.insert(std::lround(clampAngle(g.phiOf(d.getLoc()), 0)));
    }
  }
  EXPECT_EQ(heavies, 1);
  // HB1 at 180, 210, 150, 240, and HB2 and HB3 120 and 240 degrees on.
  const std::multiset<long> expected{180, 210, 150, 240, 300, 330, 270, 0,
                                     60,  90,  30,  120};
  EXPECT_EQ(phis, expected);
}

TEST_F(MethylFixture, RepeatedPositionsAreDescribedOnce) {
  build(180.0, "C", false);
  mover->insertHatom(*h[0]);  // the same hydrogen offered twice
  float maxR = 0.0f;
  EXPECT_EQ(mover->getAtDescOfAllPos(maxR).size(), 13u);
}

}  // namespace
