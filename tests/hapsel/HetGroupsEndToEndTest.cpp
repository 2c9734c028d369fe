// Hydrogens on het groups from the connection dictionary, with the built program:
// a drug bound to HIV protease (478 in 1hpv) and the cofactor S-adenosyl-
// homocysteine (SAH in 3mht) get every hydrogen their dictionary entry lists, each
// at its standard bond length; a residue the dictionary lacks is reported once.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "OutputAtoms.h"
#include "RunBinary.h"

namespace {

using ::testing::HasSubstr;

// The heavy atoms and the new hydrogens of one residue of the output.
struct HetResidue {
  std::vector<OutAtom> heavy;
  std::vector<OutAtom> added;
};

HetResidue hetResidue(const std::string& pdb, const std::string& resName) {
  HetResidue r;
  for (const OutAtom& a : atomsOf(pdb)) {
    if (a.resName != resName) continue;
    (a.isNew() ? r.added : r.heavy).push_back(a);
  }
  return r;
}

// The bond length a hydrogen on this heavy atom is built with: 1.0 on N and O,
// 1.3 on S, 1.1 on carbon.
double standardLength(const OutAtom& heavy) {
  const std::string name = heavy.name.substr(heavy.name.find_first_not_of(' '));
  switch (name[0]) {
    case 'N':
    case 'O': return 1.0;
    case 'S': return 1.3;
    default: return 1.1;
  }
}

// Every added hydrogen lies at its standard bond length from its nearest heavy
// atom, and no other heavy atom of the residue is nearly as close.
void expectStandardBonds(const HetResidue& r) {
  for (const OutAtom& h : r.added) {
    const OutAtom* nearest = nullptr;
    double best = 1e9;
    for (const OutAtom& x : r.heavy) {
      const double d = distance2(h.xyz, x.xyz);
      if (d < best) best = d, nearest = &x;
    }
    ASSERT_NE(nearest, nullptr);
    EXPECT_NEAR(best, standardLength(*nearest), 0.002) << h.line;
    for (const OutAtom& x : r.heavy) {
      if (&x != nearest) {
        EXPECT_GT(distance2(h.xyz, x.xyz), 1.6) << h.line << " / " << x.name;
      }
    }
  }
}

// Het hydrogens need the dictionary generated at build time; a build without the
// chemical component sources has none.
bool haveDictionary() {
  return std::ifstream(std::string(HAPSEL_BUILD_DATADIR) + "/hapsel_wwPDB_het_dict.txt").good();
}

std::set<std::string> namesOf(const std::vector<OutAtom>& atoms) {
  std::set<std::string> names;
  for (const OutAtom& a : atoms) names.insert(a.name);
  return names;
}

TEST(HetGroupsEndToEnd, CofactorGetsEveryDictionaryHydrogenAtItsBondLength) {
  if (!haveDictionary()) GTEST_SKIP() << "no generated het dictionary";
  const RunResult run = runHapsel({"-NOADJust", testDataFile("3mht.pdb")});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_THAT(run.err, ::testing::Not(HasSubstr("SAH\" not in HETATM")));
  const HetResidue sah = hetResidue(run.out, "SAH");
  ASSERT_EQ(sah.heavy.size(), 26u);
  // The 19 hydrogens of the dictionary's S-adenosyl-homocysteine (neutral amine
  // and carboxyl, as the chemical component describes the free molecule).
  const std::set<std::string> expected = {
      " HN1", " HN2", " HA",  " HB1", " HB2", " HG1", " HG2", "H5'1", "H5'2", " H4'",
      " H3'", "HO3'", " H2'", "HO2'", " H1'", " H8",  " H2",  "HN61", "HN62"};
  EXPECT_EQ(namesOf(sah.added), expected);
  EXPECT_EQ(sah.added.size(), expected.size());
  expectStandardBonds(sah);
  EXPECT_THAT(run.err, HasSubstr("Added 2885 hydrogens (19 hets)"));
}

TEST(HetGroupsEndToEnd, BoundDrugGetsItsHydrogensAtTheirBondLengths) {
  if (!haveDictionary()) GTEST_SKIP() << "no generated het dictionary";
  const RunResult run = runHapsel({"-NOADJust", testDataFile("1hpv.pdb")});
  ASSERT_EQ(run.status, 0) << run.err;
  const HetResidue drug = hetResidue(run.out, "478");
  ASSERT_FALSE(drug.heavy.empty());
  // C25 H35 N3 O6 S: every hydrogen of the molecule is built, each once.
  EXPECT_EQ(drug.added.size(), 35u);
  EXPECT_EQ(namesOf(drug.added).size(), 35u);
  expectStandardBonds(drug);
  // The entry's footnote number in columns 67-72 stays on the atoms read from it;
  // the new hydrogens have none.
  for (const OutAtom& a : drug.heavy) EXPECT_EQ(a.line.substr(66, 6), "   1  ") << a.line;
  for (const OutAtom& h : drug.added) EXPECT_EQ(h.line.substr(66, 6), "      ") << h.line;
}

TEST(HetGroupsEndToEnd, ResidueMissingFromTheDictionaryIsReportedOncePerResidue) {
  // Two residues of a het group the dictionary does not know, and a known one.
  const std::string pdb =
      "HETATM    1  C1  XX9 A   1       0.000   0.000   0.000  1.00 10.00           C\n"
      "HETATM    2  C2  XX9 A   1       1.500   0.000   0.000  1.00 10.00           C\n"
      "HETATM    3  C1  XX9 A   2      10.000   0.000   0.000  1.00 10.00           C\n"
      "HETATM    4  C2  XX9 A   2      11.500   0.000   0.000  1.00 10.00           C\n"
      "HETATM    5  O   HOH A   3      20.000   0.000   0.000  1.00 10.00           O\n";
  // The warning is written whether or not reports are silenced.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-NOADJust", "-"}, {"-Quiet", "-NOADJust", "-"}}) {
    const RunResult run = runHapsel(args, pdb);
    const std::string& quiet = args[0];
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string warning =
        "*WARNING*: Res \"XX9\" not in HETATM Connection Database. Hydrogens not added.\n";
    std::size_t count = 0;
    for (std::size_t at = run.err.find(warning); at != std::string::npos;
         at = run.err.find(warning, at + 1))
      ++count;
    EXPECT_EQ(count, 2u) << quiet << "\n" << run.err;
    EXPECT_THAT(run.out, HasSubstr("add=0")) << quiet;
  }
}

