// Placement checks: crowded hydroxyls and amines, hydrogens that bump a metal or
// an atom bonded to their heavy atom, amide oxygens that bind a metal, terminal
// sugar oxygens bonded to phosphorus, and the notes and reports they leave.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>

#include "chem/StdResH.h"
#include "hapsel/PlacementChecks.h"
#include "score/Mover.h"
#include "WalkFixture.h"
#include "../score/InertMover.h"

namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

const atomPlacementPlan& stdPlan(const char* res, const char* hName) {
  for (const atomPlacementPlan& p : StdResH::HydPlanTbl().get(res)->plans()) {
    if (p.name() == hName && !p.hasFeature(XPLOR_NAME | OLD_NAME)) return p;
  }
  ADD_FAILURE() << "no plan " << hName << " in " << res;
  return StdResH::HydPlanTbl().get(res)->plans().front();
}

std::string zinc(const Point3d& p) {
  return atomLine("ZN", "ZN", 201, p.x(), p.y(), p.z(), ' ', 1.0, 10.0, "HETATM");
}

// Histidine 68 of ubiquitin.
const Point3d hisCG(23.978, 35.121, 18.126), hisND1(23.853, 36.432, 17.781),
    hisCD2(22.824, 34.514, 17.782), hisCE1(22.674, 36.627, 17.200), hisNE2(22.045, 35.455, 17.173);

std::string histidine() {
  std::string t;
  t += atomLine(" N", "HIS", 68, 25.621, 32.945, 16.950);
  t += atomLine(" CA", "HIS", 68, 26.179, 34.127, 17.650);
  t += atomLine(" C", "HIS", 68, 27.475, 33.651, 18.304);
  t += atomLine(" O", "HIS", 68, 27.507, 32.587, 18.958);
  t += atomLine(" CB", "HIS", 68, 25.214, 34.565, 18.780);
  t += atomLine(" CG", "HIS", 68, hisCG.x(), hisCG.y(), hisCG.z());
  t += atomLine(" ND1", "HIS", 68, hisND1.x(), hisND1.y(), hisND1.z());
  t += atomLine(" CD2", "HIS", 68, hisCD2.x(), hisCD2.y(), hisCD2.z());
  t += atomLine(" CE1", "HIS", 68, hisCE1.x(), hisCE1.y(), hisCE1.z());
  t += atomLine(" NE2", "HIS", 68, hisNE2.x(), hisNE2.y(), hisNE2.z());
  return t;
}

// Where the plan puts HE2.
Point3d hisHE2() {
  Point3d h;
  stdPlan("HIS", " HE2").placeH({hisNE2, hisCE1, hisCD2}, h);
  return h;
}

using PlacementChecksTest = WalkTest;

TEST_F(PlacementChecksTest, MetalOnTheRingNitrogenBlocksItsHydrogen) {
  BuildHisHydrogens = true;
  const Point3d u = (hisHE2() - hisNE2).normal();
  WalkModel m(histidine() + zinc(hisNE2 + u * 2.0));  // the new H would lie 1.0 A from Zn
  const std::string err = m.build();
  EXPECT_EQ(m.atom(68, " HE2"), nullptr);
  EXPECT_NE(m.atom(68, " HD1"), nullptr);
  ASSERT_EQ(m.notes.size(), 1u);
  EXPECT_EQ(m.notes[0], "USER  MOD NoAdj-H: A  68 HIS HE2 : A  68 HIS NE2 : A 201 ZN ZN   :(H bumps)");
  EXPECT_THAT(err, HasSubstr("SKIPPED H( A  68 HIS HE2 ): A  68 HIS NE2  bonds- A 201 ZN ZN    "
                             "(H bumps)\n"));
  // A histidine that coordinates is not an amide: no flipping advice.
  EXPECT_THAT(err, Not(HasSubstr("should consider flipping")));

  Verbose = false;
  WalkModel quiet(histidine() + zinc(hisNE2 + u * 2.0));
  EXPECT_THAT(quiet.build(), Not(HasSubstr("SKIPPED")));
  EXPECT_EQ(quiet.notes.size(), 1u);
}

