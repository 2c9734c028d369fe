// Record kinds, their read and write layouts, and the behaviour on lines that do not
// fit them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "PDBTestSupport.h"
#include "pdb/PDB.h"

namespace {

// One row for both parameterised suites: a line and the kind expected of it. RecordKind gives the
// line to getType alone, RecordRoundTrip builds a whole record from it, so a line may count as
// ATOM in the first and still end as UNKNOWN in the second when a field cannot be read.
struct KindCase {
  const char* line;
  PDB::RecordType type;
};

// Makes a failing case print its line. Without it GoogleTest would dump the bytes of the struct,
// which are a pointer and a number. It has to stay in the namespace of KindCase, as
// argument-dependent lookup is what finds it.
std::ostream& operator<<(std::ostream& os, const KindCase& c) { return os << c.line; }

// ---------------------------------------------------------------------------------
// Recognising the kind of a line.

class RecordKind : public PDBVersionsReset, public ::testing::WithParamInterface<KindCase> {};

// Calls the static getType without building a record, so the fields after the name play no part:
// the bare word HETATM is already a HETATM line here.
TEST_P(RecordKind, FromFirstColumns) {
  EXPECT_EQ(PDB::getType(GetParam().line), GetParam().type) << '"' << GetParam().line << '"';
}

// The rows sit on the borders between names. HET and TER need a blank or the end of the line after
// them, so HETSYN and TERM are not taken for them, while the digit in ORIGX1, SCALE3 or MTRIX2
// does not change the kind. The last row holds bytes outside ASCII, which are negative where char
// is signed and must still come out as UNKNOWN.
INSTANTIATE_TEST_SUITE_P(
    Classic, RecordKind,
    ::testing::Values(
        KindCase{"atom      1  N   MET A   1", PDB::ATOM},  // any case
        KindCase{"HETATM", PDB::HETATM}, KindCase{"ANISOU", PDB::ANISOU},
        KindCase{"END", PDB::END}, KindCase{"END   ", PDB::END},
        KindCase{"END of file", PDB::END}, KindCase{"END\r", PDB::END},
        KindCase{"ENDX", PDB::UNKNOWN},  // END directly followed by a letter
        KindCase{"ENDMDL", PDB::ENDMDL}, KindCase{"HET    HEM", PDB::HET},
        KindCase{"HET", PDB::HET}, KindCase{"HETSYN", PDB::UNKNOWN},
        KindCase{"HETNAM", PDB::UNKNOWN}, KindCase{"TER", PDB::TER},
        KindCase{"TERM", PDB::UNKNOWN}, KindCase{"ORIGX1", PDB::ORIGX},
        KindCase{"SCALE3", PDB::SCALE}, KindCase{"MTRIX2", PDB::MTRIX},
        KindCase{"MODEL        1", PDB::MODEL}, KindCase{"TITLE", PDB::UNKNOWN},
        KindCase{"", PDB::UNKNOWN}, KindCase{"AT", PDB::UNKNOWN},
        KindCase{"CMPONT", PDB::CMPONT}, KindCase{"CMPDES", PDB::CMPDES},
        KindCase{"AGGRGT", PDB::AGGRGT}, KindCase{"AGRDES", PDB::AGRDES},
        KindCase{"\xff\xfe\x01", PDB::UNKNOWN}));

// These rows pin down how much of each keyword counts. VIEWPORx passes because the eighth letter
// is not compared, and MARKNAMEx because nothing is asked of the column after it, whereas PDBRUN
// and ENDOBJX fail on what follows the keyword. Letter case is uneven as well: BEGIN is taken in
// any case, but for END only the first letter may be small, so "GFX eND" is the end of a block and
// "GFX end" a plain USER line.
INSTANTIATE_TEST_SUITE_P(
    UserVersion6, RecordKind,
    ::testing::Values(
        KindCase{"USER  MOD reduce", PDB::USER}, KindCase{"USER", PDB::USER},
        KindCase{"USER  PDBRUN  6", PDB::USER_PDBRUN},
        KindCase{"USER  PDBRUN", PDB::USER},  // a keyword needs its blank
        KindCase{"user  color 1 2 3", PDB::USER_COLOR},
        KindCase{"USER  MARK x", PDB::USER_MARK}, KindCase{"USER  MARKNAMEx", PDB::USER_MARKNAME},
        KindCase{"USER  VIEWPORx", PDB::USER_VIEWPORT}, KindCase{"USER  OBJECT", PDB::USER_OBJECT},
        KindCase{"USER  ENDOBJ ", PDB::USER_ENDOBJ}, KindCase{"USER  ENDOBJX", PDB::USER},
        KindCase{"USER  GFX BEGIN LINES", PDB::USER_GFX_BEGIN},
        KindCase{"USER  gFX begin LINES", PDB::USER_GFX_BEGIN},
        KindCase{"USER  Gfx BEGIN LINES", PDB::USER},  // FX only in upper case
        KindCase{"USER  GFX END", PDB::USER_GFX_END}, KindCase{"USER  GFX eND", PDB::USER_GFX_END},
        KindCase{"USER  GFX end", PDB::USER}, KindCase{"USER  GFX ENDX", PDB::USER},
        KindCase{"USER  GFX MOVE 1", PDB::USER},  // an older sub-record only
        KindCase{"USER  GFX TEXTPOS 1", PDB::USER_GFX_TEXTPOS}));

// The version is a static member of PDB, shared by all tests in the program. A test that sets it
// needs this fixture, or the tests run after it would read their USER lines by the wrong keyword
// list.
class RecordKindOtherVersions : public PDBVersionsReset {};

// The same text changes its kind with the version. MOVE is a sub-record here and plain USER in
// version 6, MARK and GFX BEGIN the other way round, and ENDOBJ needs its blank and number here
// but stands alone in version 6.
TEST_F(RecordKindOtherVersions, Version5KeywordList) {
  PDB::pdbrunInputVersion = 5;
  const KindCase cases[] = {
      {"USER  GFX MOVE 1", PDB::USER_GFX_MOVE}, {"USER  GFX point 1", PDB::USER_GFX_POINT},
      {"USER  MARK x", PDB::USER},              {"USER  ENDOBJ   1", PDB::USER_ENDOBJ},
      {"USER  ENDOBJ", PDB::USER},              {"USER  viewport 1", PDB::USER_VIEWPORT},
      {"USER  VIEWPORx", PDB::USER},            {"USER  GFX BEGIN x", PDB::USER},
  };
  for (const auto& c : cases) EXPECT_EQ(PDB::getType(c.line), c.type) << c.line;
}

// PDBRUN has to be recognised under every version, because it is the line that switches to another
// one. With a number that has no keyword list, the other sub-records fall back to USER.
TEST_F(RecordKindOtherVersions, UnknownVersionKnowsOnlyPdbrun) {
  PDB::pdbrunInputVersion = 7;
  EXPECT_EQ(PDB::getType("USER  PDBRUN  7"), PDB::USER_PDBRUN);
  EXPECT_EQ(PDB::getType("USER  COLOR 1 2 3 x"), PDB::USER);
}

// ---------------------------------------------------------------------------------
// Every kind read and written back: the line must return unchanged (minus trailing
// blanks), and as the kind expected, not as raw text.

class RecordRoundTrip : public PDBVersionsReset, public ::testing::WithParamInterface<KindCase> {};

// Both checks are needed. A line kept as raw text also comes back unchanged, so only the kind
// shows that the fields were really read and then written again. Trailing blanks are taken off the
// expected line because the writer does not put them out.
TEST_P(RecordRoundTrip, ComesBackUnchanged) {
  PDB rec(GetParam().line);
  EXPECT_EQ(rec.type(), GetParam().type);
  EXPECT_EQ(std::string(rec.chars()), withoutTrailingBlanks(GetParam().line));
}

// Some rows are chosen for how the writer places things. The texts of SYMDES, MTXDES, CMPDES and
// AGRDES already end in column 70, where the writer puts them; text further left would move. The
// CRYST1 rows ending in "P 1" and in "P 1           0" must stay different, although the number
// read is zero in both.
INSTANTIATE_TEST_SUITE_P(
    ClassicKinds, RecordRoundTrip,
    ::testing::Values(
        KindCase{"ATOM      1  N   MET A   1      27.340  24.430   2.614  1.00  9.67           N  ",
                 PDB::ATOM},
        KindCase{"ATOM    230  CB AASN A  32A     -0.106   0.000 -10.995  0.60 12.50      SEG1 C1-",
                 PDB::ATOM},
        KindCase{"HETATM  661  O   HOH A 101      16.203  41.202  20.185  1.00 33.65           O",
                 PDB::HETATM},
        KindCase{"ANISOU    1  N   ALA A   1     1404   1285   1227   -150    -10    -64       N",
                 PDB::ANISOU},
        KindCase{"SIGATM  230  N   ASN A  32       0.010   0.012   0.011  0.00  0.05           N",
                 PDB::SIGATM},
        KindCase{"SIGUIJ  107  N   GLY A  13       10     12     11      1      2     -3       N",
                 PDB::SIGUIJ},
        KindCase{"AUTHOR    J.SMITH,A.JONES", PDB::AUTHOR},
        KindCase{"COMPND   2 MOLECULE: UBIQUITIN;", PDB::COMPND},
        KindCase{"CONECT  413  412  414 1202                                            ", PDB::CONECT},
        KindCase{"CRYST1   50.840   42.770   28.950  90.00  90.00  90.00 P 21 21 21    4", PDB::CRYST1},
        KindCase{"END", PDB::END}, KindCase{"ENDMDL", PDB::ENDMDL},
        KindCase{"EXPDTA    X-RAY DIFFRACTION", PDB::EXPDTA},
        KindCase{"FORMUL   2  HOH   *58(H2 O)", PDB::FORMUL},
        KindCase{"FTNOTE   1 RESIDUE PRO 37 IS A CIS PROLINE.", PDB::FTNOTE},
        KindCase{"HEADER    CHROMOSOMAL PROTEIN                     02-JAN-87   1UBQ", PDB::HEADER},
        KindCase{"HELIX    1   1 ILE A   23  GLU A   34  1                                  12",
                 PDB::HELIX},
        KindCase{"HET    HEM  A 154      43", PDB::HET},
        KindCase{"JRNL        AUTH   S.VIJAY-KUMAR,C.E.BUGG,W.J.COOK", PDB::JRNL},
        KindCase{"MASTER      118    0    0    2    2    0    0    6  660    1    0    6", PDB::MASTER},
        KindCase{"MTRIX2   1 -0.500000  0.866025  0.000000       12.50000    1", PDB::MTRIX},
        KindCase{"OBSLTE   2 31-JAN-94 1MBP      2MBA 2MBB 2MBC 2MBD 2MBE 2MBF 2MBG 2MBH", PDB::OBSLTE},
        KindCase{"ORIGX1      1.000000  0.000000  0.000000        0.00000", PDB::ORIGX},
        KindCase{"REMARK   2 RESOLUTION. 1.80 ANGSTROMS.", PDB::REMARK},
        KindCase{"REMARK", PDB::REMARK},  // number 0 keeps blank columns
        KindCase{"REVDAT   1   02-JAN-87 1UBQ    0", PDB::REVDAT},
        KindCase{"SCALE3      0.000000  0.000000  0.034542        0.00000", PDB::SCALE},
        KindCase{"SEQRES   1 A   76  MET GLN ILE PHE VAL LYS THR LEU THR GLY LYS THR ILE", PDB::SEQRES},
        KindCase{"SHEET    2   A 5 THR A  12  VAL A  17 -1  N  LYS A  13   O  VAL A   5", PDB::SHEET},
        KindCase{"SITE     1 AC1  5 HIS A  64  HIS A  93  HOH A 301  HOH A 302", PDB::SITE},
        KindCase{"SOURCE   2 ORGANISM_SCIENTIFIC: HOMO SAPIENS;", PDB::SOURCE},
        KindCase{"SPRSDE     17-JUL-84 4HHB      1HHB", PDB::SPRSDE},
        KindCase{"SSBOND   1 CYS A    3    CYS A   40                          1555   1555  2.04",
                 PDB::SSBOND},
        KindCase{"TER     603      GLY A  76", PDB::TER},
        KindCase{"TURN     1  S1 GLY A  10  ALA A  13A", PDB::TURN},
        KindCase{"TVECT    1   0.00000   0.00000  28.30000  TRANSLATION                 VECT1",
                 PDB::TVECT},
        KindCase{"USER  MOD hapsel.3.16.111118 H: found=0, std=0, add=629, rem=0, adj=31",
                 PDB::USER},
        KindCase{"MODEL        1", PDB::MODEL},
        KindCase{"SYMDES   1                                            CRYSTALLOGRAPHIC", PDB::SYMDES},
        KindCase{"SYMOP1   1  1.000000  0.000000  0.000000        0.00000", PDB::SYMOP},
        KindCase{"MTXDES   2                                       TEXT OF A DESCRIPTION", PDB::MTXDES},
        KindCase{"CMPDES   3                                                   COMPONENT", PDB::CMPDES},
        KindCase{"CMPONT   1 ALA A    1  GLY A   10B", PDB::CMPONT},
        KindCase{"TRNSFM   1   2  -3", PDB::TRNSFM},
        KindCase{"AGRDES   4                                                   AGGREGATE", PDB::AGRDES},
        KindCase{"AGGRGT   1   2   3   4   5   6   7   8   9  10  11  12  13  14  15  16", PDB::AGGRGT},
        // Fields that must not move or gain text on the way through: continuation
        // numbers of ten or more in columns 8-10, a cell without Z, left-justified
        // identifiers of helices, strands, sites and turns, a REMARK numbered 0.
        KindCase{"SOURCE  10 EXPRESSION_SYSTEM_PLASMID: PFASTBAC1", PDB::SOURCE},
        KindCase{"COMPND 123 CHAIN: A, B;", PDB::COMPND},
        KindCase{"AUTHOR   2 A.N.OTHER", PDB::AUTHOR},
        KindCase{"JRNL        REF    NATURE                        V. 123   456 2000", PDB::JRNL},
        KindCase{"EXPDTA    SOLUTION NMR", PDB::EXPDTA},
        KindCase{"CRYST1    1.000    1.000    1.000  90.00  90.00  90.00 P 1", PDB::CRYST1},
        KindCase{"CRYST1   63.400   63.400   83.800  90.00  90.00 120.00 P 61         12  1HPV 179",
                 PDB::CRYST1},
        KindCase{"CRYST1   10.000   10.000   10.000  90.00  90.00  90.00 P 1           0", PDB::CRYST1},
        KindCase{"TURN     1 T1  GLY A  10  ALA A  13", PDB::TURN},
        KindCase{"HELIX    1 H1  ILE A   23  GLU A   34  1                                  12",
                 PDB::HELIX},
        KindCase{"SHEET    1 A   5 THR A  12  VAL A  17  0", PDB::SHEET},
        KindCase{"SITE     1 S1   2 HIS A  64  HIS A  93", PDB::SITE},
        KindCase{"REMARK   0 THIS ENTRY REFLECTS AN ALTERNATIVE MODELING OF THE DATA", PDB::REMARK},
        KindCase{"FTNOTE   0 NUMBERED ZERO", PDB::FTNOTE},
        // Lines kept as raw text: unknown kinds and lines that do not fit their layout.
        KindCase{"HETNAM     HEM PROTOPORPHYRIN IX CONTAINING FE", PDB::UNKNOWN},
        KindCase{"ATOM      1  N   MET A   1      27.34x  24.430   2.614  1.00  9.67           N",
                 PDB::UNKNOWN},
        KindCase{"REMARK ABC SOME TEXT", PDB::UNKNOWN},
        KindCase{"", PDB::UNKNOWN}));

// These rows come back unchanged only while the input and the output version are both 6, since
// several sub-records have another layout in version 5. The row with words in place of the EYEPOS
// numbers shows the fallback: the kind drops to USER and the text is kept as it stands.
INSTANTIATE_TEST_SUITE_P(
    UserVersion6, RecordRoundTrip,
    ::testing::Values(
        KindCase{"USER  PDBRUN  6", PDB::USER_PDBRUN},
        KindCase{"USER  EYEPOS     1.500    -2.250   300.125", PDB::USER_EYEPOS},
        KindCase{"USER  ATPOS      1.000     2.000     3.000", PDB::USER_ATPOS},
        KindCase{"USER  WINDOW   -10.000    10.000    -8.000     8.000     1.000   100.000",
                 PDB::USER_WINDOW},
        KindCase{"USER  FOCUS     12.500", PDB::USER_FOCUS},
        KindCase{"USER  VIEWPORT     0.000     0.000   640.000   480.000", PDB::USER_VIEWPORT},
        KindCase{"USER  BGCOLOR 0.100 0.200 0.300", PDB::USER_BGCOLOR},
        KindCase{"USER  ANGLE      1      2      3      4   109.500", PDB::USER_ANGLE},
        KindCase{"USER  DISTANCE     10     20     3.500", PDB::USER_DISTANCE},
        KindCase{"USER  FILE    2 model.pdb", PDB::USER_FILE},
        KindCase{"USER  MARKNAME site one", PDB::USER_MARKNAME},
        KindCase{"USER  MARK   12 CA", PDB::USER_MARK},
        KindCase{"USER  CNAME 1.000 0.500 0.000 orange", PDB::USER_CNAME},
        KindCase{"USER  COLOR 0.000 0.000 1.000 blue", PDB::USER_COLOR},
        KindCase{"USER  RADIUS   1.800", PDB::USER_RADIUS},
        KindCase{"USER  OBJECT", PDB::USER_OBJECT}, KindCase{"USER  ENDOBJ", PDB::USER_ENDOBJ},
        KindCase{"USER  CHAIN      1    250", PDB::USER_CHAIN},
        KindCase{"USER  GFX BEGIN TRIANGLE-STRIP", PDB::USER_GFX_BEGIN},
        KindCase{"USER  GFX BEGIN SPHERES", PDB::USER_GFX_BEGIN},
        KindCase{"USER  GFX END", PDB::USER_GFX_END},
        KindCase{"USER  GFX COLOR 1.000 1.000 0.000 yellow", PDB::USER_GFX_COLOR},
        KindCase{"USER  GFX NORMAL     0.000     0.000     1.000", PDB::USER_GFX_NORMAL},
        KindCase{"USER  GFX VERTEX     1.000     2.000     3.000", PDB::USER_GFX_VERTEX},
        KindCase{"USER  GFX FONT  14 Helvetica", PDB::USER_GFX_FONT},
        KindCase{"USER  GFX TEXTPOS     4.000     5.000     6.000", PDB::USER_GFX_TEXTPOS},
        KindCase{"USER  GFX LABEL active site", PDB::USER_GFX_LABEL},
        // A sub-record that does not fit its layout is a plain USER line.
        KindCase{"USER  EYEPOS     one       two     three", PDB::USER}));

// ---------------------------------------------------------------------------------
// The older layouts of the graphics extension, switched on by a USER PDBRUN 5 line on
// input and by writing one on output.

class UserVersion5 : public PDBVersionsReset {};

// The order of the rows matters. The first one switches the versions as it is read and written,
// and those below it are in version 5 layouts, so moving it down or dropping it would make them be
// read by version 6 rules.
TEST_F(UserVersion5, PdbrunSwitchesBothDirectionsAndEveryLayoutRoundTrips) {
  const KindCase lines[] = {
      {"USER  PDBRUN  5", PDB::USER_PDBRUN},
      {"USER  FOCUS    12.500", PDB::USER_FOCUS},
      {"USER  BGCOLOR   0.100   0.200   0.300", PDB::USER_BGCOLOR},
      {"USER  ANGLE  1      1      2      3      4  109.500", PDB::USER_ANGLE},
      {"USER  DISTANCE  1     10     20    3.500", PDB::USER_DISTANCE},
      {"USER  FILE model.pdb", PDB::USER_FILE},
      {"USER  CNAME orange 1.000 0.500 0.000", PDB::USER_CNAME},
      {"USER  COLOR blue 0.000 0.000 1.000", PDB::USER_COLOR},
      {"USER  OBJECT   3", PDB::USER_OBJECT},
      {"USER  ENDOBJ   3", PDB::USER_ENDOBJ},
      {"USER  CHAIN 1 250", PDB::USER_CHAIN},
      {"USER  GFX COLOR yellow 1.000 1.000 0.000", PDB::USER_GFX_COLOR},
      {"USER  GFX FONT Helvetica 14", PDB::USER_GFX_FONT},
      {"USER  GFX LABEL     1.000     2.000     3.000 \"active site\"", PDB::USER_GFX_LABEL},
      {"USER  GFX MOVE     1.000     2.000     3.000", PDB::USER_GFX_MOVE},
      {"USER  GFX DRAW     1.000     2.000     3.000", PDB::USER_GFX_DRAW},
      {"USER  GFX MARKER     1.000     2.000     3.000", PDB::USER_GFX_MARKER},
      {"USER  GFX POINT     1.000     2.000     3.000", PDB::USER_GFX_POINT},
      // After the switch a MARK line is a plain USER record.
      {"USER  MARK   12 CA", PDB::USER},
  };
  // Each record is built and written before the next is built, so the PDBRUN row has switched both
  // directions by the time the second row is read.
  for (const auto& c : lines) {
    PDB rec(c.line);
    EXPECT_EQ(rec.type(), c.type) << c.line;
    EXPECT_EQ(std::string(rec.chars()), c.line);
    // Checked only after chars() has run: building the record sets the input version, but the
    // output version follows when the record is written.
    if (c.type == PDB::USER_PDBRUN) {
      EXPECT_EQ(PDB::pdbrunInputVersion, 5);
      EXPECT_EQ(PDB::pdbrunOutputVersion, 5);
    }
  }
}

// Only the input version is set, as the test looks at fields and writes nothing but a plain USER
// line. In this layout the colour name comes before its three numbers.
TEST_F(UserVersion5, FieldsOfTheFreeFormatLayouts) {
  PDB::pdbrunInputVersion = 5;
  PDB cname("USER  CNAME orange 1.000 0.500 0.250");
  ASSERT_EQ(cname.type(), PDB::USER_CNAME);
  EXPECT_STREQ(cname.userColor.name, "orange");
  EXPECT_DOUBLE_EQ(cname.userColor.rgb[2], 0.25);
  // The quotes around the label belong to the layout and not to the text: they are dropped on
  // reading and put back on writing.
  PDB label("USER  GFX LABEL     1.000     2.000     3.000 \"active site\"");
  ASSERT_EQ(label.type(), PDB::USER_GFX_LABEL);
  EXPECT_STREQ(label.userGfxLabel.text, "active site");
  EXPECT_DOUBLE_EQ(label.userGfxLabel.xyz[1], 2.0);
  // A colour name longer than its field cannot overflow it; the line stays a USER line.
  std::string longName = "USER  CNAME " + std::string(60, 'q') + " 1 2 3";
  // The line has 12 + 60 + 6 = 78 characters, less than the 101 that a USER record keeps, so it
  // must come back whole.
  PDB big(longName.c_str());
  EXPECT_EQ(big.type(), PDB::USER);
  EXPECT_EQ(std::string(big.chars()), longName);
}

// The free-format layouts take what the standard conversion finds: fields after the
// first missing one stay zero, as on a fixed-column line that ends early; only a line
// that ends before the first field, or a name too long for its field, is a plain USER
// line.
TEST_F(UserVersion5, FreeFormatLinesWithFieldsMissing) {
  // Each row gives a line, the kind expected and the text written back, which differs from the
  // line because missing numbers are written as zeros. "CHAIN x" and "CHAIN " part ways as they
  // would in sscanf: a character that does not fit gives a count of 0 and leaves a CHAIN record
  // with two zeros, while the end of the text before the first field gives EOF and so a USER line.
  const struct {
    const char* line;
    PDB::RecordType type;
    const char* written;
  } cases[] = {
      {"USER  CNAME orange 1.000", PDB::USER_CNAME, "USER  CNAME orange 1.000 0.000 0.000"},
      {"USER  COLOR blue", PDB::USER_COLOR, "USER  COLOR blue 0.000 0.000 0.000"},
      {"USER  CHAIN 5 x", PDB::USER_CHAIN, "USER  CHAIN 5 0"},
      {"USER  CHAIN x", PDB::USER_CHAIN, "USER  CHAIN 0 0"},
      {"USER  CHAIN ", PDB::USER, "USER  CHAIN"},
      {"USER  BGCOLOR 0.5", PDB::USER_BGCOLOR, "USER  BGCOLOR   0.500   0.000   0.000"},
      {"USER  GFX FONT Times", PDB::USER_GFX_FONT, "USER  GFX FONT Times 0"},
      {"USER  GFX LABEL 1 2 3", PDB::USER_GFX_LABEL,
       "USER  GFX LABEL     1.000     2.000     3.000 \"\""},
      {"USER  GFX COLOR ", PDB::USER, "USER  GFX COLOR"},
  };
  // Both directions are set by hand because no PDBRUN line is read here. With the output version
  // left at 6, the colour records would be written with the numbers before the name and would not
  // match the third column.
  PDB::pdbrunInputVersion = 5;
  PDB::pdbrunOutputVersion = 5;
  for (const auto& c : cases) {
    PDB rec(c.line);
    EXPECT_EQ(rec.type(), c.type) << c.line;
    EXPECT_STREQ(rec.chars(), c.written) << c.line;
  }
  // Names longer than their fields keep the line whole.
  for (const char* prefix : {"USER  GFX COLOR ", "USER  COLOR ", "USER  GFX FONT "}) {
    // 54 letters are one more than the 53 that the font name below is allowed, so this is the
    // shortest name that must be refused. The numbers after it are fine, which leaves the length
    // as the only reason for the USER kind.
    std::string line = prefix + std::string(54, 'q') + " 1 2 3";
    PDB rec(line.c_str());
    EXPECT_EQ(rec.type(), PDB::USER) << line;
    EXPECT_EQ(std::string(rec.chars()), line);
  }
  // A name that just fits is read.
  std::string fits = "USER  GFX FONT " + std::string(53, 'q') + " 12";
  // The other side of the limit: 53 letters still fit, and the size after them must be read as 12
  // and not as part of the name.
  PDB font(fits.c_str());
  ASSERT_EQ(font.type(), PDB::USER_GFX_FONT);
  EXPECT_EQ(font.userGfxFont.size, 12);
  EXPECT_EQ(std::string(font.chars()), fits);
}

// chars() goes by the output version at the time of the call, not by the version the record was
// read with. MARK has no layout in version 5 and GFX MOVE none in version 6, so each gives an
// empty string once the output version is the one that lacks it. The record keeps its kind, so a
// caller has to expect an empty line from a USER sub-record.
TEST_F(UserVersion5, SubRecordsMissingInTheOutputVersionWriteAnEmptyLine) {
  PDB mark("USER  MARK   12 CA");  // read with version 6
  ASSERT_EQ(mark.type(), PDB::USER_MARK);
  PDB::pdbrunOutputVersion = 5;
  EXPECT_STREQ(mark.chars(), "");
  PDB::pdbrunOutputVersion = 6;
  PDB::pdbrunInputVersion = 5;
  PDB move("USER  GFX MOVE     1.000     2.000     3.000");
  ASSERT_EQ(move.type(), PDB::USER_GFX_MOVE);
  PDB::pdbrunOutputVersion = 6;
  EXPECT_STREQ(move.chars(), "");
}

// Reads in version 6 and writes in version 5. The input version stays 6 throughout, so the angle
// line is still read by version 6 rules although the output version has already changed.
TEST_F(UserVersion5, Version5FocusAndAngleLayoutsDifferFromVersion6) {
  PDB focus("USER  FOCUS     12.500");
  ASSERT_EQ(focus.type(), PDB::USER_FOCUS);
  PDB::pdbrunOutputVersion = 5;
  // The number field is one column narrower than in version 6: four blanks stand before 12.500
  // instead of five.
  EXPECT_STREQ(focus.chars(), "USER  FOCUS    12.500");
  PDB angle("USER  ANGLE      1      2      3      4   109.500");
  // Version 5 has one more number in front of the four atom serials. A version 6 line has no value
  // for it, so it is written as 0.
  EXPECT_STREQ(angle.chars(), "USER  ANGLE  0      1      2      3      4  109.500");
}

// ---------------------------------------------------------------------------------
// Fields of the atom records.

class AtomFields : public PDBVersionsReset {};

// Text fields lose their trailing blanks but keep the leading ones. Columns 13-16 hold " N  " and
// give " N", columns 7-11 give "    1", and the chain identifier takes two columns and reads " A".
// Code that compares names or numbers has to allow for those blanks. A blank text field becomes an
// empty string, while the one-character fields altLoc and iCode hold a blank.
TEST_F(AtomFields, StandardAtomLine) {
  PDB rec("ATOM      1  N   MET A   1      27.340  24.430   2.614  1.00  9.67           N  ");
  ASSERT_EQ(rec.type(), PDB::ATOM);
  const PDB::Atom& a = rec.atom;
  EXPECT_STREQ(a.serial, "    1");
  EXPECT_STREQ(a.name, " N");
  EXPECT_EQ(a.altLoc, ' ');
  EXPECT_STREQ(a.residue.resName, "MET");
  EXPECT_STREQ(a.residue.chainID, " A");
  EXPECT_STREQ(a.residue.resSeq, "   1");
  EXPECT_EQ(a.residue.iCode, ' ');
  EXPECT_DOUBLE_EQ(a.xyz[0], 27.34);
  EXPECT_DOUBLE_EQ(a.xyz[1], 24.43);
  EXPECT_DOUBLE_EQ(a.xyz[2], 2.614);
  EXPECT_DOUBLE_EQ(a.occupancy, 1.0);
  EXPECT_DOUBLE_EQ(a.tempFactor, 9.67);
  EXPECT_STREQ(a.segID, "");
  EXPECT_STREQ(a.element, " N");
  EXPECT_STREQ(a.charge, "");
  EXPECT_STREQ(a.annotation, "");
}

// The line ends at column 54, just before the occupancy. A field that is not there takes the
// default of its kind, 1 for ATOM and 0 for HETATM, and the B-factor is 0.
TEST_F(AtomFields, ShortLineOccupancyDependsOnKind) {
  const char* atomLine = "ATOM      1  CA  GLY A   2      10.000  11.000  12.000";
  PDB atom(atomLine);
  ASSERT_EQ(atom.type(), PDB::ATOM);
  EXPECT_DOUBLE_EQ(atom.atom.occupancy, 1.0);
  EXPECT_DOUBLE_EQ(atom.atom.tempFactor, 0.0);
  // Skips the six columns of the record name, so the two lines differ in nothing but their kind.
  std::string het = std::string("HETATM") + (atomLine + 6);
  PDB hetatm(het.c_str());
  ASSERT_EQ(hetatm.type(), PDB::HETATM);
  EXPECT_DOUBLE_EQ(hetatm.atom.occupancy, 0.0);
  // Blank occupancy columns that are present read as 0, also for ATOM.
  PDB blank("ATOM      1  CA  GLY A   2      10.000  11.000  12.000      ");
  EXPECT_DOUBLE_EQ(blank.atom.occupancy, 0.0);
}

// The word "new" stands in columns 82-84, past the charge. An atom record keeps it and writes it
// to the same columns, unlike an uninterpreted line, which is cut at column 80.
TEST_F(AtomFields, AnnotationColumnsRoundTrip) {
  const char* line =
      "ATOM      5  HA  MET A   1      26.000  24.000   2.000  1.00  0.00           H   new";
  PDB rec(line);
  ASSERT_EQ(rec.type(), PDB::ATOM);
  EXPECT_STREQ(rec.atom.annotation, "new");
  EXPECT_STREQ(rec.chars(), line);
}

// Serial and residue numbers are stored as the characters in their columns and never converted, so
// A0000 and A000 need no decoding to survive. In "GLY BA000" the B is the chain in column 22 and
// A000 the residue number in columns 23-26; only the columns separate them.
TEST_F(AtomFields, HybridSerialAndResidueNumbersAreKeptAsText) {
  const char* line =
      "ATOM  A0000  CA  GLY BA000      10.000  11.000  12.000  1.00  0.00           C";
  PDB rec(line);
  ASSERT_EQ(rec.type(), PDB::ATOM);
  EXPECT_STREQ(rec.atom.serial, "A0000");
  EXPECT_STREQ(rec.atom.residue.resSeq, "A000");
  EXPECT_STREQ(rec.chars(), line);
  // Negative and oversized residue numbers are text too, and pass unchanged.
  const char* neg = "HETATM99999  O   HOH W-999       1.000   2.000   3.000  1.00  0.00           O";
  PDB w(neg);
  ASSERT_EQ(w.type(), PDB::HETATM);
  EXPECT_STREQ(w.atom.residue.resSeq, "-999");
  EXPECT_STREQ(w.chars(), neg);
}

// The residue name in columns 18-20 and the chain in columns 21-22 touch here. Splitting at blanks
// would give one word, METAB; splitting by column gives MET and AB.
TEST_F(AtomFields, TwoCharacterChainIdentifier) {
  const char* line = "ATOM      1  N   METAB   1      27.340  24.430   2.614  1.00  9.67           N";
  PDB rec(line);
  EXPECT_STREQ(rec.atom.residue.chainID, "AB");
  EXPECT_STREQ(rec.chars(), line);
}

// ---------------------------------------------------------------------------------
// The writer never lets a value move the columns that follow it.

class OverflowFill : public PDBVersionsReset {};

// A coordinate has eight columns and three decimals, so 9999.999 and -999.999 are the widest
// values that fit. 123456.000 and -12345.000 both need ten characters, so each field is filled
// with eight asterisks, and y between them stays where it was.
TEST_F(OverflowFill, CoordinateTooWideForItsColumns) {
  PDB rec("ATOM      1  N   MET A   1      27.340  24.430   2.614  1.00  9.67           N");
  rec.atom.xyz[0] = 123456.0;
  rec.atom.xyz[2] = -12345.0;
  EXPECT_STREQ(rec.chars(),
               "ATOM      1  N   MET A   1    ********  24.430********  1.00  9.67           N");
}

// The rule for numbers holds for text as well. "123456" has six characters for the five serial
// columns and "LONG" four for the three of the residue name, so both turn into asterisks instead
// of being cut to something that looks valid. The fields never set come out as blanks or zeros.
TEST_F(OverflowFill, TextFieldsLongerThanTheirColumns) {
  PDB rec(PDB::HETATM);
  std::strcpy(rec.atom.serial, "123456");
  std::strcpy(rec.atom.name, " C1");
  std::strcpy(rec.atom.residue.resName, "LONG");
  std::strcpy(rec.atom.residue.resSeq, "   1");
  std::strcpy(rec.atom.element, " C");
  EXPECT_STREQ(rec.chars(),
               "HETATM*****  C1  ***     1       0.000   0.000   0.000  0.00  0.00           C");
}

// 6 + 95 = 101 characters fill the columns that are kept, and "tail beyond" starts in column 102
// and is lost without any mark.
TEST_F(OverflowFill, UserTextIsKeptToColumn101) {
  std::string line = "USER  " + std::string(95, 'x') + "tail beyond";
  PDB rec(line.c_str());
  ASSERT_EQ(rec.type(), PDB::USER);
  EXPECT_EQ(std::string(rec.chars()), line.substr(0, 101));
}

// 123456 needs six columns where MODEL has five, so the number becomes asterisks. A negative
// number is no overflow as long as its sign fits: -5 takes two of the three columns of a REMARK
// number.
TEST_F(OverflowFill, NumbersTooLargeForIntegerColumns) {
  PDB model(PDB::MODEL);
  model.model.serial = 123456;
  EXPECT_STREQ(model.chars(), "MODEL    *****");
  PDB remark(PDB::REMARK);
  remark.note.number = -5;
  std::strcpy(remark.note.text, "NEGATIVE");
  EXPECT_STREQ(remark.chars(), "REMARK  -5 NEGATIVE");
}

// ---------------------------------------------------------------------------------
// Other details of individual kinds.

class KindDetails : public PDBVersionsReset {};

// The codes start every five columns from column 32, so codes[0] is in columns 32-35 and codes[7]
// in 67-70. The continuation columns are blank here and must stay blank on writing.
TEST_F(KindDetails, ObsoleteRecordKeepsEightSeparateCodes) {
  PDB rec("OBSLTE     31-JAN-94 1MBP      2MBA 2MBB 2MBC 2MBD 2MBE 2MBF 2MBG 2MBH");
  ASSERT_EQ(rec.type(), PDB::OBSLTE);
  EXPECT_STREQ(rec.obslte.codes[0], "2MBA");
  EXPECT_STREQ(rec.obslte.codes[7], "2MBH");
  EXPECT_STREQ(rec.chars(), "OBSLTE     31-JAN-94 1MBP      2MBA 2MBB 2MBC 2MBD 2MBE 2MBF 2MBG 2MBH");
}

// Partner i takes the five columns from 12 + 5i, so partners[0] is in columns 12-16 and
// partners[9] in 57-61. The serials are text with their leading blanks, like the serial of an
// atom.
TEST_F(KindDetails, ConectPartnersInColumnOrder) {
  PDB rec("CONECT    1    2    3    4    5    6    7    8    9   10   11");
  ASSERT_EQ(rec.type(), PDB::CONECT);
  EXPECT_STREQ(rec.conect.serial, "    1");
  EXPECT_STREQ(rec.conect.partners[0], "    2");
  EXPECT_STREQ(rec.conect.partners[9], "   11");
}

// A line of this kind does not come back as it was. The text has columns 12-70, 59 in all, so the
// nine characters of "LEFT TEXT" are written after 50 blanks and end in column 70.
TEST_F(KindDetails, DescriptionKindsWriteTheirTextRightJustified) {
  PDB rec("SYMDES   1 LEFT TEXT");
  ASSERT_EQ(rec.type(), PDB::SYMDES);
  EXPECT_EQ(std::string(rec.chars()), "SYMDES   1 " + std::string(50, ' ') + "LEFT TEXT");
}

// The number ends in column 10 and the text starts right after it, so the text holds the blank of
// column 11 as its first character. Code that fills in such a text has to supply that blank
// itself. The text of a REMARK differs: there the writer adds the blank.
TEST_F(KindDetails, ContinuationNumberFillsColumnsEightToTen) {
  PDB rec("SOURCE  10 EXPRESSION_SYSTEM_PLASMID: PFASTBAC1");
  ASSERT_EQ(rec.type(), PDB::SOURCE);
  EXPECT_EQ(rec.text.continuation, 10);
  EXPECT_STREQ(rec.text.text, " EXPRESSION_SYSTEM_PLASMID: PFASTBAC1");
  // Letters where the number belongs leave the line uninterpreted, and unchanged.
  PDB odd("COMPND  AB MOLECULE: X;");
  EXPECT_EQ(odd.type(), PDB::UNKNOWN);
  EXPECT_STREQ(odd.chars(), "COMPND  AB MOLECULE: X;");
}

// A zero Z cannot show whether the columns were blank or held a 0, so reading sets zMissing. A
// record built from its kind has the flag off and writes its 0 in column 70.
TEST_F(KindDetails, CellWithoutZKeepsBlankColumnsOnlyWhenReadSo) {
  PDB read("CRYST1    1.000    1.000    1.000  90.00  90.00  90.00 P 1");
  EXPECT_TRUE(read.cryst1.zMissing);
  PDB made(PDB::CRYST1);
  std::strcpy(made.cryst1.spaceGroup, "P 1");
  EXPECT_STREQ(made.chars(),
               "CRYST1    0.000    0.000    0.000   0.00   0.00   0.00 P 1           0");
}

// The tail is stored without the blanks before it, and the writer puts it back in its own columns
// however short the record is.
TEST_F(KindDetails, TailAfterTheLastField) {
  PDB rec("END                                                                   tail text");
  ASSERT_EQ(rec.type(), PDB::END);
  EXPECT_STREQ(rec.end.tail, "tail text");
  EXPECT_STREQ(rec.chars(), "END                                                                   tail text");
}

// The name may have blanks before it and may be in any case, but nothing may follow it, so "LINES
// extra" is UNKNOWN. Writing uses the one spelling from gfxChars, which is why "BEGIN  polygon"
// comes back as "BEGIN POLYGON" with a single blank.
TEST_F(KindDetails, GraphicsPrimitiveNames) {
  EXPECT_EQ(PDB::getGfxType("LINE-STRIP"), PDB::GfxType::LINE_STRIP);
  EXPECT_EQ(PDB::getGfxType("  polygon"), PDB::GfxType::POLYGON);
  EXPECT_EQ(PDB::getGfxType("LINES extra"), PDB::GfxType::UNKNOWN);
  EXPECT_EQ(PDB::getGfxType(""), PDB::GfxType::UNKNOWN);
  EXPECT_STREQ(PDB::gfxChars(PDB::GfxType::QUAD_STRIP), "QUAD-STRIP");
  EXPECT_STREQ(PDB::gfxChars(PDB::GfxType::UNKNOWN), "UNKNOWN");
  PDB begin("USER  GFX BEGIN  polygon");
  ASSERT_EQ(begin.type(), PDB::USER_GFX_BEGIN);
  EXPECT_EQ(begin.userGfxBegin.primitive, PDB::GfxType::POLYGON);
  EXPECT_STREQ(begin.chars(), "USER  GFX BEGIN POLYGON");
}

// ---------------------------------------------------------------------------------
// Construction, kinds set from scratch and identity of records.

class RecordValue : public PDBVersionsReset {};

// A new record must equal storage filled with zeros, byte for byte. byteCmp depends on that: a
// byte left unset could make two records with the same fields differ. The cast to void* keeps
// compilers from warning about memset on a class object.
TEST_F(RecordValue, DefaultAndKindConstruction) {
  PDB empty;
  EXPECT_EQ(empty.type(), PDB::UNKNOWN);
  PDB zero;
  std::memset(static_cast<void*>(&zero), 0, sizeof zero);
  EXPECT_EQ(PDB::byteCmp(empty, zero), 0);
  // The occupancy a new record starts with is the same for each kind as the one given to a line
  // that ends before that field.
  PDB atom(PDB::ATOM);
  EXPECT_DOUBLE_EQ(atom.atom.occupancy, 1.0);
  PDB het(PDB::HETATM);
  EXPECT_DOUBLE_EQ(het.atom.occupancy, 0.0);
}

// Changing the kind starts the record afresh and carries nothing over. After the change to HETATM
// it is identical to a newly built one, and going back to ATOM gives the default occupancy of 1,
// not the 0.50 that was read. Fields therefore have to be set after the kind.
TEST_F(RecordValue, SettingTheKindClearsTheFields) {
  PDB rec("ATOM      1  N   MET A   1      27.340  24.430   2.614  0.50  9.67           N");
  rec.type(PDB::HETATM);
  EXPECT_EQ(PDB::byteCmp(rec, PDB(PDB::HETATM)), 0);
  rec.type(PDB::ATOM);
  EXPECT_DOUBLE_EQ(rec.atom.occupancy, 1.0);
  // UNKNOWN changes only the kind and empties the raw text.
  PDB line("ATOM      1  N   MET A   1      27.340  24.430   2.614  0.50  9.67           N");
  line.type(PDB::UNKNOWN);
  EXPECT_EQ(line.type(), PDB::UNKNOWN);
  EXPECT_STREQ(line.unknown.rawText, "");
  // Raw text emptied this way is written as an empty string, whereas a record read from an empty
  // line is written as one blank.
  EXPECT_STREQ(line.chars(), "");
}

// byteCmp compares storage and not values, so two separate reads of one line, a copy and an
// assignment must all give the same bytes, and a change of 0.001 in one coordinate must show.
TEST_F(RecordValue, ByteComparisonIsAnIdentityTest) {
  const char* line = "ATOM      1  N   MET A   1      27.340  24.430   2.614  1.00  9.67           N";
  PDB a(line), b(line);
  EXPECT_EQ(PDB::byteCmp(a, b), 0);
  PDB copy = a;
  EXPECT_EQ(PDB::byteCmp(a, copy), 0);
  PDB assigned;
  assigned = b;
  EXPECT_EQ(PDB::byteCmp(a, assigned), 0);
  copy.atom.xyz[0] += 0.001;
  EXPECT_NE(PDB::byteCmp(a, copy), 0);
  // A shorter name reuses storage that held a longer one: still identical once cleared.
  PDB c("ATOM      1  CA  MET A   1      27.340  24.430   2.614  1.00  9.67           N");
  c = PDB(line);
  EXPECT_EQ(PDB::byteCmp(a, c), 0);
}

// The carriage return has to go before the columns are looked at. The short line has 54
// characters, so its carriage return stands in column 55; counted as text, it would make the
// occupancy field exist, and the default of 1 would not apply.
TEST_F(RecordValue, CarriageReturnEndsTheLineForEveryLayout) {
  const char* lf = "ATOM      1  N   MET A   1      27.340  24.430   2.614  1.00  9.67           N";
  std::string crlf = std::string(lf) + "\r\n";
  EXPECT_EQ(PDB::byteCmp(PDB(lf), PDB(crlf.c_str())), 0);
  std::string shortCr = "ATOM      1  CA  GLY A   2      10.000  11.000  12.000\r";
  PDB s(shortCr.c_str());
  EXPECT_DOUBLE_EQ(s.atom.occupancy, 1.0);  // the occupancy field starts past the end
  EXPECT_STREQ(PDB("END\r").chars(), "END");
  EXPECT_STREQ(PDB("TITLE     SOMETHING\r").chars(), "TITLE     SOMETHING");
  EXPECT_STREQ(PDB("\r").chars(), " ");
  // Inside an uninterpreted line a carriage return is just a character.
  EXPECT_STREQ(PDB("TITLE a\rb").chars(), "TITLE a\rb");
}

// The line has 5 + 70 + 16 = 91 characters, so the cut at 80 keeps 01234 of its last part. An
// empty line and one of blanks only are both written as a single blank.
TEST_F(RecordValue, UninterpretableLinesAreCutAt80Columns) {
  std::string line = "TITLE" + std::string(70, '-') + "0123456789ABCDEF";
  PDB rec(line.c_str());
  ASSERT_EQ(rec.type(), PDB::UNKNOWN);
  EXPECT_EQ(std::string(rec.chars()), line.substr(0, 80));
  EXPECT_STREQ(PDB("").chars(), " ");
  EXPECT_STREQ(PDB("     ").chars(), " ");
}

// One unreadable number makes the whole line raw text, and no field is kept half read. Besides
// letters, the rows hold an exponent where a whole number belongs and a SEQRES count of five
// digits, which reaches column 18, one past the end of the count.
TEST_F(RecordValue, NumericFieldsHoldingLettersOrHugeValues) {
  const char* lines[] = {
      "MODEL     abc",
      "CRYST1   50.840   42.770   28.950  90.00  90.00  90.00 P 21 21 21    x",
      "ANISOU    1  N   ALA A   1     1404   12x5      0      0      0      0       N",
      "SEQRES   1 A 99999  MET",
      "REMARK 1e5 TEXT",
  };
  for (const char* l : lines) {
    PDB rec(l);
    EXPECT_EQ(rec.type(), PDB::UNKNOWN) << l;
    EXPECT_EQ(std::string(rec.chars()), withoutTrailingBlanks(l));
  }
  // Big but fitting numbers are kept.
  PDB anisou("ANISOU    1  N   ALA A   1  -999999 999999      0      0      0      0       N");
  // The displacement fields are seven columns wide, and -999999 fills its field completely. It
  // must be read in full without touching the number after it.
  ASSERT_EQ(anisou.type(), PDB::ANISOU);
  EXPECT_EQ(anisou.atom.u[0], -999999);
}

}  // namespace
