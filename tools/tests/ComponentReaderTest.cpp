/*
 * Tests how the component reader turns CIF text and files into components, and how much it
 * salvages from damaged input. The cases tell apart a clean read, a partial read that is still ok
 * but carries a note, and a failure that carries an error. Text is built in memory except where a
 * test reads from the test data directory.
 */
#include <gtest/gtest.h>

#include "hetdict/ComponentReader.h"

using namespace hetdict;

namespace {

// The group stands in a list block apart from the atoms. The lower-case symbol, the quoted blanks
// and the reversed second bond each feed a check in the first test.
const char* kLibraryText = R"(data_comp_list
loop_
_chem_comp.id
_chem_comp.group
SO4 non-polymer
data_comp_SO4
loop_
_chem_comp_atom.comp_id
_chem_comp_atom.atom_id
_chem_comp_atom.type_symbol
SO4 S s
SO4 O1 O
SO4 "O2 " O
loop_
_chem_comp_bond.comp_id
_chem_comp_bond.atom_id_1
_chem_comp_bond.atom_id_2
SO4 S O1
SO4 'O2 ' S
)";

TEST(ComponentReader, ReadsAtomsBondsAndGroupInSourceOrder) {
  ReadResult r = readComponentText(kLibraryText, "so4");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_TRUE(r.note.empty());
  // Two data blocks give one component, since the list block contributes only the group.
  ASSERT_EQ(r.components.size(), 1u);
  const ChemComponent& c = r.components[0];
  EXPECT_EQ(c.id, "SO4");
  EXPECT_EQ(c.group, "non-polymer");
  ASSERT_EQ(c.atoms.size(), 3u);
  EXPECT_EQ(c.atoms[0].element, "S");  // symbols are upper-cased
  EXPECT_EQ(c.atoms[2].name, "O2");    // blanks inside quotes are not part of the name
  ASSERT_EQ(c.bonds.size(), 2u);
  // The pair keeps the file's order of the two names, O2 before S.
  EXPECT_EQ(c.bonds[1], (std::pair<std::string, std::string>{"O2", "S"}));
}

TEST(ComponentReader, StrayTextBeforeFirstBlockIsRecovered) {
  ReadResult r = readComponentText(std::string("f#\n") + kLibraryText, "stray");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_FALSE(r.note.empty());
  ASSERT_EQ(r.components.size(), 1u);
  EXPECT_EQ(r.components[0].atoms.size(), 3u);
}

TEST(ComponentReader, BrokenBlockLosesOnlyItself) {
  // The second block's loop has a missing value; the grammar rejects the file.
  std::string text = std::string(kLibraryText) +
                     "data_comp_BAD\nloop_\n_chem_comp_atom.comp_id\n_chem_comp_atom.atom_id\n"
                     "BAD\n";
  ReadResult r = readComponentText(text, "twoblocks");
  ASSERT_TRUE(r.ok) << r.error;
  // The three blocks are the list, SO4 and BAD, and only the last one fails.
  EXPECT_NE(r.note.find("1 of 3"), std::string::npos) << r.note;
  ASSERT_EQ(r.components.size(), 1u);
  EXPECT_EQ(r.components[0].id, "SO4");
  EXPECT_EQ(r.components[0].group, "non-polymer");  // from a separately parsed block
}

TEST(ComponentReader, TextThatIsNoCifIsReported) {
  ReadResult r = readComponentText("loop_ without a block\n", "junk");
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.error.empty());
  EXPECT_TRUE(r.components.empty());
}

TEST(ComponentReader, ComponentDictionaryStyleBlocks) {
  ReadResult r = readComponentFile(HAPSEL_TOOLS_TEST_DATA "/components.cif");
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.components.size(), 2u);
  EXPECT_EQ(r.components[0].id, "ALA");
  EXPECT_EQ(r.components[0].group, "L-PEPTIDE LINKING");
  // Thirteen atoms make alanine a free molecule; having no ring, it has one bond fewer than atoms.
  EXPECT_EQ(r.components[0].atoms.size(), 13u);
  EXPECT_EQ(r.components[0].bonds.size(), 12u);
  // A single-atom component written as tag-value pairs rather than a loop.
  EXPECT_EQ(r.components[1].id, "ZN");
  ASSERT_EQ(r.components[1].atoms.size(), 1u);
  EXPECT_EQ(r.components[1].atoms[0].element, "ZN");
  EXPECT_TRUE(r.components[1].bonds.empty());
}

// A whole chemical component dictionary (tens of megabytes) is read one block at a
// time; a broken block costs only its own component.
TEST(ComponentReader, LargeDictionaryReadBlockByBlock) {
  std::string text;
  const int blocks = 130000;
  for (int i = 0; i < blocks; ++i) {
    std::string id = "C" + std::to_string(i);
    text += "data_" + id + "\n_chem_comp.id " + id +
            "\nloop_\n_chem_comp_atom.comp_id\n_chem_comp_atom.atom_id\n"
            "_chem_comp_atom.type_symbol\n" +
            id + " C1 C\n" + id + " O1 O\n" + id + " HO1 H\n" +
            "loop_\n_chem_comp_bond.comp_id\n_chem_comp_bond.atom_id_1\n"
            "_chem_comp_bond.atom_id_2\n" +
            id + " C1 O1\n" + id + " O1 HO1\n";
    if (i == 7)
      text += "loop_\n_broken.a\n_broken.b\nx\n";  // a loop with a missing value
  }
  // Keeps the input above 32 MiB. A block with a five-digit number takes 261 characters and the
  // whole text about 34 million, so a few thousand blocks fewer would fail here.
  ASSERT_GT(text.size(), 32u << 20);
  ReadResult r = readComponentText(text, "large");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.note, "1 of 130000 data blocks unreadable");
  ASSERT_EQ(r.components.size(), static_cast<size_t>(blocks - 1));
  // C7 is the broken block, so C0 to C6 keep their places and C8 moves up to index 7.
  EXPECT_EQ(r.components[7].id, "C8");
  EXPECT_EQ(r.components.back().bonds.size(), 2u);
}

TEST(ComponentReader, MissingFile) {
  ReadResult r = readComponentFile(HAPSEL_TOOLS_TEST_DATA "/no-such-file.cif");
  EXPECT_FALSE(r.ok);
  // The exact text matters because the dictionary build puts it after the path in its list of
  // unreadable files.
  EXPECT_EQ(r.error, "could not open");
}

}  // namespace