TEST_F(PlacementChecksTest, BorderlineMetalOverlapWarnsAndStillRejects) {
  WalkModel m(histidine());
  const float lim = ElementInfo::StdElemTbl().element("Zn")->explicitHRadius() + MetalBumpBias;
  // Zn bonded to NE2 (2.0 A) and lim - 0.01 A from the hydrogen, which is 1.0 A
  // from NE2: the angle between the two directions follows from the cosine rule.
  const double target = lim - 0.01;
  const double cosT = (1.0 + 4.0 - target * target) / 4.0;
  const Point3d u = (hisHE2() - hisNE2).normal();
  const Point3d v = cross(u, cross(hisCE1 - hisNE2, hisCD2 - hisNE2)).normal();
  const Point3d znAt = hisNE2 + (u * cosT + v * std::sqrt(1.0 - cosT * cosT)) * 2.0;
  WalkModel z(histidine() + zinc(znAt));
  z.atom(201, "ZN")->loc(znAt);  // exact, not rounded to the file's three decimals

  PDBrec h;
  z.atom(68, " NE2")->clone(h);
  h.atomname(" HE2");
  h.loc(hisHE2());
  ASSERT_NEAR(distance2(h.loc(), znAt), target, 1e-9);

  bool fixed = false;
  CaptureStderr capture;
  EXPECT_FALSE(okToPlaceHydHere(h, stdPlan("HIS", " HE2"), *z.atom(68, " NE2"),
                                *z.atom(68, " CD2"), *z.xyz, fixed, z.notes));
  EXPECT_FALSE(fixed);
  EXPECT_THAT(capture.text(),
              StartsWith("WARNING: A  68 HIS HE2  H atom too close to  A 201 ZN ZN    by 0.01A\n"
                         "        you may need to adjust using -METALBump or -NONMETALBump.\n"));
  ASSERT_EQ(z.notes.size(), 1u);
  EXPECT_THAT(z.notes[0], EndsWith("(H bumps)"));
}

// Asparagine 25 of ubiquitin.
const Point3d asnCG(35.541, 21.418, 10.871), asnOD1(36.772, 21.623, 10.676);

std::string asparagine() {
  std::string t;
  t += atomLine(" N", "ASN", 25, 35.139, 21.624, 14.662);
  t += atomLine(" CA", "ASN", 25, 35.590, 21.945, 13.302);
  t += atomLine(" C", "ASN", 25, 35.238, 23.382, 12.920);
  t += atomLine(" O", "ASN", 25, 36.066, 24.109, 12.333);
  t += atomLine(" CB", "ASN", 25, 35.064, 20.957, 12.255);
  t += atomLine(" CG", "ASN", 25, asnCG.x(), asnCG.y(), asnCG.z());
  t += atomLine(" OD1", "ASN", 25, asnOD1.x(), asnOD1.y(), asnOD1.z());
  t += atomLine(" ND2", "ASN", 25, 34.628, 21.595, 9.920);
  return t;
}

TEST_F(PlacementChecksTest, AmideOxygenBoundToZincFixesTheGroup) {
  const Point3d zn = asnOD1 + (asnOD1 - asnCG).normal() * 2.05;
  WalkModel m(asparagine() + zinc(zn));
  const std::string err = m.build();
  // The amide hydrogens are built all the same.
  ASSERT_NE(m.atom(25, "HD21"), nullptr);
  ASSERT_NE(m.atom(25, "HD22"), nullptr);
  ASSERT_EQ(m.notes.size(), 2u);
  EXPECT_EQ(m.notes[0], "USER  MOD NoAdj  : A  25 ASNHD22 : A  25 ASN OD1 : A 201 ZN ZN   :(metal ligand)");
  EXPECT_EQ(m.notes[1], "USER  MOD NoAdj  : A  25 ASNHD21 : A  25 ASN OD1 : A 201 ZN ZN   :(metal ligand)");
  EXPECT_THAT(err, HasSubstr("FIXED H( A  25 ASNHD21 ): A  25 ASN OD1  bonds- A 201 ZN ZN    "
                             "(metal ligand)\n"));
}

