// Amide and histidine flips: the residue tables, gathering the atoms, the places
// frozen at finalize, moving among them, scoring, bumpers and the descriptions of
// every place.  Real residues of ubiquitin (1ubq) and of a DNA methyltransferase
// (3mht) are used with their hydrogens built on the input heavy atoms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <vector>

#include "chem/atomPlacementPlan.h"
#include "model/ResBlk.h"
#include "score/FlipMemo.h"
#include "ScoreAtoms.h"

namespace {

constexpr Point3d Marker{-999.9, -999.9, -999.9};

// A whole entry in a test model, with one residue of it picked out.  The
// residue's hydrogens are built on its input heavy atoms and put into the model
// like the residue walk puts new hydrogens.
class RealResidue {
public:
  RealResidue(const char* entry, const char* resName, int resSeq) {
    std::ifstream in(std::string(HAPSEL_TEST_DATA) + "/" + entry);
    EXPECT_TRUE(in) << entry;
    PDB rec;
    while (readPDBrecord(in, rec)) {
      m.records.push_back(std::make_unique<PDBrec>(rec));
      PDBrec* r = m.records.back().get();
      if (!r->isAtom()) continue;
      m.index.put(r);
      if (std::string_view(r->resname()) == resName && r->resno() == resSeq &&
          std::string_view(r->chain()) == " A")
        atoms.push_back(r);
    }
    EXPECT_FALSE(atoms.empty());
  }

  PDBrec* atom(std::string_view name) const {
    for (PDBrec* a : atoms)
      if (name == a->atomname()) return a;
    ADD_FAILURE() << "no atom " << name;
    return atoms.front();
  }
  Point3d at(std::string_view name) const { return atom(name)->loc(); }

  // A hydrogen named name of atom type `type` at p, in the residue.
  PDBrec* addH(const char* name, const char* type, const Point3d& p) {
    m.records.push_back(std::make_unique<PDBrec>());
    PDBrec* h = m.records.back().get();
    atoms.front()->clone(h);
    h->atomname(name);
    h->loc(p);
    h->elem(atomType(type));
    h->elementLabel(" H");
    m.index.put(h);
    atoms.push_back(h);
    return h;
  }

  // The ring hydrogens of His, on the outer bisectors of the ring angles.
  void addHisHydrogens(bool withHE2 = true) {
    addH(" HD1", "Hpol", planar(" ND1", " CG", " CE1", 1.0f));
    addH(" HD2", "Har", planar(" CD2", " CG", " NE2", 1.1f));
    addH(" HE1", "Har", planar(" CE1", " ND1", " NE2", 1.1f));
    if (withHE2) addH(" HE2", "Hpol", planar(" NE2", " CE1", " CD2", 1.0f));
  }
  // The two amide hydrogens, in the amide plane trans and cis to the oxygen.
  void addAmideHydrogens(const char* n, const char* c, const char* o, const char* h1,
                         const char* h2) {
    addH(h1, "Hpol", atomPlacementPlan::calcLoc(3, at(n), at(c), at(o), Marker, 1.0f, 120.0f, 180.0f));
    addH(h2, "Hpol", atomPlacementPlan::calcLoc(3, at(n), at(c), at(o), Marker, 1.0f, 120.0f, 0.0f));
  }

  // A flip of the residue holding every atom of it, finalized.
  std::unique_ptr<FlipMemo> makeFlip(bool xplor = false, bool old = false) {
    auto f = std::make_unique<FlipMemo>(atoms.front()->resname(), xplor, old, false);
    for (PDBrec* a : atoms) f->insertAtom(a);
    f->finalize(3, xplor, old, false, m.index, m.dots);
    return f;
  }

  Point3d planar(const char* a, const char* b, const char* c, float d) const {
    return atomPlacementPlan::calcLoc(4, at(a), at(b), at(c), Marker, d, 0.0f, 0.0f);
  }

