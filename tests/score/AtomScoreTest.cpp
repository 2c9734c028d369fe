// The dot-contact score of one atom.
//
// Most cases score a single dot: the dot-subset hook switches on only dot 0 of
// the scored atom's sphere, and the other atom is placed so that this dot lies a
// chosen depth inside it.  Results are multiplied back by the dot density to
// give the per-dot values.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "score/ContactGeometry.h"
#include "ScoreAtoms.h"

namespace {

constexpr double Density = 16.0;

class OneDotScore : public ::testing::Test {
protected:
  // The scored atom at p, with only dot 0 of its sphere on.
  PDBrec* scored(TestAtom s) {
    PDBrec* a = m.add(s);
    const DotSph& sph = m.dots.fetch(a->elem().explicitHRadius());
    dots = DotsForAtom(sph.count());
    dots.setDot(0, true);
    subset = {{AtomDescr(a->loc(), a->resno(), a->elem().explicitHRadius(), a), &dots}};
    dotLoc = a->loc() + sph[0];
    dotDir = sph[0].normal();
    return a;
  }
  // Where the centre of an atom of the given radius goes for dot 0 to lie
  // `depth` inside it, straight out from the scored atom, or sideways by `side`.
  Point3d inside(double radius, double depth, Point3d side = Point3d(0, 0, 0)) {
    return dotLoc + dotDir * (radius - depth) + side;
  }
  TestModel::Score score(const PDBrec& a, const std::list<PDBrec*>& exclude = {},
                         bool onlyBumps = false, float probe = -1.0f) {
    m.index.setAtomsToScore(&subset);
    m.index.turnOnDotSubsetHook();
    TestModel::Score s = m.score(a, exclude, onlyBumps, probe);
    m.index.turnOffDotSubsetHook();
    m.index.setAtomsToScore(nullptr);
    return s;
  }

