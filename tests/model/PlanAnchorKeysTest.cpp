// The atom names of the built-in hydrogen plans against the atom keys of
// residue blocks read from real PDB entries: a plan finds its heavy atoms only
// when its names are spelled exactly as the keys are (leading blanks kept, no
// trailing blanks), and an existing hydrogen is recognised only when its key is
// the name of a plan.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "chem/StdResH.h"
#include "model/ResBlk.h"
#include "pdb/PDB.h"
#include "toolclasses/Point3d.h"

namespace {

constexpr int kConventions = NEW_NAME | OLD_NAME | XPLOR_NAME;

// Names under the current convention: a NEW_NAME bit or no convention bit.
bool currentName(const atomPlacementPlan& p) {
  return !p.hasFeature(kConventions) || p.hasFeature(NEW_NAME);
}

// A neighbour key ("- C", "+ N") is put into a block by the residue walk.
bool neighbourKey(const std::string& name) {
  return !name.empty() && (name[0] == '-' || name[0] == '+');
}

const std::set<std::string> kAminoAcids = {
    "ALA", "ARG", "ASN", "ASP", "CYS", "GLN", "GLU", "GLY", "HIS", "ILE",
    "LEU", "LYS", "MET", "PHE", "PRO", "SER", "THR", "TRP", "TYR", "VAL"};

// The atom records of one entry and its residue blocks.
struct Model {
  PDBrecList records;
  std::vector<std::unique_ptr<ResBlk>> blocks;

