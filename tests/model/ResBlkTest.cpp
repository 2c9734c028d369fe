// Residue blocks: grouping of records, normalised atom keys, residue identity
// and the peptide-bond (chain-break) test.
#include "model/ResBlk.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "AtomLines.h"
#include "toolclasses/RunSettings.h"

namespace {

// Parses each line into a record of its own, in the order given, since blocks are formed from
// consecutive records. The list owns the records and blocks hand out plain pointers to them, so it
// has to outlive any block built from it. Do not call this while stderr is already being captured:
// GoogleTest allows one capture at a time.
PDBrecList makeList(const std::vector<std::string>& lines) {
  PDBrecList records;
  ::testing::internal::CaptureStderr();  // doubtful element guesses warn
  for (const std::string& line : lines) {
    records.push_back(std::make_unique<PDBrec>(PDB(line.c_str())));
  }
  ::testing::internal::GetCapturedStderr();
  return records;
}

// Joins each atom name, which has lost its trailing blanks, to its one-character
// alternate-location code. " CB" with code A gives " CBA", and " CA" with a blank code gives " CA
// ", so the last character of an expected string is the code and not part of the name.
std::vector<std::string> namesUnder(const ResBlk& blk, const char* key) {
  std::list<PDBrec*> recs;
  blk.get(key, recs);
  std::vector<std::string> names;
  for (const PDBrec* r : recs) names.push_back(std::string(r->atomname()) + r->alt());
  return names;
}

// --- normalised atom keys ----------------------------------------------------

struct KeyCase {
  // Given as the four columns of the file, blanks included; the key keeps a leading blank but
  // drops trailing ones.
  const char* name;
  const char* resName;
  const char* key;
};

class FixupAtomKey : public ::testing::TestWithParam<KeyCase> {};

TEST_P(FixupAtomKey, NormalisesTheNameTheBlockIndexesUnder) {
  const KeyCase& c = GetParam();
  ::testing::internal::CaptureStderr();
  PDBrec r = atomRec({.name = c.name, .resName = c.resName});
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(fixupAtomKey(r), c.key) << "name '" << c.name << "' in " << c.resName;
}

// Some cases exercise two rules at once. "1D  " in NH2 has to become "1H" as a deuterium name and
// then "1HN" as a cap name, while "1H  " in ALA stays "1H", so that last step depends on the
// residue.
INSTANTIATE_TEST_SUITE_P(
    Cases, FixupAtomKey,
    ::testing::Values(
        KeyCase{" CA ", "ALA", " CA"},
        KeyCase{" ca ", "ALA", " CA"},           // upper-cased
        // Deuterium names of hydrogen atoms read as hydrogen names.
        KeyCase{"DD21", "ASN", "HD21"},
        KeyCase{" D  ", "HOH", " H"},
        KeyCase{"1DZ ", "LYS", "1HZ"},
        KeyCase{" DG1", "THR", " HG1"},
        KeyCase{"DH  ", "UNK", "HH"},            // no blank after DH: the element letter
        KeyCase{"DD 1", "UNK", "DD 1"},          // blank in column 3: a name of its own
        KeyCase{"HD21", "ASN", "HD21"},
        // A non-hydrogen D name is left alone (dysprosium).
        KeyCase{"DY  ", " DY", "DY"},
        KeyCase{" OD1", "ASP", " OD1"},
        // Cap, terminus and old names.
        KeyCase{"1H  ", "NH2", "1HN"},
        KeyCase{"2H  ", "NH2", "2HN"},
        KeyCase{"1D  ", "NH2", "1HN"},
        KeyCase{"1H  ", "ALA", "1H"},
        KeyCase{"2OXT", "ALA", " O"},
        KeyCase{" OXT", "ALA", " OXT"},
        KeyCase{" NT ", "GLY", " N"},
        // Ambiguous amide heavy-atom names are read as the amide atoms; hydrogen
        // names that happen to look alike are not.
        KeyCase{" AD1", "ASN", " OD1"},  // renamed on input already
        KeyCase{" AD1", "ASX", " OD1"},
        KeyCase{" AE2", "GLX", " NE2"},
        KeyCase{"HAD1", "HEM", "HAD1"},  // heme propionate hydrogen
        KeyCase{"HAD2", "HEM", "HAD2"}));

// Names the input fix-up does not catch (it renames exact amide names only):
// the key still finds the amide atom.
TEST(FixupAtomKeyRecord, AmideNamesOfAsnAndGlnAreReadAsOxygenAndNitrogen) {
  struct Case {
    const char* resName;
    const char* name;
    const char* key;
  };
  // The final digit picks the element: 1 gives oxygen, 2 gives nitrogen, and " AE3" matches
  // neither and stays as it is. The lower-case " ae2" shows that case is folded before the name is
  // matched.
  for (const Case& c : {Case{"ASN", " AD1", " OD1"}, Case{"ASN", " AD2", " ND2"},
                        Case{"GLN", " AE1", " OE1"}, Case{"GLN", " ae2", " NE2"},
                        Case{"GLN", " AE3", " AE3"},
                        Case{"ASN", " AE1", " OE1"}}) {  // the name, not the residue, decides
    // Starts with a harmless name and renames the record afterwards. Built directly as " AD1" in
    // ASN, it would already have been renamed on input and fixupAtomKey would have nothing left to
    // do.
    PDBrec r = atomRec({.name = " CB ", .resName = c.resName});
    r.atomname(c.name);
    EXPECT_EQ(fixupAtomKey(r), c.key) << c.resName << " '" << c.name << "'";
  }
}

// A record filed under " O" can still call itself "2OXT", so code that goes from a record to its
// index key must use fixupAtomKey and not atomname().
TEST(FixupAtomKeyRecord, OnlyTheKeyChangesNotTheRecord) {
  PDBrec r = atomRec({.name = "2OXT", .resName = "ALA"});
  EXPECT_EQ(fixupAtomKey(r), " O");
  EXPECT_STREQ(r.atomname(), "2OXT");
}

// --- residue identity --------------------------------------------------------

struct SameresCase {
  // Fields left out take the same defaults on both sides, so a pair differs just in what its case
  // spells out.
  AtomSpec a, b;
  bool same;
};

class Sameres : public ::testing::TestWithParam<SameresCase> {};

// Both argument orders are checked because the comparison must be symmetric. In the cases, " A"
// against "BA" shows that both characters of the chain name count, not just the last.
TEST_P(Sameres, ComparesNameNumberInsertionCodeAndChainOnly) {
  const SameresCase& c = GetParam();
  EXPECT_EQ(sameres(atomRec(c.a), atomRec(c.b)), c.same);
  EXPECT_EQ(sameres(atomRec(c.b), atomRec(c.a)), c.same);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Sameres,
    ::testing::Values(
        SameresCase{{.name = " N  "}, {.name = " CB "}, true},
        SameresCase{{.altLoc = 'A', .segID = "S1"}, {.altLoc = 'B', .segID = "S2"}, true},
        SameresCase{{.resName = "SER"}, {.resName = "THR"}, false},
        SameresCase{{.resSeq = 10}, {.resSeq = 11}, false},
        SameresCase{{.iCode = ' '}, {.iCode = 'A'}, false},
        SameresCase{{.chain = " A"}, {.chain = " B"}, false},
        SameresCase{{.chain = " A"}, {.chain = "BA"}, false}));

// 10000 does not fit in four decimal columns, so it is set as text. 9999 is the highest plain
// number there, which makes a and b neighbouring residues on either side of the switch to letters.
TEST(SameresNumber, ComparesDecodedResidueNumbers) {
  PDBrec a = atomRec({.resSeq = 9999});
  PDBrec b = atomRec({});
  PDBrec c = atomRec({});
  b.resSeq("A000");  // Hybrid-36 for 10000
  c.resSeq("A000");
  EXPECT_TRUE(sameres(b, c));
  EXPECT_FALSE(sameres(a, b));
}

// --- building blocks -----------------------------------------------------------

TEST(ResBlkBuild, GroupsTheRecordsOfOneResidueAndSkipsLeadingNonAtoms) {
  PDBrecList records = makeList({
      "REMARK   1 LEADING TEXT",
      atomLine({.name = " N  ", .resSeq = 1}),
      atomLine({.name = " CA ", .resSeq = 1}),
      anisouLine({.name = " CA ", .resSeq = 1}),
      atomLine({.name = " CB ", .resSeq = 1, .altLoc = 'A'}),
      atomLine({.name = " CB ", .resSeq = 1, .altLoc = 'B'}),
      "TER       6      ALA A   1",
      atomLine({.name = " N  ", .resName = "GLY", .resSeq = 2}),
      atomLine({.name = " C  ", .resName = "GLY", .resSeq = 2, .kind = "HETATM"}),
      "END",
  });
  // The constructor takes pos by reference and leaves it on the first record it did not take, so
  // successive blocks are built by passing the same iterator again.
  auto pos = records.begin();
  ResBlk first(records, pos);

  EXPECT_STREQ(first.firstRec().atomname(), " N");
  // The REMARK is element 0, so the first atom is element 1 of the list.
  EXPECT_TRUE(first.firstRec().sameBody(**std::next(records.begin())));
  EXPECT_TRUE(first.contains(" CA"));
  // Keys match whole: " CA" and " CB" are present, but neither satisfies a lookup of " C".
  EXPECT_FALSE(first.contains(" C"));
  EXPECT_EQ(first.atomIndex().size(), 4u);  // N, CA, CB A, CB B; not the ANISOU
  EXPECT_EQ(namesUnder(first, " CB"), (std::vector<std::string>{" CBA", " CBB"}));
  // The ANISOU record also carries the name " CA". It is taken with the residue without ending the
  // block, but is not indexed, so one entry remains.
  EXPECT_EQ(namesUnder(first, " CA"), (std::vector<std::string>{" CA "}));
  EXPECT_EQ((*pos)->type(), PDB::TER);
  EXPECT_EQ(std::next(first.insertPtr()), pos);  // the last record taken: CB B
  EXPECT_EQ((*first.insertPtr())->alt(), 'B');

  ResBlk second(records, pos);  // starts at the TER, which it covers
  EXPECT_STREQ(second.firstRec().resname(), "GLY");
  EXPECT_EQ(second.atomIndex().size(), 2u);
  EXPECT_EQ((*pos)->type(), PDB::END);

  // A block without atoms still consumes what is left, which lets a loop that runs until
  // records.end() finish. Callers have to test hasAtoms() first, because firstRec() is not a valid
  // record here.
  ResBlk trailing(records, pos);  // only the END left
  EXPECT_FALSE(trailing.hasAtoms());
  EXPECT_FALSE(trailing.firstRec().valid());
  EXPECT_EQ(pos, records.end());
  EXPECT_EQ((*trailing.insertPtr())->type(), PDB::END);
}

// Iteration follows the sorted keys and not the file: N, CA, C, O comes out as C, CA, N, O. " C"
// precedes " CA" because a prefix sorts first.
TEST(ResBlkBuild, KeysAreIteratedInOrder) {
  PDBrecList records = makeList({atomLine({.name = " N  "}), atomLine({.name = " CA "}),
                                 atomLine({.name = " C  "}), atomLine({.name = " O  "})});
  auto pos = records.begin();
  ResBlk blk(records, pos);
  std::vector<std::string> keys;
  for (const auto& [key, rec] : blk) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{" C", " CA", " N", " O"}));
}