  TestModel m;
  DotsForAtom dots;
  AtomPositions::AtomsToScore subset;
  Point3d dotLoc, dotDir;
};

struct DotCase {
  const char* what;
  double depth;       // how far the dot lies inside the acceptor
  int hFlags, oFlags; // charge bits of the hydrogen and of the acceptor
  bool onlyBumps;
  double total, hb, bump;  // per dot (before division by the density)
  bool badBump;
};

constexpr int Pos = PDBrec::POSITIVE_CHARGE, Neg = PDBrec::NEGATIVE_CHARGE;

const DotCase DotCases[] = {
    // A hydrogen bond earns 2 per angstrom of overlap: 0.5 A gives 1.0.
    {"hbond 0.5", 0.5, 0, 0, false, 1.0, 1.0, 0.0, false},
    // Beyond the regular allowance of 0.6 the excess is a clash: (-0.7 + 0.6) * 5.
    {"hbond too close 0.7", 0.7, 0, 0, false, -0.5, 0.0, -0.5, false},
    // An excess of 0.5 reaches the bad-bump cut of 0.4.
    {"hbond too close 1.1", 1.1, 0, 0, false, -2.5, 0.0, -2.5, true},
    // Clash-only mode counts the hydrogen bond's overlap as a clash.
    // (it is not a bad bump, whatever its depth).
    {"hbond as bump", 0.5, 0, 0, true, -2.5, 0.0, -2.5, false},
    // Like charges never hydrogen-bond: the overlap is a clash.
    {"both positive", 0.5, Pos, Pos, false, -2.5, 0.0, -2.5, true},
    {"both negative", 0.3, Neg, Neg, false, -1.5, 0.0, -1.5, false},
    // Opposite charges bond with the charged allowance of 0.8.
    {"salt bridge 0.7", 0.7, Pos, Neg, false, 1.4, 1.4, 0.0, false},
    {"salt bridge 0.9", 0.9, Pos, Neg, false, -0.5, 0.0, -0.5, false},
    // One charged partner: the regular allowance applies.
    {"one charged 0.7", 0.7, Pos, 0, false, -0.5, 0.0, -0.5, false},
};

class HydrogenBondDot : public OneDotScore, public ::testing::WithParamInterface<DotCase> {};

TEST_P(HydrogenBondDot, ScoresTheDotByItsOverlap) {
  const DotCase& c = GetParam();
  PDBrec* h = scored({.name = " H", .xyz = {0.3, 0.2, 0.1}, .type = "Hpol", .flags = c.hFlags});
  m.add({.name = " O", .resSeq = 2, .xyz = inside(1.4, c.depth), .type = "O", .flags = c.oFlags});
  const auto s = score(*h, {}, c.onlyBumps);
  EXPECT_NEAR(s.total * Density, c.total, 1e-6);
  EXPECT_NEAR(s.hb * Density, c.hb, 1e-5);
  EXPECT_NEAR(s.bump * Density, c.bump, 1e-5);
  EXPECT_EQ(s.badBump, c.badBump);
}

INSTANTIATE_TEST_SUITE_P(Cases, HydrogenBondDot, ::testing::ValuesIn(DotCases),
                         [](const auto& info) {
                           std::string n = info.param.what;
                           for (char& ch : n) if (!isalnum((unsigned char)ch)) ch = '_';
                           return n;
                         });

TEST_F(OneDotScore, ClashWithAnAtomThatIsNoPartner) {
  PDBrec* c = scored({.name = " C", .xyz = {0.3, 0.2, 0.1}, .type = "C"});
  m.add({.name = " C", .resSeq = 2, .xyz = inside(1.75, 0.3), .type = "C"});
  const auto s = score(*c);
  EXPECT_NEAR(s.total * Density, -1.5, 1e-6);
  EXPECT_NEAR(s.bump * Density, -1.5, 1e-5);
  EXPECT_FALSE(s.badBump);
}

TEST_F(OneDotScore, OmnidirectionalHydrogenCountsOnlyAsPartner) {
  // Carbon is no acceptor: the water phantom overlapping its dot is passed over
  // and the shallower clash with the other carbon is what counts.
  PDBrec* c = scored({.name = " C", .xyz = {0.3, 0.2, 0.1}, .type = "C"});
  m.add({.name = " H?", .resName = "HOH", .resSeq = 9, .xyz = inside(1.0, 0.5), .type = "HOd"});
  m.add({.name = " C", .resSeq = 2, .xyz = inside(1.75, 0.2, Point3d(0.3, 0, 0)), .type = "C"});
  const auto s = score(*c);
  const double gap = distance2(dotLoc, m.records.back()->loc()) - 1.75;
  EXPECT_NEAR(s.total * Density, gap * 5.0, 1e-6);
  EXPECT_LT(s.total, 0.0);
}

TEST_F(OneDotScore, OmnidirectionalHydrogenAloneIsIgnored) {
  PDBrec* c = scored({.name = " C", .xyz = {0.3, 0.2, 0.1}, .type = "C"});
  m.add({.name = " H?", .resName = "HOH", .resSeq = 9, .xyz = inside(1.0, 0.5), .type = "HOd"});
  const auto s = score(*c);
  EXPECT_EQ(s.total, 0.0);
  EXPECT_EQ(s.bump, 0.0f);
}

TEST_F(OneDotScore, OmnidirectionalHydrogenBondsToAnAcceptor) {
  PDBrec* o = scored({.name = " O", .xyz = {0.3, 0.2, 0.1}, .type = "O"});
  m.add({.name = " H?", .resName = "HOH", .resSeq = 9, .xyz = inside(1.0, 0.5), .type = "HOd"});
  const auto s = score(*o);
  EXPECT_NEAR(s.hb * Density, 1.0, 1e-5);
}

TEST_F(OneDotScore, DotInsideABondedAtomIsSkippedEvenWhenSomethingClashes) {
  PDBrec* c = scored({.name = " C", .xyz = {0.3, 0.2, 0.1}, .type = "C"});
  PDBrec* bonded = m.add({.name = " CB", .xyz = inside(1.75, 0.1, Point3d(0, 0.4, 0)), .type = "C"});
  m.add({.name = " C", .resSeq = 2, .xyz = inside(1.75, 0.3, Point3d(0.2, 0, 0)), .type = "C"});
  EXPECT_LT(score(*c).total, 0.0);  // without the bond: the clashes count
  const auto s = score(*c, {bonded});
  EXPECT_EQ(s.total, 0.0);
  EXPECT_EQ(s.bump, 0.0f);
}

TEST_F(OneDotScore, BondedAtomOfAnotherConformationHidesNothing) {
  PDBrec* c = scored({.name = " C", .xyz = {0.3, 0.2, 0.1}, .type = "C", .altLoc = 'A'});
  // The other conformation neither clashes nor hides the dot.
  PDBrec* otherConf = m.add({.name = " CB", .xyz = inside(1.75, 0.1), .type = "C", .altLoc = 'B'});
  m.add({.name = " C", .resSeq = 2, .xyz = inside(1.75, 0.3), .type = "C"});
  EXPECT_NEAR(score(*c, {otherConf}).total * Density, -1.5, 1e-6);
}

// With a probe, the gap of a dot is measured from the probe centre, which lies
// the probe radius beyond the dot: a neighbour whose surface is still apart from
// the scored atom's counts as a mild clash when the probe centre is inside it,
// and as a contact when the probe centre is outside it.
struct ProbeCase {
  const char* what;
  double angle;      // degrees between the dot's direction and the way to the neighbour
  double probeGap;   // from the probe centre to the neighbour's surface
  double total;      // per dot
  double bump;
};

const ProbeCase ProbeCases[] = {
    // Along the line of centres: centres 3.7 apart, surfaces 0.2 apart, but the
    // probe centre is 0.05 inside: (-0.05) * (-0.5) * (-10).
    {"straight on", 0.0, -0.05, -0.25, -0.25},
    // Off to the side the probe centre stays 0.1 outside: exp(-(0.1 / 0.25)^2).
    {"sideways", 40.0, 0.1, 0.8521437889662113, 0.0},
};

class ProbeDot : public OneDotScore, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(ProbeDot, GapIsMeasuredFromTheProbeCentre) {
  const ProbeCase& c = GetParam();
  constexpr float Probe = 0.25f;
  PDBrec* a = scored({.name = " C", .xyz = {0.3, 0.2, 0.1}, .type = "C"});
  const Point3d probeCentre = a->loc() + dotDir * (1.75 + Probe);
  // A unit vector at right angles to the dot's direction.
  Point3d side = Point3d(dotDir.y(), -dotDir.x(), 0.0);
  if (side.length() < 0.5) side = Point3d(0.0, dotDir.z(), -dotDir.y());
  side = side.normal();
  const double t = c.angle * M_PI / 180.0;
  const Point3d way = dotDir * std::cos(t) + side * std::sin(t);
  m.add({.name = " C", .resSeq = 2, .xyz = probeCentre + way * (1.75 + c.probeGap), .type = "C"});
  const auto s = score(*a, {}, false, Probe);
  EXPECT_NEAR(s.total * Density, c.total, 1e-6);
  EXPECT_NEAR(s.bump * Density, c.bump, 1e-5);
  EXPECT_EQ(s.hb, 0.0f);
  EXPECT_FALSE(s.badBump);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProbeDot, ::testing::ValuesIn(ProbeCases),
                         [](const auto& info) {
                           std::string n = info.param.what;
                           for (char& ch : n) if (!isalnum((unsigned char)ch)) ch = '_';
                           return n;
                         });

// Two candidates at exactly the same gap: an acceptor of opposite charge (a
// hydrogen bond) and one of like charge (a clash).  The one met first in
// neighbour order, here insertion order within one cell, is the cause.
class TiedCandidates : public OneDotScore, public ::testing::WithParamInterface<bool> {};

TEST_P(TiedCandidates, TheEarlierNeighbourIsTheCause) {
  const bool partnerFirst = GetParam();
  PDBrec* h = scored({.name = " H", .xyz = {2.0, 1.6, 0.5}, .type = "Hpol", .flags = Pos});
  // The dot's x is 2.0 and the two centres lie 0.5 to either side: their
  // squared distances to the dot are bit-for-bit equal.
  const double along = std::sqrt(0.9 * 0.9 - 0.25);
  const Point3d a = dotLoc + Point3d(-0.5, 0, along), b = dotLoc + Point3d(0.5, 0, along);
  ASSERT_EQ(squaredDistance(dotLoc, a), squaredDistance(dotLoc, b));
  ASSERT_TRUE(LocBlk(a).sameCell(LocBlk(b)));
  m.add({.name = " O", .resSeq = 2, .xyz = a, .type = "O", .flags = partnerFirst ? Neg : Pos});
  m.add({.name = " O", .resSeq = 3, .xyz = b, .type = "O", .flags = partnerFirst ? Pos : Neg});
  // Hydrogen bond with the charged allowance: +1.0; like-charge clash: -2.5.
  EXPECT_NEAR(score(*h).total * Density, partnerFirst ? 1.0 : -2.5, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Orders, TiedCandidates, ::testing::Bool(),
                         [](const auto& info) {
                           return std::string(info.param ? "PartnerFirst" : "ClashFirst");
                         });

TEST_F(OneDotScore, AtomNotListedInTheSubsetScoresNothing) {
  PDBrec* h = scored({.name = " H", .xyz = {0.3, 0.2, 0.1}, .type = "Hpol"});
  m.add({.name = " O", .resSeq = 2, .xyz = inside(1.4, 0.5), .type = "O"});
  subset[0].first = AtomDescr(h->loc() + Point3d(0.01, 0, 0), h->resno(), 1.0f, h);
  EXPECT_EQ(score(*h).total, 0.0);
  subset[0].first = AtomDescr(h->loc(), h->resno() + 1, 1.0f, h);
  EXPECT_EQ(score(*h).total, 0.0);
  subset[0].first = AtomDescr(h->loc(), h->resno(), 1.0f, h);
  subset[0].second = nullptr;
  EXPECT_EQ(score(*h).total, 0.0);
}

TEST(DotSubsetHook, TurningItOnWithoutAListStopsTheProgram) {
  TestModel m;
  EXPECT_DEATH(m.index.turnOnDotSubsetHook(), "atoms_to_score_ptr_ != 0");
}

// --- whole spheres -----------------------------------------------------------------

TEST(AtomScore, ContactsCountOnlyWithAProbe) {
  TestModel m;
  PDBrec* a = m.add({.name = " C1", .xyz = {0, 0, 0}, .type = "C"});
  // Surfaces 0.2 A apart: no dot overlaps, a probe of 0.25 touches both.
  m.add({.name = " C2", .resSeq = 2, .xyz = {3.7, 0, 0}, .type = "C"});
  const auto noProbe = m.score(*a);
  EXPECT_EQ(noProbe.total, 0.0);
  EXPECT_EQ(noProbe.bump, 0.0f);

  const auto withProbe = m.score(*a, {}, false, 0.25f);
  EXPECT_EQ(withProbe.hb, 0.0f);
  // What is not clash is contact, worth at most 1 per dot.
  const double contact = withProbe.total - withProbe.bump;
  EXPECT_GT(contact, 0.0);
  EXPECT_LT(contact * Density, m.dots.fetch(1.75f).count());
  // Clash-only mode leaves contacts out.
  const auto bumpsOnly = m.score(*a, {}, true, 0.25f);
  EXPECT_NEAR(bumpsOnly.total, bumpsOnly.bump, 1e-6);
}

TEST(AtomScore, TotalIsTheSumOfItsPartsWithoutAProbe) {
  TestModel m;
  PDBrec* h = m.add({.name = " H", .xyz = {0, 0, 0}, .type = "Hpol"});
  m.add({.name = " O", .resSeq = 2, .xyz = {1.9, 0, 0}, .type = "O"});
  m.add({.name = " C", .resSeq = 3, .xyz = {-2.3, 0.4, 0}, .type = "C"});
  const auto s = m.score(*h);
  EXPECT_GT(s.hb, 0.0f);
  EXPECT_LT(s.bump, 0.0f);
  EXPECT_NEAR(s.total, double(s.hb) + double(s.bump), 1e-5);
}

struct SkipCase {
  const char* what;
  TestAtom scored;
  TestAtom other;
  bool onlyA;
};

// An atom that is invalid, ignored, of too low occupancy, or of a hidden
// conformation scores nothing; such neighbours never take part.
TEST(AtomScore, UnusableAtomsScoreNothingAndAreNoCandidates) {
  const TestAtom c1{.name = " C1", .xyz = {0, 0, 0}, .type = "C"};
  const TestAtom c2{.name = " C2", .resSeq = 2, .xyz = {2.5, 0, 0}, .type = "C"};
  const SkipCase cases[] = {
      {"ignored type", {.name = " C9", .xyz = {0, 0, 0}, .type = "ignore"}, c2, false},
      {"occupancy at cutoff", {.name = " C1", .xyz = {0, 0, 0}, .type = "C", .occupancy = 0.01}, c2, false},
      {"alt B when only A", {.name = " C1", .xyz = {0, 0, 0}, .type = "C", .altLoc = 'B'}, c2, true},
      {"neighbour ignored", c1, {.name = " C9", .resSeq = 2, .xyz = {2.5, 0, 0}, .type = "ignore"}, false},
      {"neighbour occupancy", c1, {.name = " C2", .resSeq = 2, .xyz = {2.5, 0, 0}, .type = "C", .occupancy = -0.01}, false},
      {"neighbour other conformation", {.name = " C1", .xyz = {0, 0, 0}, .type = "C", .altLoc = 'A'},
       {.name = " C2", .xyz = {2.5, 0, 0}, .type = "C", .altLoc = 'B'}, false},
  };
  for (const SkipCase& c : cases) {
    SCOPED_TRACE(c.what);
    ScoreSettings settings;
    settings.onlyA = c.onlyA;
    TestModel m(settings);
    PDBrec* a = m.add(c.scored);
    m.add(c.other);
    EXPECT_EQ(m.score(*a).total, 0.0);
  }
  // The same pair with nothing wrong clashes.
  TestModel m;
  PDBrec* a = m.add(c1);
  m.add(c2);
  EXPECT_LT(m.score(*a).total, 0.0);
}

TEST(AtomScore, InvalidRecordScoresNothing) {
  TestModel m;
  PDBrec* a = m.add({.name = " C1", .xyz = {0, 0, 0}, .type = "C"});
  PDBrec* b = m.add({.name = " C2", .resSeq = 2, .xyz = {2.5, 0, 0}, .type = "C"});
  b->valid(false);
  EXPECT_EQ(m.score(*a).total, 0.0);
  b->valid(true);
  a->valid(false);
  EXPECT_EQ(m.score(*a).total, 0.0);
}

TEST(AtomScore, AnExcludedNeighbourIsNoCandidate) {
  TestModel m;
  PDBrec* a = m.add({.name = " C1", .xyz = {0, 0, 0}, .type = "C"});
  PDBrec* b = m.add({.name = " C2", .xyz = {1.54, 0, 0}, .type = "C"});
  EXPECT_LT(m.score(*a).total, 0.0);
  const auto s = m.score(*a, {b});
  EXPECT_EQ(s.total, 0.0);
}

TEST(AtomScore, ScoresAtTheGivenPositionNotTheStoredOne) {
  TestModel m;
  PDBrec* a = m.add({.name = " C1", .xyz = {0, 0, 0}, .type = "C"});
  m.add({.name = " C2", .resSeq = 2, .xyz = {6.0, 0, 0}, .type = "C"});
  float bump, hb;
  bool bad;
  const DotSph& sph = m.dots.fetch(1.75f);
  EXPECT_EQ(m.index.atomScore(*a, Point3d(0, 0, 0), 5.0f, {}, sph, 0.0f, false, bump, hb, bad), 0.0);
  EXPECT_LT(m.index.atomScore(*a, Point3d(3.0, 0, 0), 5.0f, {}, sph, 0.0f, false, bump, hb, bad), 0.0);
  EXPECT_TRUE(bad);
}

// Once the grid knows the largest radius of its atoms, a scoring call looks
// only as far as such an atom can touch: the score stays the same to the bit,
// for neighbours of the largest radius just within reach and for smaller ones
// anywhere around.
TEST(AtomScore, TheLargestRadiusInTheGridBoundsTheSearchWithoutChangingTheScore) {
  TestModel m;
  PDBrec* c = m.add({.name = " CB", .xyz = {0, 0, 0}, .type = "C"});
  PDBrec* h = m.add({.name = " HB", .xyz = {0.6, 0.7, 0.5}, .type = "H"});
  const float probe = 0.25f;
  const float cR = c->elem().explicitHRadius();
  const float sR = ElementInfo::StdElemTbl().element("S")->explicitHRadius();
  ASSERT_LT(sR + 0.2f, ElementInfo::StdElemTbl().maxExplicitHRadius());
  // Sulphurs (the largest atoms here) a little within touching distance of the
  // carbon, and smaller atoms scattered around it.
  const double touch = cR + sR + probe;
  const Point3d dirs[] = {{1, 0, 0}, {0, -1, 0}, {0.6, 0, -0.8}, {-0.8, 0.6, 0}};
  const double within[] = {0.05, 0.01, 0.002, 0.3};
  for (int i = 0; i < 4; ++i)
    m.add({.name = " SG", .resSeq = 10 + i, .xyz = dirs[i] * (touch - within[i]), .type = "S"});
  for (int i = 0; i < 12; ++i) {
    const double t = 0.9 * i;
    m.add({.name = " N", .resSeq = 30 + i,
           .xyz = {3.2 * std::cos(t), 3.2 * std::sin(t), 1.5 * std::cos(2 * t)},
           .type = i % 2 ? "N" : "O"});
  }
  std::vector<TestModel::Score> before;
  for (const PDBrec* a : {c, h}) before.push_back(m.score(*a, {}, false, probe));

  m.index.boundContactRadii();
  AtomPositions::forgetDotMemo();
  int k = 0;
  for (const PDBrec* a : {c, h}) {
    const TestModel::Score after = m.score(*a, {}, false, probe);
    EXPECT_EQ(after.total, before[k].total) << a->atomname();
    EXPECT_EQ(after.bump, before[k].bump) << a->atomname();
    EXPECT_EQ(after.hb, before[k].hb) << a->atomname();
    EXPECT_EQ(after.badBump, before[k].badBump) << a->atomname();
    ++k;
  }
  EXPECT_NE(before[0].total, 0.0);
}

TEST(AtomScore, OutputsAreResetAtEntry) {
  TestModel m;
  PDBrec* a = m.add({.name = " C1", .xyz = {0, 0, 0}, .type = "C"});
  float bump = 5, hb = 5;
  bool bad = true;
  m.index.atomScore(*a, a->loc(), 5.0f, {}, m.dots.fetch(1.75f), 0.0f, false, bump, hb, bad);
  EXPECT_EQ(bump, 0.0f);
  EXPECT_EQ(hb, 0.0f);
  EXPECT_FALSE(bad);
}

}  // namespace
