/*
 * Pins the exact text that writeEntry produces for one component, along with the two helpers that
 * bear on it: pdbAtomName, which pads an atom name to four columns, and unwritableReason, which
 * tells whether a component fits the format. The entry tests build a component in memory, write it
 * to a string stream and compare columns, so any change in spacing fails here.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "hetdict/HetDictWriter.h"

using namespace hetdict;

namespace {

struct NameCase {
  const char* name;
  const char* element;
  // Expected four-column field; empty when the name is empty or longer than four characters.
  const char* pdb;
};

TEST(PdbAtomName, FollowsAtomRecordColumns) {
  const NameCase cases[] = {
      {"CA", "C", " CA "},   {"N", "N", " N  "},    {"O5'", "O", " O5'"},
      {"HB12", "H", "HB12"}, {"ZN", "ZN", "ZN  "},  {"CL1", "CL", "CL1 "},
      {"FE", "FE", "FE  "},  {"C1'", "C", " C1'"},  {"H5''", "H", "H5''"},
      {"CA", "CA", "CA  "},  // a calcium ion, not an alpha carbon
      {"X", "", " X  "},     {"OXT12", "O", ""},    {"", "C", ""},
  };
  // The element, not the name, decides the padding: one-letter elements leave the first column
  // blank unless the name needs all four.
  for (const NameCase& c : cases)
    EXPECT_EQ(pdbAtomName(c.name, c.element), c.pdb) << c.name << "/" << c.element;
}

ChemComponent component(std::string id) {
  ChemComponent c;
  c.id = std::move(id);
  return c;
}

TEST(WriteEntry, FixedColumnsRightJustifiedResidueAndUnbondedAtom) {
  ChemComponent c = component("U");
  c.atoms = {{"P", "P"}, {"OP1", "O"}, {"NA", "NA"}};
  c.bonds = {{"P", "OP1"}};
  std::ostringstream out;
  writeEntry(out, c);
  EXPECT_EQ(out.str(),
            "RESIDUE     U      3\n"
            "CONECT      P      1 OP1\n"
            "CONECT      OP1    1 P\n"
            "CONECT     NA      0\n"
            "END\n");
}

TEST(WriteEntry, ColumnsOfEveryNameField) {
  ChemComponent c = component("ZN");
  c.atoms = {{"ZN", "ZN"}};
  // Nine partners fill the line, and with ZN itself they give the two-digit atom count 10 in the
  // header.
  for (int i = 1; i <= 9; ++i) {
    c.atoms.push_back({std::string("S").append(std::to_string(i)), "S"});
    c.bonds.push_back({"ZN", std::string("S").append(std::to_string(i))});
  }
  std::ostringstream out;
  writeEntry(out, c);
  std::istringstream in(out.str());
  std::string header, zn;
  std::getline(in, header);
  std::getline(in, zn);
  EXPECT_EQ(header, "RESIDUE    ZN     10");
  // The ninth name starts at 20 + 5 * 8 = 60 and " S9" takes three columns, hence 63.
  ASSERT_EQ(zn.size(), 63u);  // the last name's trailing blank is not written
  EXPECT_EQ(zn.substr(11, 4), "ZN  ");
  EXPECT_EQ(zn.substr(16, 4), "   9");
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(zn.substr(20 + 5 * i, 4), " S" + std::to_string(i + 1) + " ");
    EXPECT_EQ(zn[24 + 5 * i], ' ');
  }
  EXPECT_EQ(zn.substr(60), " S9");
}

TEST(WriteEntry, KeepsFirstNineBondsAndDropsRepeatsAndUnknownAtoms) {
  ChemComponent c = component("MO");
  c.atoms = {{"MO", "MO"}};
  for (int i = 1; i <= 11; ++i) {
    c.atoms.push_back({std::string("O").append(std::to_string(i)), "O"});
    c.bonds.push_back({std::string("O").append(std::to_string(i)), "MO"});
  }
  // Neither inserted bond may use up one of the nine places, or O9 would be missing below.
  c.bonds.insert(c.bonds.begin() + 1, {"MO", "O1"});  // the same bond twice
  c.bonds.insert(c.bonds.begin() + 2, {"MO", "QQ"});  // a bond to no atom of the table
  std::ostringstream out;
  writeEntry(out, c);
  std::string text = out.str();
  EXPECT_NE(text.find("CONECT     MO      9 O1   O2   O3   O4   O5   O6   O7   O8   O9\n"),
            std::string::npos)
      << text;
  // A two-letter element's name starts right after the count.
  EXPECT_NE(text.find("CONECT      O11    1MO\n"), std::string::npos) << text;
}

TEST(UnwritableReason, IdAndNameWidths) {
  ChemComponent c = component("NAG-b-D");
  c.atoms = {{"C1", "C"}};
  EXPECT_FALSE(unwritableReason(c).empty());
  c.id = "NAG";
  EXPECT_TRUE(unwritableReason(c).empty());
  // Five characters do not fit the four-column name field.
  c.atoms.push_back({"C1234", "C"});
  EXPECT_FALSE(unwritableReason(c).empty());
}

}  // namespace