  explicit Model(const std::string& file) {
    std::ifstream in(std::string(HAPSEL_TEST_DATA) + "/" + file);
    PDB rec;
    while (readPDBrecord(in, rec)) {
      if (rec.type() == PDB::ATOM || rec.type() == PDB::HETATM)
        records.push_back(std::make_unique<PDBrec>(rec));
    }
    for (auto pos = records.begin(); pos != records.end();)
      blocks.push_back(std::make_unique<ResBlk>(records, pos));
  }
};

const HydrogenPlanTable& table() { return StdResH::HydPlanTbl(); }

// The plans applied to an amino acid: the alpha group (unless excluded) and the
// residue's own entry.
std::vector<const atomPlacementPlan*> aminoAcidPlans(const std::string& resName) {
  std::vector<const atomPlacementPlan*> plans;
  const StdResH* alpha = table().get("alpha");
  if (!alpha->exclude(resName))
    for (const atomPlacementPlan& p : alpha->plans()) plans.push_back(&p);
  for (const atomPlacementPlan& p : table().get(resName)->plans()) plans.push_back(&p);
  return plans;
}

// The first conformation's position of the record under key.
Point3d at(const ResBlk& blk, const std::string& key) {
  std::list<PDBrec*> recs;
  blk.get(key, recs);
  return recs.empty() ? Point3d() : recs.front()->loc();
}

TEST(PlanAnchorKeysTest, AlanineOfUbiquitinGetsItsHydrogensAtTheirPlaces) {
  Model m("1ubq.pdb");
  const ResBlk* ala = nullptr;
  for (const auto& b : m.blocks)
    if (std::string(b->firstRec().resname()) == "ALA") { ala = b.get(); break; }
  ASSERT_NE(ala, nullptr);

  std::map<std::string, Point3d> placed;
  for (const atomPlacementPlan* p : aminoAcidPlans("ALA")) {
    if (!currentName(*p) || p->hasFeature(BB_CB | BB_NOCB)) continue;
    std::vector<Point3d> points;
    for (const std::string& c : p->connections()) {
      ASSERT_TRUE(ala->contains(c)) << p->name() << " needs [" << c << "]";
      points.push_back(at(*ala, c));
    }
    Point3d h;
    ASSERT_TRUE(p->placeH(points, h)) << p->name();
    EXPECT_NEAR(distance2(h, points[0]), 1.1, 1e-5) << p->name();
    placed[p->name()] = h;
  }
  ASSERT_EQ(placed.size(), 4u);  // HA and the three methyl hydrogens
  const Point3d ca = at(*ala, " CA"), cb = at(*ala, " CB");
  for (const char* ref : {" N", " C", " CB"})
    EXPECT_NEAR(angle(placed[" HA"], ca, at(*ala, ref)), 109.0, 4.0) << ref;
  for (const char* hb : {" HB1", " HB2", " HB3"})
    EXPECT_NEAR(angle(placed[hb], cb, ca), 109.5, 0.01) << hb;
  EXPECT_NEAR(std::fabs(dihedral(placed[" HB1"], cb, ca, at(*ala, " N"))), 180.0, 0.01);
}

// Every heavy atom that an amino-acid plan of any convention names is a key of
// every residue of that kind in complete crystal models.
class AminoAcidAnchorsTest : public testing::TestWithParam<const char*> {};

TEST_P(AminoAcidAnchorsTest, EveryPlanFindsItsAtoms) {
  Model m(GetParam());
  int residues = 0;
  for (const auto& b : m.blocks) {
    const std::string resName = b->firstRec().resname();
    if (!kAminoAcids.count(resName)) continue;
    ++residues;
    for (const atomPlacementPlan* p : aminoAcidPlans(resName)) {
      for (const std::string& c : p->connections()) {
        if (neighbourKey(c)) continue;
        EXPECT_TRUE(b->contains(c)) << resName << " " << b->firstRec().resno() << ": plan ["
                                    << p->name() << "] needs [" << c << "]";
      }
    }
  }
  EXPECT_GT(residues, 50);
}

INSTANTIATE_TEST_SUITE_P(CrystalModels, AminoAcidAnchorsTest,
                         testing::Values("1ubq.pdb", "1hpv.pdb", "3mht.pdb"));

// The hydrogens that can be placed on DNA nucleotides under the current names:
// the base's own plans and the sugar-phosphate plans whose atoms are all present
// (primed names, no 2'-oxygen), whatever name the file gives the residue.
struct NucleotideCase {
  const char* file;
  const char* resName;
  std::set<std::string> hydrogens;
};

const std::set<std::string> kDeoxyribose = {" H1'", " H2'", "H2''", " H3'", " H4'",
                                            " H5'", "H5''", "HO3'", "HO5'"};

std::set<std::string> with(std::set<std::string> base) {
  base.insert(kDeoxyribose.begin(), kDeoxyribose.end());
  return base;
}

const NucleotideCase kNucleotides[] = {
    {"3mht.pdb", " DA", with({" H2", " H61", " H62", " H8"})},
    {"3mht.pdb", " DC", with({" H41", " H42", " H5", " H6"})},
    {"3mht.pdb", " DG", with({" H1", " H21", " H22", " H8"})},
    {"3mht.pdb", " DT", with({" H3", " H6", " H71", " H72", " H73"})},  // methyl C7
    {"1a1f.pdb", "  A", with({" H2", " H61", " H62", " H8"})},
    {"1a1f.pdb", "  C", with({" H41", " H42", " H5", " H6"})},
    {"1a1f.pdb", "  G", with({" H1", " H21", " H22", " H8"})},
    {"1a1f.pdb", "  T", with({" H3", " H6", " H71", " H72", " H73"})},  // methyl C5M
};

TEST(PlanAnchorKeysTest, DeoxynucleotidesGetTheirHydrogens) {
  const StdResH* backbone = table().get("ribose phosphate backbone");
  for (const NucleotideCase& nc : kNucleotides) {
    Model m(nc.file);
    const ResBlk* blk = nullptr;
    for (const auto& b : m.blocks)
      if (std::string(b->firstRec().resname()) == nc.resName) { blk = b.get(); break; }
    ASSERT_NE(blk, nullptr) << nc.file << " [" << nc.resName << "]";
    const StdResH* base = table().get(nc.resName);
    ASSERT_NE(base, nullptr) << "[" << nc.resName << "]";

    std::set<std::string> placeable;
    for (const StdResH* group : {backbone, base}) {
      for (const atomPlacementPlan& p : group->plans()) {
        if (!currentName(p) || p.hasFeature(RNA_H2) || p.placementType() == 7) continue;
        bool found = true;
        for (const std::string& c : p.connections()) found = found && blk->contains(c);
        if (found) placeable.insert(p.name());
      }
    }
    EXPECT_EQ(placeable, nc.hydrogens) << nc.file << " [" << nc.resName << "]";
  }
}

// Hydrogens already in a model are recognised by the plan named like their key.
class ExistingHydrogensTest : public testing::TestWithParam<const char*> {};

TEST_P(ExistingHydrogensTest, EveryHydrogenIsNamedByAPlan) {
  Model m(GetParam());
  std::set<std::string> generic;
  for (const char* g : {"amide", "nt-amide", "nt-pro", "alpha"})
    for (const atomPlacementPlan& p : table().get(g)->plans()) generic.insert(p.name());
  int hydrogens = 0;
  for (const auto& b : m.blocks) {
    const std::string resName = b->firstRec().resname();
    const StdResH* entry = table().get(resName);
    if (!entry) continue;
    std::set<std::string> names = generic;
    for (const atomPlacementPlan& p : entry->plans()) names.insert(p.name());
    for (const auto& [key, rec] : *b) {
      if (rec->elem().atomicNumber() != 1) continue;
      ++hydrogens;
      EXPECT_TRUE(names.count(key)) << resName << " " << b->firstRec().resno() << " [" << key
                                    << "]";
    }
  }
  EXPECT_GT(hydrogens, 50);
}

INSTANTIATE_TEST_SUITE_P(ModelsWithHydrogens, ExistingHydrogensTest,
                         testing::Values("1ejg.pdb", "1a1p.pdb"));

}  // namespace
