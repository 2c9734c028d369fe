// The residue walk: chain starts, chain breaks and prolines, where new hydrogens
// go in the record list, sugars with and without a 2'-oxygen, het residues from
// the dictionary or unknown, metals, waters and the heavy-atom type corrections.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/ResBlk.h"
#include "RunBinary.h"
#include "WalkFixture.h"

namespace {

// The ATOM and HETATM lines of residues first..last of a chain of a bundled
// entry (first model only).
std::string entryResidues(const char* file, char chain, int first, int last) {
  std::ifstream in(testDataFile(file));
  std::string line, out;
  while (std::getline(in, line)) {
    if (line.rfind("ENDMDL", 0) == 0) break;
    const bool atom = line.rfind("ATOM  ", 0) == 0 || line.rfind("HETATM", 0) == 0;
    if (!atom || line.size() < 27 || line[21] != chain) continue;
    const int seq = std::stoi(line.substr(22, 4));
    if (seq >= first && seq <= last) out += line + "\n";
  }
  return out;
}

// Rewrites the residue numbers of the lines by adding delta.
std::string renumber(const std::string& text, int delta) {
  std::istringstream in(text);
  std::string line, out;
  while (std::getline(in, line)) {
    char num[8];
    std::snprintf(num, sizeof num, "%4d", std::stoi(line.substr(22, 4)) + delta);
    line.replace(22, 4, num);
    out += line + "\n";
  }
  return out;
}

// Met 1 and Gln 2 of ubiquitin, numbered from `start`.
std::string metGln(int start) { return renumber(entryResidues("1ubq.pdb", 'A', 1, 2), start - 1); }

using ResidueWalkTest = WalkTest;

TEST_F(ResidueWalkTest, ChainStartDependsOnNumberingAndSwitches) {
  struct Case {
    int start;          // number of the first residue
    int nTermLimit;     // -Nterm
    bool neutral;       // -ADDNHATGAP
    bool ammonium;      // H1, H2, H3 expected
    bool amideH;        // a single H expected
  } cases[] = {
      {1, 1, false, true, false},   // a true N-terminus
      {5, 1, false, false, false},  // after a gap: nothing, N an acceptor
      {5, 1, true, false, true},    // after a gap, with the amide hydrogen
      {8, 10, false, true, false},  // numbers up to 10 start chains
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    resetRunSettings();
    MinNTermResNo = c.nTermLimit;
    NeutralTermini = c.neutral;
    WalkModel m(metGln(c.start));
    m.build();
    for (const char* h : {" H1", " H2", " H3"}) EXPECT_EQ(m.atom(c.start, h) != nullptr, c.ammonium);
    EXPECT_EQ(m.atom(c.start, " H") != nullptr, c.amideH);
    // The second residue is bonded to the first: an ordinary amide hydrogen.
    EXPECT_NE(m.atom(c.start + 1, " H"), nullptr);
    EXPECT_EQ(m.atom(c.start, " N")->elem().name(), c.ammonium ? "N" : "Nacc");
  }
}

TEST_F(ResidueWalkTest, AmmoniumGeometryAtTheChainStart) {
  WalkModel m(metGln(1));
  m.build();
  const PDBrec& n = *m.atom(1, " N");
  const PDBrec& ca = *m.atom(1, " CA");
  const PDBrec& c = *m.atom(1, " C");
  struct Case {
    const char* name;
    double dihedral;
  } cases[] = {{" H1", 180}, {" H2", -60}, {" H3", 60}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const PDBrec* h = m.atom(1, k.name);
    ASSERT_NE(h, nullptr);
    EXPECT_NEAR(distance2(h->loc(), n.loc()), 1.0, 1e-3);
    EXPECT_NEAR(angle(h->loc(), n.loc(), ca.loc()), 109.5, 0.01);
    const double dih = dihedral(h->loc(), n.loc(), ca.loc(), c.loc());
    EXPECT_NEAR(std::remainder(dih - k.dihedral, 360.0), 0.0, 0.01);
  }
  // The amide hydrogen of Gln 2 lies in the plane of N, CA and the previous C.
  const PDBrec& h2 = *m.atom(2, " H");
  EXPECT_NEAR(std::fabs(dihedral(h2.loc(), m.atom(2, " N")->loc(), m.atom(2, " CA")->loc(),
                                 c.loc())),
              180.0, 1.0);
}

TEST_F(ResidueWalkTest, ProlineChainStartGetsTwoHydrogens) {
  WalkModel m(renumber(entryResidues("1ubq.pdb", 'A', 19, 20), -18));
  m.build();
  EXPECT_NE(m.atom(1, " H2"), nullptr);
  EXPECT_NE(m.atom(1, " H3"), nullptr);
  EXPECT_EQ(m.atom(1, " H1"), nullptr);
  EXPECT_EQ(m.atom(1, " H"), nullptr);
  EXPECT_NEAR(distance2(m.atom(1, " H2")->loc(), m.atom(1, " N")->loc()), 1.0, 1e-3);
  // Serine 2 follows the proline: its amide hydrogen is built.
  EXPECT_NE(m.atom(2, " H"), nullptr);
}

TEST_F(ResidueWalkTest, NewHydrogensFollowTheirResidueInPlanOrder) {
  WalkModel m(metGln(1) + "TER\n" + entryResidues("1ubq.pdb", 'A', 3, 3));
  m.build();
  std::vector<std::string> order;
  for (const auto& r : m.records) {
    order.push_back(r->isAtom() ? std::to_string(r->resno()) + r->atomname() : "TER");
  }
  auto at = [&order](const std::string& key) {
    return std::find(order.begin(), order.end(), key) - order.begin();
  };
  EXPECT_LT(at("1 CE"), at("1 H3"));     // after the last heavy atom of Met 1
  EXPECT_LT(at("1 H3"), at("1 H2"));     // in plan order
  EXPECT_LT(at("1 H1"), at("1 HA"));
  EXPECT_LT(at("1 HB2"), at("2 N"));     // before the next residue
  EXPECT_LT(at("2 HB2"), at("TER"));     // and before a TER that follows
  EXPECT_LT(at("TER"), at("3 N"));
  EXPECT_NE(m.atom(3, " H"), nullptr);   // TER does not break the chain
}

TEST_F(ResidueWalkTest, SugarHydrogensFollowThePresenceOfO2prime) {
  // 1a1f's DNA strand B, residues 1 and 2, with the old * names.
  const std::string dna = entryResidues("1a1f.pdb", 'B', 1, 2);
  WalkModel d(dna);
  d.build();
  EXPECT_NE(d.atom(1, "H2''"), nullptr);
  EXPECT_NE(d.atom(1, " H2'"), nullptr);
  EXPECT_NE(d.atom(1, " H1'"), nullptr);
  EXPECT_NE(d.atom(1, "HO5'"), nullptr);  // free 5' end
  EXPECT_EQ(d.atom(1, "HO3'"), nullptr);  // 3' oxygen bonded to the next phosphorus
  EXPECT_NE(d.atom(2, "HO3'"), nullptr);  // free 3' end
  EXPECT_NE(d.atom(2, " H1"), nullptr);   // guanine imino hydrogen
  EXPECT_NE(d.atom(1, " H62"), nullptr);  // adenine amino hydrogens

  // The same residues as RNA: a 2'-oxygen 1.42 A from C2' of the first.
  std::string rna = entryResidues("1a1f.pdb", 'B', 1, 1);
  const PDBrec* c2 = d.atom(1, " C2*");
  const PDBrec* c1 = d.atom(1, " C1*");
  const PDBrec* c3 = d.atom(1, " C3*");
  const Point3d o2 = atomPlacementPlan::type1position(c2->loc(), c3->loc(), c1->loc(),
                                                      d.atom(1, "H2''")->loc(), 1.42f);
  rna += atomLine(" O2*", "  A", 1, o2.x(), o2.y(), o2.z(), ' ', 1.0, 10.0, "ATOM", 'B');
  rna += entryResidues("1a1f.pdb", 'B', 2, 2);
  WalkModel r(rna);
  r.build();
  EXPECT_EQ(r.atom(1, "H2''"), nullptr);
  EXPECT_NE(r.atom(1, " H2'"), nullptr);
  EXPECT_NE(r.atom(1, "HO2'"), nullptr);
}

std::string hetResidue(const char* name, int seq, double x) {
  return atomLine(" C1", name, seq, x, 0.0, 0.0, ' ', 1.0, 10.0, "HETATM") +
         atomLine(" C2", name, seq, x + 1.52, 0.0, 0.0, ' ', 1.0, 10.0, "HETATM");
}

TEST_F(ResidueWalkTest, UnknownHetResidueWarnsOncePerResidue) {
  const std::string two = hetResidue("XYZ", 101, 0.0) + hetResidue("XYZ", 102, 10.0);
  const std::string warning =
      "*WARNING*: Res \"XYZ\" not in HETATM Connection Database. Hydrogens not added.\n";
  {
    WalkModel m(two);
    const std::string err = m.build();
    EXPECT_EQ(err, warning + warning);
    EXPECT_EQ(m.newHydrogens(), 0);
  }
  ProcessConnHydOnHets = false;  // -NOHETh
  {
    WalkModel m(two);
    EXPECT_EQ(m.build(), "");
  }
}

TEST_F(ResidueWalkTest, HetResidueTakesItsPlansFromTheDictionary) {
  // Ethanol as the hand-made dictionary describes it.
  const std::string eoh = atomLine(" C2", "EOH", 1, 0.0, 0.0, 0.0, ' ', 1.0, 10.0, "HETATM") +
                          atomLine(" C1", "EOH", 1, 1.52, 0.0, 0.0, ' ', 1.0, 10.0, "HETATM") +
                          atomLine(" O1", "EOH", 1, 2.0, 1.35, 0.0, ' ', 1.0, 10.0, "HETATM");
  WalkModel m(eoh);
  EXPECT_EQ(m.build(), "");
  for (const char* h : {" H11", " H12", " H21", " H22", " H23", " HO1"}) {
    SCOPED_TRACE(h);
    const PDBrec* r = m.atom(1, h);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->type(), PDB::HETATM);
  }
  EXPECT_EQ(Tally._addedHetH, 6);
  EXPECT_NEAR(distance2(m.atom(1, " HO1")->loc(), m.atom(1, " O1")->loc()), 1.0, 0.05);
}

