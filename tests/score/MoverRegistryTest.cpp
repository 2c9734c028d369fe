// The mover registry of the position index, metal points, and the mover base
// class's bookkeeping.
#include <gtest/gtest.h>

#include "model/ResBlk.h"
#include "score/FlipMemo.h"
#include "InertMover.h"
#include "ScoreAtoms.h"

namespace {

// The expected string has fixed columns: chain (2), residue number right-aligned (4), insertion
// code (1), residue name (3), four blanks where an atom name would go, then the conformation (1).
// Residue 12 with insertion code C gives " A", "  12", "C", "HIS", four blanks and "B". Keeping
// the name blank lets each atom of a residue and conformation lead to the same key.
TEST(FlipKey, ChainNumberInsertionResidueBlankNameAndConformation) {
  auto a = makeAtom({.name = " ND1", .resName = "HIS", .resSeq = 12, .altLoc = 'B', .iCode = 'C'});
  EXPECT_EQ(AtomPositions::flipKey(*a), " A  12CHIS    B");
  // Four digits fill the number field, so nothing separates them from the chain; the blank after
  // them is the missing insertion code.
  auto wide = makeAtom({.name = " OD1", .resName = "ASN", .resSeq = 9999});
  EXPECT_EQ(AtomPositions::flipKey(*wide), " A9999 ASN     ");
}

TEST(DoNotAdjust, DisablesTheFlipOfTheAtomsResidueAndConformationOnly) {
  TestModel m;
  auto nd1 = makeAtom({.name = " ND1", .resName = "HIS", .resSeq = 12});
  auto otherConf = makeAtom({.name = " ND1", .resName = "HIS", .resSeq = 12, .altLoc = 'B'});
  // The index takes ownership on insertion; these raw pointers only observe the movers and stay
  // usable while m lives. The ASSERTs stop the test if an insertion is refused, before a pointer
  // is read.
  auto* flip = new InertMover;
  auto* flipB = new InertMover;
  auto* rotor = new InertMover;
  ASSERT_TRUE(m.index.insertMover(AtomPositions::flipKey(*nd1), std::unique_ptr<Mover>(flip)));
  ASSERT_TRUE(m.index.insertMover(AtomPositions::flipKey(*otherConf), std::unique_ptr<Mover>(flipB)));
  // A rotating group's key names its heavy atom.
  ASSERT_TRUE(m.index.insertMover(" A  12 HIS  CB ", std::unique_ptr<Mover>(rotor)));

  // A hydrogen is passed although the key was built from ND1: both give " A  12 HIS     ", so the
  // flip is found. The conformation B key differs in its last column and the rotor's in the name
  // columns.
  auto hd1 = makeAtom({.name = " HD1", .resName = "HIS", .resSeq = 12, .type = "Hpol"});
  m.index.doNotAdjust(*hd1);
  EXPECT_FALSE(flip->_valid);
  EXPECT_TRUE(flipB->_valid);
  EXPECT_TRUE(rotor->_valid);

  // Nothing registered for another residue: nothing happens.
  auto elsewhere = makeAtom({.name = " ND1", .resName = "HIS", .resSeq = 13});
  m.index.doNotAdjust(*elsewhere);
}

TEST(DoNotAdjust, ToleratesAnEmptyRegistryEntry) {
  TestModel m;
  auto a = makeAtom({.name = " OD1", .resName = "ASN", .resSeq = 3});
  // A null mover still takes up the key and counts as inserted, so doNotAdjust finds an entry with
  // nothing behind it to mark invalid.
  ASSERT_TRUE(m.index.insertMover(AtomPositions::flipKey(*a), nullptr));
  m.index.doNotAdjust(*a);
  EXPECT_EQ(m.index.findMover(AtomPositions::flipKey(*a)), nullptr);
}

TEST(MoverRegistry, AKeyHoldsOneMover) {
  TestModel m;
  auto* first = new InertMover;
  EXPECT_TRUE(m.index.insertMover("k", std::unique_ptr<Mover>(first)));
  // The refused insertion leaves the first mover in place, which the address comparison below
  // confirms.
  EXPECT_FALSE(m.index.insertMover("k", std::make_unique<InertMover>()));
  EXPECT_EQ(m.index.findMover("k"), first);
  EXPECT_EQ(m.index.movers().size(), 1u);
}

TEST(ManageMetals, MetalAtomsBecomeExcludedPointsNewestFirst) {
  PDBrecList records;
  for (const TestAtom& a : {TestAtom{.name = "ZN", .resName = "ZN", .resSeq = 1, .xyz = {1, 2, 3}, .type = "Zn", .kind = "HETATM"},
                            TestAtom{.name = " O", .resName = "ZN", .resSeq = 1, .xyz = {4, 5, 6}, .type = "O", .kind = "HETATM"},
                            TestAtom{.name = "ZN", .resName = "ZN", .resSeq = 1, .xyz = {7, 8, 9}, .type = "Zn", .altLoc = 'B', .kind = "HETATM"}})
    records.push_back(makeAtom(a));
  // ResBlk advances the iterator it is given past the residue it reads, so it needs a named
  // variable. All three records share residue 1 and land in one block.
  auto pos = records.begin();
  ResBlk blk(records, pos);

  TestModel m;
  m.index.manageMetals(blk);
  const auto& points = m.index.excludedPoints();
  // The size must hold before front() and back() are called, as both are undefined on an empty
  // list. Two points from three records means the oxygen was passed over.
  ASSERT_EQ(points.size(), 2u);
  // The atom index keeps file order for one name: the B conformation came last,
  // so its point is at the front.
  EXPECT_EQ(points.front()->loc(), Point3d(7, 8, 9));
  EXPECT_EQ(points.back()->loc(), Point3d(1, 2, 3));
  for (const BumperPoint* b : points) {
    EXPECT_FLOAT_EQ(b->vdwRad(), 0.71f);
    EXPECT_EQ(b->moverId(), 0);
    EXPECT_EQ(b->pointId(), 0);
    EXPECT_TRUE(b->active());
  }
}

TEST(FlipMemo, FlippableHeavyAtomsByResidueAndAtomName) {
  struct Case {
    const char* res;
    const char* atom;
    bool flippable;
  };
  // Names must match exactly, in case and padding: "his" and the unpadded "ND1" are not flippable.
  // The residue matters too, as OD1 counts in ASN but not in GLN or ASP.
  const Case cases[] = {
      {"HIS", " ND1", true}, {"HIS", " CD2", true}, {"HIS", " CE1", true}, {"HIS", " NE2", true},
      {"HIS", " CG", false}, {"HIS", " HD1", false}, {"ASN", " OD1", true}, {"ASN", " ND2", true},
      {"ASN", " CG", false}, {"GLN", " OE1", true}, {"GLN", " NE2", true}, {"GLN", " OD1", false},
      {"ASP", " OD1", false}, {"his", " ND1", false}, {"HIS", "ND1", false},
  };
  for (const Case& c : cases) {
    // Each bit of settings drives one flag, so 0 to 7 covers all combinations; 5, for example,
    // sets xplor and bb but not old. The answer must not depend on them.
    for (int settings = 0; settings < 8; ++settings) {
      const bool xplor = settings & 1, old = settings & 2, bb = settings & 4;
      EXPECT_EQ(FlipMemo::isHBDonorOrAcceptorFlipped(c.res, c.atom, xplor, old, bb), c.flippable)
          << c.res << ":" << c.atom << " settings " << settings;
    }
  }
  auto rec = makeAtom({.name = " NE2", .resName = "GLN", .type = "N"});
  EXPECT_TRUE(FlipMemo::isHBDonorOrAcceptorFlipped(*rec, false, false, false));
}

TEST(Mover, FlipMaxScoreKeepsTheFirstOfEqualScores) {
  InertMover m;
  EXPECT_EQ(m._flipMaxScore[0], Mover::LowestScore);
  EXPECT_EQ(m._flipMaxScore[1], Mover::LowestScore);
  m.trackFlipMaxScore(1, 2.0, true);
  // An equal score does not replace the stored one, so the bad-bump flag from the first call stays
  // true. Only the higher 3.0 below overwrites score and flag together.
  m.trackFlipMaxScore(1, 2.0, false);
  EXPECT_EQ(m._flipMaxScore[1], 2.0);
  EXPECT_TRUE(m._flipMaxBadBump[1]);
  m.trackFlipMaxScore(1, 3.0, false);
  EXPECT_FALSE(m._flipMaxBadBump[1]);
  // Each orientation has its own slot: tracking orientation 1 leaves slot 0 at its starting value.
  EXPECT_EQ(m._flipMaxScore[0], Mover::LowestScore);
  m.resetFlipMaxScore(1);
  EXPECT_EQ(m._flipMaxScore[1], Mover::LowestScore);
}

}  // namespace