// An ethanol whose carbons carry names its dictionary entry does not know (CA and
// CB where the entry says C1 and C2) gets no hydrogens on them, and one warning
// names the residue and the atoms; a correctly named ethanol is built as before.
TEST(HetGroupsEndToEnd, AtomsTheDictionaryEntryDoesNotKnowAreReportedOncePerResidue) {
  const TemporaryDirectory dir;
  const std::string dict = dir.file("ethanol_dict.txt");
  std::ofstream(dict) << "RESIDUE   EOH      9\n"
                         "CONECT      O      2 C1   HO\n"
                         "CONECT      HO     1 O\n"
                         "CONECT      C1     4 C2   O    H11  H12\n"
                         "CONECT      H11    1 C1\n"
                         "CONECT      H12    1 C1\n"
                         "CONECT      C2     4 C1   H21  H22  H23\n"
                         "CONECT      H23    1 C2\n"
                         "CONECT      H22    1 C2\n"
                         "CONECT      H21    1 C2\n"
                         "END\n";
  const std::string pdb =
      "HETATM    1  CA  EOH A 301       0.000   0.000   0.000  1.00 10.00           C\n"
      "HETATM    2  CB  EOH A 301       1.520   0.000   0.000  1.00 10.00           C\n"
      "HETATM    3  O   EOH A 301      -0.480   1.350   0.000  1.00 10.00           O\n"
      "HETATM    4  C1  EOH B 302      10.000   0.000   0.000  1.00 10.00           C\n"
      "HETATM    5  C2  EOH B 302      11.520   0.000   0.000  1.00 10.00           C\n"
      "HETATM    6  O   EOH B 302       9.520   1.350   0.000  1.00 10.00           O\n";
  for (const std::vector<std::string>& args : {std::vector<std::string>{"-NOADJust"},
                                               std::vector<std::string>{"-Quiet", "-NOADJust"}}) {
    std::vector<std::string> all = args;
    all.insert(all.end(), {"-DB", dict, "-"});
    const RunResult run = runHapsel(all, pdb);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string warning =
        "*WARNING*: Res \"EOH\" chain \"A\" number 301: atoms CA CB not in its HETATM Connection "
        "Database entry; no hydrogens added to them.\n";
    const std::size_t at = run.err.find(warning);
    EXPECT_NE(at, std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("*WARNING*", at + 1), std::string::npos) << run.err;
    // Residue 301 keeps its heavy atoms bare (its O has no C1 to be placed from);
    // residue 302 gets all six hydrogens.
    const std::vector<OutAtom> atoms = atomsOf(run.out);
    int added301 = 0, added302 = 0;
    for (const OutAtom& a : atoms) {
      if (a.isNew()) ++(a.resSeq == 301 ? added301 : added302);
    }
    EXPECT_EQ(added301, 0);
    EXPECT_EQ(added302, 6);
  }
}

}  // namespace