TEST_F(ResidueWalkTest, MetalResiduesBecomeExcludedPoints) {
  WalkModel m(atomLine("ZN", "ZN", 201, 0, 0, 0, ' ', 1.0, 10.0, "HETATM") +
              hetResidue("EOH", 2, 10.0));
  m.build();
  EXPECT_EQ(m.xyz->excludedPoints().size(), 1u);
}

TEST_F(ResidueWalkTest, HeavyAtomTypesAreRefined) {
  // A het nitrogen with two bonds in the dictionary accepts hydrogen bonds.
  const TemporaryDirectory dir;
  const std::string dictFile = dir.write("dict.txt",
                                         "RESIDUE   NIT      2\n"
                                         "CONECT      N1     2 C1   C2\n"
                                         "CONECT      C1     1 N1\n"
                                         "END\n");
  WalkModel m(entryResidues("1ubq.pdb", 'A', 41, 45) +
                  atomLine(" N1", "NIT", 300, 50, 50, 50, ' ', 1.0, 10.0, "HETATM"),
              dictFile);
  m.build();
  EXPECT_EQ(m.atom(41, " C")->elem().name(), "C=O");    // backbone carbonyl
  EXPECT_EQ(m.atom(45, " CG")->elem().name(), "Car");   // Phe 45 ring
  EXPECT_EQ(m.atom(45, " CB")->elem().name(), "C");
  EXPECT_EQ(m.atom(300, " N1")->elem().name(), "Nacc");
  EXPECT_EQ(m.atom(42, " N")->elem().name(), "N");      // amide N donates
}

