// The orientation file: reading its lines, and fixing or limiting the named
// groups.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "MoverFixture.h"
#include "score/FlipMemo.h"
#include "score/ForcedOrientations.h"
#include "score/RotMethyl.h"

namespace {

// --- reading lines ---------------------------------------------------------------------

struct LineCase {
  // One line of an orientation file together with what parsing it must give. When hasKey is false
  // no request comes back at all, and the five columns after it are not looked at.
  const char* line;
  bool hasKey;
  OrientationRequest::Mode mode;
  int number;
  double angle;
  // The text between the two colons, blanks kept, since it must match a registry key character for
  // character.
  const char* key;
  // The line from its start up to, but not including, the colon that closes the key. Error
  // messages quote this part, so whatever follows the key never shows in them.
  const char* text;
};

class OrientationLine : public ::testing::TestWithParam<LineCase> {};

// Parses one line and compares each field of the request. The number and angle columns are both
// checked in every mode, so an F line must leave the angle at 0 and an R line the number at 0.
TEST_P(OrientationLine, ModeNumberKeyAndQuotedText) {
  const LineCase& c = GetParam();
  const std::optional<OrientationRequest> r = parseOrientationLine(c.line);
  // An assertion that ends the case here, because after a mismatch the request below could be
  // empty and must not be dereferenced.
  ASSERT_EQ(r.has_value(), c.hasKey) << '"' << c.line << '"';
  if (!r) return;
  EXPECT_EQ(r->mode, c.mode) << c.line;
  EXPECT_EQ(r->number, c.number) << c.line;
  // Allows the last few bits of rounding, which a decimal such as 0.1 needs.
  EXPECT_DOUBLE_EQ(r->angle, c.angle) << c.line;
  EXPECT_EQ(r->key, c.key) << c.line;
  EXPECT_EQ(r->text, c.text) << c.line;
}

using M = OrientationRequest::Mode;
// Short names keep each row of the table below on one line.
constexpr M NONE = OrientationRequest::NONE;
constexpr M O = OrientationRequest::ORIGINAL;
constexpr M F = OrientationRequest::FLIP;
constexpr M R = OrientationRequest::ROTATE;

// Rows are grouped by what is read: lines without a request, the key, the mode letter, then the
// numbers of F and R. As an example, in "F +3.9:k:" the integer scan takes the sign and the 3,
// stops at the point, and the rest is passed over up to the colon, giving 3. A number too large
// for int, such as 99999999999, is held at INT_MAX instead of wrapping round.
const LineCase kLines[] = {
    // Nothing to read.
    {"", false, NONE, 0, 0, "", ""},
    {"# F : A  68 HIS     :", false, NONE, 0, 0, "", ""},
    {"O #: A  51 ASN     :", false, NONE, 0, 0, "", ""},   // "#" before the key
    {"F 3", false, NONE, 0, 0, "", ""},                    // no colon after the number
    {"Fix this", false, NONE, 0, 0, "", ""},               // no colon at all
    {"O::", false, NONE, 0, 0, "", ""},                    // empty key
    {"O:", false, NONE, 0, 0, "", ""},
    // A colon first: no mode.
    {": A  51 ASN     :", true, NONE, 0, 0, " A  51 ASN     ", ": A  51 ASN     "},
    // The key runs to the next colon or the end of the line, blanks included.
    {"O: A   7 THR  OG1 :", true, O, 0, 0, " A   7 THR  OG1 ", "O: A   7 THR  OG1 "},
    {"o: A   7 THR  OG1 ", true, O, 0, 0, " A   7 THR  OG1 ", "o: A   7 THR  OG1 "},
    {"O:key:rest:more", true, O, 0, 0, "key", "O:key"},
    // The first mode letter counts, in either case, wherever it stands; other
    // letters are passed over.
    {"  keep Original:k:", true, O, 0, 0, "k", "  keep Original:k"},
    {"xyz o 5:k:", true, O, 0, 0, "k", "xyz o 5:k"},  // O takes no number
    {"OF:k:", true, O, 0, 0, "k", "OF:k"},
    {"ROT 30:k:", true, R, 0, 30, "k", "ROT 30:k"},
    {"zz:k:", true, NONE, 0, 0, "k", "zz:k"},
    // F numbers: decimal integers with a sign.
    {"F:k:", true, F, 0, 0, "k", "F:k"},
    {"F 4 :k:", true, F, 4, 0, "k", "F 4 :k"},
    {"F4:k:", true, F, 4, 0, "k", "F4:k"},
    {"flip -2 # a comment after the number is passed over :k:", true, F, -2, 0, "k",
     "flip -2 # a comment after the number is passed over :k"},
    {"F +3.9:k:", true, F, 3, 0, "k", "F +3.9:k"},
    {"F +x:k:", true, F, 0, 0, "k", "F +x:k"},  // no digit: 0
    {"F 99999999999:k:", true, F, INT_MAX, 0, "k", "F 99999999999:k"},
    // R numbers: reals in decimal or exponent notation.
    {"R -190:k:", true, R, 0, -190, "k", "R -190:k"},
    {"r 1.5e2 deg:k:", true, R, 0, 150, "k", "r 1.5e2 deg:k"},
    {"R -.5:k:", true, R, 0, -0.5, "k", "R -.5:k"},
    {"R 12.e:k:", true, R, 0, 12, "k", "R 12.e:k"},   // an exponent needs digits
    {"R 1E-1:k:", true, R, 0, 0.1, "k", "R 1E-1:k"},
    {"R -:k:", true, R, 0, 0, "k", "R -:k"},
    // Before the number a colon ends the scan (number 0).
    {"R:k:", true, R, 0, 0, "k", "R:k"},
};

// Ties the rows to the parameterised test, which has no cases to run without it.
INSTANTIATE_TEST_SUITE_P(Lines, OrientationLine, ::testing::ValuesIn(kLines));

// --- applying the file --------------------------------------------------------------------

const std::string Asn = " A  25 ASN     ";
// Keys are 15 characters wide: a blank, the chain, four columns of residue number, the insertion
// code, the residue name, four columns of atom name and the conformation code. Flips leave the
// atom columns blank, whereas the rotor key below fills them with its heavy atom.
const std::string His = " A  68 HIS     ";
const std::string Met = " A   1 MET CE  ";

// Asn 25, His 68 and a methionine methyl with their movers finalized, and an
// orientation file to apply to them.
class FixModel : public MoverModel {
public:
  // The atoms named in hisSkip are left out of the histidine, which makes its flip incomplete.
  // With verbose false the FIX and LIM messages are not written, but errors still are.
  explicit FixModel(bool verbose = true, const std::set<std::string>& hisSkip = {})
      : MoverModel(ScoreSettings(), verbose) {
    // The residues come first because block() and atom() below look their atoms up in the model.
    addResidue("ASN", 25, asn25Atoms());
    addResidue("HIS", 68, his68Atoms(), hisSkip);
    addResidue("MET", 1, met1Atoms());
    // Both flips are made from whole residue blocks, so they hold their hydrogens from the start.
    index.insertFlip(*block(25));
    index.insertFlip(*block(68));
    // The three hydrogens share one heavy atom and so end up in a single rotor. HE1 goes first and
    // sets the starting angle.
    for (const char* h : {" HE1", " HE2", " HE3"})
      index.insertRot(*atom(1, h), *atom(1, " CE"), *atom(1, " SD"), *atom(1, " CG"), true,
                      true, true);
    // Runs after the last insertion, so that the file is applied to finished movers, as
    // forceOrientations is used throughout these tests.
    index.finalizeMovers();
  }