  TestModel m;
  std::vector<PDBrec*> atoms;  // file order, then the hydrogens added
};

struct Score {
  double total = 0.0;
  double penalty = 0.0;
  float bump = 0.0f;
  float hb = 0.0f;
  bool bad = false;
};

Score scoreOf(FlipMemo& f, TestModel& m, int nBondCutoff = 3, float pmag = 1.0f,
              float probe = 0.25f) {
  Score s;
  s.total = f.determineScore(m.index, m.dots, nBondCutoff, probe, pmag, s.penalty, s.bump, s.hb,
                             s.bad);
  return s;
}

// The score of the named atoms computed without the flip's tables: each atom's
// excluded neighbours are found by the distance-based bond search.
Score referenceScore(RealResidue& r, const std::vector<const char*>& scored, int nbonds,
                     float probe = 0.25f) {
  Score s;
  const std::list<PDBrec*> group(r.atoms.begin(), r.atoms.end());
  const float maxRad = ElementInfo::StdElemTbl().maxExplicitHRadius();
  for (const char* name : scored) {
    const PDBrec& a = *r.atom(name);
    if (!a.valid()) continue;
    std::list<PDBrec*> bonded;
    bondedList(a, r.m.index.neighbors(a.loc(), a.elem().covalentRadius(), nbonds * 0.5 + 3.0),
               nbonds, group, bonded);
    const float rad = a.elem().explicitHRadius();
    float bump, hb;
    bool bad;
    s.total += r.m.index.atomScore(a, a.loc(), maxRad + probe + rad, bonded, r.m.dots.fetch(rad),
                                   probe, false, bump, hb, bad);
    s.bump += bump;
    s.hb += hb;
    s.bad = s.bad || bad;
    for (PDBrec* b : bonded) delete b;
  }
  return s;
}

const std::vector<const char*> HisScored = {" ND1", " CD2", " CE1", " NE2", " HD1",
                                            " HD2", " HE1", " HE2", " CG"};

void expectNear(const Point3d& a, const Point3d& b, double tol, const char* what) {
  EXPECT_NEAR(distance2(a, b), 0.0, tol) << what << ": " << a << " vs " << b;
}

// --- the residue tables --------------------------------------------------------------------

struct NameSetCase {
  const char* resName;
  bool xplor, old;
  bool valid;
  int orientations;
  std::vector<std::pair<int, const char*>> names;  // point, atom name
};

TEST(FlipMemoTables, ResidueNameAndNamingSettingsChooseThePointNames) {
  const NameSetCase cases[] = {
      {"HIS", false, false, true, 6, {{1, " ND1"}, {9, " CG"}, {15, "1HB"}, {16, "2HB"}, {17, " HD1"}, {20, " HE2"}}},
      {"HIS", true, false, true, 6, {{15, "1HB"}, {16, "2HB"}, {12, " HA"}}},
      {"HIS", true, true, true, 6, {{15, "1HB"}, {5, " HD1"}}},
      {"ASN", false, false, true, 2, {{1, " OD1"}, {3, "HD21"}, {11, " HB2"}, {12, " HB3"}, {13, "HD21"}, {14, "HD22"}, {15, ""}}},
      {"ASN", true, false, true, 2, {{3, "HD21"}, {4, "HD22"}, {11, "1HB"}, {12, "2HB"}}},
      {"ASN", false, true, true, 2, {{3, "1HD2"}, {4, "2HD2"}, {11, "1HB"}, {13, "1HD2"}}},
      {"ASN", true, true, true, 2, {{3, "1HD2"}, {14, "2HD2"}}},
      {"GLN", false, false, true, 2, {{1, " OE1"}, {2, " NE2"}, {5, " CD"}, {9, " HB2"}, {11, " HG2"}, {12, " HG3"}}},
      {"GLN", true, false, true, 2, {{3, "HE21"}, {9, "1HB"}, {12, "2HG"}}},
      {"GLN", false, true, true, 2, {{3, "1HE2"}, {4, "2HE2"}, {10, "2HB"}}},
      {"SER", false, false, false, 0, {{1, ""}}},
      {"his", false, false, false, 0, {{1, ""}}},
  };
  for (const NameSetCase& c : cases) {
    SCOPED_TRACE(std::string(c.resName) + (c.xplor ? " xplor" : "") + (c.old ? " old" : ""));
    FlipMemo f(c.resName, c.xplor, c.old, false);
    EXPECT_EQ(f._valid, c.valid);
    EXPECT_EQ(f.numOrientations(Mover::LOW_RES), c.orientations);
    EXPECT_EQ(f.numOrientations(Mover::HIGH_RES), c.valid ? 1 : 0);
    for (const auto& [k, name] : c.names) EXPECT_EQ(f.pointName(k), name) << "point " << k;
    EXPECT_EQ(f.type(), 2);
    EXPECT_TRUE(f.canFlip());
    EXPECT_FALSE(f.canRotate());
    EXPECT_FALSE(f.hasHires());
    EXPECT_FALSE(f.isComplete());
    EXPECT_EQ(f.flipState(), 0);
  }
}

TEST(FlipMemoTables, UnknownResidueNeverTakesAtomsNorMoves) {
  RealResidue r("1ubq.pdb", "SER", 20);
  FlipMemo f("SER", false, false, false);
  for (PDBrec* a : r.atoms) f.insertAtom(a);
  f.finalize(3, false, false, false, r.m.index, r.m.dots);
  EXPECT_FALSE(f.isComplete());
  EXPECT_EQ(f.describeOrientation(), "");
  EXPECT_FALSE(f.setOrientation(0, r.m.index, Mover::LOW_RES));
  EXPECT_FALSE(f.markFlipAtoms());
  Score s = scoreOf(f, r.m);
  EXPECT_EQ(s.total, 0.0);
  EXPECT_EQ(s.penalty, 0.0);
  std::vector<BumperPoint> bumpers;
  float maxRad = 1.0f;
  EXPECT_EQ(f.makebumpers(bumpers, 0, maxRad), 0);
  EXPECT_TRUE(f.getAtDescOfAllPos(maxRad).empty());
}

struct OrientationCase {
  const char* resName;
  int o;
  const char* text;
  int flipState;
  float penalty;  // times the penalty magnitude
};

TEST(FlipMemoTables, OrientationTextsFlipStatesAndPenalties) {
  RealResidue his("1ubq.pdb", "HIS", 68);
  his.addHisHydrogens();
  RealResidue asn("1ubq.pdb", "ASN", 25);
  asn.addAmideHydrogens(" ND2", " CG", " OD1", "HD21", "HD22");
  RealResidue gln("1ubq.pdb", "GLN", 41);
  gln.addAmideHydrogens(" NE2", " CD", " OE1", "HE21", "HE22");
  auto hisFlip = his.makeFlip();
  auto asnFlip = asn.makeFlip();
  auto glnFlip = gln.makeFlip();

  const OrientationCase cases[] = {
      {"HIS", 0, "     no HD1", 0, 0.0f},  {"HIS", 1, "     no HE2", 0, 0.0f},
      {"HIS", 2, "    +bothHN", 0, 0.05f}, {"HIS", 3, "FLIP no HD1", 1, 0.5f},
      {"HIS", 4, "FLIP no HE2", 1, 0.5f},  {"HIS", 5, "FLIP+bothHN", 1, 0.55f},
      {"ASN", 0, "      amide", 0, 0.0f},  {"ASN", 1, "FLIP  amide", 1, 0.5f},
      {"GLN", 0, "      amide", 0, 0.0f},  {"GLN", 1, "FLIP  amide", 1, 0.5f},
  };
  for (const OrientationCase& c : cases) {
    SCOPED_TRACE(std::string(c.resName) + " " + std::to_string(c.o));
    RealResidue& r = c.resName[0] == 'H' ? his : c.resName[0] == 'A' ? asn : gln;
    FlipMemo& f = c.resName[0] == 'H' ? *hisFlip : c.resName[0] == 'A' ? *asnFlip : *glnFlip;
    ASSERT_TRUE(f.setOrientation(c.o, r.m.index, Mover::LOW_RES));
    EXPECT_EQ(f._orientation, c.o);
    EXPECT_EQ(f.describeOrientation(), c.text);
    EXPECT_EQ(f.describeOrientation().size(), 11u);
    EXPECT_EQ(f.flipState(), c.flipState);
    // The penalty is worked in single precision and is not part of the score.
    for (float pmag : {1.0f, 2.5f}) {
      const Score s = scoreOf(f, r.m, 3, pmag);
      EXPECT_EQ(s.penalty, static_cast<double>(-(c.penalty * pmag)));
    }
  }
  EXPECT_FALSE(hisFlip->setOrientation(6, his.m.index, Mover::LOW_RES));
  EXPECT_FALSE(hisFlip->setOrientation(-1, his.m.index, Mover::LOW_RES));
  EXPECT_FALSE(asnFlip->setOrientation(2, asn.m.index, Mover::LOW_RES));
}

// --- gathering the atoms ----------------------------------------------------------------------

TEST(FlipMemoAtoms, HisWithoutHE2IsNeverComplete) {
  RealResidue r("1ubq.pdb", "HIS", 68);
  r.addHisHydrogens(/*withHE2=*/false);
  auto f = r.makeFlip();
  EXPECT_FALSE(f->isComplete());
  EXPECT_EQ(f->numOrientations(Mover::LOW_RES), 6);
  for (int o = 0; o < 6; ++o) EXPECT_FALSE(f->setOrientation(o, r.m.index, Mover::LOW_RES));
  // The fine set needs nothing.
  EXPECT_TRUE(f->setOrientation(0, r.m.index, Mover::HIGH_RES));
  const Score s = scoreOf(*f, r.m);
  EXPECT_EQ(s.total, 0.0);
  EXPECT_EQ(s.bump, 0.0f);
  EXPECT_EQ(s.hb, 0.0f);
  EXPECT_FALSE(s.bad);
  // Nothing was frozen.
  EXPECT_FALSE(f->pointAtom(1).valid());
  EXPECT_EQ(f->pointPosition(0), Marker);
  std::vector<BumperPoint> bumpers;
  float maxRad = 0.0f;
  EXPECT_EQ(f->makebumpers(bumpers, 3, maxRad), 0);
  EXPECT_TRUE(bumpers.empty());
}

TEST(FlipMemoAtoms, CompleteOnceEveryRequiredAtomIsOffered) {
  RealResidue r("1ubq.pdb", "ASN", 25);
  r.addAmideHydrogens(" ND2", " CG", " OD1", "HD21", "HD22");
  FlipMemo f("ASN", false, false, false);
  // Backbone and CB are not required; CG, OD1, ND2 and both HD2x are.
  const std::vector<const char*> order = {" N", " CA", " C", " O", " CB", " OD1",
                                          " ND2", "HD21", " CG", "HD22"};
  for (std::size_t i = 0; i < order.size(); ++i) {
    f.insertAtom(r.atom(order[i]));
    EXPECT_EQ(f.isComplete(), i + 1 == order.size()) << order[i];
  }
}

TEST(FlipMemoAtoms, AsnNamingSettingsDecideWhichHydrogensCount) {
  struct Case {
    bool xplor, old;
    const char* h1;
    const char* h2;
    bool complete;
  };
  const Case cases[] = {
      {false, false, "HD21", "HD22", true}, {true, false, "HD21", "HD22", true},
      {false, true, "1HD2", "2HD2", true},  {false, false, "1HD2", "2HD2", false},
      {true, true, "HD21", "HD22", false},
  };
  for (const Case& c : cases) {
    RealResidue r("1ubq.pdb", "ASN", 25);
    r.addAmideHydrogens(" ND2", " CG", " OD1", c.h1, c.h2);
    auto f = r.makeFlip(c.xplor, c.old);
    EXPECT_EQ(f->isComplete(), c.complete) << c.h1 << " xplor " << c.xplor << " old " << c.old;
  }
}

TEST(FlipMemoAtoms, TheFirstAtomOfferedUnderANameStays) {
  RealResidue r("1ubq.pdb", "ASN", 25);
  r.addAmideHydrogens(" ND2", " CG", " OD1", "HD21", "HD22");
  const Point3d od1 = r.at(" OD1");
  auto stray = makeAtom({.name = " OD1", .resName = "ASN", .resSeq = 25, .xyz = {1, 2, 3}, .type = "O"});
  FlipMemo f("ASN", false, false, false);
  for (PDBrec* a : r.atoms) f.insertAtom(a);
  f.insertAtom(stray.get());
  f.finalize(3, false, false, false, r.m.index, r.m.dots);
  EXPECT_EQ(f.pointPosition(1), od1);
  EXPECT_TRUE(f.pointAtom(1).sameBody(*r.atom(" OD1")));
  EXPECT_TRUE(f.exampleAtom().sameBody(*r.atom(" OD1")));
}

TEST(FlipMemoAtoms, AGroupTakenOutOfOptimisationTakesNoMoreAtoms) {
  RealResidue r("1ubq.pdb", "ASN", 25);
  r.addAmideHydrogens(" ND2", " CG", " OD1", "HD21", "HD22");
  FlipMemo f("ASN", false, false, false);
  f._valid = false;  // as a metal-bound amide nitrogen leaves it
  for (PDBrec* a : r.atoms) f.insertAtom(a);
  EXPECT_FALSE(f.isComplete());
  EXPECT_EQ(f.numOrientations(Mover::LOW_RES), 0);
}

// --- the frozen places and moving among them -----------------------------------------------

TEST(FlipMemoHis, FinalizeFreezesTheInputRingAndTheFlippedHydrogenPlaces) {
  RealResidue r("1ubq.pdb", "HIS", 68);
  r.addHisHydrogens();
  auto f = r.makeFlip();
  ASSERT_TRUE(f->isComplete());
  for (int k = 1; k <= 8; ++k) {
    EXPECT_EQ(f->pointPosition(k), r.at(f->pointName(k))) << k;
    EXPECT_TRUE(f->pointAtom(k).sameBody(*r.atom(f->pointName(k)))) << k;
  }
  EXPECT_EQ(f->pointPosition(9), r.at(" CG"));
  EXPECT_EQ(f->pointPosition(13), r.at(" N"));
  // No beta hydrogens named 1HB/2HB: those points are placeholders at the marker.
  EXPECT_FALSE(f->pointAtom(15).valid());
  EXPECT_EQ(f->pointPosition(15), Marker);
  EXPECT_EQ(f->pointPosition(0), Marker);
  // The hydrogen places of the flipped ring come from the planar placement on the
  // frozen ring: HD1 on the old CD2 place, between CG and the old NE2 place.
  const Point3d p1 = r.at(" ND1"), p2 = r.at(" CD2"), p3 = r.at(" CE1"), p4 = r.at(" NE2"),
                cg = r.at(" CG");
  EXPECT_EQ(f->pointPosition(17), atomPlacementPlan::calcLoc(4, p2, cg, p4, Marker, 1.0f, 0, 0));
  EXPECT_EQ(f->pointPosition(18), atomPlacementPlan::calcLoc(4, p1, p3, cg, Marker, 1.1f, 0, 0));
  EXPECT_EQ(f->pointPosition(19), atomPlacementPlan::calcLoc(4, p4, p2, p3, Marker, 1.1f, 0, 0));
  EXPECT_EQ(f->pointPosition(20), atomPlacementPlan::calcLoc(4, p3, p4, p1, Marker, 1.0f, 0, 0));
  EXPECT_NEAR(distance2(f->pointPosition(17), p2), 1.0, 1e-9);
  EXPECT_NEAR(angle(f->pointPosition(17), p2, cg), angle(f->pointPosition(17), p2, p4), 1e-6);
  EXPECT_NEAR(distance2(f->pointPosition(19), p4), 1.1, 1e-6);
}

TEST(FlipMemoHis, FlippedRingIsTheInputRingTurnedHalfWayRound) {
  for (const auto& [entry, resSeq] : {std::pair{"1ubq.pdb", 68}, std::pair{"3mht.pdb", 72}}) {
    SCOPED_TRACE(entry);
    RealResidue r(entry, "HIS", resSeq);
    r.addHisHydrogens();
    const std::map<std::string, Point3d> input = [&] {
      std::map<std::string, Point3d> m;
      for (PDBrec* a : r.atoms) m[a->atomname()] = a->loc();
      return m;
    }();
    auto f = r.makeFlip();
    ASSERT_TRUE(f->setOrientation(5, r.m.index, Mover::LOW_RES));  // FLIP+bothHN
    // Each ring atom takes its partner's input place exactly.
    EXPECT_EQ(r.at(" ND1"), input.at(" CD2"));
    EXPECT_EQ(r.at(" CD2"), input.at(" ND1"));
    EXPECT_EQ(r.at(" CE1"), input.at(" NE2"));
    EXPECT_EQ(r.at(" NE2"), input.at(" CE1"));
    EXPECT_EQ(r.at(" CG"), input.at(" CG"));
    // That is the ring turned by 180 degrees about its pseudo-twofold axis, from
    // CG through the middle of the CE1-NE2 bond, up to the asymmetry of a real ring.
    const Point3d cg = input.at(" CG");
    const Point3d mid = lerp(input.at(" CE1"), input.at(" NE2"), 0.5);
    for (const char* name : {" ND1", " CD2", " CE1", " NE2"})
      expectNear(r.at(name), input.at(name).rotate(180.0, cg, mid), 0.1, name);
    const Point3d nd1 = r.at(" ND1"), cd2 = r.at(" CD2"), ce1 = r.at(" CE1"), ne2 = r.at(" NE2");
    // Every hydrogen sits on the outer bisector at its atom's new place.
    EXPECT_EQ(r.at(" HD1"), atomPlacementPlan::calcLoc(4, nd1, cg, ce1, Marker, 1.0f, 0, 0));
    EXPECT_EQ(r.at(" HD2"), atomPlacementPlan::calcLoc(4, cd2, ne2, cg, Marker, 1.1f, 0, 0));
    EXPECT_EQ(r.at(" HE1"), atomPlacementPlan::calcLoc(4, ce1, nd1, ne2, Marker, 1.1f, 0, 0));
    EXPECT_EQ(r.at(" HE2"), atomPlacementPlan::calcLoc(4, ne2, ce1, cd2, Marker, 1.0f, 0, 0));
    EXPECT_NEAR(distance2(r.at(" HD1"), nd1), 1.0, 1e-6);
    EXPECT_NEAR(distance2(r.at(" HE1"), ce1), 1.1, 1e-6);
    for (const char* h : {" HD1", " HD2", " HE1", " HE2"})
      expectNear(r.at(h), input.at(h).rotate(180.0, cg, mid), 0.15, h);
  }
}

TEST(FlipMemoHis, ProtonationSwitchesHydrogensAndRingNitrogenTypes) {
  RealResidue r("1ubq.pdb", "HIS", 68);
  r.addHisHydrogens();
  auto f = r.makeFlip();
  struct Case {
    int o;
    bool hd1, he2;
    const char* nitrogen;
  };
  const Case cases[] = {{0, false, true, "Nacc"}, {1, true, false, "Nacc"}, {2, true, true, "N"},
                        {3, false, true, "Nacc"}, {4, true, false, "Nacc"}, {5, true, true, "N"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.o);
    ASSERT_TRUE(f->setOrientation(c.o, r.m.index, Mover::LOW_RES));
    EXPECT_EQ(r.atom(" HD1")->valid(), c.hd1);
    EXPECT_EQ(r.atom(" HE2")->valid(), c.he2);
    EXPECT_TRUE(r.atom(" HD2")->valid());
    EXPECT_TRUE(r.atom(" HE1")->valid());
    EXPECT_EQ(r.atom(" ND1")->elem().name(), c.nitrogen);
    EXPECT_EQ(r.atom(" NE2")->elem().name(), c.nitrogen);
    for (const char* carbon : {" CD2", " CE1", " CG"})
      EXPECT_EQ(r.atom(carbon)->elem().name(), "C") << carbon;
    EXPECT_EQ(r.atom(" HD2")->elem().name(), "Har");
  }
}

TEST(FlipMemoHis, RestoringOrientationZeroRestoresTheInputExactly) {
  RealResidue r("1ubq.pdb", "HIS", 68);
  r.addHisHydrogens();
  std::vector<Point3d> input;
  for (PDBrec* a : r.atoms) input.push_back(a->loc());
  auto f = r.makeFlip();
  for (int o : {5, 3, 4, 1, 2, 0}) ASSERT_TRUE(f->setOrientation(o, r.m.index, Mover::LOW_RES));
  for (std::size_t i = 0; i < r.atoms.size(); ++i)
    EXPECT_EQ(r.atoms[i]->loc(), input[i]) << r.atoms[i]->atomname();
  EXPECT_FALSE(r.atom(" HD1")->valid());
}

TEST(FlipMemoHis, TheAtomGridFollowsTheMovedAtoms) {
  RealResidue r("1ubq.pdb", "HIS", 68);
  r.addHisHydrogens();
  const Point3d cd2 = r.at(" CD2");
  auto f = r.makeFlip();
  ASSERT_TRUE(f->setOrientation(3, r.m.index, Mover::LOW_RES));
  // Every grid entry sits in the cell of its record's place.
  for (const auto& [cell, rec] : r.m.index.atomGrid())
    EXPECT_TRUE(cell.sameCell(LocBlk(rec->loc()))) << rec->atomname();
  // The ND1 record is found where CD2 was read.
  bool found = false;
  for (PDBrec* n : r.m.index.neighbors(cd2, 0.0, 0.001))
    found = found || n->sameBody(*r.atom(" ND1"));
  EXPECT_TRUE(found);
}

TEST(FlipMemoAmide, FlipSwapsOxygenAndNitrogenAndPlacesTheHydrogensInThePlane) {
  struct Case {
    const char* entry;
    const char* res;
    int seq;
    const char *o, *n, *c, *cb, *h1, *h2;
  };
  const Case cases[] = {
      {"1ubq.pdb", "ASN", 25, " OD1", " ND2", " CG", " CB", "HD21", "HD22"},
      {"1ubq.pdb", "GLN", 41, " OE1", " NE2", " CD", " CG", "HE21", "HE22"},
      {"3mht.pdb", "ASN", 39, " OD1", " ND2", " CG", " CB", "HD21", "HD22"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.res) + " " + std::to_string(c.seq));
    RealResidue r(c.entry, c.res, c.seq);
    r.addAmideHydrogens(c.n, c.c, c.o, c.h1, c.h2);
    std::vector<Point3d> input;
    for (PDBrec* a : r.atoms) input.push_back(a->loc());
    const Point3d o = r.at(c.o), n = r.at(c.n), carbon = r.at(c.c), cb = r.at(c.cb);
    const Point3d h1 = r.at(c.h1), h2 = r.at(c.h2);

    auto f = r.makeFlip();
    ASSERT_TRUE(f->isComplete());
    EXPECT_EQ(f->pointPosition(13), atomPlacementPlan::calcLoc(3, o, carbon, n, Marker, 1.0f, 120.0f, 180.0f));
    EXPECT_EQ(f->pointPosition(14), atomPlacementPlan::calcLoc(3, o, carbon, n, Marker, 1.0f, 120.0f, 0.0f));

    ASSERT_TRUE(f->setOrientation(1, r.m.index, Mover::LOW_RES));
    EXPECT_EQ(r.at(c.o), n);
    EXPECT_EQ(r.at(c.n), o);
    EXPECT_EQ(r.at(c.c), carbon);
    const Point3d nh1 = r.at(c.h1), nh2 = r.at(c.h2);
    EXPECT_NEAR(distance2(nh1, o), 1.0, 1e-6);
    EXPECT_NEAR(distance2(nh2, o), 1.0, 1e-6);
    EXPECT_NEAR(angle(nh1, o, carbon), 120.0, 0.01);
    EXPECT_NEAR(std::fabs(dihedral(nh1, o, carbon, n)), 180.0, 0.01);
    EXPECT_NEAR(dihedral(nh2, o, carbon, n), 0.0, 0.01);
    // Turned half way round the bond into the amide carbon.
    expectNear(r.at(c.o), o.rotate(180.0, cb, carbon), 0.2, c.o);
    expectNear(nh1, h1.rotate(180.0, cb, carbon), 0.3, c.h1);
    expectNear(nh2, h2.rotate(180.0, cb, carbon), 0.3, c.h2);
    EXPECT_EQ(r.atom(c.n)->elem().name(), "N");
    EXPECT_EQ(r.atom(c.o)->elem().name(), "O");
    EXPECT_EQ(r.atom(c.c)->elem().name(), "C");

    ASSERT_TRUE(f->setOrientation(0, r.m.index, Mover::LOW_RES));
    for (std::size_t i = 0; i < r.atoms.size(); ++i)
      EXPECT_EQ(r.atoms[i]->loc(), input[i]) << r.atoms[i]->atomname();
  }
}

