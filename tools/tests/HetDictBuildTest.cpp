#include <gtest/gtest.h>

#include <sstream>

#include "hetdict/HetDictBuild.h"

using namespace hetdict;

namespace {

const std::string kData = HAPSEL_TOOLS_TEST_DATA;

TEST(HetDictBuild, MonomerLibraryOwnFileRecoveryAndUnreadableFiles) {
  HetDictBuild build;
  ASSERT_TRUE(build.addMonomerLibrary(kData + "/monomers"));
  const BuildReport& r = build.report();
  EXPECT_EQ(build.size(), 2u);  // ALA and BR

  // ALA comes from ALA.cif, not from the backup copy ALA_save.cif, and is completed.
  const ChemComponent* ala = build.find("ALA");
  ASSERT_NE(ala, nullptr);
  EXPECT_EQ(ala->atoms.size(), 13u);
  EXPECT_EQ(r.completedAminoAcids, 1);  // the backup copy has no backbone to complete

  // BR.cif has a stray byte before its first data_ line.
  ASSERT_NE(build.find("BR"), nullptr);
  ASSERT_EQ(r.recovered.size(), 1u);
  EXPECT_NE(r.recovered[0].find("BR.cif"), std::string::npos);

  // XXX.cif is no CIF: reported, and the rest still read.
  ASSERT_EQ(r.unreadable.size(), 1u);
  EXPECT_NE(r.unreadable[0].find("XXX.cif"), std::string::npos);
  EXPECT_EQ(r.filesRead, 3);
}

TEST(HetDictBuild, ComponentDictionaryTakesPrecedence) {
  HetDictBuild build;
  ChemComponent lib;
  lib.id = "ALA";
  lib.atoms = {{"N", "N"}};
  build.add(lib, HetDictBuild::LibraryOwnFile);
  ASSERT_TRUE(build.addComponentDictionary(kData + "/components.cif"));
  EXPECT_EQ(build.report().replacedByCcd, 1);
  ASSERT_NE(build.find("ALA"), nullptr);
  EXPECT_EQ(build.find("ALA")->atoms.size(), 13u);
  // A later library definition does not displace it.
  build.add(lib, HetDictBuild::LibraryOwnFile);
  EXPECT_EQ(build.find("ALA")->atoms.size(), 13u);
}

TEST(HetDictBuild, EqualRankKeepsFirstAndWideIdsAreCounted) {
  HetDictBuild build;
  ChemComponent a;
  a.id = "ABC";
  a.atoms = {{"C1", "C"}};
  build.add(a, HetDictBuild::LibraryOtherFile);
  ChemComponent b = a;
  b.atoms.push_back({"C2", "C"});
  build.add(b, HetDictBuild::LibraryOtherFile);
  EXPECT_EQ(build.find("ABC")->atoms.size(), 1u);
  ChemComponent wide = a;
  wide.id = "ABCD";
  build.add(wide, HetDictBuild::ComponentDictionary);
  EXPECT_EQ(build.size(), 1u);
  EXPECT_EQ(build.report().skipped.begin()->second, 1);
}

TEST(HetDictBuild, OutputIsSortedAndReproducible) {
  auto written = [] {
    HetDictBuild build;
    build.addMonomerLibrary(kData + "/monomers");
    build.addComponentDictionary(kData + "/components.cif");
    std::ostringstream out;
    build.write(out);
    return out.str();
  };
  std::string first = written();
  EXPECT_EQ(first, written());
  size_t ala = first.find("RESIDUE   ALA"), br = first.find("RESIDUE    BR"),
         zn = first.find("RESIDUE    ZN");
  ASSERT_NE(ala, std::string::npos);
  ASSERT_NE(br, std::string::npos);
  ASSERT_NE(zn, std::string::npos);
  EXPECT_LT(ala, br);
  EXPECT_LT(br, zn);
  EXPECT_NE(first.find("RESIDUE    ZN      1\nCONECT     ZN      0\nEND\n"), std::string::npos);
}

}  // namespace
