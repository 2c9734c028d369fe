// Tests of the atom-type table, the guessing of atom types from PDB names, the
// amide name fix-up and the formal-charge rule.
#include "chem/ElementInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// The reference leads to the one process-wide table, so pointers taken through it can be compared
// between calls. Cases that need other contents build a StandardElementTable of their own and
// leave this one untouched.
const StandardElementTable& table() { return ElementInfo::StdElemTbl(); }

// FNV-1a over a text, to compare the table's texts with a digest of the source list.
std::uint64_t fnv1a(const std::string& s) {
  // Unsigned 64-bit arithmetic wraps by definition, so the digest is the same on each platform. An
  // empty text gives this start value back.
  std::uint64_t h = 14695981039346656037ull;
  // The byte is mixed in before the multiplication; swapping the two steps gives a different hash
  // and the stored digest would no longer match. Reading through unsigned char keeps bytes above
  // 127 from being sign-extended over the upper bits of h.
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

// All keys of the standard table, in key order.
std::vector<std::string> allKeys() {
  // Every name the table should hold, in the order they are entered.
  static const char* const keys[] = {
      "?",  "ignore", "H",  "Har", "Hpol", "Ha+p", "HOd", "C",  "Car", "C=O", "N",  "Nacc",
      "O",  "P",      "S",  "As",  "Se",   "F",    "Cl",  "Br", "I",   "Li",  "Na", "Al",
      "K",  "Mg",     "Ca", "Mn",  "Fe",   "Co",   "Ni",  "Cu", "Zn",  "Rb",  "Sr", "Mo",
      "Ag", "Cd",     "In", "Cs",  "Ba",   "Au",   "Hg",  "Tl", "Pb",  "V",   "Cr", "Te",
      "Sm", "Gd",     "Yb", "W",   "Pt",   "U",    "He",  "Be", "B",   "Ne",  "Si", "Ar",
      "Sc", "Ti",     "Ga", "Ge",  "Kr",   "Y",    "Zr",  "Sn", "Sb",  "Xe",  "La", "Ce",
      "Fr", "Ra",     "Th", "Nb",  "Tc",   "Ru",   "Rh",  "Pd", "Pr",  "Nd",  "Pm", "Eu",
      "Tb", "Dy",     "Ho", "Er",  "Tm",   "Lu",   "Hf",  "Ta", "Re",  "Os",  "Ir", "Bi",
      "Po", "At",     "Rn", "Ac",  "Pa",   "Np",   "Pu",  "Am", "Cm",  "Bk",  "Cf", "Es",
      "Fm", "Md",     "No"};
  // The length comes from the array itself, so a name added above reaches the callers without a
  // count to adjust here. The vector keeps the array's order, which starts "?", "ignore", "H"; a
  // caller that depends on byte order has to sort it.
  return std::vector<std::string>(std::begin(keys), std::end(keys));
}

// ---------------------------------------------------------------------------
// The transcribed table

TEST(StandardElementTable, HoldsEveryEntryOnce) {
  const std::vector<std::string> keys = allKeys();
  // The checks work together: 111 names, no two alike, are each found in a table of size 111, so
  // the table can hold no key that is absent from the list. An added entry needs its name in
  // allKeys() and a new count in both lines here and in AbstractSizeIsZero.
  ASSERT_EQ(keys.size(), 111u);
  EXPECT_EQ(table().size(), 111);
  std::set<std::string> distinct(keys.begin(), keys.end());
  EXPECT_EQ(distinct.size(), 111u);
  for (const std::string& k : keys) {
    const ElementInfo* e = table().element(k);
    ASSERT_NE(e, nullptr) << k;
    // The entry must carry the key it is filed under, because the guessing cases recognise an
    // entry by its name().
    EXPECT_EQ(e->name(), k);
  }
}

// Digests of the whole table computed from the source list: a typo in any
// number or text of any entry changes one of them.
TEST(StandardElementTable, ChecksumsMatchTheSourceList) {
  long atomicNumbers = 0, flagSum = 0;
  int metallic = 0, acceptors = 0, donors = 0;
  double explicitSum = 0, implicitSum = 0, covalentSum = 0;
  std::vector<std::string> keys = allKeys();
  // The text digest depends on the order in which entries are joined, so the keys are put in byte
  // order first. "?" sorts before the capitals and "ignore" after them, which makes
  // "?|unknown|magenta" the first line of the digested text and "ignore|ignore|magenta" the last.
  std::set<std::string> sorted(keys.begin(), keys.end());
  std::string texts;
  for (const std::string& k : sorted) {
    const ElementInfo& e = *table().element(k);
    atomicNumbers += e.atomicNumber();
    flagSum += e.flags();
    // The predicates count as 0 or 1 in these sums, so each total is the number of entries that
    // have the property.
    metallic += e.isMetallic();
    acceptors += e.isAcceptor();
    donors += e.isDonorH();
    explicitSum += e.explicitHRadius();
    implicitSum += e.implicitHRadius();
    covalentSum += e.covalentRadius();
    // The separators make the borders between fields part of the digest: without them, a letter
    // moved from the end of one text to the start of the next would give the same bytes.
    texts += e.name() + "|" + e.fullName() + "|" + e.color() + "\n";
  }
  EXPECT_EQ(atomicNumbers, 5276);
  // The flag sum fits the counts below: 83 metals at 1, 8 acceptors at 4 and 3 donors at 2 make
  // 121, and the 8 in "HOd" and the 16 of "ignore" bring it to 145. Changing the flags of one
  // entry therefore usually means changing a count as well.
  EXPECT_EQ(flagSum, 145);
  EXPECT_EQ(metallic, 83);
  EXPECT_EQ(acceptors, 8);
  EXPECT_EQ(donors, 3);
  // The radii are floats added up in double, so each term is off by a tiny rounding error and an
  // exact comparison would fail. The tolerance still catches a slip of one hundredth in a single
  // radius, which is ten times as large.
  EXPECT_NEAR(explicitSum, 124.400, 1e-3);
  EXPECT_NEAR(implicitSum, 120.380, 1e-3);
  EXPECT_NEAR(covalentSum, 152.260, 1e-3);
  // This value covers name, full name and colour of the entries in sorted order. A deliberate
  // change to one of these texts, even to a spelling such as "arsnic", needs a new digest.
  EXPECT_EQ(fnv1a(texts), 0x98ed7014b8c90736ull);
}

// The expected contents of one table entry. Rows are filled by position, and the three radii share
// a type, so swapping explicit, implicit and covalent values compiles without complaint. The key
// comes before the atomic number here, while insert() takes them the other way round.
struct Row {
  const char* key;
  int atomicNumber;
  const char* fullName;
  float explicitHRadius, implicitHRadius, covalentRadius;
  const char* color;
  int flags;
};

class StandardElementRows : public ::testing::TestWithParam<Row> {};

TEST_P(StandardElementRows, MatchesExactly) {
  const Row& r = GetParam();
  const ElementInfo* e = table().element(r.key);
  // A missing key has to end the case here, since the lines below dereference the pointer.
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->atomicNumber(), r.atomicNumber);
  EXPECT_EQ(e->fullName(), r.fullName);
  EXPECT_FLOAT_EQ(e->explicitHRadius(), r.explicitHRadius);
  EXPECT_FLOAT_EQ(e->implicitHRadius(), r.implicitHRadius);
  EXPECT_FLOAT_EQ(e->covalentRadius(), r.covalentRadius);
  EXPECT_EQ(e->color(), r.color);
  EXPECT_EQ(e->flags(), r.flags);
}