  // Writes the text as the orientation file and applies it.
  int apply(const std::string& text) {
    // The running test's name is part of the path, so tests run side by side do not overwrite each
    // other's file. Calls within one test reuse the path, one after another.
    const std::string path = ::testing::TempDir() + "hapsel_fix_" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Binary mode keeps "\n" from being translated. The stream is a temporary that closes at the
    // end of this statement, so the text is on disk before it is read back.
    std::ofstream(path, std::ios::binary) << text;
    // The result counts forced flips, numbered His states and rotations. Groups kept as read and
    // His groups merely limited to one half are not counted, and -1 means the file could not be
    // read.
    const int fixed = index.forceOrientations(path, notes);
    std::remove(path.c_str());
    return fixed;
  }

  // Dereferences the lookup without a check, so the key must be one the constructor registered.
  Mover& mover(const std::string& key) { return *index.findMover(key); }
  // Measures the methyl through HE1, the hydrogen whose dihedral the rotor took as its own angle,
  // so the result can be compared directly with the angle asked for.
  double methylAngle() {
    return dihedral(atom(1, " HE1")->loc(), atom(1, " CE")->loc(), atom(1, " SD")->loc(),
                    atom(1, " CG")->loc());
  }

  // Filled by each apply() call without being cleared in between, so a test that compares the
  // whole list starts from a new model.
  std::vector<std::string> notes;
};

// Failure gives -1, which stays distinct from the 0 of a readable file that fixes nothing.
TEST(ForceOrientations, AnUnreadableFileIsReportedAndChangesNothing) {
  FixModel m;
  EXPECT_EQ(m.index.forceOrientations("/nonexistent/fix.txt", m.notes), -1);
  // The second path is a directory. On some platforms a stream opens on one and fails at the first
  // read, so a successful open alone does not make the file readable.
  EXPECT_EQ(m.index.forceOrientations(::testing::TempDir(), m.notes), -1);
  EXPECT_EQ(m.messages.str(),
            "ERROR in Fix: can't open orientation file \"/nonexistent/fix.txt\".\n"
            "ERROR in Fix: can't open orientation file \"" + ::testing::TempDir() + "\".\n");
  EXPECT_TRUE(m.notes.empty());
  EXPECT_TRUE(m.mover(Asn)._valid);
}

TEST(ForceOrientations, FlipsAnAmideAndFixesIt) {
  // The number only matters for His.
  for (const char* line : {"F:", "F 0:", "flip 7 :"}) {
    // A new model for each line, because the first request takes the group out of play and a
    // second one on it would be refused.
    FixModel m;
    // Copied before the flip, since the atom's own location changes with it.
    const Point3d nd2 = m.atom(25, " ND2")->loc();
    EXPECT_EQ(m.apply(std::string(line) + Asn + ":\n"), 1) << line;
    EXPECT_EQ(m.messages.str(), "FIX orientation=FLIP:" + Asn + ":\n");
    EXPECT_EQ(m.notes, std::vector<std::string>{"USER  MOD Fix    :" + Asn + ":FLIP  amide: (f)"});
    EXPECT_FALSE(m.mover(Asn)._valid);
    // Flipping an amide exchanges its oxygen and nitrogen, so OD1 must now stand where ND2 stood.
    // The bound applies to a squared distance and allows about 0.00003 angstrom of rounding.
    EXPECT_LT(distance2(m.atom(25, " OD1")->loc(), nd2), 1e-9);
  }
}

// A flip forced from the file has its swapped heavy atoms marked like a flip the
// optimiser chose; an orientation that keeps the side chain unflipped marks none.
TEST(ForceOrientations, AForcedFlipMarksTheSwappedAtoms) {
  // One request line, the residue it acts on, and the atoms that must or must not carry the flip
  // mark afterwards.
  struct Case {
    std::string line;
    int resSeq;
    std::vector<const char*> marked;
    std::vector<const char*> unmarked;
  };
  // Histidine has six states: 1 to 3 keep the ring as read and 4 to 6 have it flipped. That is why
  // number 4 marks the four ring atoms that change places while number 2 marks none, although both
  // are written with the letter F. CG and CB stay where they are in either half.
  const std::vector<Case> cases = {
      {"F:" + Asn + ":", 25, {" OD1", " ND2"}, {" CG", " CB"}},
      {"O:" + Asn + ":", 25, {}, {" OD1", " ND2"}},
      {"F 4:" + His + ":", 68, {" ND1", " CD2", " CE1", " NE2"}, {" CG", " CB"}},
      {"F 2:" + His + ":", 68, {}, {" ND1", " CD2", " CE1", " NE2"}},
  };
  for (const Case& c : cases) {
    // Quiet, because the messages are not compared here, and new for each case so that no mark
    // carries over.
    FixModel m(false);
    m.apply(c.line + "\n");
    for (const char* name : c.marked)
      EXPECT_STREQ(m.atom(c.resSeq, name)->annotation(), "flip") << c.line << name;
    // Rules out the flip mark alone; some other annotation on the atom would be accepted.
    for (const char* name : c.unmarked)
      EXPECT_STRNE(m.atom(c.resSeq, name)->annotation(), "flip") << c.line << name;
  }
}

TEST(ForceOrientations, KeepsAnAmideAsReadWithoutCountingIt) {
  FixModel m;
  const Point3d od1 = m.atom(25, " OD1")->loc();
  // The result is 0 although the group is fixed: keeping an orientation changes no atom, so it is
  // not counted. That it is fixed shows in the cleared valid flag below.
  EXPECT_EQ(m.apply("O:" + Asn + ":\n"), 0);
  EXPECT_EQ(m.messages.str(), "FIX orientation=ORIG:" + Asn + ":\n");
  EXPECT_EQ(m.notes, std::vector<std::string>{"USER  MOD Fix    :" + Asn + ":      amide: (o)"});
  EXPECT_FALSE(m.mover(Asn)._valid);
  // Exactly zero, with no tolerance, so coordinates that were recomputed with even a rounding
  // difference would fail.
  EXPECT_EQ(distance2(m.atom(25, " OD1")->loc(), od1), 0.0);
}

TEST(ForceOrientations, HisOrientationsByNumberWithinTheCurrentSet) {
  FixModel m;
  // The six lines are applied in order to the same histidine and each meets the state its
  // predecessors left. The plain O narrows the set from six states to three without fixing it,
  // which is why the same number 7 is refused with two different ranges. F 2 then fixes the group,
  // and the final O finds nothing left to adjust.
  const std::string text = "F 7:" + His + ":\n"    // out of 1..6
                           "O:" + His + ":\n"      // keeps the unflipped half
                           "F 7:" + His + ":\n"    // now out of 1..3
                           "F -1:" + His + ":\n"
                           "F 2:" + His + ":\n"    // second unflipped: no HE2
                           "O:" + His + ":\n";     // already fixed
  // F 2 is the one line counted. It counts even though it picks an unflipped state, unlike a plain
  // O.
  EXPECT_EQ(m.apply(text), 1);
  EXPECT_EQ(m.messages.str(),
            "ERROR in Fix:" + His + ": can't set orientation to 7, range = 1..6\n"
            "LIM orientation=ORIG:" + His + ": 3 states\n"
            "ERROR in Fix:" + His + ": can't set orientation to 7, range = 1..3\n"
            "ERROR in Fix:" + His + ": can't set orientation to -1, range = 1..3\n"
            "FIX orientation=  2 :" + His + ":\n"
            "ERROR in Fix:" + His + ": not a valid adjustable group.\n");
  // Refused lines leave no note, so six lines give two. The fixed state is noted as "f 2" after
  // the request, not after the side the ring is on.
  EXPECT_EQ(m.notes, (std::vector<std::string>{
                         "USER  MOD Limit  :" + His + ":           : (o, 3 states)",
                         "USER  MOD Fix    :" + His + ":     no HE2: (f 2)"}));
  // Choosing a state without HE2 switches that hydrogen off in the model, while HD1 stays on.
  EXPECT_FALSE(m.atom(68, " HE2")->valid());
  EXPECT_TRUE(m.atom(68, " HD1")->valid());
}

// F without a number picks a half of the states for a histidine instead of fixing it, in contrast
// to an amide, where it settles the one flip there is.
TEST(ForceOrientations, AHisLimitedToItsFlippedRingStaysForTheOptimiser) {
  FixModel m;
  // Numbers count within the current set. Once the first line has limited it to the flipped half,
  // F 1 means the first flipped state, whereas in the full set of six the numbers 1 to 3 are
  // unflipped.
  EXPECT_EQ(m.apply("F:" + His + ":\nF 1:" + His + ":\n"), 1);
  EXPECT_EQ(m.messages.str(), "LIM orientation=FLIP:" + His + ": 3 states\n"
                              "FIX orientation=  1 :" + His + ":\n");
  EXPECT_EQ(m.notes, (std::vector<std::string>{
                         "USER  MOD Limit  :" + His + ":FLIP       : (f, 3 states)",
                         "USER  MOD Fix    :" + His + ":FLIP no HD1: (f 1)"}));
}

// After a limit the group remains open, so its valid flag stays set and the number of states still
// to be tried drops from six to three.
TEST(ForceOrientations, AHisLimitOnlyLeavesItValid) {
  FixModel m;
  EXPECT_EQ(m.apply("F " + std::string(":") + His + ":\n"), 0);
  EXPECT_TRUE(m.mover(His)._valid);
  EXPECT_EQ(m.mover(His).numOrientations(Mover::LOW_RES), 3);
}

TEST(ForceOrientations, TurnsAMethylToTheAngleBroughtIntoRange) {
  FixModel m;
  // -190 plus a full turn is 170, the angle used for turning and shown in the message. The note
  // gives both, the angle reached and the one asked for.
  EXPECT_EQ(m.apply("R -190:" + Met + ":\n"), 1);
  EXPECT_EQ(m.messages.str(), "FIX rot ang=170 deg :" + Met + ":\n");
  EXPECT_EQ(m.notes, std::vector<std::string>{"USER  MOD Fix    :" + Met + ":methyl  170: (r -190)"});
  // The angle is measured on the moved atoms, which shows that the hydrogens were really turned
  // and not just the rotor's stored angle changed.
  EXPECT_NEAR(m.methylAngle(), 170.0, 0.01);
  EXPECT_FALSE(m.mover(Met)._valid);
}

// The message keeps 12.6 as given, while the note rounds it to 13 in both of its places, the angle
// reached and the request.
TEST(ForceOrientations, FractionalAnglesAreShownInFullAndNotedInWholeDegrees) {
  FixModel m;
  EXPECT_EQ(m.apply("rot 12.6 degrees:" + Met + ":\n"), 1);
  EXPECT_EQ(m.messages.str(), "FIX rot ang=12.6 deg :" + Met + ":\n");
  EXPECT_EQ(m.notes, std::vector<std::string>{"USER  MOD Fix    :" + Met + ":methyl   13: (r 13)"});
}

TEST(ForceOrientations, KeepsARotorWhereItIs) {
  FixModel m;
  // Measured before the file is applied, as the reference for the exact comparison below.
  const double before = m.methylAngle();
  EXPECT_EQ(m.apply("O:" + Met + ":\n"), 0);
  EXPECT_EQ(m.messages.str(), "FIX orientation=ORIG:" + Met + ":\n");
  // The description is asked of the mover itself, because a kept methyl stands at whatever angle
  // its coordinates give and not at a round number.
  EXPECT_EQ(m.notes, std::vector<std::string>{"USER  MOD Fix    :" + Met + ":" +
                                              m.mover(Met).describeOrientation() + ": (o)"});
  // Compared for equality: the rotor must leave the hydrogens alone, not turn them back to the
  // angle it already has.
  EXPECT_EQ(m.methylAngle(), before);
  EXPECT_FALSE(m.mover(Met)._valid);
}

TEST(ForceOrientations, RequestsThatDoNotFitTheGroupAreRefused) {
  FixModel m;
  // Each line is refused for its own reason and reading goes on after it. The value 1e999 is
  // beyond the range of a double, so it gives no finite angle. The word "tail" follows the closing
  // colon and is therefore missing from the quoted text below.
  const std::string text = ":" + Asn + ":\n"           // no mode
                           "R 30:" + Asn + ":\n"       // a flip does not rotate
                           "F:" + Met + ":\n"          // a rotor does not flip
                           "R 1e999:" + Met + ":tail\n"  // no angle to turn to
                           "O: A  99 GLN     :\n";     // no such group
  EXPECT_EQ(m.apply(text), 0);
  EXPECT_EQ(m.messages.str(),
            "ERROR in Fix:" + Asn + ": don't know how to ':" + Asn + "'\n"
            "ERROR in Fix:" + Asn + ": don't know how to 'R 30:" + Asn + "'\n"
            "ERROR in Fix:" + Met + ": don't know how to 'F:" + Met + "'\n"
            "ERROR in Fix:" + Met + ": don't know how to 'R 1e999:" + Met + "'\n"
            "ERROR in Fix: A  99 GLN     : not a valid adjustable group.\n");
  EXPECT_TRUE(m.notes.empty());
  // A refusal leaves the group open, so both can still be adjusted later.
  EXPECT_TRUE(m.mover(Asn)._valid);
  EXPECT_TRUE(m.mover(Met)._valid);
}

TEST(ForceOrientations, QuietRunsWriteOnlyTheErrors) {
  FixModel m(false);
  // Traced line by line: the flip counts 1, the O on histidine only limits it, the methyl's turn
  // brings the count to 2, and F 9 is refused.
  EXPECT_EQ(m.apply("F:" + Asn + ":\nO:" + His + ":\nR 60:" + Met + ":\nF 9:" + His + ":\n"), 2);
  // The range ends at 3 and not 6 because the second line had already limited the histidine.
  EXPECT_EQ(m.messages.str(), "ERROR in Fix:" + His + ": can't set orientation to 9, range = 1..3\n");
  // Notes are collected even when messages are off: one each for the flip, the limit and the
  // rotation.
  EXPECT_EQ(m.notes.size(), 3u);
}

TEST(ForceOrientations, CommentsBlankLinesAndTheLineLengthLimit) {
  FixModel m(false);
  // A 199-character line is read whole; a longer one is reported and passed
  // over, and reading goes on with the next line.
  std::string longest = "F:" + Asn + ":";
  // Padding goes after the closing colon, so the key is unchanged and only the length is tested,
  // here exactly at the limit.
  longest.resize(199, ' ');
  std::string tooLong = "O:" + His + ":";
  // One character over the limit, the shortest line that has to be refused.
  tooLong.resize(200, ' ');
  // Comments and blank lines count in the numbering: the 199-character line is the fourth, the run
  // of x the fifth and the 200-character line the sixth, which are the numbers the errors must
  // name.
  const std::string text = "# fixed groups\n\nO #:" + His + ":\n" + longest + "\n" +
                           std::string(250, 'x') + "\n" + tooLong + "\nR 30:" + Met + ":\n";
  EXPECT_EQ(m.apply(text), 2);
  EXPECT_FALSE(m.mover(Asn)._valid);
  EXPECT_TRUE(m.mover(His)._valid);
  EXPECT_FALSE(m.mover(Met)._valid);
  EXPECT_NEAR(m.methylAngle(), 30.0, 0.01);
  EXPECT_EQ(m.messages.str(), "ERROR in Fix: line 5 is longer than 199 characters\n"
                              "ERROR in Fix: line 6 is longer than 199 characters\n");
}

TEST(ForceOrientations, TheLastLineNeedsNoLineEnd) {
  FixModel m(false);
  // The text ends at the colon with no "\n", so the final line has to be used when the end of the
  // file is reached.
  EXPECT_EQ(m.apply("R 30:" + Met + ":"), 1);
  EXPECT_NEAR(m.methylAngle(), 30.0, 0.01);
}

TEST(ForceOrientations, AnIncompleteFlipIsReportedAndLeftToTheOptimiser) {
  // Without HE2 the histidine still gets a mover under its key, but one that reports itself
  // incomplete.
  FixModel m(true, {" HE2"});
  // Checks the precondition: with a complete group the refusal below would not come about.
  ASSERT_FALSE(m.mover(His).isComplete());
  // Number 4 lies within 1 to 6, so it is the missing atom and not the range that refuses it. The
  // group stays valid and nothing is noted.
  EXPECT_EQ(m.apply("F 4:" + His + ":\n"), 0);
  EXPECT_EQ(m.messages.str(),
            "ERROR in Fix:" + His + ": can't set orientation to 4, the group is incomplete\n");
  EXPECT_TRUE(m.notes.empty());
  EXPECT_TRUE(m.mover(His)._valid);
}

}  // namespace