// --- limiting the coarse set ---------------------------------------------------------------

TEST(FlipMemoLimit, HalvesTheCoarseSetToTheUnflippedOrFlippedOrientations) {
  RealResidue r("1ubq.pdb", "HIS", 68);
  r.addHisHydrogens();
  const Point3d nd1 = r.at(" ND1"), cd2 = r.at(" CD2");
  auto f = r.makeFlip();

  f->limitOrientations(true, Mover::HIGH_RES);  // the fine set is not limited
  EXPECT_EQ(f->numOrientations(Mover::LOW_RES), 6);

  f->limitOrientations(true, Mover::LOW_RES);
  EXPECT_EQ(f->numOrientations(Mover::LOW_RES), 3);
  EXPECT_EQ(f->firstOrientation(), 3);
  // Index 0 now names a flipped orientation; the atoms have not moved yet.
  EXPECT_EQ(f->describeOrientation(), "FLIP no HD1");
  EXPECT_EQ(f->flipState(), 1);
  EXPECT_TRUE(f->isDefaultO(0, Mover::LOW_RES));
  EXPECT_EQ(r.at(" ND1"), nd1);
  f->limitOrientations(true, Mover::LOW_RES);
  EXPECT_EQ(f->numOrientations(Mover::LOW_RES), 3);
  EXPECT_EQ(f->firstOrientation(), 3);
  EXPECT_FALSE(f->setOrientation(3, r.m.index, Mover::LOW_RES));
  ASSERT_TRUE(f->setOrientation(2, r.m.index, Mover::LOW_RES));
  EXPECT_EQ(f->describeOrientation(), "FLIP+bothHN");
  EXPECT_EQ(r.at(" ND1"), cd2);
  EXPECT_EQ(scoreOf(*f, r.m, 3, 2.0f).penalty, static_cast<double>(-(0.55f * 2.0f)));

  f->limitOrientations(false, Mover::LOW_RES);
  EXPECT_EQ(f->firstOrientation(), 0);
  EXPECT_EQ(f->numOrientations(Mover::LOW_RES), 3);
  ASSERT_TRUE(f->setOrientation(1, r.m.index, Mover::LOW_RES));
  EXPECT_EQ(f->describeOrientation(), "     no HE2");
}