// Rows spanning the table: the pseudo-types, the hydrogen types, refined heavy
// atoms, misspelt names, the odd united-atom radius of rhodium, the largest
// radii and the last entry.
INSTANTIATE_TEST_SUITE_P(
    SpanningRows, StandardElementRows,
    ::testing::Values(Row{"?", 0, "unknown", 1, 0, 0, "magenta", 0},
                      Row{"ignore", 0, "ignore", 0, 0, 0, "magenta", 16},
                      Row{"H", 1, "hydrogen", 1.17f, 0, 0.3f, "grey", 0},
                      Row{"Ha+p", 1, "hydrogen(aromatic&polar)", 1, 0, 0.3f, "grey", 2},
                      Row{"HOd", 1, "hydrogen(omnidirectional)", 1, 0, 0.3f, "grey", 10},
                      Row{"Car", 6, "carbon(aromatic)", 1.75f, 1.9f, 0.77f, "white", 4},
                      Row{"C=O", 6, "carbon(carbonyl)", 1.65f, 1.8f, 0.77f, "white", 0},
                      Row{"Nacc", 7, "nitrogen(acceptor)", 1.55f, 1.7f, 0.7f, "sky", 4},
                      Row{"O", 8, "oxygen", 1.4f, 1.5f, 0.66f, "red", 4},
                      Row{"S", 16, "sulfur", 1.8f, 1.9f, 1.04f, "yellow", 4},
                      Row{"As", 33, "arsnic", 2, 2.1f, 1.21f, "grey", 0},
                      Row{"Co", 27, "cobolt", 0.7f, 0.7f, 1.44f, "blue", 1},
                      Row{"Zn", 30, "zinc", 0.71f, 0.71f, 1.45f, "grey", 1},
                      Row{"U", 92, "unanium", 1.03f, 1.03f, 1.77f, "grey", 1},
                      Row{"Kr", 36, "krypton", 2.01f, 2.01f, 1.15f, "greentint", 0},
                      Row{"Fr", 87, "francium", 1.94f, 1.94f, 2.68f, "grey", 1},
                      Row{"Rh", 45, "rhodium", 0.76f, 1.76f, 1.3f, "grey", 1},
                      Row{"Rn", 86, "radon", 2.5f, 2.5f, 1.25f, "pinktint", 0},
                      Row{"Pa", 91, "protoactinium", 1.1f, 1.1f, 1.85f, "grey", 1},
                      Row{"No", 102, "nobelium", 1, 1, 1.55f, "grey", 1}));

