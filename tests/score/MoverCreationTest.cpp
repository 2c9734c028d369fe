// Creating the movers while hydrogens are built: the registry keys, the rotors of
// methyl, NH3+ and OH/SH groups, and the flips of Asn, Gln and His residues.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "MoverFixture.h"
#include "score/FlipMemo.h"
#include "score/RotDonor.h"
#include "score/RotMethyl.h"

namespace {

using Registry = MoverModel;

// --- keys ---------------------------------------------------------------------------------

TEST(MoverKeys, RotatingGroupsNameTheHeavyAtomAndTheHydrogensConformation) {
  // The hydrogen and its oxygen carry different codes here to show which one counts: the key ends
  // in the hydrogen's B. Two hydrogen conformations on one oxygen therefore become two separate
  // rotors.
  auto h = makeAtom({.name = " HG1", .resName = "THR", .resSeq = 7, .altLoc = 'B'});
  auto og1 = makeAtom({.name = " OG1", .resName = "THR", .resSeq = 7, .altLoc = 'A'});
  EXPECT_EQ(AtomPositions::rotKey(*h, *og1), " A   7 THR OG1B");
  auto ce = makeAtom({.name = " CE", .resName = "MET", .resSeq = 1, .iCode = 'C'});
  auto he1 = makeAtom({.name = " HE1", .resName = "MET", .resSeq = 1, .iCode = 'C'});
  // The insertion code has its own column right after the residue number, so residues 1 and 1C do
  // not share a key.
  EXPECT_EQ(AtomPositions::rotKey(*he1, *ce), " A   1CMET CE  ");
  // The width stays at 15 with the insertion code filled in.
  EXPECT_EQ(AtomPositions::rotKey(*he1, *ce).size(), 15u);
}

TEST(MoverKeys, FlipsNameTheResidueAndTheFlipsCodeNotTheAtoms) {
  auto nd2 = makeAtom({.name = " ND2", .resName = "ASN", .resSeq = 25, .altLoc = 'A'});
  // The code passed in takes the place of the atom's own A, so one atom can be offered to the flip
  // of any conformation.
  EXPECT_EQ(AtomPositions::flipKey(*nd2, 'B'), " A  25 ASN    B");
  EXPECT_EQ(AtomPositions::flipKey(*nd2, ' '), " A  25 ASN     ");
  // The flip key of an atom's own code is the key under which the placement
  // checks look for the flip to disable.
  EXPECT_EQ(AtomPositions::flipKey(*nd2, 'A'), AtomPositions::flipKey(*nd2));
}

TEST(MoverKeys, RotorsKeepTheResidueNumberTextFlipsDecodeIt) {
  // Hybrid-36 "A000" is residue 10000.
  auto h = makeAtom({.name = " HG", .resName = "SER"});
  auto og = makeAtom({.name = " OG", .resName = "SER"});
  // Set on the hydrogen alone, which is the atom both keys below take the residue number from. The
  // rotor key copies the four characters; the flip key writes the decoded number, whose five
  // digits make it 16 characters long instead of 15.
  h->resSeq("A000");
  EXPECT_EQ(AtomPositions::rotKey(*h, *og), " AA000 SER OG  ");
  EXPECT_EQ(AtomPositions::flipKey(*h, ' '), " A10000 SER     ");
}

// --- rotating groups ------------------------------------------------------------------------

TEST(InsertRot, TheHydrogensOfAMethylGatherInOneMoverStartingAtTheFirstOnesAngle) {
  Registry m;
  m.addResidue("MET", 1, met1Atoms());
  PDBrec* cg = m.atom(1, " CG");
  PDBrec* sd = m.atom(1, " SD");
  PDBrec* ce = m.atom(1, " CE");
  for (const char* name : {" HE1", " HE2", " HE3"})
    m.index.insertRot(*m.atom(1, name), *ce, *sd, *cg, true, true, true);

  // One key for three calls: the hydrogens have the same heavy atom and conformation, so the
  // second and third find the mover that the first one made.
  ASSERT_EQ(m.keys(), std::vector<std::string>{" A   1 MET CE  "});
  Mover* mover = m.index.findMover(" A   1 MET CE  ");
  // Checked before the cast below, which is unchecked and holds just for a mover of type 0.
  ASSERT_EQ(mover->type(), 0);
  auto* methyl = static_cast<RotMethyl*>(mover);
  EXPECT_EQ(methyl->groupName(), "methyl ");
  EXPECT_TRUE(methyl->heavyAtom().sameBody(*ce));
  EXPECT_TRUE(mover->_valid);
  EXPECT_EQ(mover->_descr, "");  // given when the movers are finalized
  // The newest hydrogen first.
  ASSERT_EQ(methyl->hydrogens().size(), 3u);
  auto it = methyl->hydrogens().begin();
  EXPECT_TRUE(it->sameBody(*m.atom(1, " HE3")));
  EXPECT_TRUE((++it)->sameBody(*m.atom(1, " HE2")));
  EXPECT_TRUE((++it)->sameBody(*m.atom(1, " HE1")));
  // HE1 lies opposite CG: 180 degrees, not HE3's -60.
  EXPECT_NEAR(std::fabs(methyl->angle()), 180.0, 0.05);
  // HE3 really stands elsewhere, so the angle above cannot have come from the last hydrogen added.
  EXPECT_NEAR(dihedral(m.atom(1, " HE3")->loc(), ce->loc(), sd->loc(), cg->loc()), -60.0, 0.1);
}

struct RotCase {
  const char* heavyType;  // atom type of the atom carrying the hydrogen
  // In the order in which insertRot takes its switches, each of which turns one kind of group on.
  bool doOHSH, doNH3, doMethyl;
  int type;               // the mover made, -1 none
  const char* message;    // written on standard error
};

class InsertRotKind : public ::testing::TestWithParam<RotCase> {};

// Builds the same small fragment for each row, changing only the heavy atom's type and the
// switches, and looks at which mover results.
TEST_P(InsertRotKind, TheHeavyAtomAndTheSwitchesChooseTheMover) {
  const RotCase& c = GetParam();
  Registry m;
  PDBrec* axis = m.add({.name = " C2", .resName = "LIG", .xyz = {0, 0, 0}});
  PDBrec* heavy = m.add({.name = " C1", .resName = "LIG", .xyz = {1.5, 0, 0}, .type = c.heavyType});
  PDBrec* ref = m.add({.name = " C3", .resName = "LIG", .xyz = {-0.5, 1.4, 0}});
  PDBrec* h = m.add({.name = " H1", .resName = "LIG", .xyz = {1.9, -0.9, 0.3}, .type = "H"});
  m.index.insertRot(*h, *heavy, *axis, *ref, c.doOHSH, c.doNH3, c.doMethyl);
  // Compared even when it is empty, so an unexpected error message fails a row that otherwise
  // gives the right mover.
  EXPECT_EQ(m.messages.str(), c.message);
  if (c.type < 0) {
    // Nothing registered, not even an empty entry that would count as a group.
    EXPECT_TRUE(m.index.movers().empty());
    return;
  }
  Mover* mover = m.index.findMover(" A   1 LIG C1  ");
  // An assertion, because the type is read through this pointer next.
  ASSERT_NE(mover, nullptr);
  EXPECT_EQ(mover->type(), c.type);
}

// Each kind of heavy atom answers to its own switch: carbon to doMethyl, nitrogen to doNH3, oxygen
// and sulphur to doOHSH. The rows ending in -1 without a message have the other two switches on,
// or one of them, and still make nothing. In the phosphorus row all switches are off and the error
// is written all the same, so that check does not depend on them.
const RotCase kRotCases[] = {
    {"C", false, false, true, 0, ""},
    {"C", true, true, false, -1, ""},
    {"N", false, true, false, 0, ""},
    {"Nacc", true, false, true, -1, ""},
    {"O", true, false, false, 1, ""},
    {"O", false, true, true, -1, ""},
    {"S", true, false, false, 1, ""},
    // Selenium and phosphorus accept no hydrogen bond: no donor rotor on them.
    {"Se", true, true, true, -1,
     "*error* insertRot(heavy atom( A   1 LIG C1  ) not Carbon and not ACCEPTOR)\n"},
    {"P", false, false, false, -1,
     "*error* insertRot(heavy atom( A   1 LIG C1  ) not Carbon and not ACCEPTOR)\n"},
};

INSTANTIATE_TEST_SUITE_P(Kinds, InsertRotKind, ::testing::ValuesIn(kRotCases));

TEST(InsertRot, AnOxygenTypedWithoutAcceptorFlagGetsNoDonor) {
  Registry m;
  PDBrec* axis = m.add({.name = " C2", .resName = "LIG", .xyz = {0, 0, 0}});
  PDBrec* o = m.add({.name = " O1", .resName = "LIG", .xyz = {1.4, 0, 0}, .type = "O"});
  PDBrec* ref = m.add({.name = " C3", .resName = "LIG", .xyz = {-0.5, 1.4, 0}});
  PDBrec* h = m.add({.name = " H1", .resName = "LIG", .xyz = {1.7, -0.9, 0}, .type = "Hpol"});
  // Replaces the element data by a set without flags. The oxygen in the table above gets a donor
  // rotor with doOHSH on, so it is the flag and not the element that decides.
  o->elem(ElementInfo(8, "O", "oxygen", 1.4f, 1.5f, 0.66f, "red", 0));
  m.index.insertRot(*h, *o, *axis, *ref, true, true, true);
  EXPECT_EQ(m.messages.str(),
            "*error* insertRot(heavy atom( A   1 LIG O1  ) not Carbon and not ACCEPTOR)\n");
  EXPECT_TRUE(m.index.movers().empty());
}

TEST(InsertRot, ALaterHydrogenJoinsOnlyWhenItsKindOfGroupIsWanted) {
  Registry m;
  m.addResidue("MET", 1, met1Atoms());
  PDBrec* cg = m.atom(1, " CG");
  PDBrec* sd = m.atom(1, " SD");
  PDBrec* ce = m.atom(1, " CE");
  // Makes the methyl from HE1 with the methyl switch alone.
  m.index.insertRot(*m.atom(1, " HE1"), *ce, *sd, *cg, false, false, true);
  // Only OH/SH rotation asked for: the methyl exists but gets no hydrogen.
  m.index.insertRot(*m.atom(1, " HE2"), *ce, *sd, *cg, true, false, false);
  // HE3 joins although the methyl switch is off: for a rotor of this type that already exists, the
  // NH3 switch is enough.
  m.index.insertRot(*m.atom(1, " HE3"), *ce, *sd, *cg, false, true, false);
  auto* methyl = static_cast<RotMethyl*>(m.index.findMover(" A   1 MET CE  "));
  // HE1 and HE3; the HE2 offered in between was passed over without a message.
  ASSERT_EQ(methyl->hydrogens().size(), 2u);
  EXPECT_TRUE(methyl->hydrogens().front().sameBody(*m.atom(1, " HE3")));

  // A hydroxyl hydrogen joins its donor only when OH/SH rotation is wanted.
  PDBrec* cb = m.add({.name = " CB", .resName = "SER", .resSeq = 2, .xyz = {0, 0, 5}});
  PDBrec* ca = m.add({.name = " CA", .resName = "SER", .resSeq = 2, .xyz = {-0.5, 1.4, 5}});
  PDBrec* og = m.add({.name = " OG", .resName = "SER", .resSeq = 2, .xyz = {1.4, 0, 5},
                      .type = "O"});
  PDBrec* hg = m.add({.name = " HG", .resName = "SER", .resSeq = 2, .xyz = {1.7, -0.9, 5},
                      .type = "Hpol"});
  m.index.insertRot(*hg, *og, *cb, *ca, true, false, false);
  // The same hydrogen is offered again with the two other switches on. Were it accepted, the donor
  // would hold it twice and the count below would be 2.
  m.index.insertRot(*hg, *og, *cb, *ca, false, true, true);
  auto* donor = static_cast<RotDonor*>(m.index.findMover(" A   2 SER OG  "));
  ASSERT_NE(donor, nullptr);
  EXPECT_EQ(donor->hydrogens().size(), 1u);
}

TEST(InsertRot, AnotherKindOfGroupUnderTheKeyIsReported) {
  Registry m;
  m.addResidue("MET", 1, met1Atoms());
  auto flip = std::make_unique<FlipMemo>("ASN", false, false, false);
  // The address is taken before ownership passes to the registry, so that the mover found later
  // can be compared with it.
  Mover* other = flip.get();
  ASSERT_TRUE(m.index.insertMover(" A   1 MET CE  ", std::move(flip)));
  m.index.insertRot(*m.atom(1, " HE1"), *m.atom(1, " CE"), *m.atom(1, " SD"), *m.atom(1, " CG"),
                    true, true, true);
  // The number in the message is the type of the mover that occupies the key, here 2 for a flip.
  EXPECT_EQ(m.messages.str(), "*error* insertRot(hr, 2)\n");
  // The occupant stays and the hydrogen is dropped; nothing in the registry is replaced.
  EXPECT_EQ(m.index.findMover(" A   1 MET CE  "), other);
}

TEST(InsertRot, AnEmptyRegistryEntryIsFilled) {
  Registry m;
  m.addResidue("MET", 1, met1Atoms());
  // The registry accepts a key with no mover behind it. Such an entry is treated as free, not as a
  // group of another kind.
  ASSERT_TRUE(m.index.insertMover(" A   1 MET CE  ", nullptr));
  m.index.insertRot(*m.atom(1, " HE1"), *m.atom(1, " CE"), *m.atom(1, " SD"), *m.atom(1, " CG"),
                    true, true, true);
  Mover* mover = m.index.findMover(" A   1 MET CE  ");
  ASSERT_NE(mover, nullptr);
  EXPECT_EQ(mover->type(), 0);
}

// With only the first conformation wanted, a group is made only when its
// hydrogen, heavy atom and axis atom are all seen; the dihedral reference atom
// may be of any conformation.
struct HiddenCase {
  // Codes of the hydrogen, its heavy atom, the axis atom and the dihedral reference, in that
  // order.
  char hAlt, c1Alt, c2Alt, c3Alt;
  bool made;
};

class InsertRotConformation : public ::testing::TestWithParam<HiddenCase> {};

TEST_P(InsertRotConformation, OnlyAGroupsNeedSeenAtoms) {
  const HiddenCase& c = GetParam();
  ScoreSettings s;
  // Has to be set before the model is built, since the settings are handed to its constructor.
  s.onlyA = true;
  Registry m(s);
  PDBrec* axis = m.add({.name = " CB", .resName = "SER", .xyz = {0, 0, 0}, .altLoc = c.c2Alt});
  PDBrec* ref = m.add({.name = " CA", .resName = "SER", .xyz = {-0.5, 1.4, 0}, .altLoc = c.c3Alt});
  PDBrec* og = m.add({.name = " OG", .resName = "SER", .xyz = {1.4, 0, 0}, .type = "O",
                      .altLoc = c.c1Alt});
  PDBrec* hg = m.add({.name = " HG", .resName = "SER", .xyz = {1.7, -0.9, 0}, .type = "Hpol",
                      .altLoc = c.hAlt});
  m.index.insertRot(*hg, *og, *axis, *ref, true, true, true);
  EXPECT_EQ(m.index.movers().size(), c.made ? 1u : 0u);
}

// A single B moves through the four positions: in the first three it prevents the group, in the
// last it makes no difference. Blank codes count as seen, and so does a lower-case a.
const HiddenCase kHidden[] = {
    {'A', 'A', 'A', 'A', true},  {'B', 'A', ' ', ' ', false}, {' ', 'B', ' ', ' ', false},
    {' ', ' ', 'B', ' ', false}, {' ', ' ', ' ', 'B', true},  {'a', 'a', ' ', ' ', true},
};

INSTANTIATE_TEST_SUITE_P(Conformations, InsertRotConformation, ::testing::ValuesIn(kHidden));

// --- flips -----------------------------------------------------------------------------------

TEST(InsertFlipResidue, AResidueWithoutConformationsGetsOneFlipUnderTheBlankCode) {
  Registry m;
  // The carbon of the residue before, which bears the same atom name as one of the flip's own
  // atoms.
  m.add({.name = " C", .resName = "ALA", .resSeq = 24, .xyz = {34.6, 21.0, 15.2}});
  m.addResidue("ASN", 25, asn25Atoms());
  std::unique_ptr<ResBlk> asn = m.block(25);
  // The walk indexes the previous residue's carbon in the block; it is not part
  // of the flip.
  asn->add("- C", m.atom(24, " C"));

  // The result lists the codes for which flips exist, here just the blank one. It is kept by
  // callers to offer hydrogens built later to the same flips.
  EXPECT_EQ(m.index.insertFlip(*asn), std::list<char>{' '});
  ASSERT_EQ(m.keys(), std::vector<std::string>{" A  25 ASN     "});
  Mover* mover = m.index.findMover(" A  25 ASN     ");
  ASSERT_EQ(mover->type(), 2);
  EXPECT_EQ(mover->_descr, " A  25 ASN     ");
  EXPECT_TRUE(mover->_valid);
  EXPECT_TRUE(mover->isComplete());
  auto* flip = static_cast<FlipMemo*>(mover);
  // Called before pointAtom(), which these tests use on finalized flips.
  flip->finalize(3, false, false, false, m.index, m.dots);
  EXPECT_TRUE(flip->pointAtom(1).sameBody(*m.atom(25, " OD1")));
  // Point 10 is the residue's own carbon. Had the entry from residue 24 been taken into the flip,
  // it could stand here in its place.
  EXPECT_TRUE(flip->pointAtom(10).sameBody(*m.atom(25, " C")));
}

TEST(InsertFlipResidue, EachConformationGetsAFlipOfItsOwnAtomsAndTheSharedOnes) {
  Registry m;
  // The last argument splits the two amide atoms into conformations A and B; the rest of the
  // residue stays without a code.
  m.addResidue("ASN", 25, asn25Atoms(), {}, {" OD1", " ND2"});
  std::unique_ptr<ResBlk> asn = m.block(25);
  // Codes in reverse order of first appearance.
  EXPECT_EQ(m.index.insertFlip(*asn), (std::list<char>{'B', 'A'}));
  // The registry lists its keys in sorted order, so A comes before B here whatever order the flips
  // were made in.
  ASSERT_EQ(m.keys(), (std::vector<std::string>{" A  25 ASN    A", " A  25 ASN    B"}));
  for (const char code : {'A', 'B'}) {
    auto* flip = static_cast<FlipMemo*>(m.index.findMover(std::string(" A  25 ASN    ") + code));
    ASSERT_TRUE(flip->isComplete()) << code;
    EXPECT_EQ(flip->_descr, std::string(" A  25 ASN    ") + code);
    flip->finalize(3, false, false, false, m.index, m.dots);
    EXPECT_TRUE(flip->pointAtom(1).sameBody(*m.atom(25, " OD1", code))) << code;
    EXPECT_TRUE(flip->pointAtom(2).sameBody(*m.atom(25, " ND2", code))) << code;
    // CG has no code of its own, so both flips must point to the same atom.
    EXPECT_TRUE(flip->pointAtom(5).sameBody(*m.atom(25, " CG"))) << code;
  }
}

TEST(InsertFlipResidue, OnlyAHidesTheOtherConformationsAtoms) {
  ScoreSettings s;
  s.onlyA = true;
  Registry m(s);
  m.addResidue("ASN", 25, asn25Atoms(), {}, {" OD1", " ND2"});
  // Code B is still reported and its flip still registered; what the setting leaves out is the
  // atoms marked B.
  EXPECT_EQ(m.index.insertFlip(*m.block(25)), (std::list<char>{'B', 'A'}));
  // The A flip finds its own oxygen and nitrogen besides the shared atoms, so nothing is missing.
  EXPECT_TRUE(m.index.findMover(" A  25 ASN    A")->isComplete());
  // The B flip holds the shared atoms only.
  EXPECT_FALSE(m.index.findMover(" A  25 ASN    B")->isComplete());
}

TEST(InsertFlipResidue, AResidueThatCannotFlipGetsNothing) {
  Registry m;
  // The atoms are those of an asparagine and just the residue name differs, which shows that the
  // name decides.
  m.addResidue("ASP", 25, asn25Atoms());
  EXPECT_TRUE(m.index.insertFlip(*m.block(25)).empty());
  EXPECT_TRUE(m.index.movers().empty());
}

TEST(InsertFlipResidue, AnotherKindOfGroupUnderTheKeyIsReported) {
  Registry m;
  m.addResidue("ASN", 25, asn25Atoms());
  ASSERT_TRUE(m.index.insertMover(
      " A  25 ASN     ", std::make_unique<RotMethyl>(Point3d(), Point3d(1, 0, 0), 180.0,
                                                     *m.atom(25, " CB"))));
  // An empty list although the residue can flip, so no hydrogen would be offered to the rotor that
  // occupies the key. The 0 in the message below is that rotor's type.
  EXPECT_TRUE(m.index.insertFlip(*m.block(25)).empty());
  EXPECT_EQ(m.messages.str(), "*error* insertFlip(rblk, 0)\n");
}

TEST(InsertFlipHydrogen, NewHydrogensCompleteTheFlipsOfTheirConformations) {
  Registry m;
  // Both amide hydrogens are left out, as in a structure read without hydrogens, and the oxygen
  // and nitrogen come in two conformations.
  m.addResidue("ASN", 25, asn25Atoms(), {"HD21", "HD22"}, {" OD1", " ND2"});
  const std::list<char> codes = m.index.insertFlip(*m.block(25));
  ASSERT_EQ(codes, (std::list<char>{'B', 'A'}));
  Mover* flipA = m.index.findMover(" A  25 ASN    A");
  Mover* flipB = m.index.findMover(" A  25 ASN    B");
  // Checks the starting point: incomplete before the hydrogens are offered.
  ASSERT_FALSE(flipA->isComplete());

  // A hydrogen without a code belongs to both flips, one with code A to A only.
  PDBrec* hd21 = m.add({.name = "HD21", .resName = "ASN", .resSeq = 25, .type = "Hpol"});
  PDBrec* hd22 = m.add({.name = "HD22", .resName = "ASN", .resSeq = 25, .type = "Hpol",
                        .altLoc = 'A'});
  // The codes that the residue's own call returned are passed on, since the hydrogen alone, with
  // its blank code, does not tell which flips exist.
  m.index.insertFlip(hd21, codes);
  m.index.insertFlip(hd22, codes);
  EXPECT_TRUE(flipA->isComplete());
  // B received HD21 but not HD22, so one atom is still missing.
  EXPECT_FALSE(flipB->isComplete());
  // Offering hydrogens added no third mover, for instance one under the blank code of HD21.
  EXPECT_EQ(m.index.movers().size(), 2u);
}

TEST(InsertFlipHydrogen, AFlipFirstMadeForAHydrogenIsRegisteredWithoutDescription) {
  Registry m;
  PDBrec* he2 = m.add({.name = " HE2", .resName = "HIS", .resSeq = 68, .type = "Hpol"});
  // No flip exists yet under this key, so the hydrogen's call makes and registers one itself.
  // Unlike a flip made from a residue block, it carries no description.
  m.index.insertFlip(he2, {' '});
  Mover* flip = m.index.findMover(" A  68 HIS     ");
  ASSERT_NE(flip, nullptr);
  EXPECT_EQ(flip->type(), 2);
  EXPECT_EQ(flip->_descr, "");
}

TEST(InsertFlipHydrogen, HiddenConformationsAndOtherGroupsUnderTheKey) {
  ScoreSettings s;
  s.onlyA = true;
  Registry m(s);
  PDBrec* hidden = m.add({.name = " HE2", .resName = "HIS", .resSeq = 68, .type = "Hpol",
                          .altLoc = 'B'});
  // An unseen hydrogen is turned away before a mover is made for it, so the registry stays empty.
  m.index.insertFlip(hidden, {'B'});
  EXPECT_TRUE(m.index.movers().empty());

  PDBrec* hd1 = m.add({.name = " HD1", .resName = "HIS", .resSeq = 68, .type = "Hpol"});
  // Puts a rotor under the blank code's key, which is the first code offered below.
  ASSERT_TRUE(m.index.insertMover(
      " A  68 HIS     ",
      std::make_unique<RotMethyl>(Point3d(), Point3d(1, 0, 0), 180.0, *hd1)));
  m.index.insertFlip(hd1, {' ', 'A'});
  // The first mismatch ends the offer.
  EXPECT_EQ(m.messages.str(), "*error* insertFlip(hr, 0)\n");
  // Code A comes second in the list and its key is free, so a flip would stand there if the call
  // had gone on.
  EXPECT_EQ(m.index.findMover(" A  68 HIS    A"), nullptr);
}

TEST(InsertFlipHydrogen, AHisBecomesCompleteOnceBothRingNHydrogensAreBuilt) {
  Registry m;
  m.addResidue("HIS", 68, his68Atoms(), {" HD1", " HE2"});
  const std::list<char> codes = m.index.insertFlip(*m.block(68));
  Mover* flip = m.index.findMover(" A  68 HIS     ");
  ASSERT_NE(flip, nullptr);
  EXPECT_FALSE(flip->isComplete());
  // The coordinates are taken by position in the fixture's atom list, HD1 at index 10 and HE2 at
  // index 13, so changing the order of that list changes what this test places.
  const auto& his = his68Atoms();
  PDBrec* hd1 = m.add({.name = " HD1", .resName = "HIS", .resSeq = 68, .xyz = his[10].xyz,
                       .type = "Hpol"});
  m.index.insertFlip(hd1, codes);
  // One ring hydrogen is not enough: the states with and without each of them need both to be
  // there.
  EXPECT_FALSE(flip->isComplete());
  PDBrec* he2 = m.add({.name = " HE2", .resName = "HIS", .resSeq = 68, .xyz = his[13].xyz,
                       .type = "Hpol"});
  m.index.insertFlip(he2, codes);
  EXPECT_TRUE(flip->isComplete());
}

}  // namespace