TEST(FlipMemoLimit, AnAmideKeepsOneOrientation) {
  RealResidue r("1ubq.pdb", "GLN", 41);
  r.addAmideHydrogens(" NE2", " CD", " OE1", "HE21", "HE22");
  auto f = r.makeFlip();
  f->limitOrientations(true, Mover::LOW_RES);
  EXPECT_EQ(f->numOrientations(Mover::LOW_RES), 1);
  EXPECT_EQ(f->numOrientations(Mover::HIGH_RES), 1);
  ASSERT_TRUE(f->setOrientation(0, r.m.index, Mover::LOW_RES));
  EXPECT_EQ(f->describeOrientation(), "FLIP  amide");
  EXPECT_EQ(f->flipState(), 1);
}

TEST(FlipMemoLimit, DefaultOrientationAndTheFineSet) {
  RealResidue r("1ubq.pdb", "ASN", 25);
  r.addAmideHydrogens(" ND2", " CG", " OD1", "HD21", "HD22");
  auto f = r.makeFlip();
  EXPECT_TRUE(f->isDefaultO(0, Mover::LOW_RES));
  EXPECT_FALSE(f->isDefaultO(1, Mover::LOW_RES));
  ASSERT_TRUE(f->setOrientation(1, r.m.index, Mover::LOW_RES));
  const Point3d flipped = r.at(" OD1");
  // The fine set is the current coarse orientation: setting it moves nothing.
  EXPECT_TRUE(f->setOrientation(7, r.m.index, Mover::HIGH_RES));
  EXPECT_EQ(r.at(" OD1"), flipped);
  EXPECT_EQ(f->_orientation, 1);
  EXPECT_FALSE(f->isDefaultO(0, Mover::HIGH_RES));
  ASSERT_TRUE(f->setOrientation(0, r.m.index, Mover::LOW_RES));
  EXPECT_TRUE(f->isDefaultO(5, Mover::HIGH_RES));
}