// The three maxima are independent and need not come from one entry: radon supplies 2.5 for both
// van der Waals style radii, with and without explicit hydrogens, while the covalent 2.68 is
// francium's.
TEST(StandardElementTable, LargestRadii) {
  EXPECT_FLOAT_EQ(table().maxExplicitHRadius(), 2.5f);
  EXPECT_FLOAT_EQ(table().maxImplicitHRadius(), 2.5f);
  EXPECT_FLOAT_EQ(table().maxCovalentRadius(), 2.68f);
}

// element() wants the exact key and does no folding or PDB interpretation, so "CA" finds neither
// carbon nor calcium. Turning PDB names, in either case, into keys is the work of lookupPDBatom().
TEST(StandardElementTable, ElementKeysAreCaseSensitive) {
  ASSERT_NE(table().element("Car"), nullptr);
  EXPECT_EQ(table().element("Car")->fullName(), "carbon(aromatic)");
  EXPECT_EQ(table().element("car"), nullptr);
  EXPECT_EQ(table().element("CA"), nullptr);
  EXPECT_EQ(table().element(""), nullptr);
}

// Addresses are compared, not contents: a second table with equal entries would fail here.
TEST(StandardElementTable, IsOneProcessWideInstance) {
  EXPECT_EQ(&ElementInfo::StdElemTbl(), &ElementInfo::StdElemTbl());
  // Entries handed out are stable: the same key gives the same entry.
  EXPECT_EQ(table().element("N"), table().element("N"));
}

TEST(StandardElementTable, FirstInsertOfAKeyStaysAndMaximaOnlyGrow) {
  // A table built directly starts empty, with its maxima at 0; the standard entries are found only
  // in the instance that StdElemTbl() returns.
  StandardElementTable t;
  EXPECT_EQ(t.size(), 0);
  EXPECT_EQ(t.maxExplicitHRadius(), 0.0f);
  EXPECT_EQ(t.maxImplicitHRadius(), 0.0f);
  EXPECT_EQ(t.maxCovalentRadius(), 0.0f);
  t.insert(6, "C", "carbon", 1.75f, 1.9f, 0.77f, "white", 0);
  t.insert(6, "C", "other carbon", 3.0f, 3.0f, 3.0f, "red", 4);  // ignored
  t.insert(1, "H", "hydrogen", 1.17f, 0.0f, 0.3f, "grey", 0);
  EXPECT_EQ(t.size(), 2);
  EXPECT_EQ(t.element("C")->fullName(), "carbon");
  // The ignored insert carried 3.0 for each radius, so maxima updated before the check for a
  // duplicate key would read 3.0 here. Hydrogen came last with smaller radii, so maxima that
  // merely followed the latest insert would read 1.17, 0 and 0.3.
  EXPECT_FLOAT_EQ(t.maxExplicitHRadius(), 1.75f);
  EXPECT_FLOAT_EQ(t.maxImplicitHRadius(), 1.9f);
  EXPECT_FLOAT_EQ(t.maxCovalentRadius(), 0.77f);
}

// Empty overrides just the lookup it needs to be instantiable, so size() is the base version and
// gives 0. The same call through a base reference to the standard table gives 111, which shows
// that size() is dispatched to the derived class.
TEST(ElementTable, AbstractSizeIsZero) {
  struct Empty : ElementTable {
    const ElementInfo* lookupPDBatom(std::string_view, std::string_view) const override {
      return nullptr;
    }
  } empty;
  EXPECT_EQ(static_cast<const ElementTable&>(empty).size(), 0);
  const ElementTable& std = table();
  EXPECT_EQ(std.size(), 111);
}

// ---------------------------------------------------------------------------
// The handle

TEST(ElementInfo, DefaultIsTheUnknownType) {
  // A default handle has the name and full name of the table's "?" entry but is not that entry:
  // its explicit radius is 0, where the table's "?" has 1.
  ElementInfo e;
  EXPECT_EQ(e.atomicNumber(), 0);
  EXPECT_EQ(e.name(), "?");
  EXPECT_EQ(e.fullName(), "unknown");
  EXPECT_EQ(e.explicitHRadius(), 0.0f);
  EXPECT_EQ(e.implicitHRadius(), 0.0f);
  EXPECT_EQ(e.covalentRadius(), 0.0f);
  EXPECT_EQ(e.color(), "magenta");
  EXPECT_EQ(e.flags(), 0);
  EXPECT_FALSE(e.isHydrogen());
}

