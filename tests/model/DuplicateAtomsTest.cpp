// Duplicate atoms: one warning per residue that repeats an atom name within one
// alternate location, wherever the repeated record stands in the list.
#include "model/DuplicateAtoms.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AtomLines.h"

namespace {

// Builds record lists from atom specifications and checks both results of warnDuplicateAtoms: the
// number of residues it warned about and the text it wrote to the stream it was given. The table
// rows cover lists of atom records, with the expected text in full. A separate test adds records
// that carry an atom's name without being atoms.
struct DuplicateCase {
  const char* what;
  std::vector<AtomSpec> atoms;
  int residuesWarned;
  const char* err;  // expected warnings, exactly
};
// GoogleTest finds this overload by argument-dependent lookup and uses it to show a failing row by
// its label.
void PrintTo(const DuplicateCase& c, std::ostream* os) { *os << c.what; }

// A record repeats an earlier one when residue, atom name and alternate location all agree; ATOM
// or HETATM makes no difference. N, CA, N, CA, CA is five records with two names, so 3 duplicates,
// and N is reported because it is repeated first. In the row with distant copies the repeats come
// in the order GLY 2, ALA 1, ALA 7C, but the warnings follow the first copies: 7C, 2, 1. A blank
// chain drops the "in chain" words, and one duplicate takes the singular "record". Fields a row
// leaves out keep the AtomSpec defaults, ALA 1 in chain A.
const DuplicateCase duplicateCases[] = {
    {"distinct atoms", {{.name = " N  "}, {.name = " CA "}, {.name = " C  "}}, 0, ""},
    {"one repeated atom",
     {{.name = " N  "}, {.name = " CA "}, {.name = " CA "}},
     1,
     "*WARNING*: Residue ALA 1 in chain A has 1 duplicate atom record (same atom name and "
     "alternate location as an earlier record, first \" CA\"); the input may be damaged or "
     "concatenated\n"},
    {"several in one residue: one warning",
     {{.name = " N  "}, {.name = " CA "}, {.name = " N  "}, {.name = " CA "}, {.name = " CA "}},
     1,
     "*WARNING*: Residue ALA 1 in chain A has 3 duplicate atom records (same atom name and "
     "alternate location as an earlier record, first \" N\"); the input may be damaged or "
     "concatenated\n"},
    {"alternate conformations are no duplicates",
     {{.name = " CA ", .altLoc = 'A'}, {.name = " CA ", .altLoc = 'B'}}, 0, ""},
    {"one conformation repeated",
     {{.name = " CA ", .altLoc = 'A'}, {.name = " CA ", .altLoc = 'B'},
      {.name = " CA ", .altLoc = 'B'}},
     1,
     "*WARNING*: Residue ALA 1 in chain A has 1 duplicate atom record (same atom name and "
     "alternate location as an earlier record, first \" CA\"); the input may be damaged or "
     "concatenated\n"},
    {"same name in other residues",
     {{.name = " CA "}, {.name = " CA ", .resSeq = 2}, {.name = " CA ", .chain = " B"},
      {.name = " CA ", .iCode = 'A'}, {.name = " CA ", .resName = "GLY"}},
     0, ""},
    // Neutron structures hold a hydrogen and a deuterium at one exchangeable site.
    {"hydrogen and deuterium at one site", {{.name = " H  "}, {.name = " D  "}}, 0, ""},
    // A second copy of a residue later in the file, as in a concatenated file.
    {"repeat far from the first copy, residues in file order",
     {{.name = " CA ", .chain = " B", .resSeq = 7, .iCode = 'C'},
      {.name = " CA ", .resName = "GLY", .resSeq = 2}, {.name = " CA ", .chain = "  "},
      {.name = " CA ", .resName = "GLY", .resSeq = 2},
      {.name = " CA ", .chain = "  "},
      {.name = " CA ", .chain = " B", .resSeq = 7, .iCode = 'C'}},
     3,
     "*WARNING*: Residue ALA 7C in chain B has 1 duplicate atom record (same atom name and "
     "alternate location as an earlier record, first \" CA\"); the input may be damaged or "
     "concatenated\n"
     "*WARNING*: Residue GLY 2 in chain A has 1 duplicate atom record (same atom name and "
     "alternate location as an earlier record, first \" CA\"); the input may be damaged or "
     "concatenated\n"
     "*WARNING*: Residue ALA 1 has 1 duplicate atom record (same atom name and alternate "
     "location as an earlier record, first \" CA\"); the input may be damaged or "
     "concatenated\n"},
    {"HETATM and ATOM records of one residue",
     {{.name = " O  ", .resName = "HOH", .kind = "HETATM"},
      {.name = " O  ", .resName = "HOH", .kind = "ATOM"}},
     1,
     "*WARNING*: Residue HOH 1 in chain A has 1 duplicate atom record (same atom name and "
     "alternate location as an earlier record, first \" O\"); the input may be damaged or "
     "concatenated\n"},
};

class DuplicateAtomsTest : public testing::TestWithParam<DuplicateCase> {};

TEST_P(DuplicateAtomsTest, WarnsOncePerResidue) {
  const DuplicateCase& c = GetParam();
  PDBrecList records;
  testing::internal::CaptureStderr();  // element guesses may warn
  for (const AtomSpec& a : c.atoms) records.push_back(std::make_unique<PDBrec>(atomRec(a)));
  // What was captured while the records were built is thrown away; the warnings under test go to
  // the separate stream err.
  testing::internal::GetCapturedStderr();
  std::ostringstream err;
  EXPECT_EQ(warnDuplicateAtoms(records, err), c.residuesWarned);
  // Comparing the whole text also fixes the order of the warnings, and an empty expectation means
  // that nothing at all may be written.
  EXPECT_EQ(err.str(), c.err);
}

INSTANTIATE_TEST_SUITE_P(DuplicateAtoms, DuplicateAtomsTest, testing::ValuesIn(duplicateCases));

// Records that are not atoms (SIGATM, ANISOU of the same atom) repeat its name
// without being duplicates.
TEST(DuplicateAtoms, AtomAnnexesAreNotCounted) {
  const AtomSpec ca{.name = " CA "};
  AtomSpec sig = ca;
  sig.kind = "SIGATM";
  PDBrecList records;
  // The real atom goes in first, so a later record wrongly taken for an atom would be reported as
  // its repeat.
  records.push_back(std::make_unique<PDBrec>(atomRec(ca)));
  records.push_back(std::make_unique<PDBrec>(PDB(anisouLine(ca).c_str())));
  records.push_back(std::make_unique<PDBrec>(atomRec(sig)));
  std::ostringstream err;
  // The list holds three records with the name CA in one residue; if the record type were ignored,
  // this would return 1 for that residue.
  EXPECT_EQ(warnDuplicateAtoms(records, err), 0);
  EXPECT_EQ(err.str(), "");
}

}  // namespace