// Both residues have number 10, so the change of residue name alone has to start the second block.
// Code that walks blocks can therefore meet the same number twice in a row.
TEST(ResBlkBuild, AlternateConformationsOfDifferentResiduesAreTwoBlocks) {
  PDBrecList records = makeList({
      atomLine({.name = " N  ", .resName = "SER", .resSeq = 10, .altLoc = 'A'}),
      atomLine({.name = " OG ", .resName = "SER", .resSeq = 10, .altLoc = 'A'}),
      atomLine({.name = " N  ", .resName = "THR", .resSeq = 10, .altLoc = 'B'}),
      atomLine({.name = " OG1", .resName = "THR", .resSeq = 10, .altLoc = 'B'}),
  });
  auto pos = records.begin();
  ResBlk ser(records, pos);
  ResBlk thr(records, pos);
  EXPECT_STREQ(ser.firstRec().resname(), "SER");
  EXPECT_STREQ(thr.firstRec().resname(), "THR");
  EXPECT_EQ(ser.firstRec().resno(), thr.firstRec().resno());
  EXPECT_TRUE(ser.contains(" OG"));
  EXPECT_FALSE(ser.contains(" OG1"));
  EXPECT_EQ(pos, records.end());
}

// A block is a run of consecutive records, not every atom of a residue: N and CA here share an
// identity, yet the REMARK between them puts them in two blocks. A non-atom record is skipped
// before the first atom but ends the block after it.
TEST(ResBlkBuild, AnyOtherRecordOrResidueEndsTheBlock) {
  PDBrecList records = makeList({
      atomLine({.name = " N  "}),
      "REMARK   1 IN THE MIDDLE",
      atomLine({.name = " CA "}),
      anisouLine({.name = " N  ", .resSeq = 2}),  // another residue's ANISOU
  });
  auto pos = records.begin();
  ResBlk a(records, pos);
  EXPECT_EQ(a.atomIndex().size(), 1u);
  EXPECT_EQ((*pos)->type(), PDB::REMARK);
  ResBlk b(records, pos);
  EXPECT_TRUE(b.contains(" CA"));
  EXPECT_EQ((*pos)->type(), PDB::ANISOU);
}