// --- scoring -----------------------------------------------------------------------------------

// The scores match a computation that finds each atom's bonded neighbours from
// distances instead of the flip's tables: the tables name the right atoms.
TEST(FlipMemoScore, EachHisOrientationScoresItsRingAgainstTheProtein) {
  struct Case {
    const char* entry;
    int resSeq;
    std::size_t distinctScores;  // among the six orientations
  };
  // Ubiquitin's His 68 is exposed: its ring hydrogens touch nothing, so only the
  // ring flip changes the score.  His 292 of 3mht is buried among partners.
  for (const Case& c : {Case{"1ubq.pdb", 68, 2}, Case{"3mht.pdb", 292, 5}}) {
    SCOPED_TRACE(c.entry);
    RealResidue r(c.entry, "HIS", c.resSeq);
    r.addHisHydrogens();
    auto f = r.makeFlip();
    std::set<double> distinct;
    for (int o = 0; o < 6; ++o) {
      SCOPED_TRACE(o);
      ASSERT_TRUE(f->setOrientation(o, r.m.index, Mover::LOW_RES));
      const Score s = scoreOf(*f, r.m);
      const Score ref = referenceScore(r, HisScored, 3);
      EXPECT_EQ(s.total, ref.total);
      EXPECT_EQ(s.bump, ref.bump);
      EXPECT_EQ(s.hb, ref.hb);
      EXPECT_EQ(s.bad, ref.bad);
      EXPECT_NE(s.total, 0.0);
      distinct.insert(s.total);
    }
    EXPECT_EQ(distinct.size(), c.distinctScores);
  }
}

