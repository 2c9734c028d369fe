// The rotating OH / SH hydrogen: the candidate directions it finds towards
// hydrogen-bond partners, the clash scan round the circle, its angle ladders,
// scoring, bumper points and positions, on hand-made groups and on a serine of a
// real entry.
#include "score/RotDonor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>

#include "RotorFixture.h"
#include "ScoreAtoms.h"
#include "toolclasses/utility.h"

namespace {

// The hydroxyl oxygen is 3.4 angstrom (1.0 + polar H radius 1.0 + O radius 1.4)
// from an oxygen acceptor at zero gap.
constexpr double ZeroGapO = 3.4;

// How far a hydrogen may drift from its nominal dihedral over a clash scan.
constexpr double ScanDrift = 0.3;

// A serine-like hydroxyl: CB (axis), OG (heavy), CA (reference), HG, and the
// atoms around it.
struct DonorGroup {
  PDBrec* addAtom(const char* name, const Point3d& p, const char* type, int resSeq = 1,
                  const char* resName = "SER", char alt = ' ') {
    TestAtom a;
    a.name = name;
    a.xyz = p;
    a.type = type;
    a.resSeq = resSeq;
    a.resName = resName;
    a.altLoc = alt;
    return model.add(a);
  }

  // An atom of another residue at distance d from the heavy atom, in the
  // direction the hydrogen has at dihedral phi.
  PDBrec* addPartner(double phi, double d, const char* type = "O",
                     const char* name = " O", const char* resName = "GLY", char alt = ' ') {
    return addAtom(name, g.at(phi, d), type, 20 + partners++, resName, alt);
  }

  // Builds the group with its hydrogen at `start`; heavyType "S" makes a thiol.
  void build(double start = 60.0, const char* heavyType = "O", char alt = ' ',
             bool finalize = true) {
    cb = addAtom(" CB", g.axis, "C", 1, "SER", alt);
    ca = addAtom(" CA", g.ref, "C", 1, "SER", alt);
    og = addAtom(heavyType[0] == 'S' ? " SG" : " OG", g.heavy, heavyType, 1, "SER", alt);
    const double bond = heavyType[0] == 'S' ? 1.33 : 0.98;
    hg = addAtom(" HG", g.at(start, bond), "Hpol", 1, "SER", alt);
    mover = std::make_unique<RotDonor>(og->loc(), cb->loc(), start, *og);
    mover->insertHatom(*hg);
    if (finalize) mover->finalize(3, false, false, false, model.index, model.dots);
  }

  // The coarse angles rounded to 0.01 degree (partner directions are measured
  // with the program's five-digit degree factors).
  std::vector<double> coarse() const {
    std::vector<double> v;
    for (double a : mover->coarseAngles()) v.push_back(std::round(a * 100.0) / 100.0);
    return v;
  }