// The names come back in two ways. " AD1" was changed in the record itself on input and reads "
// OD1", while "DD21" and " D" keep their spelling and are merely indexed under hydrogen keys.
TEST(ResBlkBuild, AmideAndDeuteriumNamesAreFoundUnderTheirHydrogenKeys) {
  PDBrecList records = makeList({
      atomLine({.name = " N  ", .resName = "ASN"}),
      atomLine({.name = " AD1", .resName = "ASN"}),
      atomLine({.name = "DD21", .resName = "ASN"}),
      atomLine({.name = " D  ", .resName = "ASN"}),
  });
  auto pos = records.begin();
  ResBlk blk(records, pos);
  EXPECT_EQ(namesUnder(blk, " OD1"), (std::vector<std::string>{" OD1 "}));
  EXPECT_EQ(namesUnder(blk, "HD21"), (std::vector<std::string>{"DD21 "}));
  EXPECT_EQ(namesUnder(blk, " H"), (std::vector<std::string>{" D "}));
}

TEST(ResBlkBuild, AddedRecordsGoAfterThoseUnderTheSameKey) {
  PDBrecList records = makeList({atomLine({.name = " N  "}), atomLine({.name = " C  "}),
                                 atomLine({.name = " N  ", .resSeq = 2})});
  auto pos = records.begin();
  ResBlk blk(records, pos);
  PDBrec& nextN = **pos;
  // The key passed in decides where the record is filed, not its name: this is the N of residue 2,
  // stored under " C". The block keeps the pointer itself, as the address comparison below checks.
  blk.add(" C", &nextN);
  std::list<PDBrec*> c;
  blk.get(" C", c);
  ASSERT_EQ(c.size(), 2u);
  EXPECT_STREQ(c.front()->atomname(), " C");
  EXPECT_EQ(c.back(), &nextN);
}