TEST(ElementInfo, CopiesShareOneRepresentation) {
  // The handle is built from values and not copied from the table, so its count starts at exactly
  // 1 whatever other handles to table entries exist.
  ElementInfo a(8, "O", "oxygen", 1.4f, 1.5f, 0.66f, "red", ElementInfo::ACCEPTOR);
  EXPECT_EQ(a.shareCount(), 1);
  {
    ElementInfo b(a);
    EXPECT_TRUE(b.sameRep(a));
    EXPECT_EQ(a.shareCount(), 2);
    // c starts with a default representation of its own, so the count of a stays at 2 until the
    // assignment, which gives up that one and joins the shared one as the third handle.
    ElementInfo c;
    c = b;
    EXPECT_EQ(a.shareCount(), 3);
    const ElementInfo& same = c;
    c = same;  // self-assignment keeps the representation alive
    EXPECT_EQ(a.shareCount(), 3);
    EXPECT_EQ(c.fullName(), "oxygen");
  }
  // b and c have gone out of scope together, taking the count from 3 back to 1.
  EXPECT_EQ(a.shareCount(), 1);
  // Reassigning the last handle releases its representation (checked by ASan).
  a = ElementInfo();
  EXPECT_EQ(a.name(), "?");
}

TEST(ElementInfo, CopyOfATableEntryKeepsItsProperties) {
  // Copying an entry out of the table copies the handle, not the data, as the sameRep() check at
  // the end shows. The flags of "HOd" are 10, that is 2 for donor plus 8 for omnidirectional, so
  // both predicates hold while the acceptor bit, 4, is clear.
  ElementInfo h = *table().element("HOd");
  EXPECT_TRUE(h.isHydrogen());
  EXPECT_TRUE(h.isDonorH());
  EXPECT_TRUE(h.isOmnidirectionalH());
  EXPECT_FALSE(h.isAcceptor());
  EXPECT_TRUE(table().element("ignore")->isIgnored());
  EXPECT_TRUE(table().element("Fe")->isMetallic());
  EXPECT_TRUE(h.sameRep(*table().element("HOd")));
}

// ---------------------------------------------------------------------------
// Guessing atom types from PDB names

struct GuessCase {
  const char* atomName;
  const char* resName;
  const char* key;  // expected entry key
  // True if exactly one warning line is expected on stderr; false demands that nothing at all is
  // printed.
  bool warns;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// GuessCase. The quotes make blanks visible in failure output, where they decide the result: " CA
// " and "CA  " are different atoms.
void PrintTo(const GuessCase& c, std::ostream* os) {
  *os << '"' << c.atomName << "\" in \"" << c.resName << '"';
}

class GuessElement : public ::testing::TestWithParam<GuessCase> {};

TEST_P(GuessElement, GivesTypeAndWarning) {
  const GuessCase& c = GetParam();
  testing::internal::CaptureStderr();
  const ElementInfo* e = table().lookupPDBatom(c.atomName, c.resName);
  // The capture is closed before the first ASSERT can leave the function. A capture left open
  // would swallow later output and make the next CaptureStderr() abort.
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->name(), c.key);
  // The warning names the full name of the chosen type, not its key: "NS  " in "LIG" gives key "S"
  // and the text "WARNING: atom NS   from LIG will be treated as sulfur", with the blanks of the
  // name kept.
  const std::string expected =
      c.warns ? std::string("WARNING: atom ") + c.atomName + " from " + c.resName +
                    " will be treated as " + e->fullName() + "\n"
              : std::string();
  EXPECT_EQ(err, expected);
}

// With a blank, digit or punctuation mark in the first column, the second character decides, so "
// CA " is carbon where "CA  " is calcium. "D" gives the hydrogen type. A second character without
// a rule of its own, as in " ZN " or " X  ", goes to the fallback, which warns.
INSTANTIATE_TEST_SUITE_P(
    OneLetterNames, GuessElement,
    ::testing::Values(GuessCase{" CA ", "ALA", "C", false}, GuessCase{" N  ", "GLY", "N", false},
                      GuessCase{" OG1", "THR", "O", false}, GuessCase{" SD ", "MET", "S", false},
                      GuessCase{" P  ", "  A", "P", false}, GuessCase{" CA", "ALA", "C", false},
                      GuessCase{" ca ", "ala", "C", false}, GuessCase{"1HG1", "VAL", "H", false},
                      GuessCase{"2HB ", "SER", "H", false}, GuessCase{" D  ", "DOD", "H", false},
                      GuessCase{"*C1 ", "LIG", "C", false}, GuessCase{"'O2 ", "LIG", "O", false},
                      GuessCase{"\"H1 ", "LIG", "H", false}, GuessCase{"+N1 ", "LIG", "N", false},
                      GuessCase{"-C  ", "LIG", "C", false}, GuessCase{"_S1 ", "LIG", "S", false},
                      GuessCase{"`B1 ", "LIG", "B", false}, GuessCase{" I1 ", "IOD", "I", false},
                      GuessCase{" K  ", "  K", "K", false}, GuessCase{" U  ", "UNL", "U", false},
                      GuessCase{" V  ", "VO4", "V", false}, GuessCase{" W  ", "WO4", "W", false},
                      GuessCase{" Y  ", "  Y", "Y", false}, GuessCase{" F1 ", "LIG", "F", false},
                      // Old names of the ambiguous amide atoms.
                      GuessCase{" AD1", "HIS", "O", true}, GuessCase{" AD2", "HIS", "N", true},
                      GuessCase{" AE1", "GLN", "O", true}, GuessCase{" AE2", "GLN", "N", true},
                      // Other second letters go to the fallback rule.
                      GuessCase{" AD3", "LIG", "C", true}, GuessCase{" AS ", "LIG", "As", true},
                      GuessCase{" ZN ", "ZN", "Zn", true}, GuessCase{" MG ", " MG", "Mg", true},
                      // A misaligned iron name reads as fluorine: column 14 decides.
                      GuessCase{" FE ", "HEM", "F", false},
                      GuessCase{" X  ", "LIG", "C", true}, GuessCase{"    ", "LIG", "C", true}));

