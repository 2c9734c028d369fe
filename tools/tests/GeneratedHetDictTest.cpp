// Checks on the dictionary that the build generated from the monomer library.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "hetdict/ComponentReader.h"
#include "hetdict/HetDictWriter.h"

using namespace hetdict;

namespace {

const std::string kDictPath = std::string(HAPSEL_BUILD_DATADIR) + "/hapsel_wwPDB_het_dict.txt";

// One connection line. Names lose their trailing blanks but keep the leading one, so the alpha
// carbon is " CA" and a zinc ion "ZN".
struct Line {
  std::string name;
  int count = 0;
  std::vector<std::string> conn;
};
// One residue's entry. headerCount is what the RESIDUE line claims and lines is what was found,
// kept apart so that a test can compare them.
struct Entry {
  int headerCount = 0;
  std::vector<Line> lines;
  const Line* find(const std::string& name) const {
    for (const Line& l : lines)
      if (l.name == name)
        return &l;
    return nullptr;
  }
};

// Cuts a field at a zero-based offset and drops its trailing blanks. The writer trims its lines,
// so a field may be cut short or lie wholly past the end, which gives an empty string.
std::string field(const std::string& line, size_t from, size_t width) {
  if (from >= line.size())
    return {};
  std::string f = line.substr(from, width);
  f.erase(f.find_last_not_of(' ') + 1);
  return f;
}

// A plain reading of the fixed columns, independent of the program's reader.
std::map<std::string, Entry> readDictionary(const std::string& path) {
  std::map<std::string, Entry> dict;
  std::ifstream in(path);
  std::string line;
  // Points into the map, whose elements stay put when others are inserted. It is null outside an
  // entry, so a stray CONECT line is ignored.
  Entry* cur = nullptr;
  while (std::getline(in, line)) {
    if (line.rfind("RESIDUE", 0) == 0) {
      // A residue name that occurs twice reuses the same entry: the header count is overwritten
      // while the lines pile up, which the consistency test then reports as a mismatch.
      cur = &dict[field(line, 10, 3)];
      cur->headerCount = std::stoi(line.substr(14, 6));
    } else if (line.rfind("CONECT", 0) == 0 && cur) {
      Line l;
      l.name = field(line, 11, 4);
      l.count = std::stoi(line.substr(16, 4));
      // Names start every five columns, four for the name and one blank: offset 20 for the first
      // and 60 for the ninth.
      for (int i = 0; i < l.count; ++i)
        l.conn.push_back(field(line, 20 + 5 * i, 4));
      cur->lines.push_back(l);
    } else if (line.rfind("END", 0) == 0) {
      cur = nullptr;
    }
  }
  return dict;
}

class GeneratedHetDict : public ::testing::Test {
protected:
  // Parses the dictionary once for the whole suite, and the tests then share it. If the file
  // cannot be opened the pointer stays null.
  static void SetUpTestSuite() {
    if (std::ifstream(kDictPath))
      dict_ = new std::map<std::string, Entry>(readDictionary(kDictPath));
  }
  static void TearDownTestSuite() {
    delete dict_;
    dict_ = nullptr;
  }
  void SetUp() override {
    // Skipping in SetUp keeps the test body from running, so the tests may dereference dict_
    // without checking it.
    if (!dict_)
      GTEST_SKIP() << "no generated dictionary at " << kDictPath;
  }
  static std::map<std::string, Entry>* dict_;
};
std::map<std::string, Entry>* GeneratedHetDict::dict_ = nullptr;

TEST_F(GeneratedHetDict, EveryEntryIsConsistent) {
  EXPECT_GT(dict_->size(), 10000u);
  for (const auto& [res, e] : *dict_) {
    // ASSERT ends the whole test at the first bad residue, while the EXPECT on back links below
    // lets the loop go on and list every one-sided bond.
    ASSERT_EQ(e.headerCount, static_cast<int>(e.lines.size())) << res;
    for (const Line& l : e.lines) {
      ASSERT_LE(l.count, 9) << res;
      for (const std::string& c : l.conn) {
        const Line* other = e.find(c);
        ASSERT_NE(other, nullptr) << res << ": " << l.name << " -> " << c;
        // Bonds are listed from both ends unless the far end's line is full.
        if (other->count < 9) {
          bool back = false;
          for (const std::string& b : other->conn)
            back = back || b == l.name;
          EXPECT_TRUE(back) << res << ": " << c << " does not list " << l.name;
        }
      }
    }
  }
}

TEST_F(GeneratedHetDict, AminoAcidBackboneIsTheFreeMolecule) {
  for (const char* res : {"ALA", "PRO", "GLY", "LYS"}) {
    ASSERT_TRUE(dict_->count(res)) << res;
    const Entry& e = dict_->at(res);
    // The leading blank is part of the name: N has a one-letter symbol and so starts in the second
    // column.
    const Line* n = e.find(" N");
    ASSERT_NE(n, nullptr) << res;
    // Three bonds hold for both kinds of nitrogen: CA with two hydrogens in alanine, or CA, CD and
    // one hydrogen in proline.
    EXPECT_EQ(n->count, 3) << res;
    const Line* c = e.find(" C");
    ASSERT_NE(c, nullptr) << res;
    // Compared as sets, because the order of the names follows the source's bond table and is not
    // the point here.
    EXPECT_EQ(std::set<std::string>(c->conn.begin(), c->conn.end()),
              (std::set<std::string>{" CA", " O", " OXT"}))
        << res;
    ASSERT_NE(e.find(" HXT"), nullptr) << res;
  }
  const Line* proN = dict_->at("PRO").find(" N");
  EXPECT_EQ(std::set<std::string>(proN->conn.begin(), proN->conn.end()),
            (std::set<std::string>{" CA", " CD", " H"}));
  const Line* alaN = dict_->at("ALA").find(" N");
  EXPECT_EQ(std::set<std::string>(alaN->conn.begin(), alaN->conn.end()),
            (std::set<std::string>{" CA", " H", " H2"}));
}

TEST_F(GeneratedHetDict, IonsAndWaterHaveEntries) {
  // Residue names keep the leading blanks of their right-justified columns.
  ASSERT_TRUE(dict_->count(" ZN"));
  EXPECT_EQ(dict_->at(" ZN").lines.size(), 1u);
  // A two-letter symbol puts the atom name in the first column, so it has no leading blank, unlike
  // the residue name.
  EXPECT_EQ(dict_->at(" ZN").lines[0].name, "ZN");
  EXPECT_EQ(dict_->at(" ZN").lines[0].count, 0);
  ASSERT_TRUE(dict_->count("  U"));
  ASSERT_TRUE(dict_->count("HOH"));
  EXPECT_EQ(dict_->at("HOH").find(" O")->count, 2);
}

// A het ligand's entry is its source's atoms, hydrogens included, each with its bonds
// in the order of the source's bond table.
TEST_F(GeneratedHetDict, LigandsCarryExactlyTheirSourceHydrogens) {
  // A component dictionary's definition replaces the library's, so the entries could then rightly
  // differ from the library files read below.
  if (std::string(HAPSEL_CHEM_COMPONENTS_USED) == "1")
    GTEST_SKIP() << "built with a chemical component dictionary";
  const std::pair<const char*, const char*> ligands[] = {
      {"NAG", "n/NAG.cif"}, {"SAH", "s/SAH.cif"}, {"HEM", "h/HEM.cif"}};
  for (const auto& [res, file] : ligands) {
    ReadResult src = readComponentFile(std::string(HAPSEL_MONOMER_LIBRARY) + "/" + file);
    ASSERT_TRUE(src.ok) << file << ": " << src.error;
    const ChemComponent* comp = nullptr;
    for (const ChemComponent& c : src.components)
      if (c.id == res)
        comp = &c;
    ASSERT_NE(comp, nullptr) << res;
    ASSERT_TRUE(dict_->count(res)) << res;
    const Entry& e = dict_->at(res);

    // Gives an atom's name as field() would return it, by padding it as the writer does and then
    // dropping trailing blanks: C1 with element C becomes " C1". The name must be in the atom
    // table, as its index is used unchecked.
    auto key = [&](const std::string& name) {
      const CompAtom& a = comp->atoms[comp->atomIndex(name)];
      std::string k = pdbAtomName(a.name, a.element);
      return k.erase(k.find_last_not_of(' ') + 1);
    };
    std::set<std::string> srcH, dictH;
    for (const CompAtom& a : comp->atoms)
      if (a.element == "H")
        srcH.insert(key(a.name));
    ASSERT_FALSE(srcH.empty()) << res;
    // Equal counts let the loop below pair line i with atom i, and show that no atoms were added
    // to these ligands.
    ASSERT_EQ(e.lines.size(), comp->atoms.size()) << res;
    for (size_t i = 0; i < comp->atoms.size(); ++i) {
      const CompAtom& a = comp->atoms[i];
      const Line& l = e.lines[i];
      EXPECT_EQ(l.name, key(a.name)) << res;
      if (a.element == "H")
        dictH.insert(l.name);
      std::vector<std::string> expected;
      // Walks the bond table in order and takes the other end of each bond that touches this atom,
      // which is the order the writer's neighbour lists have.
      for (const auto& [x, y] : comp->bonds) {
        if (x == a.name)
          expected.push_back(key(y));
        else if (y == a.name)
          expected.push_back(key(x));
      }
      // The writer stops at nine names, so the expectation is cut to the same length.
      if (expected.size() > 9)
        expected.resize(9);
      EXPECT_EQ(l.conn, expected) << res << " " << a.name;
    }
    EXPECT_EQ(dictH, srcH) << res;
  }
}

}  // namespace
