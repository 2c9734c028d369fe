// Hydrogens on het groups from the connection dictionary, with the built program:
// a drug bound to HIV protease (478 in 1hpv) and the cofactor S-adenosyl-
// homocysteine (SAH in 3mht) get every hydrogen their dictionary entry lists, each
// at its standard bond length; a residue the dictionary lacks is reported once.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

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

}  // namespace