TEST_F(ResidueWalkTest, WaterAtomsAreIgnoredOrListedForPhantoms) {
  struct Case {
    const char* label;
    std::string lines;
    bool keepOH;
    bool ignored;  // oxygen set to the ignore type
    bool listed;   // oxygen listed for phantom hydrogens
  } cases[] = {
      {"plain", atomLine(" O", "HOH", 1, 0, 0, 0, ' ', 1.0, 20.0, "HETATM"), true, false, true},
      {"B 45", atomLine(" O", "HOH", 1, 0, 0, 0, ' ', 1.0, 45.0, "HETATM"), true, true, false},
      {"B 40", atomLine(" O", "HOH", 1, 0, 0, 0, ' ', 1.0, 40.0, "HETATM"), true, true, false},
      {"occ 0.5", atomLine(" O", "HOH", 1, 0, 0, 0, ' ', 0.5, 20.0, "HETATM"), true, true, false},
      {"own H",
       atomLine(" O", "HOH", 1, 0, 0, 0, 'A', 1.0, 20.0, "HETATM") +
           atomLine(" H1", "HOH", 1, 0.96, 0, 0, 'A', 1.0, 20.0, "HETATM"),
       true, false, false},
      {"own H dropped",
       atomLine(" O", "HOH", 1, 0, 0, 0, 'A', 1.0, 20.0, "HETATM") +
           atomLine(" H1", "HOH", 1, 0.96, 0, 0, 'A', 1.0, 20.0, "HETATM"),
       false, false, true},
      {"low occupancy H",
       atomLine(" O", "HOH", 1, 0, 0, 0, 'A', 1.0, 20.0, "HETATM") +
           atomLine(" H1", "HOH", 1, 0.96, 0, 0, 'A', 0.5, 20.0, "HETATM"),
       true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    resetRunSettings();
    SaveOHetcHydrogens = c.keepOH;
    WalkModel m(c.lines);
    PDBrecList::iterator pos = m.records.begin();
    ResBlk blk(m.records, pos);
    std::list<PDBrec*> waters;
    noteWaterInfo(blk, waters);
    const PDBrec* o = m.atoms(1, " O").front();
    EXPECT_EQ(o->elem().isIgnored(), c.ignored);
    EXPECT_EQ(waters.size(), c.listed ? 1u : 0u);
  }
}

// Only the conformations of a water whose hydrogens the input gives go without
// phantoms; hydrogens are recognised by names such as " H1", "1H" and " D2".
TEST_F(ResidueWalkTest, WaterConformationsWithoutHydrogensAreListed) {
  const struct {
    const char* hName;
    char hAlt;
    std::vector<char> listed;  // conformations of O listed for phantoms
  } cases[] = {
      {" H1", 'A', {'B', 'C'}},
      {"1H", 'B', {'A', 'C'}},
      {" D2", 'C', {'A', 'B'}},
      {" HX", ' ', {'A', 'B', 'C'}},  // a blank code names no conformation
      {" CH", 'A', {'A', 'B', 'C'}},  // not a hydrogen name
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hName);
    std::string t;
    for (char alt : {'A', 'B', 'C'}) t += atomLine(" O", "HOH", 1, 0, 0, 0, alt, 1.0, 20.0, "HETATM");
    t += atomLine(c.hName, "HOH", 1, 0.96, 0, 0, c.hAlt, 0.66, 20.0, "HETATM");
    WalkModel m(t);
    PDBrecList::iterator pos = m.records.begin();
    ResBlk blk(m.records, pos);
    std::list<PDBrec*> waters;
    noteWaterInfo(blk, waters);
    std::vector<char> got;
    for (const PDBrec* w : waters) got.push_back(w->alt());
    EXPECT_EQ(got, c.listed);
  }
}