// A letter in the first column makes the first two characters a pair. Listed pairs give their
// element, some with a warning; otherwise the default of the first letter applies, as "CZ" gives
// C, and then the fallback. "MMG " shows the last step: MM is not listed, so the following MG is
// read as magnesium. The residue does not rescue a shifted name: "ND1 " in HIS becomes Nd, with a
// warning.
INSTANTIATE_TEST_SUITE_P(
    TwoLetterNames, GuessElement,
    ::testing::Values(GuessCase{"CA  ", " CA", "Ca", false}, GuessCase{"FE  ", "HEM", "Fe", false},
                      GuessCase{"FE1 ", "FES", "Fe", false}, GuessCase{"ZN  ", " ZN", "Zn", false},
                      GuessCase{"MG  ", " MG", "Mg", false}, GuessCase{"CL  ", " CL", "Cl", false},
                      GuessCase{"BR  ", " BR", "Br", false}, GuessCase{"zn  ", " zn", "Zn", false},
                      GuessCase{"AU  ", " AU", "Au", false}, GuessCase{"DY  ", " DY", "Dy", false},
                      GuessCase{"NI  ", " NI", "Ni", false}, GuessCase{"OS  ", "OS4", "Os", false},
                      GuessCase{"PT  ", "CPT", "Pt", false}, GuessCase{"TL  ", " TL", "Tl", false},
                      GuessCase{"XE  ", " XE", "Xe", false}, GuessCase{"YB  ", " YB", "Yb", false},
                      GuessCase{"ZR  ", " ZR", "Zr", false}, GuessCase{"KR  ", " KR", "Kr", false},
                      GuessCase{"LI  ", " LI", "Li", false}, GuessCase{"RU  ", "RU1", "Ru", false},
                      GuessCase{"IR  ", " IR", "Ir", false}, GuessCase{"BA  ", " BA", "Ba", false},
                      GuessCase{"ER  ", " ER", "Er", false}, GuessCase{"GD  ", " GD", "Gd", false},
                      GuessCase{"SM  ", " SM", "Sm", false},
                      // Pairs mapped with a warning.
                      GuessCase{"NA  ", " NA", "Na", true}, GuessCase{"CO  ", " CO", "Co", true},
                      GuessCase{"SE  ", "MSE", "Se", true}, GuessCase{"PB  ", " PB", "Pb", true},
                      GuessCase{"SB  ", " SB", "Sb", true}, GuessCase{"PD  ", " PD", "Pd", true},
                      GuessCase{"ND1 ", "HIS", "Nd", true}, GuessCase{"NE2 ", "HIS", "Ne", true},
                      GuessCase{"NS  ", "LIG", "S", true}, GuessCase{"AC1 ", "LIG", "C", true},
                      GuessCase{"CH3 ", "ACE", "H", true}, GuessCase{"DN1 ", "LIG", "N", true},
                      GuessCase{"EO  ", "LIG", "O", true}, GuessCase{"FP  ", "LIG", "P", true},
                      GuessCase{"GH  ", "LIG", "H", true},
                      // Unlisted pairs: the row default...
                      GuessCase{"C1' ", "  A", "C", true}, GuessCase{"CZ  ", "ARG", "C", true},
                      GuessCase{"DX  ", "LIG", "H", true}, GuessCase{"NZ  ", "LYS", "N", true},
                      GuessCase{"OXT ", "ALA", "O", true}, GuessCase{"P1  ", "LIG", "P", true},
                      GuessCase{"SG  ", "CYS", "S", true}, GuessCase{"C", "LIG", "C", true},
                      // ...or, without one, the fallback rule.
                      GuessCase{"AXG ", "LIG", "C", true}, GuessCase{"BZ  ", "LIG", "C", true},
                      GuessCase{"EX  ", "LIG", "C", true}, GuessCase{"MMG ", "LIG", "Mg", true},
                      GuessCase{"RO  ", "LIG", "O", true}, GuessCase{"XYZ", "UNK", "C", true},
                      GuessCase{"ZZN ", "LIG", "Zn", true}));