TEST(FlipMemoScore, BondCutoffChoosesTheExcludedNeighbours) {
  RealResidue r("3mht.pdb", "ASN", 39);
  r.addAmideHydrogens(" ND2", " CG", " OD1", "HD21", "HD22");
  auto f = r.makeFlip();
  const std::vector<const char*> scored = {" OD1", " ND2", "HD21", "HD22", " CG"};
  for (int o : {0, 1}) {
    ASSERT_TRUE(f->setOrientation(o, r.m.index, Mover::LOW_RES));
    for (int cutoff : {1, 2, 3}) {
      SCOPED_TRACE(std::to_string(o) + " cutoff " + std::to_string(cutoff));
      const Score s = scoreOf(*f, r.m, cutoff);
      const Score ref = referenceScore(r, scored, cutoff);
      EXPECT_EQ(s.total, ref.total);
      EXPECT_EQ(s.bump, ref.bump);
      EXPECT_EQ(s.hb, ref.hb);
    }
    // No cutoff means the full three-bond lists.
    EXPECT_EQ(scoreOf(*f, r.m, 0).total, scoreOf(*f, r.m, 3).total);
  }
  EXPECT_NE(scoreOf(*f, r.m, 1).total, scoreOf(*f, r.m, 3).total);
}

// The His name set looks for its beta hydrogens as "1HB" and "2HB" under every
// naming setting.  Beta hydrogens built under the current names (" HB2", " HB3")
// are therefore no bonded points of the ring: they stay out of the excluded lists
// and their contacts with ND1 and CD2 (three bonds away) count.
TEST(FlipMemoScore, HisBetaHydrogensAreBondedPointsOnlyUnder1HBAnd2HB) {
  struct Case {
    const char* hb2;
    const char* hb3;
    bool bondedPoints;
  };
  for (const Case& c : {Case{" HB2", " HB3", false}, Case{"1HB", "2HB", true}}) {
    SCOPED_TRACE(c.hb2);
    RealResidue r("1ubq.pdb", "HIS", 68);
    r.addHisHydrogens();
    // Where hydrogen building puts the beta hydrogens of ubiquitin His 68.
    PDBrec* hb2 = r.addH(c.hb2, "H", {24.960, 33.711, 19.425});
    PDBrec* hb3 = r.addH(c.hb3, "H", {25.687, 35.323, 19.421});
    auto f = r.makeFlip();
    ASSERT_TRUE(f->isComplete());
    EXPECT_EQ(f->pointAtom(15).valid(), c.bondedPoints);
    EXPECT_EQ(f->pointAtom(16).valid(), c.bondedPoints);
    if (c.bondedPoints) {
      EXPECT_TRUE(f->pointAtom(15).sameBody(*hb2));
      EXPECT_TRUE(f->pointAtom(16).sameBody(*hb3));
    }
    for (int o : {0, 3}) {
      SCOPED_TRACE(o);
      ASSERT_TRUE(f->setOrientation(o, r.m.index, Mover::LOW_RES));
      const Score s = scoreOf(*f, r.m);
      // The distance-based bond search always excludes the beta hydrogens.
      const Score ref = referenceScore(r, HisScored, 3);
      if (c.bondedPoints)
        EXPECT_EQ(s.total, ref.total);
      else
        EXPECT_NE(s.total, ref.total);
    }
  }
}

