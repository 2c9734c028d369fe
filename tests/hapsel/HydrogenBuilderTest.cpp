// Building hydrogens from plans: one hydrogen per alternate conformation with the
// right code and occupancy, existing hydrogens standardized or removed, the
// switches that select plans, and the fields of a new record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "chem/StdResH.h"
#include "hapsel/HydrogenBuilder.h"
#include "model/ResBlk.h"
#include "toolclasses/Point3d.h"
#include "WalkFixture.h"

namespace {

const atomPlacementPlan& stdPlan(const char* res, const char* hName, int flagsWanted = 0) {
  for (const atomPlacementPlan& p : StdResH::HydPlanTbl().get(res)->plans()) {
    if (p.name() == hName && (flagsWanted == 0 || p.hasFeature(flagsWanted))) return p;
  }
  ADD_FAILURE() << "no plan " << hName << " in " << res;
  return StdResH::HydPlanTbl().get(res)->plans().front();
}

// Serine 20 of ubiquitin, preceded by nothing (so it is a chain start unless
// renumbered).  OG may be split into conformations A (0.6) and B (0.4).
struct SerineSpec {
  bool ogAltB;       // OG in A and B
  bool cbAltB;       // CB in A and B, OG blank
  double occupancy;
  std::string extra; // further lines (existing hydrogens)
};

std::string serine(const SerineSpec& s);
std::string serine(bool ogAltB = false, bool cbAltB = false, double occupancy = 1.0,
                   const std::string& extra = "") {
  return serine(SerineSpec{ogAltB, cbAltB, occupancy, extra});
}

std::string serine(const SerineSpec& s) {
  const double o = s.occupancy;
  std::string t;
  t += atomLine(" N", "SER", 20, 27.361, 17.959, 8.559, ' ', o);
  t += atomLine(" CA", "SER", 20, 28.054, 16.835, 9.210, ' ', o);
  t += atomLine(" C", "SER", 20, 29.258, 17.318, 9.984, ' ', o);
  t += atomLine(" O", "SER", 20, 29.930, 16.477, 10.606, ' ', o);
  if (s.cbAltB) {
    t += atomLine(" CB", "SER", 20, 28.523, 15.820, 8.182, 'A', 0.7);
    t += atomLine(" CB", "SER", 20, 28.300, 15.700, 8.250, 'B', 0.3);
  } else {
    t += atomLine(" CB", "SER", 20, 28.523, 15.820, 8.182, ' ', o);
  }
  if (s.ogAltB) {
    t += atomLine(" OG", "SER", 20, 28.946, 16.445, 6.967, 'A', 0.6);
    t += atomLine(" OG", "SER", 20, 27.623, 15.320, 7.232, 'B', 0.4);
  } else {
    t += atomLine(" OG", "SER", 20, 28.946, 16.445, 6.967, ' ', o);
  }
  return t + s.extra;
}

// Checks a type-3 hydrogen against its plan: bond length, bond angle to the
// second reference atom, dihedral to the third.
void expectType3Geometry(const PDBrec& h, const PDBrec& a, const PDBrec& b, const PDBrec& c,
                         const atomPlacementPlan& plan) {
  EXPECT_NEAR(distance2(h.loc(), a.loc()), plan.distance(), 1e-3);
  EXPECT_NEAR(angle(h.loc(), a.loc(), b.loc()), plan.angle1(), 0.01);
  EXPECT_NEAR(dihedral(h.loc(), a.loc(), b.loc(), c.loc()), plan.angle2(), 0.01);
}

using HydrogenBuilderTest = WalkTest;

TEST_F(HydrogenBuilderTest, SerineHydroxylGetsOneHydrogenPerOxygenConformation) {
  WalkModel m(serine(true));
  m.build();
  ASSERT_EQ(m.atoms(20, " HG").size(), 2u);
  const PDBrec* hgA = m.atom(20, " HG", 'A');
  const PDBrec* hgB = m.atom(20, " HG", 'B');
  ASSERT_TRUE(hgA && hgB);
  EXPECT_DOUBLE_EQ(hgA->occupancy(), 0.6);
  EXPECT_DOUBLE_EQ(hgB->occupancy(), 0.4);
  const atomPlacementPlan& plan = stdPlan("SER", " HG");
  expectType3Geometry(*hgA, *m.atom(20, " OG", 'A'), *m.atom(20, " CB"), *m.atom(20, " CA"), plan);
  expectType3Geometry(*hgB, *m.atom(20, " OG", 'B'), *m.atom(20, " CB"), *m.atom(20, " CA"), plan);
  // The methylene hydrogens depend on OG too: one pair per conformation.
  EXPECT_EQ(m.atoms(20, " HB2").size(), 2u);
}

TEST_F(HydrogenBuilderTest, HydrogenUnderAnotherNameCountsInItsOwnConformationOnly) {
  // OG of conformation A already carries its hydrogen, under another name; OG of
  // conformation B has none.  Only B's HG is built, and HOG keeps its name.
  WalkModel m(serine(SerineSpec{true, false, 1.0,
                                atomLine(" HOG", "SER", 20, 28.946, 16.445, 6.007, 'A', 0.6)}));
  m.build();
  ASSERT_EQ(m.atoms(20, " HG").size(), 1u);
  EXPECT_NE(m.atom(20, " HG", 'B'), nullptr);
  EXPECT_NE(m.atom(20, " HOG", 'A'), nullptr);
  EXPECT_EQ(m.atoms(20, " HB2").size(), 2u);  // the methylene is not affected
}

TEST_F(HydrogenBuilderTest, PlannedHydrogensCountOneNamingConventionOnly) {
  // Alanine's table lists its methyl twice, under the current names and under
  // those of old PDB and X-PLOR runs; a run builds one convention, so CB is given
  // three hydrogens, not six.
  std::vector<const atomPlacementPlan*> plans;
  for (const atomPlacementPlan& p : StdResH::HydPlanTbl().get("ALA")->plans()) plans.push_back(&p);
  PlannedHydrogens planned = plannedHydrogens(plans, false);
  EXPECT_EQ(planned[" CB"], 3);
  UseOldNames = true;
  planned = plannedHydrogens(plans, false);
  EXPECT_EQ(planned[" CB"], 3);
}

TEST_F(HydrogenBuilderTest, ConformationsOfASecondReferenceAtomSplitTheHydrogen) {
  // OG is single but CB has A and B: the blank code is dropped, and each HG
  // takes the occupancy of CB's record of its code.
  WalkModel m(serine(false, true));
  m.build();
  const PDBrec* hgA = m.atom(20, " HG", 'A');
  const PDBrec* hgB = m.atom(20, " HG", 'B');
  ASSERT_TRUE(hgA && hgB);
  EXPECT_EQ(m.atoms(20, " HG").size(), 2u);
  EXPECT_DOUBLE_EQ(hgA->occupancy(), 0.7);
  EXPECT_DOUBLE_EQ(hgB->occupancy(), 0.3);
  const atomPlacementPlan& plan = stdPlan("SER", " HG");
  expectType3Geometry(*hgB, *m.atom(20, " OG"), *m.atom(20, " CB", 'B'), *m.atom(20, " CA"), plan);
}

TEST_F(HydrogenBuilderTest, AlphaHydrogenOfASingleBackboneIsBuiltOnce) {
  // N, CA and C single, CB split: one HA, coded and weighted like CA.
  WalkModel m(serine(false, true, 0.9));
  m.build();
  const auto ha = m.atoms(20, " HA");
  ASSERT_EQ(ha.size(), 1u);
  EXPECT_EQ(ha[0]->alt(), ' ');
  EXPECT_DOUBLE_EQ(ha[0]->occupancy(), 0.9);
}

TEST_F(HydrogenBuilderTest, BlankConformationsGiveOneHydrogenWithTheHeavyAtomsOccupancy) {
  WalkModel m(serine(false, false, 0.8));
  m.build();
  const auto hg = m.atoms(20, " HG");
  ASSERT_EQ(hg.size(), 1u);
  EXPECT_EQ(hg[0]->alt(), ' ');
  EXPECT_DOUBLE_EQ(hg[0]->occupancy(), 0.8);
}

TEST_F(HydrogenBuilderTest, OnlyConformationAIsBuiltWhenAsked) {
  DoOnlyAltA = true;
  WalkModel m(serine(true));
  m.build();
  EXPECT_NE(m.atom(20, " HG", 'A'), nullptr);
  EXPECT_EQ(m.atom(20, " HG", 'B'), nullptr);
}

TEST_F(HydrogenBuilderTest, NewHydrogenRecordFields) {
  WalkModel m(serine());
  m.build();
  const PDBrec* hg = m.atom(20, " HG");
  ASSERT_NE(hg, nullptr);
  EXPECT_STREQ(hg->serial(), "    0");
  EXPECT_STREQ(hg->annotation(), "new");
  EXPECT_TRUE(hg->elem().isHydrogen());
  EXPECT_EQ(hg->flags(), PDBrec::ADDED);  // no charge; counted as added
  EXPECT_EQ(hg->type(), PDB::ATOM);
  const std::string line = hg->record().chars();
  ASSERT_GE(line.size(), 84u);
  EXPECT_EQ(line.substr(6, 5), "    0");
  EXPECT_EQ(line.substr(76, 2), " H");
  EXPECT_EQ(line.substr(81, 3), "new");
  EXPECT_EQ(Tally._addedH, m.newHydrogens());
}

TEST_F(HydrogenBuilderTest, HydroxylHydrogensAreDroppedWithNoOH) {
  SaveOHetcHydrogens = false;
  WalkModel m(serine(false, false, 1.0, atomLine(" HG", "SER", 20, 29.2, 15.8, 6.35)));
  m.build();
  EXPECT_TRUE(m.atoms(20, " HG").empty());  // removed, and none built
  EXPECT_EQ(Tally._removedH, 1);
  EXPECT_EQ(Tally._addedH, m.newHydrogens());
  for (const auto& r : m.records) {
    if (std::strcmp(r->atomname(), " HG") == 0) {
      EXPECT_FALSE(r->valid());
    }
  }
}

// An existing alpha hydrogen 1.2 A from CA, in the direction where it belongs.
std::string serineWithLongHA() {
  const Point3d ca(28.054, 16.835, 9.210);
  const Point3d n(27.361, 17.959, 8.559), c(29.258, 17.318, 9.984), cb(28.523, 15.820, 8.182);
  const Point3d dir = atomPlacementPlan::type1position(ca, n, c, cb, 1.0f) - ca;
  const Point3d ha = ca + dir.scaled(1.2);
  return serine(false, false, 1.0, atomLine(" HA", "SER", 20, ha.x(), ha.y(), ha.z(), ' ', 1.0, 0.0));
}

TEST_F(HydrogenBuilderTest, ExistingHydrogenIsMovedToTheStandardBondLength) {
  WalkModel m(serineWithLongHA());
  m.build();
  const PDBrec* ha = m.atom(20, " HA");
  ASSERT_NE(ha, nullptr);
  EXPECT_NEAR(distance2(ha->loc(), m.atom(20, " CA")->loc()), 1.1, 1e-6);
  EXPECT_STREQ(ha->annotation(), "std");
  EXPECT_DOUBLE_EQ(ha->tempFactor(), 10.0);  // B of 0 replaced by CA's
  EXPECT_GE(Tally._standardizedH, 1);
  EXPECT_EQ(m.atoms(20, " HA").size(), 1u);  // nothing added beside it
}

TEST_F(HydrogenBuilderTest, KeepLeavesExistingHydrogensWhereTheyAre) {
  StandardizeRHBondLengths = false;
  WalkModel m(serineWithLongHA());
  m.build();
  const PDBrec* ha = m.atom(20, " HA");
  ASSERT_NE(ha, nullptr);
  EXPECT_NEAR(distance2(ha->loc(), m.atom(20, " CA")->loc()), 1.2, 2e-3);
  EXPECT_STREQ(ha->annotation(), "");
  EXPECT_EQ(Tally._standardizedH, 0);
}

// Lysine 6 of ubiquitin, side chain and backbone.
std::string lysine() {
  std::string t;
  t += atomLine(" N", "LYS", 6, 27.751, 35.867, 13.740);
  t += atomLine(" CA", "LYS", 6, 27.691, 37.315, 14.143);
  t += atomLine(" C", "LYS", 6, 28.469, 37.475, 15.420);
  t += atomLine(" O", "LYS", 6, 28.213, 36.753, 16.411);
  t += atomLine(" CB", "LYS", 6, 26.219, 37.684, 14.307);
  t += atomLine(" CG", "LYS", 6, 25.884, 39.139, 14.615);
  t += atomLine(" CD", "LYS", 6, 24.348, 39.296, 14.642);
  t += atomLine(" CE", "LYS", 6, 23.865, 40.723, 14.749);
  t += atomLine(" NZ", "LYS", 6, 22.375, 40.720, 14.907);
  return t;
}

TEST_F(HydrogenBuilderTest, ChargesOnLysineAmmonium) {
  for (bool charges : {false, true}) {
    SCOPED_TRACE(charges);
    ShowCharges = charges;
    WalkModel m(lysine());
    m.build();
    for (const char* name : {" HZ1", " HZ2", " HZ3"}) {
      const PDBrec* hz = m.atom(6, name);
      ASSERT_NE(hz, nullptr) << name;
      EXPECT_STREQ(hz->chargeLabel(), charges ? " +" : "  ");
      EXPECT_EQ(hz->hasFlag(PDBrec::POSITIVE_CHARGE), charges);
      expectType3Geometry(*hz, *m.atom(6, " NZ"), *m.atom(6, " CE"), *m.atom(6, " CD"),
                          stdPlan("LYS", name, NEW_NAME));
    }
    // Methylene hydrogens carry no charge either way.
    EXPECT_FALSE(m.atom(6, " HE2")->hasFlag(PDBrec::POSITIVE_CHARGE));
  }
}

// Lysine's HZ1 has a plan under each naming convention, and an existing HZ1 is
// handled by both.  One that sits on a second carbon bonded to NZ is rejected and
// removed by the first; the second leaves the removed record alone.
TEST_F(HydrogenBuilderTest, RejectedExistingHydrogenIsRemovedOnce) {
  const Point3d cd(24.348, 39.296, 14.642), ce(23.865, 40.723, 14.749), nz(22.375, 40.720, 14.907);
  Point3d hz2;
  stdPlan("LYS", " HZ2", NEW_NAME).placeH({nz, ce, cd}, hz2);
  const Point3d u = (hz2 - nz).normal();
  const Point3d cx = nz + u * 1.47;
  // 1.0 A from NZ, 60 degrees off the bond to the extra carbon: 1.3 A from it.
  const Point3d w = cross(u, nz - ce).normal();
  const Point3d hz1 = nz + (u * 0.5 + w * std::sqrt(0.75));
  WalkModel m(lysine() + atomLine(" HZ1", "LYS", 6, hz1.x(), hz1.y(), hz1.z()) +
              atomLine(" C1", "XYZ", 300, cx.x(), cx.y(), cx.z(), ' ', 1.0, 10.0, "HETATM"));
  ProcessConnHydOnHets = false;
  m.build();
  EXPECT_TRUE(m.atoms(6, " HZ1").empty());
  EXPECT_EQ(Tally._removedH, 1);
  // One note for HZ1 (the new HZ2, which would land on the carbon, has its own).
  int hz1Notes = 0;
  for (const std::string& note : m.notes) {
    hz1Notes += note.rfind("USER  MOD NoAdj-H: A   6 LYS HZ1 : A   6 LYS NZ  :", 0) == 0;
  }
  EXPECT_EQ(hz1Notes, 1);
}

TEST_F(HydrogenBuilderTest, NamingConventionSelectsThePlans) {
  struct Case {
    bool oldNames, xplor;
    const char* present;
    const char* absent;
  } cases[] = {
      {false, false, " HB3", "2HB"},
      {true, false, "2HB", " HB3"},
      {false, true, "2HB", " HB3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.present);
    UseOldNames = c.oldNames;
    UseXplorNames = c.xplor;
    WalkModel m(lysine());
    m.build();
    EXPECT_NE(m.atom(6, c.present), nullptr);
    EXPECT_EQ(m.atom(6, c.absent), nullptr);
  }
}

// Histidine 68 of ubiquitin.
std::string histidine() {
  std::string t;
  t += atomLine(" N", "HIS", 68, 25.621, 32.945, 16.950);
  t += atomLine(" CA", "HIS", 68, 26.179, 34.127, 17.650);
  t += atomLine(" C", "HIS", 68, 27.475, 33.651, 18.304);
  t += atomLine(" O", "HIS", 68, 27.507, 32.587, 18.958);
  t += atomLine(" CB", "HIS", 68, 25.214, 34.565, 18.780);
  t += atomLine(" CG", "HIS", 68, 23.978, 35.121, 18.126);
  t += atomLine(" ND1", "HIS", 68, 23.853, 36.432, 17.781);
  t += atomLine(" CD2", "HIS", 68, 22.824, 34.514, 17.782);
  t += atomLine(" CE1", "HIS", 68, 22.674, 36.627, 17.200);
  t += atomLine(" NE2", "HIS", 68, 22.045, 35.455, 17.173);
  return t;
}

TEST_F(HydrogenBuilderTest, HistidineRingHydrogensOnlyWhenAsked) {
  for (bool his : {false, true}) {
    SCOPED_TRACE(his);
    BuildHisHydrogens = his;
    WalkModel m(histidine());
    m.build();
    EXPECT_EQ(m.atom(68, " HD1") != nullptr, his);
    EXPECT_EQ(m.atom(68, " HE2") != nullptr, his);
    EXPECT_NE(m.atom(68, " HD2"), nullptr);  // ring CH always
    EXPECT_NE(m.atom(68, " HE1"), nullptr);
  }
}

TEST_F(HydrogenBuilderTest, FindConnAtomsMatchesTheConformationOrABlank) {
  WalkModel m(serine(true));
  PDBrecList::iterator pos = m.records.begin();
  ResBlk blk(m.records, pos);
  const atomPlacementPlan& plan = stdPlan("SER", " HG");
  struct Case {
    char code;
    int found;
    char ogAlt;  // the OG chosen
  } cases[] = {{'A', 3, 'A'}, {'B', 3, 'B'}, {' ', 3, 'A'}, {'C', 2, '?'}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    PDBrec c1, c2, c3;
    EXPECT_EQ(findConnAtoms(plan, blk, c.code, c1, c2, c3), c.found);
    // OG has no blank record, so code C finds no oxygen; CB and CA are blank
    // and fit every code.
    if (c.found == 3) {
      EXPECT_STREQ(c1.atomname(), " OG");
      EXPECT_EQ(c1.alt(), c.ogAlt);
    } else {
      EXPECT_FALSE(c1.valid());
    }
    EXPECT_STREQ(c2.atomname(), " CB");
    EXPECT_STREQ(c3.atomname(), " CA");
  }
}

TEST_F(HydrogenBuilderTest, StdBondLenPlacesFromEachMatchingHeavyAtom) {
  WalkModel m(serine(true, false, 1.0, atomLine(" HG", "SER", 20, 29.2, 15.8, 6.35)));
  PDBrec* h = m.atom(20, " HG");
  std::list<PDBrec*> heavy = {m.atom(20, " OG", 'A'), m.atom(20, " OG", 'B')};
  stdBondLen(0.98f, *h, heavy, *ElementInfo::StdElemTbl().element("Hpol"));
  // A blank hydrogen matches both oxygens: placed from the last, counted once.
  EXPECT_EQ(Tally._standardizedH, 1);
  EXPECT_NEAR(distance2(h->loc(), m.atom(20, " OG", 'B')->loc()), 0.98, 1e-6);
  EXPECT_EQ(h->elem().name(), "Hpol");

  h->valid(false);
  stdBondLen(1.0f, *h, heavy, h->elem());
  EXPECT_EQ(Tally._standardizedH, 1);  // an invalid record is left alone
}

}  // namespace

namespace {

TEST_F(HydrogenBuilderTest, BackboneModelBuildsOneAlphaHydrogen) {
  // Several plans describe HA; whichever builds it first, it is built once.
  std::string noCB;
  noCB += atomLine(" N", "SER", 20, 27.361, 17.959, 8.559);
  noCB += atomLine(" CA", "SER", 20, 28.054, 16.835, 9.210);
  noCB += atomLine(" C", "SER", 20, 29.258, 17.318, 9.984);
  noCB += atomLine(" O", "SER", 20, 29.930, 16.477, 10.606);
  struct Case {
    const char* label;
    std::string text;
    bool bbModel;
    size_t ha;
  } cases[] = {
      {"full residue", serine(), false, 1},
      {"full residue, backbone model", serine(), true, 1},
      {"backbone only", noCB, false, 0},
      {"backbone only, backbone model", noCB, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    resetRunSettings();
    Tally = TallyCounts{};
    BackBoneModel = c.bbModel;
    WalkModel m(c.text);
    m.build();
    const auto ha = m.atoms(20, " HA");
    ASSERT_EQ(ha.size(), c.ha);
    if (!ha.empty()) {
      EXPECT_NEAR(distance2(ha[0]->loc(), m.atom(20, " CA")->loc()), 1.1, 1e-6);
      EXPECT_EQ(Tally._standardizedH, 0);
    }
  }
}

}  // namespace