// --- a real entry ------------------------------------------------------------------------------

// Crambin at 0.54 angstrom (1ejg) comes with hydrogens; two of its three
// asparagines are in two conformations.
TEST(InsertFlipEntry, TheAsparaginesOfCrambinGetOneCompleteFlipPerConformation) {
  Registry m;
  std::ifstream in(std::string(HAPSEL_TEST_DATA) + "/1ejg.pdb");
  // Stops here when the file is missing, instead of comparing the empty result of a loop that read
  // nothing.
  ASSERT_TRUE(in.is_open());
  std::string line;
  while (std::getline(in, line)) {
    // The search is tied to position 0, so it tests for a line that begins with the record name;
    // all other records are skipped.
    if (line.rfind("ATOM", 0) != 0 && line.rfind("HETATM", 0) != 0) continue;
    // The list owns the records and the grid is given a plain pointer to the one just added.
    m.records.push_back(std::make_unique<PDBrec>(PDB(line.c_str())));
    m.index.put(m.records.back().get());
  }
  std::map<int, std::list<char>> codes;
  PDBrecList::iterator pos = m.records.begin();
  while (pos != m.records.end()) {
    // Building the block moves pos on to the next residue, which is what ends the loop, as nothing
    // else here advances it.
    ResBlk blk(m.records, pos);
    if (!blk.hasAtoms()) continue;
    const std::list<char> c = m.index.insertFlip(blk);
    // Residues without a flip are left out, so the map compared below holds asparagines and
    // nothing else.
    if (!c.empty()) codes[blk.firstRec().resno()] = c;
  }
  // Residues 12 and 46 have two conformations and give B before A, the reverse of their first
  // appearance; residue 14 has one, under the blank code.
  EXPECT_EQ(codes, (std::map<int, std::list<char>>{{12, {'B', 'A'}}, {14, {' '}}, {46, {'B', 'A'}}}));
  ASSERT_EQ(m.keys(), (std::vector<std::string>{" A  12 ASN    A", " A  12 ASN    B",
                                                " A  14 ASN     ", " A  46 ASN    A", " A  46 ASN    B"}));
  for (const auto& [key, mover] : m.index.movers()) {
    // The key is added to the failure message, as the loop covers five flips.
    ASSERT_TRUE(mover->isComplete()) << key;
    auto* flip = static_cast<FlipMemo*>(mover);
    flip->finalize(3, false, false, false, m.index, m.dots);
    // The last character of a flip key is the conformation code, so it tells which atoms this flip
    // must hold.
    const char code = key.back();
    // The conformation's own side chain, the shared backbone.
    for (int point : {1, 2, 3, 4, 5}) EXPECT_EQ(flip->pointAtom(point).alt(), code) << key;
    EXPECT_EQ(flip->pointAtom(9).alt(), ' ') << key;   // N
    EXPECT_EQ(flip->pointAtom(10).alt(), ' ') << key;  // C
  }
}