// HF, HG and HO are metals only in residues that hold the metal.
INSTANTIATE_TEST_SUITE_P(
    MetalOrHydrogen, GuessElement,
    ::testing::Values(GuessCase{"HG  ", " HG", "Hg", false}, GuessCase{"HG  ", "HG2", "Hg", false},
                      GuessCase{"HG  ", "EMT", "Hg", false}, GuessCase{"HG1 ", "PHG", "Hg", false},
                      GuessCase{"HG21", "THR", "H", false}, GuessCase{"HG  ", "SER", "H", false},
                      // The residue name is compared padded to three characters.
                      GuessCase{"HG  ", "HG", "H", false}, GuessCase{"HG  ", "HGBX", "Hg", false},
                      GuessCase{"HF  ", "PHF", "Hf", false}, GuessCase{"HF  ", "HF5", "Hf", false},
                      GuessCase{"HF  ", "ALA", "H", false}, GuessCase{"HO  ", " HO", "Ho", false},
                      GuessCase{"HO3 ", "HO3", "Ho", false}, GuessCase{"HO3'", "  U", "H", false},
                      GuessCase{"HE  ", " HE", "H", false}, GuessCase{"HS  ", "LIG", "H", false},
                      GuessCase{"HD21", "ASN", "H", false}, GuessCase{"HH  ", "TYR", "H", false},
                      // A hydrogen name starting in column 13 with no listed pair.
                      GuessCase{"HA  ", "ALA", "H", true}, GuessCase{"H", "LIG", "H", true},
                      GuessCase{"H1  ", "LIG", "H", true}));

// These first characters have no rules of their own, so the fallback reads what follows: two
// letters if they name an element it knows, then one, then carbon. "QAS " gives As, "QS  " gives S
// and "QQ  " gives C. It does not know each symbol in the table: "QF  " ends as carbon, not
// fluorine. An empty name is carbon as well.
INSTANTIATE_TEST_SUITE_P(
    OtherFirstCharacters, GuessElement,
    ::testing::Values(GuessCase{"", "UNK", "C", true}, GuessCase{"JX  ", "LIG", "C", true},
                      GuessCase{"QMG ", "LIG", "Mg", true}, GuessCase{"UZN ", "LIG", "Zn", true},
                      GuessCase{"VAL ", "LIG", "Al", true}, GuessCase{"WAU ", "LIG", "Au", true},
                      GuessCase{"#FE ", "LIG", "Fe", true}, GuessCase{"QGD ", "LIG", "Gd", true},
                      GuessCase{"QLI ", "LIG", "Li", true}, GuessCase{"QMN ", "LIG", "Mn", true},
                      GuessCase{"QMO ", "LIG", "Mo", true}, GuessCase{"QD  ", "LIG", "H", true},
                      GuessCase{"QH  ", "LIG", "H", true}, GuessCase{"QI  ", "LIG", "I", true},
                      GuessCase{"QK  ", "LIG", "K", true}, GuessCase{"QN  ", "LIG", "N", true},
                      GuessCase{"QO  ", "LIG", "O", true}, GuessCase{"QP  ", "LIG", "P", true},
                      GuessCase{"QS  ", "LIG", "S", true}, GuessCase{"QU  ", "LIG", "U", true},
                      GuessCase{"QV  ", "LIG", "V", true}, GuessCase{"QW  ", "LIG", "W", true},
                      GuessCase{"QAL ", "LIG", "Al", true}, GuessCase{"QAS ", "LIG", "As", true},
                      GuessCase{"QAG ", "LIG", "Ag", true}, GuessCase{"QA  ", "LIG", "C", true},
                      GuessCase{"QF  ", "LIG", "C", true}, GuessCase{"QM  ", "LIG", "C", true},
                      GuessCase{"QZ  ", "LIG", "C", true}, GuessCase{"QQ  ", "LIG", "C", true}));

TEST(GuessElement, WarningsPrintNamesAsReceived) {
  testing::internal::CaptureStderr();
  table().lookupPDBatom(" AD1", "HIS");
  table().lookupPDBatom("HA  ", "ALA");
  table().lookupPDBatom("", "UNK");
  // Names are neither trimmed nor padded: "HA  " leaves three blanks before "from", and the empty
  // name leaves two blanks in a row.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "WARNING: atom  AD1 from HIS will be treated as oxygen\n"
            "WARNING: atom HA   from ALA will be treated as hydrogen\n"
            "WARNING: atom  from UNK will be treated as carbon\n");
}