TEST(FlipMemoScore, TheFirstScoreIsKeptAsTheInitialScore) {
  RealResidue r("1ubq.pdb", "GLN", 41);
  r.addAmideHydrogens(" NE2", " CD", " OE1", "HE21", "HE22");
  auto f = r.makeFlip();
  ASSERT_TRUE(f->setOrientation(0, r.m.index, Mover::LOW_RES));
  EXPECT_FALSE(f->_initScoreSet);
  const Score first = scoreOf(*f, r.m);
  ASSERT_TRUE(f->setOrientation(1, r.m.index, Mover::LOW_RES));
  const Score second = scoreOf(*f, r.m);
  EXPECT_NE(first.total, second.total);
  EXPECT_TRUE(f->_initScoreSet);
  EXPECT_EQ(f->_initScore, first.total);
  EXPECT_EQ(f->_initHasBadBump, first.bad);
}

// An Asn whose amide atoms were named ambiguously (AD1, AD2) and renamed on input.
TEST(FlipMemoScore, RenamedAmbiguousAmideIsFreeToFlipAndNotMarked) {
  for (bool renamed : {false, true}) {
    SCOPED_TRACE(renamed);
    RealResidue r("1ubq.pdb", "ASN", 25);
    if (renamed) {
      // Read the two amide lines again as the ambiguous names.
      for (PDBrec* a : r.atoms) {
        const std::string_view n = a->atomname();
        if (n != " OD1" && n != " ND2") continue;
        char line[81];
        std::snprintf(line, sizeof line, "ATOM    194  %s ASN A  25    %8.3f%8.3f%8.3f  1.00 25.66",
                      n == " OD1" ? "AD1" : "AD2", a->x(), a->y(), a->z());
        PDBrec fresh{PDB(line)};
        ASSERT_TRUE(fresh.hasFlag(PDBrec::NAME_MODIFIED));
        fresh.clone(a, /*keepState=*/true);
        a->flags(fresh.flags());
      }
    }
    r.addAmideHydrogens(" ND2", " CG", " OD1", "HD21", "HD22");
    const std::string od1Note = r.atom(" OD1")->annotation();
    const std::string nd2Note = r.atom(" ND2")->annotation();
    if (renamed) {
      EXPECT_NE(od1Note, "");
    }
    auto f = r.makeFlip();
    ASSERT_TRUE(f->isComplete());
    EXPECT_FALSE(f->markFlipAtoms());  // unflipped
    ASSERT_TRUE(f->setOrientation(1, r.m.index, Mover::LOW_RES));
    EXPECT_EQ(scoreOf(*f, r.m, 3, 1.0f).penalty, renamed ? 0.0 : static_cast<double>(-0.5f));
    EXPECT_EQ(f->markFlipAtoms(), !renamed);
    EXPECT_EQ(std::string(r.atom(" OD1")->annotation()), renamed ? od1Note : "flip");
    EXPECT_EQ(std::string(r.atom(" ND2")->annotation()), renamed ? nd2Note : "flip");
    EXPECT_STREQ(r.atom(" CG")->annotation(), "");
    EXPECT_STREQ(r.atom("HD21")->annotation(), "");
  }
}

TEST(FlipMemoScore, FlippedHisMarksItsFourRingAtoms) {
  RealResidue r("1ubq.pdb", "HIS", 68);
  r.addHisHydrogens();
  auto f = r.makeFlip();
  ASSERT_TRUE(f->setOrientation(2, r.m.index, Mover::LOW_RES));
  EXPECT_FALSE(f->markFlipAtoms());
  EXPECT_STREQ(r.atom(" ND1")->annotation(), "");
  ASSERT_TRUE(f->setOrientation(4, r.m.index, Mover::LOW_RES));
  EXPECT_TRUE(f->markFlipAtoms());
  for (const char* name : {" ND1", " CD2", " CE1", " NE2"})
    EXPECT_STREQ(r.atom(name)->annotation(), "flip") << name;
  for (const char* name : {" CG", " HD1", " HE2", " CB"})
    EXPECT_STREQ(r.atom(name)->annotation(), "") << name;
}

// --- bumpers and the places for the score hypergraph -------------------------------------------

TEST(FlipMemoPlaces, BumpersCoverEveryMovedAtomAndFlippedHydrogenPlace) {
  RealResidue r("1ubq.pdb", "HIS", 68);
  r.addHisHydrogens();
  auto f = r.makeFlip();
  std::vector<BumperPoint> bumpers;
  float maxRad = 1.0f;
  EXPECT_EQ(f->makebumpers(bumpers, 4, maxRad), 13);
  EXPECT_FLOAT_EQ(maxRad, 1.75f);  // the ring carbons
  std::vector<const BumperPoint*> byNumber(13, nullptr);
  for (const BumperPoint& b : bumpers) {
    EXPECT_EQ(b.moverId(), 4);
    ASSERT_GE(b.pointId(), 0);
    ASSERT_LT(b.pointId(), 13);
    byNumber[b.pointId()] = &b;
  }
  // Moved points 1-9 at their own places, then the flipped hydrogen places from
  // HE2 down to HD1.
  const int expectedPoint[13] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 20, 19, 18, 17};
  for (int i = 0; i < 13; ++i) {
    ASSERT_NE(byNumber[i], nullptr);
    EXPECT_EQ(byNumber[i]->loc(), f->pointPosition(expectedPoint[i])) << i;
    EXPECT_FLOAT_EQ(byNumber[i]->vdwRad(),
                    f->pointAtom(expectedPoint[i]).elem().explicitHRadius()) << i;
    EXPECT_TRUE(byNumber[i]->active());
  }
  float bigger = 2.0f;
  std::vector<BumperPoint> again;
  EXPECT_EQ(f->makebumpers(again, 0, bigger), 13);
  EXPECT_EQ(bigger, 2.0f);
}

