// The dictionary generated at build time, read through the program's own reader.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "chem/CTab.h"

namespace {

const std::string kDict = std::string(HAPSEL_BUILD_DATADIR) + "/hapsel_wwPDB_het_dict.txt";

class GeneratedDict : public testing::Test {
protected:
  static void SetUpTestSuite() {
    if (!std::ifstream(kDict))
      return;
    testing::internal::CaptureStderr();
    dict_ = new CTab(kDict, 1000);
    dict_->numIndexed();  // the first use makes the index
    indexErrors_ = new std::string(testing::internal::GetCapturedStderr());
  }
  static void TearDownTestSuite() {
    delete dict_;
    delete indexErrors_;
    dict_ = nullptr;
    indexErrors_ = nullptr;
  }
  void SetUp() override {
    if (!dict_)
      GTEST_SKIP() << "no generated dictionary at " << kDict;
  }
  static CTab* dict_;
  static std::string* indexErrors_;
};
CTab* GeneratedDict::dict_ = nullptr;
std::string* GeneratedDict::indexErrors_ = nullptr;

TEST_F(GeneratedDict, IndexesWithoutErrors) {
  EXPECT_EQ(*indexErrors_, "");
  EXPECT_GT(dict_->numIndexed(), 10000u);
}

// The build writes the prebuilt index beside the dictionary, and it says what a
// scan of the dictionary says (a copy elsewhere has no index and is scanned).
TEST_F(GeneratedDict, PrebuiltIndexMatchesAScan) {
  ASSERT_TRUE(std::ifstream(CTab::prebuiltIndexName(kDict)).good());
  const std::string copy = testing::TempDir() + "generated_dict_copy.txt";
  {
    std::ifstream in(kDict, std::ios::binary);
    std::ofstream out(copy, std::ios::binary | std::ios::trunc);
    out << in.rdbuf();
  }
  CTab scanned(copy, 1000);
  EXPECT_EQ(scanned.numIndexed(), dict_->numIndexed());
  std::ifstream in(kDict);
  int compared = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("RESIDUE", 0) != 0 || line.size() < 13) continue;
    std::string name = line.substr(10, 3);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    const FileLoc* a = dict_->location(name);
    const FileLoc* b = scanned.location(name);
    ASSERT_NE(a, nullptr) << name;
    ASSERT_NE(b, nullptr) << name;
    EXPECT_EQ(static_cast<std::streamoff>(a->pos()), static_cast<std::streamoff>(b->pos())) << name;
    EXPECT_EQ(a->atomCount(), b->atomCount()) << name;
    ++compared;
  }
  EXPECT_GT(compared, 10000);
  std::remove(copy.c_str());
}

TEST_F(GeneratedDict, ConnectionCountsForNitrogenTyping) {
  // Free amino acids: the backbone N carries three bonds, so it is no acceptor.
  EXPECT_EQ(dict_->numConn("ALA", " N"), 3);
  EXPECT_EQ(dict_->numConn("PRO", " N"), 3);
  // Histidine's ring nitrogens: each bonded to two carbons and one hydrogen.
  EXPECT_EQ(dict_->numConn("HIS", " ND1"), 3);
  // A pyridine-like ring N of adenine has two bonds.
  EXPECT_EQ(dict_->numConn(" DA", " N1"), 2);
  EXPECT_EQ(dict_->numConn(" ZN", "ZN"), 0);
  EXPECT_NE(dict_->findTable(" ZN"), nullptr);
  EXPECT_EQ(dict_->findTable("ZN"), nullptr);
}

TEST_F(GeneratedDict, LigandsGetAPlanForEveryHydrogen) {
  for (const char* res : {"NAG", "SAH", "HEM", "ATP"}) {
    SCOPED_TRACE(res);
    ResConn* t = dict_->findTable(res);
    ASSERT_NE(t, nullptr);
    // Names of 4 characters starting with H draw element warnings; only errors matter.
    testing::internal::CaptureStderr();
    std::vector<atomPlacementPlan> plans = t->genHplans(res);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("ERROR"), std::string::npos) << err;
    // In these ligands every hydrogen name starts with H (after the blank column).
    size_t hydrogens = 0;
    for (const auto& [name, atom] : t->atoms())
      if (name[name[0] == ' ' ? 1 : 0] == 'H')
        ++hydrogens;
    EXPECT_EQ(plans.size(), hydrogens);
    EXPECT_GT(plans.size(), 10u);
    for (const atomPlacementPlan& p : plans)
      EXPECT_NE(p.placementType(), 7) << p.name();  // every ligand hydrogen is placeable
  }
}

}  // namespace
