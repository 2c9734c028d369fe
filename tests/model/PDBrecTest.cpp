// Atom record handles: body sharing, clone, typing on construction (element,
// ambiguous amide names, charge flags), water test and atom keys.
#include "model/PDBrec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "AtomLines.h"

namespace {

// --- handle sharing --------------------------------------------------------

TEST(PDBrecHandle, CopiesShareOneBodyAndSeeEachOthersChanges) {
  PDBrec a = atomRec({});
  EXPECT_EQ(a.useCount(), 1);
  {
    PDBrec b = a;
    EXPECT_TRUE(b.sameBody(a));
    EXPECT_EQ(a.useCount(), 2);
    // Each change is made through b and read back through a, so a field stored in the handle
    // instead of the shared body would fail here.
    b.loc(Point3d(1.5, -2.0, 3.25));
    b.mark(7);
    b.valid(false);
    b.flags(PDBrec::POSITIVE_CHARGE);
    b.atomname(" CB");
    EXPECT_EQ(a.loc(), Point3d(1.5, -2.0, 3.25));
    EXPECT_EQ(a.mark(), 7);
    EXPECT_FALSE(a.valid());
    EXPECT_EQ(a.flags(), PDBrec::POSITIVE_CHARGE);
    EXPECT_STREQ(a.atomname(), " CB");
  }
  // The copy is gone, the body stays with the last handle.
  EXPECT_EQ(a.useCount(), 1);
  EXPECT_EQ(a.x(), 1.5);
}

TEST(PDBrecHandle, AssignmentMovesToTheSourceBodyAndReleasesItsOwn) {
  PDBrec a = atomRec({.name = " N  "});
  PDBrec b = atomRec({.name = " O  "});
  // This extra handle keeps the first body of b alive, so that its count can still be read after b
  // has moved on.
  PDBrec keepB = b;
  EXPECT_EQ(b.useCount(), 2);

  b = a;
  EXPECT_TRUE(b.sameBody(a));
  EXPECT_EQ(a.useCount(), 2);
  EXPECT_EQ(keepB.useCount(), 1);  // b let go of its old body
  EXPECT_STREQ(keepB.atomname(), " O");
  EXPECT_STREQ(b.atomname(), " N");

  PDBrec& self = b;
  b = self;  // self-assignment keeps the body alive
  // One share is given up and one taken, so the count has to stay at 2, for a and b.
  EXPECT_EQ(a.useCount(), 2);
  EXPECT_STREQ(b.atomname(), " N");
}

TEST(PDBrecHandle, HandlesOwnedThroughAListOutliveTheRecordThatMadeThem) {
  auto owned = std::make_unique<PDBrec>(atomRec({}));
  // The copy takes a share of the body, so resetting the owner destroys one handle and leaves the
  // body to the other.
  PDBrec index = *owned;  // e.g. the position index's own handle
  owned.reset();          // the record list is released first
  EXPECT_EQ(index.useCount(), 1);
  EXPECT_STREQ(index.resname(), "ALA");
}

TEST(PDBrecHandle, DefaultRecordIsEmptyUnknownAndInvalid) {
  PDBrec r;
  EXPECT_EQ(r.type(), PDB::UNKNOWN);
  EXPECT_EQ(r.elem().atomicNumber(), 0);
  EXPECT_EQ(r.elem().name(), "?");
  EXPECT_EQ(r.elem().fullName(), "unknown");
  // The unknown element has a name, a radius and a colour of its own, so elem() can be read on a
  // record that was never filled.
  EXPECT_EQ(r.elem().explicitHRadius(), 0.0f);
  EXPECT_EQ(r.elem().color(), "magenta");
  EXPECT_EQ(r.elem().flags(), 0);
  EXPECT_FALSE(r.valid());
  EXPECT_EQ(r.mark(), 0);
  EXPECT_EQ(r.flags(), 0);
  EXPECT_EQ(r.useCount(), 1);
}

// --- clone -----------------------------------------------------------------

TEST(PDBrecClone, IntoDefaultRecordGivesValidCopyWithFreshState) {
  PDBrec src = atomRec({.name = " NZ ", .resName = "LYS", .x = 4, .y = 5, .z = 6});
  // The source gets a mark and, as the next line confirms, a charge flag, so the zeros expected in
  // the copy show that neither is carried over.
  src.mark(3);
  ASSERT_EQ(src.flags(), PDBrec::POSITIVE_CHARGE);

  PDBrec h;
  PDBrec other = h;  // a second handle on the destination body
  // The contents are written into the body that h already has; h is not pointed at another one.
  // That is why the second handle, other, sees the new position (4, 5, 6). The false asks for
  // fresh state: valid, mark 0 and no flags.
  src.clone(h, false);

  EXPECT_FALSE(h.sameBody(src));  // the destination keeps its own body
  EXPECT_TRUE(other.sameBody(h));
  EXPECT_TRUE(h.valid());
  EXPECT_EQ(h.mark(), 0);
  EXPECT_EQ(h.flags(), 0);
  // The raw record is compared here, before the changes further down make the two differ.
  EXPECT_EQ(PDB::byteCmp(h.record(), src.record()), 0);
  EXPECT_TRUE(h.elem().sameRep(src.elem()));
  EXPECT_EQ(h.elem().atomicNumber(), 7);
  EXPECT_EQ(other.loc(), Point3d(4, 5, 6));

  // The copy is independent of the source afterwards.
  h.atomname(" HZ1");
  h.loc(Point3d(0, 0, 0));
  EXPECT_STREQ(src.atomname(), " NZ");
  EXPECT_EQ(src.loc(), Point3d(4, 5, 6));
}

TEST(PDBrecClone, KeepStateLeavesDestinationMarkValidityAndFlags) {
  PDBrec src = atomRec({.name = " OXT", .resName = "GLY"});
  PDBrec dest;
  dest.mark(11);
  dest.flags(PDBrec::NAME_MODIFIED);
  // With true only the record and its element are copied. The destination began as a default
  // record, hence invalid, and it stays invalid even though the source is valid; mark 11 and
  // NAME_MODIFIED also survive.
  src.clone(&dest, true);
  EXPECT_FALSE(dest.valid());
  EXPECT_EQ(dest.mark(), 11);
  EXPECT_EQ(dest.flags(), PDBrec::NAME_MODIFIED);
  EXPECT_STREQ(dest.atomname(), " OXT");
  EXPECT_EQ(dest.elem().atomicNumber(), 8);
}

// --- typing on construction -------------------------------------------------

struct TypingCase {
  // The first three fields are written into the input line; those starting with "want" are
  // compared with the record built from it.
  const char* kind;
  const char* name;
  const char* resName;
  const char* wantName;        // atom name after the amide fix-up
  int wantAtomicNumber;
  int wantFlags;
  const char* wantAnnotation;  // the fix-up's mark
};

class PDBrecTyping : public ::testing::TestWithParam<TypingCase> {};

TEST_P(PDBrecTyping, FixesAmbiguousNamesGuessesElementAndSetsChargeFlags) {
  const TypingCase& c = GetParam();
  ::testing::internal::CaptureStderr();  // element guesses may warn
  // The typing is done by the constructor, so the capture has to be open before the record is
  // made. Fields not named here keep the AtomSpec defaults.
  PDBrec r = atomRec({.name = c.name, .resName = c.resName, .kind = c.kind});
  ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(r.valid());
  EXPECT_EQ(r.mark(), 0);
  EXPECT_STREQ(r.atomname(), c.wantName);
  EXPECT_EQ(r.elem().atomicNumber(), c.wantAtomicNumber);
  // The flags are compared as a whole value and not as a mask, so an unexpected extra flag fails
  // too.
  EXPECT_EQ(r.flags(), c.wantFlags);
  EXPECT_STREQ(r.annotation(), c.wantAnnotation);
}

constexpr int Renamed = PDBrec::NAME_MODIFIED;
constexpr int Neg = PDBrec::NEGATIVE_CHARGE;
constexpr int Pos = PDBrec::POSITIVE_CHARGE;

// In Asn and Gln the final digit decides what an ambiguous A becomes: AD1 turns into OD1, oxygen,
// marked "A>O", and AD2 into ND2, nitrogen, marked "A>N". Charge depends on the residue as well as
// the atom name: OD1 is negative in Asp and has no flag in Asn.
INSTANTIATE_TEST_SUITE_P(
    Cases, PDBrecTyping,
    ::testing::Values(
        TypingCase{"ATOM", " CA ", "ALA", " CA", 6, 0, ""},
        TypingCase{"ATOM", " AD1", "ASN", " OD1", 8, Renamed, "A>O"},
        TypingCase{"ATOM", " AD2", "GLN", " ND2", 7, Renamed, "A>N"},
        TypingCase{"ATOM", " AE1", "GLN", " OE1", 8, Renamed, "A>O"},
        // Outside Asn and Gln the name stays; the guess still reads A2 as N.
        TypingCase{"ATOM", " AD2", "HIS", " AD2", 7, 0, ""},
        TypingCase{"ATOM", " NZ ", "LYS", " NZ", 7, Pos, ""},
        TypingCase{"ATOM", " NH1", "ARG", " NH1", 7, Pos, ""},
        TypingCase{"ATOM", " OD1", "ASP", " OD1", 8, Neg, ""},
        TypingCase{"ATOM", " OD1", "ASN", " OD1", 8, 0, ""},
        TypingCase{"ATOM", " OXT", "ALA", " OXT", 8, Neg, ""},
        TypingCase{"ATOM", " OP1", "  G", " OP1", 8, Neg, ""},
        TypingCase{"HETATM", "ZN  ", " ZN", "ZN", 30, Pos, ""},
        TypingCase{"ATOM", " HA ", "GLY", " HA", 1, 0, ""},
        // SIGATM and ANISOU-like records get names and elements, no charges.
        TypingCase{"SIGATM", " NZ ", "LYS", " NZ", 7, 0, ""},
        TypingCase{"SIGATM", " AD1", "ASN", " OD1", 8, Renamed, "A>O"}));

TEST(PDBrecTypingAnisou, AnisotropicRecordGetsElementButNoChargeFlags) {
  // This is the same lysine NZ that gets POSITIVE_CHARGE from an ATOM line, so it is the record
  // type that keeps the flags at 0.
  PDBrec r(PDB(anisouLine({.name = " NZ ", .resName = "LYS"}).c_str()));
  ASSERT_EQ(r.type(), PDB::ANISOU);
  EXPECT_EQ(r.elem().atomicNumber(), 7);
  EXPECT_EQ(r.flags(), 0);
  EXPECT_TRUE(r.valid());
}

TEST(PDBrecTypingOther, NonAtomRecordsKeepTheUnknownElementAndAreValid) {
  PDBrec r(PDB("REMARK   1 A REMARK LINE"));
  EXPECT_EQ(r.type(), PDB::REMARK);
  EXPECT_EQ(r.elem().atomicNumber(), 0);
  EXPECT_EQ(r.flags(), 0);
  // Being valid does not mean being an atom: a remark is valid with atomic number 0, so code that
  // wants atoms has to test for them separately.
  EXPECT_TRUE(r.valid());
}

TEST(PDBrecTypingOther, DoubtfulGuessWarnsAndStillTypesTheAtom) {
  ::testing::internal::CaptureStderr();
  PDBrec r = atomRec({.name = "QQQQ", .resName = "UNK"});
  const std::string err = ::testing::internal::GetCapturedStderr();
  // The name fits no element, so the record falls back to carbon, atomic number 6, and says so.
  // Only the part naming the atom, its residue and the choice is matched.
  EXPECT_NE(err.find("WARNING: atom QQQQ from UNK will be treated as carbon"),
            std::string::npos)
      << err;
  EXPECT_EQ(r.elem().atomicNumber(), 6);
  EXPECT_TRUE(r.valid());
}

// --- names and tests ---------------------------------------------------------

struct WaterCase {
  const char* resName;
  bool water;
};

class PDBrecWater : public ::testing::TestWithParam<WaterCase> {};

TEST_P(PDBrecWater, RecognisesWaterNamesInOneCase) {
  PDBrec r = atomRec({.name = " O  ", .resName = GetParam().resName, .kind = "HETATM"});
  EXPECT_EQ(r.isWater(), GetParam().water) << GetParam().resName;
}

// WAT and wat are both accepted but Hoh is not, so the test does not ignore case letter by letter.
// HO and the blank name show that part of a water name is not enough.
INSTANTIATE_TEST_SUITE_P(Cases, PDBrecWater,
                         ::testing::Values(WaterCase{"HOH", true}, WaterCase{"WAT", true},
                                           WaterCase{"wat", true}, WaterCase{"DOD", true},
                                           WaterCase{"TIP", true}, WaterCase{"MTO", true},
                                           WaterCase{"Hoh", false}, WaterCase{"ALA", false},
                                           WaterCase{"HO", false}, WaterCase{"", false}));

TEST(PDBrecNames, RecNameIsTheFifteenCharacterAtomKey) {
  PDBrec r = atomRec({.name = " CA ", .resName = "ALA", .chain = " A", .resSeq = 1});
  // The key joins chain (2), residue number (4), insertion code (1), residue name (3), atom name
  // (4) and alternate location (1), which makes 15 characters.
  EXPECT_EQ(r.recName(), " A   1 ALA CA  ");
  EXPECT_EQ(r.recName().size(), 15u);

  // With every field filled, the key has no separators: "BC", " -12", "A", "ASN", "HD21" and "B"
  // run together. It can be taken apart by position but not by blanks.
  PDBrec alt = atomRec({.name = "HD21", .resName = "ASN", .chain = "BC", .resSeq = -12,
                        .iCode = 'A', .altLoc = 'B'});
  EXPECT_EQ(alt.recName(), "BC -12AASNHD21B");
}

TEST(PDBrecNames, RecNameWidensForFiveDigitResidueNumbers) {
  PDBrec r = atomRec({});
  r.resSeq("A000");  // Hybrid-36 for 10000
  EXPECT_EQ(r.resno(), 10000);
  // The key shows the decoded number and not the text A000. Five digits make it 16 characters long
  // and move everything after the number by one, so code that cuts keys at fixed positions has to
  // allow for that.
  EXPECT_EQ(r.recName(), " A10000 ALA CA  ");
}

TEST(PDBrecNames, RecNameOfARecordMadeFromScratchHasNoEmbeddedNul) {
  PDBrec r;
  // Only the type and the atom name are set, so the key has to fill chain, insertion code, residue
  // name and alternate location with blanks. A NUL in place of a blank would fail, because
  // std::string compares every character and the length.
  r.type(PDB::ATOM);
  r.atomname(" H");
  // chain, number 0, insertion code, residue name, atom name, alternate location
  EXPECT_EQ(r.recName(), std::string("  ") + "   0" + " " + "   " + " H  " + " ");
}

TEST(PDBrecFields, SettersStoreAtMostTheFieldWidth) {
  PDBrec r = atomRec({});
  // Text that is too long is cut without an error: the atom name keeps 4 characters, the
  // annotation 10 and the chain 2.
  r.atomname("HD21X");
  EXPECT_STREQ(r.atomname(), "HD21");
  r.annotation("a very long note");
  EXPECT_STREQ(r.annotation(), "a very lon");
  r.serial("    0");
  EXPECT_EQ(r.atomno(), 0);
  // Five columns end at 99999; in Hybrid-36 the next serial, 100000, is written A0000.
  r.serial("A0000");
  EXPECT_EQ(r.atomno(), 100000);
  r.chain("XYZ");
  EXPECT_STREQ(r.chain(), "XY");
  r.elementLabel(" H");
  r.chargeLabel(" +");
  EXPECT_STREQ(r.elementLabel(), " H");
  EXPECT_STREQ(r.chargeLabel(), " +");
}

TEST(PDBrecFields, ChangedFieldsAreWhatTheOutputShows) {
  PDBrec r = atomRec({.name = " CA ", .x = 1, .y = 2, .z = 3});
  // The changes go through this second handle and the line is printed from r, so the output has to
  // come from the shared body.
  PDBrec mover = r;
  mover.loc(Point3d(-1.25, 10.5, 0.125));
  mover.annotation("new");
  const std::string line = r.record().chars();
  // Offset 30 with length 24 covers x, y and z, three fields of 8 characters with three decimals
  // each.
  EXPECT_EQ(line.substr(30, 24), "  -1.250  10.500   0.125");
  // The annotation starts at offset 81, beyond the 80 columns of a PDB line, and nothing may
  // follow it.
  EXPECT_EQ(line.substr(81), "new");
}

}  // namespace