TEST(ResBlkBuild, NewRecordsGoAfterTheInsertPosition) {
  PDBrecList records = makeList({atomLine({.name = " N  "}), atomLine({.name = " CA "}),
                                 atomLine({.name = " N  ", .resSeq = 2})});
  auto pos = records.begin();
  ResBlk blk(records, pos);
  auto h = std::make_unique<PDBrec>();
  blk.firstRec().clone(*h);
  h->atomname(" H");
  // List insertion goes in front of the given iterator, hence std::next to land behind the last
  // record of the block. Storing the returned position makes a further insertion follow this
  // hydrogen. The list becomes N, CA, H, N, with pos still on the N of residue 2.
  blk.insertPtr(records.insert(std::next(blk.insertPtr()), std::move(h)));
  EXPECT_EQ(std::next(blk.insertPtr()), pos);
  EXPECT_STREQ((*std::prev(pos))->atomname(), " H");
  EXPECT_EQ(records.size(), 4u);
}

// --- chain connectivity ----------------------------------------------------------

class IsConnected : public ::testing::Test {
protected:
  // Tests in this fixture change global settings such as GapWidth and Verbose, which would
  // otherwise carry over into later tests.
  void TearDown() override { resetRunSettings(); }

  // ALA 1 with its carbonyl C at the origin, GLY 2 with its N at distance d
  // along x, separated by a TER record.
  void build(double d, const char* chainB = " A") {
    // Replacing the list destroys the records of an earlier build, so the old blocks must not be
    // used until both are rebuilt below. The first must be built before the second because they
    // share pos.
    records = makeList({
        atomLine({.name = " CA ", .x = -1.0, .y = 1.0}),
        atomLine({.name = " C  "}),
        "TER",
        atomLine({.name = " N  ", .resName = "GLY", .chain = chainB, .resSeq = 2, .x = d}),
        atomLine({.name = " CA ", .resName = "GLY", .chain = chainB, .resSeq = 2,
                  .x = d + 1.0, .y = 1.0}),
    });
    auto pos = records.begin();
    a = std::make_unique<ResBlk>(records, pos);
    b = std::make_unique<ResBlk>(records, pos);
  }