TEST(FlipMemoPlaces, AmideBumpersNumberSix) {
  RealResidue r("1ubq.pdb", "ASN", 25);
  r.addAmideHydrogens(" ND2", " CG", " OD1", "HD21", "HD22");
  auto f = r.makeFlip();
  std::vector<BumperPoint> bumpers;
  float maxRad = 0.0f;
  EXPECT_EQ(f->makebumpers(bumpers, 1, maxRad), 6);
  EXPECT_FLOAT_EQ(maxRad, 1.55f);  // the amide nitrogen; CG is not a bumper
  std::vector<Point3d> at(6);
  for (const BumperPoint& b : bumpers) at[b.pointId()] = b.loc();
  EXPECT_EQ(at[4], f->pointPosition(14));
  EXPECT_EQ(at[5], f->pointPosition(13));
}

TEST(FlipMemoPlaces, EveryPlaceOfEveryScoredAtomOnce) {
  RealResidue his("1ubq.pdb", "HIS", 68);
  his.addHisHydrogens();
  auto hf = his.makeFlip();
  float untouched = 123.0f;
  std::list<AtomDescr> all = hf->getAtDescOfAllPos(untouched);
  EXPECT_EQ(untouched, 123.0f);
  // Ring atoms and ring hydrogens at two places each, CG at one.
  EXPECT_EQ(all.size(), 17u);
  EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
  for (const AtomDescr& d : all) {
    EXPECT_EQ(d.getResno(), 68);
    ASSERT_NE(d.getRec(), nullptr);
    EXPECT_EQ(d.getVdwRad(), d.getRec()->elem().explicitHRadius());
  }
  hf->limitOrientations(false, Mover::LOW_RES);
  EXPECT_EQ(hf->getAtDescOfAllPos(untouched).size(), 9u);

  RealResidue asn("1ubq.pdb", "ASN", 25);
  asn.addAmideHydrogens(" ND2", " CG", " OD1", "HD21", "HD22");
  auto af = asn.makeFlip();
  all = af->getAtDescOfAllPos(untouched);
  // CG, and OD1, ND2, HD21, HD22 at two places each.
  EXPECT_EQ(all.size(), 9u);
  int cgCount = 0;
  for (const AtomDescr& d : all)
    if (d.getRec()->sameBody(*asn.atom(" CG"))) {
      ++cgCount;
      EXPECT_EQ(d.getLoc(), asn.at(" CG"));
    }
  EXPECT_EQ(cgCount, 1);
}

// --- alternate conformations -------------------------------------------------------------------

struct AltAtom {
  const char* name;
  char alt;
};

std::list<char> altCodesOf(const char* resName, const std::vector<AltAtom>& atoms,
                           std::list<char> codes = {}, bool old = false) {
  PDBrecList records;
  for (const AltAtom& a : atoms)
    records.push_back(makeAtom({.name = a.name, .resName = resName, .resSeq = 7, .altLoc = a.alt}));
  auto pos = records.begin();
  ResBlk blk(records, pos);
  FlipMemo::altCodes(blk, false, old, false, codes);
  return codes;
}

TEST(FlipMemoAltCodes, CodesOfTheRequiredAtomsInReverseOrderOfFirstAppearance) {
  // The atom index is in name order: ND2 (B) is seen before OD1 (A).
  EXPECT_EQ(altCodesOf("ASN", {{" CG", ' '}, {" OD1", 'A'}, {" ND2", 'B'}, {" OD1", 'B'}}),
            (std::list<char>{'A', 'B'}));
  // Lower-case codes are kept as written, apart from upper-case ones; a code
  // seen twice is taken once.
  EXPECT_EQ(altCodesOf("HIS", {{" ND1", 'a'}, {" CD2", 'A'}, {" CE1", 'c'}, {" NE2", 'a'}}),
            (std::list<char>{'a', 'c', 'A'}));
  // Codes on atoms the flip does not need do not count.
  EXPECT_EQ(altCodesOf("GLN", {{" CA", 'A'}, {" CB", 'B'}, {" OE1", ' '}}),
            (std::list<char>{' '}));
  // Under the old names the amide hydrogens are 1HD2 and 2HD2.
  EXPECT_EQ(altCodesOf("ASN", {{"1HD2", 'A'}, {" OD1", ' '}}, {}, true), (std::list<char>{'A'}));
  EXPECT_EQ(altCodesOf("ASN", {{"1HD2", 'A'}, {" OD1", ' '}}, {}, false), (std::list<char>{' '}));
  // Codes go to the front of what the list held.
  EXPECT_EQ(altCodesOf("ASN", {{" OD1", 'A'}}, {'x'}), (std::list<char>{'A', 'x'}));
  // A residue that cannot flip leaves the list alone.
  EXPECT_EQ(altCodesOf("SER", {{" OG", 'A'}}, {'x'}), (std::list<char>{'x'}));
}

TEST(FlipMemoAltCodes, AtMostTwelveConformationsGetFlips) {
  std::vector<AltAtom> atoms;
  const char codes[] = "ABCDEFGHIJKLMN";
  for (int i = 0; i < 14; ++i) atoms.push_back({" OD1", codes[i]});
  const std::list<char> got = altCodesOf("ASN", atoms);
  EXPECT_EQ(got, (std::list<char>{'L', 'K', 'J', 'I', 'H', 'G', 'F', 'E', 'D', 'C', 'B', 'A'}));
}

// --- flippable heavy atoms -----------------------------------------------------------------------

TEST(FlipMemoPartners, FlippableHeavyAtomsUnderEveryNamingSetting) {
  for (bool xplor : {false, true})
    for (bool old : {false, true}) {
      EXPECT_TRUE(FlipMemo::isHBDonorOrAcceptorFlipped("ASN", " ND2", xplor, old, false));
      EXPECT_TRUE(FlipMemo::isHBDonorOrAcceptorFlipped("GLN", " OE1", xplor, old, false));
      EXPECT_TRUE(FlipMemo::isHBDonorOrAcceptorFlipped("HIS", " CE1", xplor, old, false));
      EXPECT_FALSE(FlipMemo::isHBDonorOrAcceptorFlipped("HIS", " HD1", xplor, old, false));
      EXPECT_FALSE(FlipMemo::isHBDonorOrAcceptorFlipped("ASN", " CG", xplor, old, false));
      EXPECT_FALSE(FlipMemo::isHBDonorOrAcceptorFlipped("ASN", "HD21", xplor, old, false));
      EXPECT_FALSE(FlipMemo::isHBDonorOrAcceptorFlipped("ASP", " OD1", xplor, old, false));
    }
}

}  // namespace