// The amide test looks the hydrogen's residue name up in ":ASN:asn:GLN:gln:ASX:
// asx:GLX:glx:" as a plain substring: exact case, and shortened names match too.
TEST_F(PlacementChecksTest, AmideResidueNameIsASubstringOfTheAmideList) {
  const Point3d zn = asnOD1 + (asnOD1 - asnCG).normal() * 2.05;
  WalkModel m(asparagine() + zinc(zn));
  PDBrec h;
  m.atom(25, " ND2")->clone(h);
  h.atomname("HD21");
  Point3d where;
  stdPlan("ASN", "HD21").placeH({m.atom(25, " ND2")->loc(), asnCG, asnOD1}, where);
  h.loc(where);
  const struct {
    const char* resName;
    bool amide;
  } cases[] = {{"ASN", true}, {"gln", true}, {"GLX", true}, {"asx", true}, {"SN", true},
               {"N", true},   {"Asn", false}, {"ASP", false}, {"GL", true}, {"NAS", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.resName);
    h.resname(c.resName);
    m.notes.clear();
    bool fixed = false;
    CaptureStderr quiet;
    EXPECT_TRUE(okToPlaceHydHere(h, stdPlan("ASN", "HD21"), *m.atom(25, " ND2"),
                                 *m.atom(25, " OD1"), *m.xyz, fixed, m.notes));
    EXPECT_EQ(fixed, c.amide);
    EXPECT_EQ(m.notes.size(), c.amide ? 1u : 0u);
  }
}