  // The two tests the residue walk makes for one pair of neighbours: looking
  // forward from the first, and back from the second.
  std::pair<bool, std::string> walkBothWays() {
    ::testing::internal::CaptureStderr();
    // Both calls pass the blocks in chain order, since the test takes C from the first argument
    // and N from the second. A warning is printed per call, so a break shows up twice in the
    // captured text.
    const bool forward = isConnected(a.get(), b.get());
    const bool back = isConnected(a.get(), b.get());
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(forward, back);
    return {forward, err};
  }

  // Declared before the blocks so that it is destroyed after them, as members are destroyed in
  // reverse order.
  PDBrecList records;
  std::unique_ptr<ResBlk> a, b;
};

// Compared as a whole string, so the double blanks and the blank before the line break are part of
// the expected message.
const std::string Unbonded =
    "*WARNING*: Residues ALA 1  and GLY 2  in chain  A appear unbonded \n"
    "            and will be treated as a chain break\n";
const std::string TooClose =
    "*WARNING*: Residues ALA 1  and GLY 2  in chain  A are too close together \n"
    "            and will be treated as a chain break\n";

struct DistanceCase {
  double distance;
  // Half-width of the accepted range around 1.4: a value of 0.3 accepts distances between 1.1 and
  // 1.7, and 0.5 those between 0.9 and 1.9.
  float gapWidth;
  bool connected;
  std::string warning;  // printed once per test
};

// WithParamInterface adds the parameter without a second Test base class, which TestWithParam
// would bring in beside the one inherited from IsConnected.
class IsConnectedAt : public IsConnected, public ::testing::WithParamInterface<DistanceCase> {};

TEST_P(IsConnectedAt, DistanceDecidesBondOrChainBreak) {
  const DistanceCase& c = GetParam();
  GapWidth = c.gapWidth;
  Verbose = false;  // the warning is printed in quiet mode too
  build(c.distance);
  auto [connected, err] = walkBothWays();
  EXPECT_EQ(connected, c.connected);
  EXPECT_EQ(err, c.warning + c.warning);  // twice, once per direction
}

// 1.12 and 1.68 lie just inside the limits for a gap width of 0.3. The distance 1.85 appears with
// both widths: it is a bond at 0.5 and a break at 0.3, which shows that the setting is really
// used.
INSTANTIATE_TEST_SUITE_P(Cases, IsConnectedAt,
                         ::testing::Values(DistanceCase{1.33, 0.3f, true, ""},
                                           DistanceCase{2.0, 0.3f, false, Unbonded},
                                           DistanceCase{0.9, 0.3f, false, TooClose},
                                           DistanceCase{1.85, 0.5f, true, ""},
                                           DistanceCase{1.85, 0.3f, false, Unbonded},
                                           DistanceCase{1.12, 0.3f, true, ""},
                                           DistanceCase{1.68, 0.3f, true, ""}));