TEST(GuessElement, UnknownKeyWarnsAndGivesNone) {
  // The guess for " N  " is the key "N", which the standard table resolves silently. Here the key
  // has no entry, so the result is null and the message is a different one. It also shows that
  // entries come from the table asked, not from the process-wide one.
  StandardElementTable t;  // a table holding carbon only
  t.insert(6, "C", "carbon", 1.75f, 1.9f, 0.77f, "white", 0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(t.lookupPDBatom(" N  ", "ALA"), nullptr);
  const ElementInfo* c = t.lookupPDBatom(" CA ", "ALA");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "WARNING: atom  N   from ALA not recognized or unknown\n");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->name(), "C");
}

// Every key the rules can produce is in the standard table, so no PDB name is
// left untyped by it.
TEST(GuessElement, EveryGuessedKeyIsInTheTable) {
  // The 19 characters here and 26 capitals make 45 choices for each of the first three places.
  // With 4 choices for the last place and 4 residues that is 45 * 45 * 45 * 16 = 1,458,000 names.
  std::string chars = " 0123456789\"'*+-_`#";
  for (char c = 'A'; c <= 'Z'; ++c) chars += c;
  // One ordinary residue and one for each metal that shares its pair with hydrogen names. With
  // "ALA" alone, HG, HF and HO would come out as H and the keys Hg, Hf and Ho would not be reached
  // through those pairs.
  const char* residues[] = {"ALA", " HG", "PHF", " HO"};
  const std::string fourth = " 12X";
  std::set<std::string> missing;
  char name[5] = {};
  for (const char* res : residues)
    for (char c1 : chars)
      for (char c2 : chars)
        for (char c3 : chars)
          for (char c4 : fourth) {
            name[0] = c1, name[1] = c2, name[2] = c3, name[3] = c4;
            // Asking for the key directly keeps it available for the report; lookupPDBatom() would
            // return just a null pointer for a key that the table lacks.
            const ElementGuess g = guessElementKey(std::string_view(name, 4), res);
            if (table().element(g.key) == nullptr) missing.insert(g.key);
          }
  // The streamed part is evaluated only on failure, so begin() is not dereferenced for an empty
  // set. The message names the first missing key in byte order.
  EXPECT_TRUE(missing.empty()) << *missing.begin();
}

// ---------------------------------------------------------------------------
// Ambiguous amide names

struct AmbigCase {
  const char* atomName;
  const char* resName;
  // The expected buffer after the call, which equals atomName where no renaming applies.
  const char* newName;
  const char* note;  // null: no change
};

class FixupAmbig : public ::testing::TestWithParam<AmbigCase> {};

TEST_P(FixupAmbig, RenamesOnlyAmideAtoms) {
  const AmbigCase& c = GetParam();
  char name[5] = {};
  // The function edits the name in place, so it needs a writable copy and not the literal. At most
  // four characters are copied, and the zeroed fifth keeps the text terminated.
  std::strncpy(name, c.atomName, 4);
  // A recognisable starting text tells a note left alone from one that was cleared.
  char note[11] = "old";
  const bool changed = fixupAmbigAtomName(name, c.resName, note);
  EXPECT_STREQ(name, c.newName);
  EXPECT_EQ(changed, c.note != nullptr);
  EXPECT_STREQ(note, c.note ? c.note : "old");
}

// The digit picks the new letter, 1 for O and 2 for N, and the rest of the name stays, so " AD2"
// becomes " ND2" even in GLN. The new letter takes the case of the atom name, not of the residue.
// The residue must be ASN or GLN wholly in one case, and the first column must be blank. HIS is
// left alone here although lookupPDBatom() does guess types for its " AD1" and " AD2".
INSTANTIATE_TEST_SUITE_P(
    Names, FixupAmbig,
    ::testing::Values(AmbigCase{" AD1", "ASN", " OD1", "A>O"}, AmbigCase{" AD2", "ASN", " ND2", "A>N"},
                      AmbigCase{" AE1", "GLN", " OE1", "A>O"}, AmbigCase{" AE2", "GLN", " NE2", "A>N"},
                      AmbigCase{" AD2", "GLN", " ND2", "A>N"}, AmbigCase{" ad1", "asn", " od1", "a>o"},
                      AmbigCase{" ae2", "gln", " ne2", "a>n"}, AmbigCase{" ad1", "ASN", " od1", "a>o"},
                      AmbigCase{" AD2", "HIS", " AD2", nullptr}, AmbigCase{" OD1", "ASN", " OD1", nullptr},
                      AmbigCase{" AD1", "Asn", " AD1", nullptr}, AmbigCase{"AD1", "ASN", "AD1", nullptr},
                      AmbigCase{" AD", "ASN", " AD", nullptr}, AmbigCase{"", "ASN", "", nullptr},
                      AmbigCase{" AD1", "", " AD1", nullptr}));

TEST(FixupAmbig, NullArgumentsChangeNothing) {
  char name[5] = " AD1";
  char note[11] = "";
  EXPECT_FALSE(fixupAmbigAtomName(nullptr, "ASN", note));
  EXPECT_FALSE(fixupAmbigAtomName(name, nullptr, note));
  // The name and residue would qualify for renaming, so this shows that a missing note buffer
  // stops the change itself and not just the note.
  EXPECT_FALSE(fixupAmbigAtomName(name, "ASN", nullptr));
  EXPECT_STREQ(name, " AD1");
}