// At most ten conformation codes are noted from a water's hydrogens: with eleven
// hydrogen-bearing conformations, the oxygen of the last is listed all the same.
TEST_F(ResidueWalkTest, AtMostTenWaterHydrogenCodesAreNoted) {
  const std::string codes = "ABCDEFGHIJK";
  std::string t;
  for (char alt : codes) t += atomLine(" O", "HOH", 1, 0, 0, 0, alt, 1.0, 20.0, "HETATM");
  for (char alt : codes) t += atomLine(" H1", "HOH", 1, 0.96, 0, 0, alt, 1.0, 20.0, "HETATM");
  WalkModel m(t);
  PDBrecList::iterator pos = m.records.begin();
  ResBlk blk(m.records, pos);
  std::list<PDBrec*> waters;
  noteWaterInfo(blk, waters);
  ASSERT_EQ(waters.size(), 1u);
  EXPECT_EQ(waters.front()->alt(), 'K');
}

TEST_F(ResidueWalkTest, WatersGetNoHydrogensWritten) {
  WalkModel m(atomLine(" O", "HOH", 1, 0, 0, 0, ' ', 1.0, 20.0, "HETATM") +
              atomLine(" O", "WAT", 2, 5, 0, 0, ' ', 1.0, 20.0, "HETATM"));
  m.build();
  EXPECT_EQ(m.newHydrogens(), 0);
  EXPECT_EQ(Tally._addedH, 0);
}

TEST_F(ResidueWalkTest, ChainBreakStandardizesExistingTerminalHydrogens) {
  // Met renumbered to 5 (a break) with an amide hydrogen 1.2 A from N.
  const std::string met = renumber(entryResidues("1ubq.pdb", 'A', 1, 1), 4);
  const std::string gln = renumber(entryResidues("1ubq.pdb", 'A', 2, 2), 4);
  WalkModel probe(met);
  const PDBrec& n = *probe.atom(5, " N");
  const Point3d h = n.loc() + (n.loc() - probe.atom(5, " CA")->loc()).scaled(1.2);
  WalkModel m(met + atomLine(" H", "MET", 5, h.x(), h.y(), h.z()) + gln);
  m.build();
  const PDBrec* hr = m.atom(5, " H");
  ASSERT_NE(hr, nullptr);
  EXPECT_STREQ(hr->annotation(), "std");
  EXPECT_NEAR(distance2(hr->loc(), n.loc()), 1.0, 1e-6);
}

}  // namespace