  RotorGeometry g;
  TestModel model;
  int partners = 0;
  PDBrec* cb = nullptr;
  PDBrec* ca = nullptr;
  PDBrec* og = nullptr;
  PDBrec* hg = nullptr;
  std::unique_ptr<RotDonor> mover;
};

class DonorFixture : public ::testing::Test, public DonorGroup {};

TEST_F(DonorFixture, ConstantAnswersOfARotor) {
  build();
  EXPECT_EQ(mover->type(), 1);
  EXPECT_TRUE(mover->isComplete());
  EXPECT_TRUE(mover->hasHires());
  EXPECT_FALSE(mover->canFlip());
  EXPECT_TRUE(mover->canRotate());
  EXPECT_EQ(mover->flipState(), 0);
  EXPECT_FALSE(mover->markFlipAtoms());
  EXPECT_TRUE(mover->_valid);
  EXPECT_TRUE(mover->exampleAtom().sameBody(*og));
  EXPECT_EQ(mover->numOrientations(Mover::HIGH_RES), 20);
  for (int o = 0; o < 3; ++o) {
    EXPECT_FALSE(mover->isDefaultO(o, Mover::LOW_RES));
    EXPECT_FALSE(mover->isDefaultO(o, Mover::HIGH_RES));
  }
}

TEST_F(DonorFixture, NoCoarseOrientationsBeforeFinalize) {
  build(60.0, "O", ' ', false);
  EXPECT_EQ(mover->numOrientations(Mover::LOW_RES), 0);
  EXPECT_DOUBLE_EQ(mover->orientationAngle(0, Mover::LOW_RES), 180.0);
}

TEST_F(DonorFixture, WithoutPartnersTheOnlyOrientationIsTheScanBest) {
  // Nothing to bump into: every scanned angle ties and the first, 180, wins.
  build(60.0);
  EXPECT_EQ(mover->numOrientations(Mover::LOW_RES), 1);
  EXPECT_EQ(mover->coarseAngles(), std::vector<double>{180.0});
  EXPECT_DOUBLE_EQ(mover->angle(), 180.0);
  // The scan's turns add up to thousands of degrees, each converted with the
  // five-digit degree factor: the hydrogen lands within a few tenths of a degree.
  EXPECT_LT(angleApart(g.phiOf(hg->loc()), 180.0), ScanDrift);
  EXPECT_EQ(mover->describeOrientation(), "   rot  180");
}

TEST(RotDonorPartners, CandidatesByGapToTheAcceptor) {
  struct Case {
    double distance;
    std::vector<double> coarse;
  };
  const Case cases[] = {
      {ZeroGapO - 0.5, {180, 60}},                  // one direction
      {ZeroGapO - 0.8, {180, 75, 60, 45}},          // and 15 degrees either side
      {ZeroGapO - 1.0, {180, 90, 75, 60, 45, 30}},  // and 30 degrees either side
      {ZeroGapO - 0.01, {180, 60}},
      {ZeroGapO, {180}},                            // no overlap: not a partner
      {ZeroGapO + 0.5, {180}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    DonorGroup f;
    f.addPartner(60.0, c.distance);
    f.build(-100.0);
    EXPECT_EQ(f.coarse(), c.coarse);
    EXPECT_EQ(f.mover->numOrientations(Mover::LOW_RES), static_cast<int>(c.coarse.size()));
  }
}

TEST(RotDonorPartners, SulphurReachesFurtherThanOxygen) {
  // 3.6 angstrom: a gap of +0.2 from a hydroxyl oxygen, -0.1 from a thiol sulphur.
  struct Case {
    const char* heavyType;
    std::vector<double> coarse;
  };
  const Case cases[] = {{"O", {180}}, {"S", {180, 60}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heavyType);
    DonorGroup f;
    f.addPartner(60.0, 3.6);
    f.build(-100.0, c.heavyType);
    EXPECT_EQ(f.coarse(), c.coarse);
  }
}

TEST(RotDonorPartners, WhichNeighboursArePartners) {
  struct Case {
    const char* what;
    const char* type;
    const char* name;
    const char* resName;
    char partnerAlt;
    char groupAlt;
    std::vector<double> coarse;
  };
  const Case cases[] = {
      {"acceptor", "O", " O", "GLY", ' ', ' ', {180, 60}},
      {"nitrogen that is no acceptor", "N", " NZ", "LYS", ' ', ' ', {180}},
      {"amide nitrogen a flip makes an acceptor", "N", " ND2", "ASN", ' ', ' ', {180, 60}},
      // (an aromatic carbon is larger than an oxygen: the gap is -0.85)
      {"histidine ring carbon a flip makes a nitrogen", "Car", " CD2", "HIS", ' ', ' ',
       {180, 75, 60, 45}},
      {"acceptor of the other conformation", "O", " O", "GLY", 'B', 'A', {180}},
      {"acceptor of the same conformation", "O", " O", "GLY", 'A', 'A', {180, 60}},
      {"acceptor without a conformation code", "O", " O", "GLY", ' ', 'A', {180, 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DonorGroup f;
    f.addPartner(60.0, 2.9, c.type, c.name, c.resName, c.partnerAlt);
    f.build(-100.0, "O", c.groupAlt);
    EXPECT_EQ(f.coarse(), c.coarse);
  }
}

TEST_F(DonorFixture, PartnerDirectionPointsTheHydrogenAtThePartner) {
  const PDBrec* o = addPartner(-75.0, 2.8);
  build(10.0);
  ASSERT_EQ(coarse(), (std::vector<double>{180, -75}));
  mover->setOrientation(1, model.index, Mover::LOW_RES);
  EXPECT_LT(angleApart(g.phiOf(hg->loc()), -75.0), ScanDrift);
  EXPECT_NEAR(distance2(hg->loc(), o->loc()), 2.8 - 0.98, 0.01);
}

TEST_F(DonorFixture, EqualScanScoresKeepTheAngleScannedFirst) {
  // A carbon level with the hydrogen's circle, out beyond its 180 position:
  // the hydrogen touches it at 170, 180 and 190 but not at 160 or 200, which
  // score the same (zero); 200 is scanned before 160.
  const Point3d h180 = g.at(180.0, 0.98);
  const Point3d radial = Point3d(h180.x() - g.heavy.x(), h180.y() - g.heavy.y(), 0.0).normal();
  addAtom(" CD", h180 + radial * 2.68, "C", 30, "LEU");
  build(60.0);
  EXPECT_EQ(coarse(), std::vector<double>{-160});
  EXPECT_DOUBLE_EQ(mover->angle(), -160.0);
  EXPECT_LT(angleApart(g.phiOf(hg->loc()), -160.0), ScanDrift);
  // The clash-only score is negative where the carbon is touched.
  EXPECT_EQ(mover->bumpsThisAngle(model.index, model.dots), 0.0);
  mover->setHydAngle(180.0, model.index);
  EXPECT_LT(mover->bumpsThisAngle(model.index, model.dots), 0.0);
  mover->setHydAngle(170.0, model.index);
  EXPECT_LT(mover->bumpsThisAngle(model.index, model.dots), 0.0);
}

TEST(RotDonorScan, AnglesNearAPartnerDirectionAreNotScanned) {
  // A partner just within reach (gap -0.01) that no hydrogen position touches:
  // every scanned angle scores zero, so the first one scanned (180, 190, 170,
  // 200, ...) that lies 10 degrees or more from the partner's direction wins.
  struct Case {
    double partnerPhi;
    std::vector<double> coarse;
  };
  const Case cases[] = {
      {0.0, {180, 0}},       // 180 itself is free
      {175.0, {175, -170}},  // 180 skipped, 190 next
      {-174.0, {170, -174}}, // 180 and 190 skipped, 170 next
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.partnerPhi);
    DonorGroup f;
    f.addPartner(c.partnerPhi, ZeroGapO - 0.01);
    f.build(-100.0);
    EXPECT_EQ(f.coarse(), c.coarse);
  }
}

TEST_F(DonorFixture, WhenEveryScanAngleIsExcludedTheHydrogenGoesTo180) {
  // Six close acceptors, each proposing its direction and 15 and 30 degrees to
  // either side: every 10-degree scan angle lies within 10 degrees of one.
  for (double phi : {0.0, 70.0, 140.0, 210.0, 280.0, 350.0}) addPartner(phi, ZeroGapO - 1.0);
  build(60.0);
  EXPECT_DOUBLE_EQ(mover->angle(), 180.0);
  EXPECT_LT(angleApart(g.phiOf(hg->loc()), 180.0), 0.01);  // one turn, from 60
  EXPECT_EQ(mover->coarseAngles().front(), 180.0);
}

TEST(RotDonorAngles, DistinctAnglesKeepTheLargestAndSpacedOnes) {
  struct Case {
    std::vector<double> candidates;
    std::vector<double> kept;
  };
  const Case cases[] = {
      {{-178.0}, {-178.0}},                       // alone, the first is always kept
      {{-178.0, -160.0}, {-160.0}},               // below -175 only when first
      {{-175.0, -160.0}, {-160.0, -175.0}},       // -175 itself is kept
      {{10.0, 5.0, 4.9, -175.0}, {10.0, 4.9, -175.0}},  // 5 apart is too close
      {{30.0, 60.0, 45.0, 60.0}, {60.0, 45.0, 30.0}},   // sorted, repeats dropped
      {{178.0, -170.0}, {178.0, -170.0}},         // plain difference, not across 180
      {{50.0, 46.0, 42.0, 38.0}, {50.0, 42.0}},   // measured from the last kept one
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RotDonor::distinctAngles(c.candidates), c.kept);
  }
}

TEST_F(DonorFixture, FineLadderIsTenDegreesEitherSideOfTheCoarseAngle) {
  addPartner(60.0, ZeroGapO - 0.5);
  build(-100.0);
  ASSERT_EQ(coarse(), (std::vector<double>{180, 60}));
  mover->setOrientation(1, model.index, Mover::LOW_RES);
  const double base = mover->coarseAngles()[1];
  const int offsets[20] = {0, 1, -1, 2, -2, 3, -3, 4, -4, 5, -5, 6, -6, 7, -7, 8, -8, 9, -9, 10};
  for (int o = 0; o < 20; ++o) {
    EXPECT_DOUBLE_EQ(mover->orientationAngle(o, Mover::HIGH_RES), base + offsets[o]) << o;
  }
  // Around coarse orientation 0 (180) the fine angles fold into range.
  mover->setOrientation(0, model.index, Mover::LOW_RES);
  EXPECT_DOUBLE_EQ(mover->orientationAngle(1, Mover::HIGH_RES), -179.0);
  EXPECT_DOUBLE_EQ(mover->orientationAngle(19, Mover::HIGH_RES), -170.0);
  // Outside the coarse set, the angle is 180.
  EXPECT_DOUBLE_EQ(mover->orientationAngle(2, Mover::LOW_RES), 180.0);
  mover->_orientation = 5;
  EXPECT_DOUBLE_EQ(mover->orientationAngle(2, Mover::HIGH_RES), 179.0);
}

TEST_F(DonorFixture, SetOrientationTurnsOnlyBeyondATenthOfADegree) {
  addPartner(60.0, ZeroGapO - 0.5);
  build(-100.0);
  mover->setOrientation(1, model.index, Mover::LOW_RES);
  const Point3d at60 = hg->loc();
  EXPECT_EQ(mover->describeOrientation(), "   rot   60");
  // Fine orientation 0 is the coarse angle itself: nothing moves.
  ASSERT_TRUE(mover->setOrientation(0, model.index, Mover::HIGH_RES));
  EXPECT_EQ(hg->loc(), at60);
  EXPECT_EQ(mover->_hiResOrientation, 0);
  EXPECT_EQ(mover->_orientation, 1);
  ASSERT_TRUE(mover->setOrientation(19, model.index, Mover::HIGH_RES));
  EXPECT_NEAR(mover->angle(), mover->coarseAngles()[1] + 10.0, 1e-9);
  EXPECT_EQ(mover->_hiResOrientation, 19);
  // setHydAngle folds the angle and leaves the indices alone.
  mover->setHydAngle(-190.0, model.index);
  EXPECT_DOUBLE_EQ(mover->angle(), 170.0);
  EXPECT_EQ(mover->_orientation, 1);
  EXPECT_EQ(mover->_hiResOrientation, 19);
  EXPECT_EQ(mover->describeOrientation(), "   rot  170");
}

TEST_F(DonorFixture, ScoreCountsTheHydrogenBondThatTheClashScoreHoldsAgainstIt) {
  addPartner(60.0, 2.9);
  build(-100.0);
  mover->setOrientation(1, model.index, Mover::LOW_RES);  // pointing at the acceptor
  double penalty = 3.0;
  float bump = 0.0f, hb = 0.0f;
  bool bad = true;
  const double s = mover->determineScore(model.index, model.dots, 3, 0.25f, 1.0f, penalty,
                                         bump, hb, bad);
  EXPECT_EQ(penalty, 0.0);
  EXPECT_GT(hb, 0.0f);
  EXPECT_GT(s, 0.0);
  EXPECT_FALSE(bad);
  EXPECT_TRUE(mover->_initScoreSet);
  EXPECT_EQ(mover->_initScore, s);
  EXPECT_LT(mover->bumpsThisAngle(model.index, model.dots), 0.0);

  // Only the first score is recorded as the initial one.
  mover->setOrientation(0, model.index, Mover::LOW_RES);
  const double s0 = mover->determineScore(model.index, model.dots, 3, 0.25f, 1.0f, penalty,
                                          bump, hb, bad);
  EXPECT_NE(s0, s);
  EXPECT_EQ(mover->_initScore, s);
}

TEST_F(DonorFixture, ClashScoreSumsTheGroupsAtomsWithoutProbeAndOnlyBumps) {
  // A close acceptor: counted as a hydrogen bond by the contact score, as a
  // clash here.  The nearby radius carries no probe.
  addPartner(60.0, 2.9);
  build(-100.0);
  mover->setOrientation(1, model.index, Mover::LOW_RES);
  const float maxR = ElementInfo::StdElemTbl().maxExplicitHRadius();
  double expect = 0.0;
  std::vector<const PDBrec*> atoms{&mover->heavyAtom()};
  for (const PDBrec& hy : mover->hydrogens()) atoms.push_back(&hy);
  ASSERT_EQ(mover->bondedLists().size(), atoms.size());
  for (std::size_t i = 0; i < atoms.size(); ++i) {
    const float r = atoms[i]->elem().explicitHRadius();
    float b, hh;
    bool bb;
    expect += model.index.atomScore(*atoms[i], atoms[i]->loc(), maxR + r,
                                    mover->bondedLists()[i], model.dots.fetch(r), 0.0f,
                                    true, b, hh, bb);
  }
  EXPECT_LT(expect, 0.0);
  EXPECT_EQ(mover->bumpsThisAngle(model.index, model.dots), expect);
  // Clash scoring is not the first score of the group.
  EXPECT_FALSE(mover->_initScoreSet);
  EXPECT_EQ(mover->_initScore, Mover::LowestScore);
}

TEST_F(DonorFixture, BumperPointsCoverTheFullCircle) {
  build(60.0);
  std::vector<BumperPoint> bumpers;
  float maxR = 0.0f;
  EXPECT_EQ(mover->makebumpers(bumpers, 2, maxR), 36);
  EXPECT_FLOAT_EQ(maxR, 1.0f);
  std::set<int> ids;
  for (const BumperPoint& bp : bumpers) {
    ids.insert(bp.pointId());
    EXPECT_EQ(bp.moverId(), 2);
    const double offset = -180.0 + 10.0 * bp.pointId();
    EXPECT_LT(angleApart(g.phiOf(bp.loc()), mover->angle() + offset), ScanDrift)
        << bp.pointId();
  }
  EXPECT_EQ(ids.size(), 36u);
  EXPECT_EQ(*ids.rbegin(), 35);
}

TEST_F(DonorFixture, AllPositionsAreTheHeavyAtomAndTheHydrogenAtEachCoarseAngle) {
  addPartner(60.0, ZeroGapO - 1.0);
  build(-100.0);
  ASSERT_EQ(mover->numOrientations(Mover::LOW_RES), 6);
  float maxR = 0.0f;
  const std::list<AtomDescr> all = mover->getAtDescOfAllPos(maxR);
  ASSERT_EQ(all.size(), 7u);
  EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
  std::vector<long> phis;
  for (const AtomDescr& d : all) {
    EXPECT_EQ(d.getResno(), 1);
    if (d.getRec()->sameBody(*og)) {
      EXPECT_EQ(d.getLoc(), og->loc());
    } else {
      phis.push_back(std::lround(g.phiOf(d.getLoc())));
    }
  }
  std::sort(phis.begin(), phis.end());
  EXPECT_EQ(phis, (std::vector<long>{30, 45, 60, 75, 90, 180}));
}

TEST_F(DonorFixture, ADonorWithoutItsHydrogenStillFinalizes) {
  // Nothing to point at a partner: only the scan's default, 180, remains.
  addPartner(60.0, 2.9);
  cb = addAtom(" CB", g.axis, "C");
  og = addAtom(" OG", g.heavy, "O");
  RotDonor m(og->loc(), cb->loc(), 60.0, *og);
  m.finalize(3, false, false, false, model.index, model.dots);
  EXPECT_EQ(m.coarseAngles(), std::vector<double>{180.0});
  EXPECT_EQ(m.bondedLists().size(), 1u);
  ASSERT_TRUE(m.setOrientation(0, model.index, Mover::LOW_RES));
  float maxR = 0.0f;
  EXPECT_EQ(m.getAtDescOfAllPos(maxR).size(), 1u);
  std::vector<BumperPoint> bumpers;
  EXPECT_EQ(m.makebumpers(bumpers, 1, maxR), 0);
}

TEST_F(DonorFixture, TheMoverReleasesItsHandles) {
  addPartner(60.0, 2.9);
  build(-100.0);
  EXPECT_GT(og->useCount(), 2);
  mover.reset();
  EXPECT_EQ(og->useCount(), 2);  // record list and grid
  EXPECT_EQ(hg->useCount(), 2);
  EXPECT_EQ(cb->useCount(), 2);
}

// Serine 6 of crambin at 0.54 angstrom, with its deposited hydrogens.
TEST(RotDonorRealEntry, SerineHydroxylOfCrambin) {
  TestModel model;
  std::ifstream in(std::string(HAPSEL_TEST_DATA) + "/1ejg.pdb");
  ASSERT_TRUE(in);
  std::string line;
  PDBrec *og = nullptr, *cb = nullptr, *ca = nullptr, *hg = nullptr;
  while (std::getline(in, line)) {
    if (line.rfind("ATOM", 0) != 0 && line.rfind("HETATM", 0) != 0) continue;
    model.records.push_back(std::make_unique<PDBrec>(PDB(line.c_str())));
    PDBrec* r = model.records.back().get();
    model.index.put(r);
    if (std::string(r->resname()) == "SER" && r->resno() == 6) {
      const std::string n = r->atomname();
      if (n == " OG") og = r;
      if (n == " CB") cb = r;
      if (n == " CA") ca = r;
      if (n == " HG") hg = r;
    }
  }
  ASSERT_TRUE(og && cb && ca && hg);
  ASSERT_TRUE(og->elem().isAcceptor());
  const double start = dihedral(hg->loc(), og->loc(), cb->loc(), ca->loc());
  RotDonor m(og->loc(), cb->loc(), start, *og);
  m.insertHatom(*hg);
  m.finalize(3, false, false, false, model.index, model.dots);

  const std::vector<double>& angles = m.coarseAngles();
  ASSERT_GE(angles.size(), 1u);
  EXPECT_EQ(m.numOrientations(Mover::LOW_RES), static_cast<int>(angles.size()));
  for (std::size_t i = 1; i < angles.size(); ++i) {
    EXPECT_GT(angles[i - 1] - angles[i], 5.0);
    EXPECT_GE(angles[i], -175.0);
  }
  // The hydrogen was left at one of the coarse angles (the clash-scan best),
  // with its bond length kept and its grid entry where it now is.
  EXPECT_NE(std::find(angles.begin(), angles.end(), m.angle()), angles.end());
  EXPECT_LT(angleApart(dihedral(hg->loc(), og->loc(), cb->loc(), ca->loc()), m.angle()),
            ScanDrift);
  const double bond = distance2(hg->loc(), og->loc());
  bool found = false;
  for (PDBrec* e : model.index.neighbors(hg->loc(), 0.0, 0.0001)) found |= e->sameBody(*hg);
  EXPECT_TRUE(found);

  // Every coarse orientation can be set and scored; the first score is kept.
  double penalty;
  float bump, hbs;
  bool bad;
  for (int o = 0; o < m.numOrientations(Mover::LOW_RES); ++o) {
    ASSERT_TRUE(m.setOrientation(o, model.index, Mover::LOW_RES));
    EXPECT_DOUBLE_EQ(m.angle(), angles[o]);
    EXPECT_NEAR(distance2(hg->loc(), og->loc()), bond, 1e-9);
    m.determineScore(model.index, model.dots, 3, 0.25f, 1.0f, penalty, bump, hbs, bad);
  }
  EXPECT_TRUE(m._initScoreSet);
  // Crambin's Ser 6 hydroxyl has hydrogen-bond partners within reach.
  EXPECT_GE(m.numOrientations(Mover::LOW_RES), 2);
}

}  // namespace