// ---------------------------------------------------------------------------
// Formal charge

struct ChargeCase {
  const char* atomName;
  const char* resName;
  int expected;  // with positive flag 8 and negative flag 4
};

class ChargeState : public ::testing::TestWithParam<ChargeCase> {};

TEST_P(ChargeState, FromResidueAttributes) {
  const ChargeCase& c = GetParam();
  const ElementInfo carbon = *table().element("C");
  // The element matters here only by being no metal: carbon is passed even for oxygen and nitrogen
  // names, and the result has to equal the one without an element.
  EXPECT_EQ(basicChargeState(c.atomName, c.resName, 8, 4, nullptr), c.expected);
  EXPECT_EQ(basicChargeState(c.atomName, c.resName, 8, 4, &carbon), c.expected);
}

// Names are matched without trailing blanks but with their leading one: " NZ" in LYS is charged, "
// NZ " and "NZ" are not. Nucleotides have several accepted forms, "U" and "  U" alike, yet " DA"
// counts and "DA" does not. Hydrogens and deuteriums on a charged group share its sign, and
// chain-end names count in amino acids, so " OXT" in HEM gives 0.
INSTANTIATE_TEST_SUITE_P(
    Atoms, ChargeState,
    ::testing::Values(
        // Side chains of the charged residues.
        ChargeCase{" NZ", "LYS", 8}, ChargeCase{"1HZ", "LYS", 8}, ChargeCase{" DZ3", "LYS", 8},
        ChargeCase{" NH1", "ARG", 8}, ChargeCase{"HH22", "ARG", 8}, ChargeCase{" NE", "ARG", 8},
        ChargeCase{" OD1", "ASP", 4}, ChargeCase{" OE2", "GLU", 4}, ChargeCase{" O1A", "HEM", 4},
        ChargeCase{" O2D", "HEM", 4}, ChargeCase{" CG", "ASP", 0}, ChargeCase{" N A", "HEM", 0},
        // Chain ends of any amino acid, including the charged ones.
        ChargeCase{" OXT", "ALA", 4}, ChargeCase{" OXT", "ASP", 4}, ChargeCase{"2OXT", "MSE", 4},
        ChargeCase{" H1", "GLY", 8}, ChargeCase{"1H", "PRO", 8}, ChargeCase{" HT3", "LYS", 8},
        ChargeCase{" NT", "TRP", 8},
        // Phosphates of nucleotides in every naming form.
        ChargeCase{" OP1", "  A", 4}, ChargeCase{" OP1", " DA", 4}, ChargeCase{" P", "  U", 4},
        ChargeCase{" O2P", "U", 4}, ChargeCase{" S1G", "GUA", 4}, ChargeCase{" O3B", " DT", 4},
        // No charge.
        ChargeCase{" OD1", "ASN", 0}, ChargeCase{" NE2", "HIS", 0}, ChargeCase{" N", "ALA", 0},
        ChargeCase{" OP1", "DA", 0}, ChargeCase{" NZ", "UNK", 0}, ChargeCase{" OXT", "HEM", 0},
        ChargeCase{" NZ ", "LYS", 0}, ChargeCase{"NZ", "LYS", 0}, ChargeCase{" NZ", "LYS ", 0},
        ChargeCase{"", "LYS", 0}));

TEST(ChargeState, MetalsArePositiveWhateverTheirNames) {
  const ElementInfo* zinc = table().element("Zn");
  EXPECT_EQ(basicChargeState("ZN", " ZN", 8, 4, zinc), 8);
  // By its names this atom would be a negative chain end, 4; the metal test comes first and gives
  // 8.
  EXPECT_EQ(basicChargeState(" OXT", "ALA", 8, 4, zinc), 8);
  // The metal test also precedes the check for null names; in the other order this would give 0.
  EXPECT_EQ(basicChargeState(nullptr, nullptr, 8, 4, zinc), 8);
}

// Without a metal element, one missing name is enough for the neutral result, even where the other
// would fit a charged group.
TEST(ChargeState, MissingNamesGiveNothing) {
  EXPECT_EQ(basicChargeState(nullptr, "LYS", 8, 4, nullptr), 0);
  EXPECT_EQ(basicChargeState(" NZ", nullptr, 8, 4, nullptr), 0);
}

TEST(ChargeState, ReturnsTheCallersFlagValues) {
  // Values other than the 8 and 4 used above show that the arguments themselves are returned, so
  // callers can pass whatever flag bits they combine into a larger word.
  EXPECT_EQ(basicChargeState(" NZ", "LYS", 0x100, 0x200, nullptr), 0x100);
  EXPECT_EQ(basicChargeState(" OXT", "GLY", 0x100, 0x200, nullptr), 0x200);
}

}  // namespace
