#include <gtest/gtest.h>

#include "hetdict/FreeMolecule.h"

using namespace hetdict;

namespace {

using Bond = std::pair<std::string, std::string>;

// An amino acid as the monomer library links it into a chain: N with one hydrogen
// (or, for an imino acid, none), C without OXT.
ChemComponent linkedAminoAcid(bool imino) {
  ChemComponent c;
  c.id = imino ? "PRO" : "ALA";
  c.group = imino ? "P-peptide" : "L-peptide";
  c.atoms = {{"N", "N"}, {"CA", "C"}, {"C", "C"}, {"O", "O"}, {"CB", "C"}};
  c.bonds = {{"N", "CA"}, {"CA", "C"}, {"C", "O"}, {"CA", "CB"}};
  if (imino) {
    c.atoms.push_back({"CD", "C"});
    c.bonds.push_back({"CD", "N"});
  } else {
    c.atoms.push_back({"H", "H"});
    c.bonds.push_back({"N", "H"});
  }
  return c;
}

TEST(FreeMolecule, AminoGetsSecondHydrogenAndCarboxylItsOXT) {
  ChemComponent c = linkedAminoAcid(false);
  ASSERT_TRUE(completeFreeAminoAcid(c));
  ASSERT_EQ(c.atoms.size(), 9u);
  EXPECT_EQ(c.atoms[6].name, "H2");
  EXPECT_EQ(c.atoms[6].element, "H");
  EXPECT_EQ(c.atoms[7].name, "OXT");
  EXPECT_EQ(c.atoms[7].element, "O");
  EXPECT_EQ(c.atoms[8].name, "HXT");
  std::vector<Bond> added(c.bonds.end() - 3, c.bonds.end());
  EXPECT_EQ(added, (std::vector<Bond>{{"N", "H2"}, {"C", "OXT"}, {"OXT", "HXT"}}));
  // A second pass finds nothing left to do.
  EXPECT_FALSE(completeFreeAminoAcid(c));
}

TEST(FreeMolecule, IminoNitrogenGetsItsHydrogenH) {
  ChemComponent c = linkedAminoAcid(true);
  ASSERT_TRUE(completeFreeAminoAcid(c));
  EXPECT_EQ(c.atoms[6].name, "H");
  EXPECT_EQ(c.bonds[5], (Bond{"N", "H"}));
}

TEST(FreeMolecule, LeavesOtherComponentsAlone) {
  ChemComponent notPeptide = linkedAminoAcid(false);
  notPeptide.group = "non-polymer";
  EXPECT_FALSE(completeFreeAminoAcid(notPeptide));
  EXPECT_EQ(notPeptide.atoms.size(), 6u);

  ChemComponent noBackbone = linkedAminoAcid(false);
  noBackbone.bonds.erase(noBackbone.bonds.begin() + 1);  // no CA-C bond
  EXPECT_FALSE(completeFreeAminoAcid(noBackbone));

  // Already free: N has three bonds and C has OXT.
  ChemComponent free = linkedAminoAcid(false);
  free.atoms.insert(free.atoms.end(), {{"H2", "H"}, {"OXT", "O"}});
  free.bonds.insert(free.bonds.end(), {{"N", "H2"}, {"C", "OXT"}});
  EXPECT_FALSE(completeFreeAminoAcid(free));
  EXPECT_EQ(free.atoms.size(), 8u);
}

TEST(FreeMolecule, PeptideGroups) {
  EXPECT_TRUE(isPeptideGroup("L-peptide"));
  EXPECT_TRUE(isPeptideGroup("M-peptide"));
  EXPECT_TRUE(isPeptideGroup("peptide"));
  EXPECT_FALSE(isPeptideGroup("DNA"));
  EXPECT_FALSE(isPeptideGroup("non-polymer"));
}

}  // namespace