TEST_F(IsConnected, DistanceExactlyOnABoundBreaksWithoutWarning) {
  // Bounds are computed from GapWidth itself because it is a float: a literal 1.7 could miss the
  // limit by a rounding error. With C at the origin and N on the x axis, the distance equals the
  // bound. Both the bond range and the two warning ranges exclude it.
  for (double bound : {1.4 - GapWidth, 1.4 + GapWidth}) {
    build(1.4);
    std::list<PDBrec*> n;
    b->get(" N", n);
    n.front()->loc(Point3d(bound, 0, 0));  // exact, not rounded to line columns
    auto [connected, err] = walkBothWays();
    EXPECT_FALSE(connected) << bound;
    EXPECT_EQ(err, "") << bound;
  }
}

// 1.33 would be a bond within one chain and 3.5 lies far outside the range, so a silent false for
// both shows that the chain difference outweighs the distance.
TEST_F(IsConnected, DifferentChainsAreNeverConnectedAndDoNotWarn) {
  build(1.33, " B");
  EXPECT_EQ(walkBothWays(), std::make_pair(false, std::string()));
  build(3.5, " B");
  EXPECT_EQ(walkBothWays(), std::make_pair(false, std::string()));
}

TEST_F(IsConnected, MissingBlockOrAtomIsNotConnected) {
  build(1.33);
  // Null is accepted for either block and means no bond, so a caller at the end of a chain can
  // pass a missing neighbour.
  EXPECT_FALSE(isConnected(nullptr, b.get()));
  EXPECT_FALSE(isConnected(a.get(), nullptr));
  EXPECT_FALSE(isConnected(b.get(), a.get()));  // GLY has no C here, ALA no N
}

// Conformation A of C is 1.33 from N and B is 3.67 away. A bond without a warning is possible only
// if the first entry under " C" is used and the second ignored.
TEST_F(IsConnected, FirstConformationInIndexOrderDecides) {
  records = makeList({
      atomLine({.name = " C  ", .altLoc = 'A'}),
      atomLine({.name = " C  ", .altLoc = 'B', .x = 5.0}),
      atomLine({.name = " N  ", .resName = "GLY", .resSeq = 2, .x = 1.33}),
  });
  auto pos = records.begin();
  a = std::make_unique<ResBlk>(records, pos);
  b = std::make_unique<ResBlk>(records, pos);
  EXPECT_EQ(walkBothWays(), std::make_pair(true, std::string()));
}

// A real chain: every peptide bond of ubiquitin's 76 residues is found, the
// chain ends at the last residue, and no warning is printed.
TEST(IsConnectedStructure, UbiquitinIsOneUnbrokenChain) {
  std::ifstream in(std::string(HAPSEL_TEST_DATA) + "/1ubq.pdb");
  // Checked before the capture starts: a failing ASSERT leaves the test at once and would
  // otherwise leave stderr captured.
  ASSERT_TRUE(in);
  PDBrecList records;
  PDB rec;
  ::testing::internal::CaptureStderr();
  while (readPDBrecord(in, rec)) records.push_back(std::make_unique<PDBrec>(rec));

  std::vector<std::unique_ptr<ResBlk>> blocks;
  // There is no increment because the block constructor advances pos. Blocks without atoms, such
  // as one made of the closing records, are dropped so that firstRec() is valid for all those
  // kept.
  for (auto pos = records.begin(); pos != records.end();) {
    auto blk = std::make_unique<ResBlk>(records, pos);
    if (blk->hasAtoms()) blocks.push_back(std::move(blk));
  }
  int bonds = 0;
  // Written as i + 1 < size() because size() - 1 would wrap around to a huge unsigned value for an
  // empty list.
  for (std::size_t i = 0; i + 1 < blocks.size(); ++i) {
    if (isConnected(blocks[i].get(), blocks[i + 1].get())) ++bonds;
  }
  const std::string err = ::testing::internal::GetCapturedStderr();
  // 76 residues have 75 neighbouring pairs. The loop also tests the last residue against the first
  // water, and the waters against one another, and those pairs must add neither a bond nor a
  // warning.
  EXPECT_EQ(bonds, 75);
  EXPECT_EQ(err.find("*WARNING*"), std::string::npos) << err;
  EXPECT_STREQ(blocks.front()->firstRec().resname(), "MET");
  EXPECT_EQ(blocks[75]->firstRec().resno(), 76);
  EXPECT_TRUE(blocks[76]->firstRec().isWater());
}

}  // namespace