// An amide whose oxygen binds a metal must not be flipped, whether its
// hydrogens are built or were in the input.
TEST_F(PlacementChecksTest, MetalBoundAmideDisablesItsFlip) {
  const Point3d nd2(34.628, 21.595, 9.920);
  std::string amideHs;
  for (const char* name : {"HD21", "HD22"}) {
    Point3d at;
    stdPlan("ASN", name).placeH({nd2, asnCG, asnOD1}, at);
    amideHs += atomLine(name, "ASN", 25, at.x(), at.y(), at.z());
  }
  const std::string zn = zinc(asnOD1 + (asnOD1 - asnCG).normal() * 2.05);
  const struct {
    const char* label;
    std::string text;
    bool flipStays;
  } cases[] = {
      {"built, no metal", asparagine(), true},
      {"built, metal ligand", asparagine() + zn, false},
      {"in the input, metal ligand", asparagine() + amideHs + zn, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    WalkModel m(c.text);
    auto flip = std::make_unique<InertMover>();
    InertMover* registered = flip.get();
    ASSERT_TRUE(m.xyz->insertMover(AtomPositions::flipKey(*m.atom(25, " ND2")), std::move(flip)));
    m.build();
    EXPECT_NE(m.atom(25, "HD21"), nullptr);
    EXPECT_NE(m.atom(25, "HD22"), nullptr);
    EXPECT_EQ(registered->_valid, c.flipStays);
  }
}

TEST_F(PlacementChecksTest, HydroxylOnAnEsterOxygenIsNotBuilt) {
  ProcessConnHydOnHets = false;
  // A carbon 1.43 A from OG, where its hydrogen would go: OG has two heavy bonds.
  const Point3d og(28.946, 16.445, 6.967), cb(28.523, 15.820, 8.182), ca(28.054, 16.835, 9.210);
  Point3d hg;
  stdPlan("SER", " HG").placeH({og, cb, ca}, hg);
  const Point3d ester = og + (hg - og).normal() * 1.43;
  std::string t;
  t += atomLine(" N", "SER", 20, 27.361, 17.959, 8.559);
  t += atomLine(" CA", "SER", 20, ca.x(), ca.y(), ca.z());
  t += atomLine(" C", "SER", 20, 29.258, 17.318, 9.984);
  t += atomLine(" O", "SER", 20, 29.930, 16.477, 10.606);
  t += atomLine(" CB", "SER", 20, cb.x(), cb.y(), cb.z());
  t += atomLine(" OG", "SER", 20, og.x(), og.y(), og.z());
  t += atomLine(" C1", "XYZ", 300, ester.x(), ester.y(), ester.z(), ' ', 1.0, 10.0, "HETATM");
  WalkModel m(t);
  const std::string err = m.build();
  EXPECT_EQ(m.atom(20, " HG"), nullptr);
  EXPECT_NE(m.atom(20, " HB2"), nullptr);
  EXPECT_TRUE(m.notes.empty());
  EXPECT_THAT(err, Not(HasSubstr("SKIPPED")));
}

TEST_F(PlacementChecksTest, AmineWithTwoHeavyBondsKeepsOnlyHydrogensClearOfThem) {
  // Lysine NZ carrying a second carbon (a Schiff-base-like link).
  const Point3d cd(24.348, 39.296, 14.642), ce(23.865, 40.723, 14.749), nz(22.375, 40.720, 14.907);
  std::string lys;
  lys += atomLine(" CD", "LYS", 6, cd.x(), cd.y(), cd.z());
  lys += atomLine(" CE", "LYS", 6, ce.x(), ce.y(), ce.z());
  lys += atomLine(" NZ", "LYS", 6, nz.x(), nz.y(), nz.z());
  const atomPlacementPlan& plan = stdPlan("LYS", " HZ1");
  // The second carbon sits where HZ2 would go, 1.47 A from NZ.
  Point3d hz1, hz2;
  plan.placeH({nz, ce, cd}, hz1);
  stdPlan("LYS", " HZ2").placeH({nz, ce, cd}, hz2);
  const Point3d u = (hz2 - nz).normal();
  const Point3d cx = nz + u * 1.47;
  WalkModel m(lys + atomLine(" C1", "XYZ", 300, cx.x(), cx.y(), cx.z(), ' ', 1.0, 10.0, "HETATM"));
  m.atom(300, " C1")->loc(cx);

  PDBrec h;
  m.atom(6, " NZ")->clone(h);
  h.atomname(" HZ1");
  // 1.0 A from NZ, 60 degrees off the bond to the extra carbon: 1.3 A from it.
  const Point3d w = cross(u, nz - ce).normal();
  h.loc(nz + (u * 0.5 + w * std::sqrt(0.75)));
  bool fixed = false;
  {
    CaptureStderr quiet;
    EXPECT_FALSE(okToPlaceHydHere(h, plan, *m.atom(6, " NZ"), *m.atom(6, " CD"), *m.xyz, fixed,
                                  m.notes));
  }
  ASSERT_EQ(m.notes.size(), 1u);
  EXPECT_EQ(m.notes[0], "USER  MOD NoAdj-H: A   6 LYS HZ1 : A   6 LYS NZ  : A 300 XYZ C1  :(NH2R)");

  // Where the plan puts HZ1 it is tetrahedral to both bonds, clear of them.
  h.loc(hz1);
  m.notes.clear();
  EXPECT_TRUE(okToPlaceHydHere(h, plan, *m.atom(6, " NZ"), *m.atom(6, " CD"), *m.xyz, fixed,
                               m.notes));
  EXPECT_TRUE(m.notes.empty());
}

// A hydrogen of an amine with two heavy bonds that misses the allowance of one
// of them by less than 0.02 A is still rejected, with advice on the cut-offs.
TEST_F(PlacementChecksTest, BorderlineAmineOverlapAdvisesOnTheCutoffs) {
  const Point3d cd(24.348, 39.296, 14.642), ce(23.865, 40.723, 14.749), nz(22.375, 40.720, 14.907);
  const atomPlacementPlan& plan = stdPlan("LYS", " HZ1");
  Point3d hz2;
  stdPlan("LYS", " HZ2").placeH({nz, ce, cd}, hz2);
  const Point3d cx = nz + (hz2 - nz).normal() * 1.47;
  std::string lys;
  lys += atomLine(" CD", "LYS", 6, cd.x(), cd.y(), cd.z());
  lys += atomLine(" CE", "LYS", 6, ce.x(), ce.y(), ce.z());
  lys += atomLine(" NZ", "LYS", 6, nz.x(), nz.y(), nz.z());
  WalkModel m(lys + atomLine(" C1", "XYZ", 300, cx.x(), cx.y(), cx.z(), ' ', 1.0, 10.0, "HETATM"));
  PDBrec* c1 = m.atom(300, " C1");
  c1->loc(cx);

  const float lim = NonMetalBumpBias + c1->elem().explicitHRadius();
  PDBrec h;
  m.atom(6, " NZ")->clone(h);
  h.atomname(" HZ1");
  h.loc(cx + (cx - nz).normal() * (lim - 0.01));  // beyond C1, away from both bonds
  bool fixed = false;
  CaptureStderr capture;
  EXPECT_FALSE(okToPlaceHydHere(h, plan, *m.atom(6, " NZ"), *m.atom(6, " CD"), *m.xyz, fixed,
                                m.notes));
  EXPECT_THAT(capture.text(),
              StartsWith("WARNING: A   6 LYS HZ1  H atom too close to  A 300 XYZ C1   by 0.01A\n"
                         "        if warning inappropriate, adjust the cuttoffs using "
                         "-METALBump or -NONMETALBump.\n"));
  ASSERT_EQ(m.notes.size(), 1u);
  EXPECT_THAT(m.notes[0], EndsWith("(NH2R)"));
}

// The reason given for a bump depends on the plan (a rotatable OH is a short
// bond), and an amide nitrogen's hydrogen on a metal brings the flipping advice.
TEST_F(PlacementChecksTest, BumpReasonAndFlippingAdvice) {
  // Asparagine: Zn 2.0 A from ND2 on the line of HD21, which lands 1.0 A from it.
  const Point3d nd2(34.628, 21.595, 9.920);
  Point3d hd21;
  stdPlan("ASN", "HD21").placeH({nd2, asnCG, asnOD1}, hd21);
  WalkModel a(asparagine() + zinc(nd2 + (hd21 - nd2).normal() * 2.0));
  const std::string asnErr = a.build();
  EXPECT_EQ(a.atom(25, "HD21"), nullptr);
  EXPECT_NE(a.atom(25, "HD22"), nullptr);
  EXPECT_THAT(asnErr, HasSubstr("WARNING: A  25 ASNHD21  coordinates  A 201 ZN ZN    "
                                "(should consider flipping)\n"));
  ASSERT_EQ(a.notes.size(), 1u);
  EXPECT_EQ(a.notes[0], "USER  MOD NoAdj-H: A  25 ASNHD21 : A  25 ASN ND2 : A 201 ZN ZN   :(H bumps)");

  // A polar rotatable hydroxyl hydrogen (as the het dictionary makes them) on a
  // serine oxygen with a Zn 1.5 A away: within bonding reach for the bump test,
  // too near to count as a second bond of the oxygen.
  const Point3d og(28.946, 16.445, 6.967), cb(28.523, 15.820, 8.182), ca(28.054, 16.835, 9.210);
  const atomPlacementPlan plan(3, *ElementInfo::StdElemTbl().element("Hpol"),
                               AtomConn(" HG", 0, {" OG", " CB", " CA"}), 1.0f, 109.5f, 180.0f,
                               POLAR_NH | ROT_OH);
  Point3d hg;
  plan.placeH({og, cb, ca}, hg);
  std::string ser;
  ser += atomLine(" CA", "SER", 20, ca.x(), ca.y(), ca.z());
  ser += atomLine(" CB", "SER", 20, cb.x(), cb.y(), cb.z());
  ser += atomLine(" OG", "SER", 20, og.x(), og.y(), og.z());
  const Point3d zn = og + (hg - og).normal() * 1.5;
  WalkModel s(ser + zinc(zn));
  s.atom(201, "ZN")->loc(zn);
  PDBrec h;
  s.atom(20, " OG")->clone(h);
  h.atomname(" HG");
  h.loc(hg);
  bool fixed = false;
  CaptureStderr capture;
  EXPECT_FALSE(okToPlaceHydHere(h, plan, *s.atom(20, " OG"), *s.atom(20, " CA"), *s.xyz, fixed,
                                s.notes));
  ASSERT_EQ(s.notes.size(), 1u);
  EXPECT_EQ(s.notes[0], "USER  MOD NoAdj-H: A  20 SER HG  : A  20 SER OG  : A 201 ZN ZN   :(short bond)");
  EXPECT_THAT(capture.text(), Not(HasSubstr("should consider flipping")));
}

TEST_F(PlacementChecksTest, PhosphodiesterOxygensTakeNoHydrogenSilently) {
  // Residue 1's 3'-oxygen gets no hydrogen, residue 2's free 3' end does; neither
  // leaves a note.
  const char* file = HAPSEL_TEST_DATA "/1a1f.pdb";
  std::ifstream in(file);
  std::string line, dna;
  while (std::getline(in, line)) {
    if (line.rfind("ATOM", 0) == 0 && line[21] == 'B' && std::stoi(line.substr(22, 4)) <= 2) {
      dna += line + "\n";
    }
  }
  WalkModel d(dna);
  d.build();
  EXPECT_EQ(d.atom(1, "HO3'"), nullptr);
  EXPECT_NE(d.atom(2, "HO3'"), nullptr);
  EXPECT_TRUE(d.notes.empty());
}

TEST_F(PlacementChecksTest, SkipNoteNamesTheCauses) {
  WalkModel m(histidine() + zinc(Point3d(0, 0, 0)) +
              atomLine(" P", "  G", 2, 5, 0, 0, ' ', 1.0, 10.0, "ATOM", 'B') +
              atomLine(" O3'", "  A", 1, 6, 0, 0, ' ', 1.0, 10.0, "ATOM", 'B'));
  PDBrec* ne2 = m.atom(68, " NE2");
  PDBrec* cd2 = m.atom(68, " CD2");
  PDBrec* zn = m.atom(201, "ZN");
  PDBrec* p = m.atom(2, " P");
  PDBrec* o3 = m.atom(1, " O3'");
  PDBrec h;
  ne2->clone(h);
  h.atomname(" HE2");
  struct Case {
    const char* label;
    PDBrec* heavy;
    std::list<PDBrec*> causes;
    const char* note;  // null: no note
  } cases[] = {
      {"own residue only", ne2, {cd2}, "USER  MOD NoAdj-H: A  68 HIS HE2 : A  68 HIS NE2 : cyclic :(x)"},
      {"one", ne2, {cd2, zn}, "USER  MOD NoAdj-H: A  68 HIS HE2 : A  68 HIS NE2 : A 201 ZN ZN   :(x)"},
      {"several", ne2, {zn, p}, "USER  MOD NoAdj-H: A  68 HIS HE2 : A  68 HIS NE2 : A 201 ZN ZN   :...(x)"},
      {"phosphodiester", o3, {p}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    m.notes.clear();
    if (c.heavy == o3) p->elementLabel(" P");
    CaptureStderr quiet;
    recordSkipInfo(true, m.notes, h, *c.heavy, c.causes, "(x)");
    if (c.note) {
      ASSERT_EQ(m.notes.size(), 1u);
      EXPECT_EQ(m.notes[0], c.note);
    } else {
      EXPECT_TRUE(m.notes.empty());
    }
  }
}

}  // namespace
