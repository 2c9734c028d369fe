// Alternate-conformation rules and the bond-path search.
#include <gtest/gtest.h>

#include <memory>

#include "score/AltConf.h"
#include "score/BondedList.h"
#include "ScoreAtoms.h"

namespace {

struct ConfCase {
  char altA, altB;
  const char* chainB;
  char iCodeB;
  bool onlyA;
  bool interacting, different;
};

// Atom a is always chain " A", insertion code blank.
const ConfCase ConfCases[] = {
    {' ', ' ', " A", ' ', false, true, false},
    {'A', 'A', " A", ' ', false, true, false},
    {'A', 'B', " A", ' ', false, false, true},   // two conformations of one place
    {'A', ' ', " A", ' ', false, true, false},   // blank meets every conformation
    {'A', 'B', " B", ' ', false, true, false},   // other chain
    {'A', 'B', " A", 'X', false, true, false},   // other insertion
    {'A', 'B', " B", ' ', true, false, false},   // only A: B is hidden
    {'a', ' ', " A", ' ', true, true, false},    // lower-case a is primary
    {'C', 'C', " A", ' ', true, false, false},
};

TEST(AltConf, InteractingAndDifferentConformations) {
  for (const ConfCase& c : ConfCases) {
    SCOPED_TRACE(std::string("alt '") + c.altA + "' vs '" + c.altB + "' chain" + c.chainB +
                 " icode '" + c.iCodeB + "' onlyA " + (c.onlyA ? "on" : "off"));
    auto a = makeAtom({.altLoc = c.altA});
    auto b = makeAtom({.altLoc = c.altB, .chain = c.chainB, .iCode = c.iCodeB});
    EXPECT_EQ(interactingConfs(*a, *b, c.onlyA), c.interacting);
    EXPECT_EQ(interactingConfs(*b, *a, c.onlyA), c.interacting);
    EXPECT_EQ(diffAltLoc(*a, *b), c.different);
  }
}

TEST(AltConf, VisibleConformations) {
  for (char alt : {' ', 'A', 'a'}) {
    auto r = makeAtom({.altLoc = alt});
    EXPECT_TRUE(visableAltConf(*r, true)) << alt;
  }
  auto b = makeAtom({.altLoc = 'B'});
  EXPECT_FALSE(visableAltConf(*b, true));
  EXPECT_TRUE(visableAltConf(*b, false));
}

// Owns the atoms of a small molecule and hands out the plain-pointer lists the
// search works on.
struct Molecule {
  std::vector<std::unique_ptr<PDBrec>> atoms;
  PDBrec* add(const TestAtom& s) {
    atoms.push_back(makeAtom(s));
    return atoms.back().get();
  }
  std::vector<PDBrec*> all(const PDBrec* except = nullptr) const {
    std::vector<PDBrec*> l;
    for (const auto& a : atoms)
      if (a.get() != except) l.push_back(a.get());
    return l;
  }
};

void freeHandles(std::list<PDBrec*>& l) {
  for (PDBrec* r : l) delete r;
  l.clear();
}

// The bond depths the search from src over the candidates finds.
BondDepths depthsFrom(const PDBrec& src, const std::vector<PDBrec*>& candidates, int nbonds) {
  BondDepths d;
  countBonds(src, candidates, 1, nbonds, {}, d);
  return d;
}

TEST(BondedList, FollowsCovalentBondsUpToTheCutoff) {
  // A straight chain of carbons 1.5 A apart: only neighbours are bonded.
  Molecule m;
  PDBrec* c[6];
  for (int i = 0; i < 6; ++i) c[i] = m.add({.name = " C", .xyz = {1.5 * i, 0, 0}, .type = "C"});
  std::list<PDBrec*> bonded;
  const std::vector<PDBrec*> nearby = m.all(c[0]);
  bondedList(*c[0], nearby, 3, {}, bonded);

  const BondDepths d = depthsFrom(*c[0], nearby, 3);
  EXPECT_EQ(d.of(*c[1]), 1);
  EXPECT_EQ(d.of(*c[2]), 2);
  EXPECT_EQ(d.of(*c[3]), 3);
  EXPECT_EQ(d.of(*c[4]), 0);  // four bonds away
  // New handles on the same bodies, each put at the front: reverse nearby order.
  ASSERT_EQ(bonded.size(), 3u);
  auto it = bonded.begin();
  for (int i : {3, 2, 1}) {
    EXPECT_TRUE((*it)->sameBody(*c[i]));
    EXPECT_NE(*it, c[i]);
    ++it;
  }
  freeHandles(bonded);
}

TEST(BondedList, AShorterPathFoundLaterWins) {
  // A pentagon A-B-C-D-E-A of 1.5 A edges.  The depth-first walk reaches D
  // first through B and C (three bonds), then through E (two).
  Molecule m;
  PDBrec* p[5];
  const char* names[5] = {" CA", " CB", " CC", " CD", " CE"};
  const double R = 1.5 / (2 * std::sin(M_PI / 5));
  for (int i = 0; i < 5; ++i)
    p[i] = m.add({.name = names[i],
                  .xyz = {R * std::cos(2 * M_PI * i / 5), R * std::sin(2 * M_PI * i / 5), 0},
                  .type = "C"});
  std::list<PDBrec*> bonded;
  bondedList(*p[0], m.all(p[0]), 3, {}, bonded);
  const BondDepths d = depthsFrom(*p[0], m.all(p[0]), 3);
  EXPECT_EQ(d.of(*p[1]), 1);
  EXPECT_EQ(d.of(*p[4]), 1);
  EXPECT_EQ(d.of(*p[2]), 2);
  EXPECT_EQ(d.of(*p[3]), 2);
  EXPECT_EQ(bonded.size(), 4u);
  freeHandles(bonded);
}

TEST(BondedList, DistanceWindowAndConformations) {
  Molecule m;
  PDBrec* src = m.add({.name = " C1", .xyz = {0, 0, 0}, .type = "C", .altLoc = 'A'});
  // R = 1.54: bonded when R - 0.5 < d <= R + 0.2.
  PDBrec* tooFar = m.add({.name = " C2", .xyz = {1.75, 0, 0}, .type = "C"});
  PDBrec* edge = m.add({.name = " C3", .xyz = {0, 1.73, 0}, .type = "C"});
  PDBrec* tooClose = m.add({.name = " C4", .xyz = {0, 0, 1.03}, .type = "C"});
  PDBrec* otherConf = m.add({.name = " C5", .xyz = {0, 0, -1.54}, .type = "C", .altLoc = 'B'});
  std::list<PDBrec*> bonded;
  bondedList(*src, m.all(src), 1, {}, bonded);
  const BondDepths d = depthsFrom(*src, m.all(src), 1);
  EXPECT_EQ(d.of(*tooFar), 0);
  EXPECT_EQ(d.of(*edge), 1);
  EXPECT_EQ(d.of(*tooClose), 0);
  EXPECT_EQ(d.of(*otherConf), 0);
  ASSERT_EQ(bonded.size(), 1u);
  EXPECT_TRUE(bonded.front()->sameBody(*edge));
  freeHandles(bonded);
}

TEST(BondDepths, ManyAtomsKeepTheirDepthsPastTheLinearLimit) {
  // A crowded file reaches hundreds of atoms in one search.
  Molecule m;
  std::vector<PDBrec*> atoms;
  for (int i = 0; i < 200; ++i)
    atoms.push_back(m.add({.name = " C", .resSeq = i, .xyz = {0.01 * i, 0, 0}, .type = "C"}));
  BondDepths d;
  for (int i = 0; i < 150; ++i) d.set(*atoms[i], 1 + i % 3);
  for (int i = 0; i < 150; i += 7) d.set(*atoms[i], 2);  // a shorter path found later
  for (int i = 0; i < 200; ++i) {
    const int expected = i >= 150 ? 0 : i % 7 == 0 ? 2 : 1 + i % 3;
    EXPECT_EQ(d.of(*atoms[i]), expected) << i;
  }
}

TEST(BondedList, LeavesTheRecordsMarksAlone) {
  // Searches around groups prepared on different threads pass through the same
  // atoms: a search keeps its depths to itself, whatever the records hold.
  Molecule m;
  PDBrec* a = m.add({.name = " C1", .xyz = {0, 0, 0}, .type = "C"});
  PDBrec* b = m.add({.name = " C2", .xyz = {1.5, 0, 0}, .type = "C"});
  b->mark(7);
  std::list<PDBrec*> bonded;
  bondedList(*a, m.all(a), 3, {}, bonded);
  EXPECT_EQ(b->mark(), 7);
  ASSERT_EQ(bonded.size(), 1u);
  EXPECT_TRUE(bonded.front()->sameBody(*b));
  freeHandles(bonded);
}

TEST(ImpossibleCovalent, HydrogenBondsFollowGroupAndResidue) {
  Molecule m;
  PDBrec* h = m.add({.name = " HG", .resName = "SER", .resSeq = 1, .type = "Hpol"});
  PDBrec* h2 = m.add({.name = " HB2", .resName = "SER", .resSeq = 1, .type = "H"});
  PDBrec* og = m.add({.name = " OG", .resName = "SER", .resSeq = 1, .type = "O"});
  PDBrec* cb = m.add({.name = " CB", .resName = "SER", .resSeq = 1, .type = "C"});
  PDBrec* other = m.add({.name = " O", .resName = "GLY", .resSeq = 2, .type = "O"});
  const std::list<PDBrec*> group = {og, h};
  const std::list<PDBrec*> none;

  EXPECT_TRUE(impossibleCovalent(*h, *h2, none));       // two hydrogens
  EXPECT_FALSE(impossibleCovalent(*og, *cb, none));     // two heavy atoms
  EXPECT_FALSE(impossibleCovalent(*other, *cb, none));  // across residues too
  EXPECT_FALSE(impossibleCovalent(*h, *og, group));     // both in the group
  EXPECT_FALSE(impossibleCovalent(*og, *h, group));
  EXPECT_TRUE(impossibleCovalent(*h, *cb, group));      // the group's H, another heavy atom
  EXPECT_TRUE(impossibleCovalent(*cb, *h, group));
  EXPECT_FALSE(impossibleCovalent(*h2, *cb, group));    // neither in the group: same residue
  EXPECT_TRUE(impossibleCovalent(*h2, *other, group));  // other residue
}

TEST(FoundInList, ComparesRecordsByContent) {
  auto a = makeAtom({.name = " CA"});
  auto copy = makeAtom({.name = " CA"});  // another body, same bytes
  auto other = makeAtom({.name = " CB"});
  EXPECT_TRUE(foundInList(*a, {copy.get()}));
  EXPECT_FALSE(foundInList(*a, {other.get()}));
  EXPECT_FALSE(foundInList(*a, {}));
}

}  // namespace
