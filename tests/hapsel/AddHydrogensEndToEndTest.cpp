// Adding hydrogens to whole entries with the built program: every hydrogen of
// the standard residues, placed by its plan, once per alternate conformation,
// right after its residue; chain starts, nucleic acids, zinc sites and waters;
// and hydrogens rebuilt where an NMR entry deposited them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "chem/StdResH.h"
#include "OutputAtoms.h"
#include "RunBinary.h"
#include "toolclasses/Point3d.h"

namespace {

using ::testing::HasSubstr;

using ResidueKey = std::pair<char, int>;  // chain, number

std::map<ResidueKey, std::vector<const OutAtom*>> byResidue(const std::vector<OutAtom>& atoms) {
  std::map<ResidueKey, std::vector<const OutAtom*>> res;
  for (const OutAtom& a : atoms) res[{a.chain, a.resSeq}].push_back(&a);
  return res;
}

const OutAtom* find(const std::vector<const OutAtom*>& residue, const std::string& name,
                    char alt = ' ') {
  for (const OutAtom* a : residue) {
    if (a->name == name && (a->alt == alt || alt == '*')) return a;
  }
  return nullptr;
}

// The plans a default run builds for residue resName: its own entry and the
// generic groups, current names only, no His ring NH, no backbone-only model.
std::vector<const atomPlacementPlan*> defaultPlans(const std::string& resName,
                                                   const std::vector<std::string>& groups) {
  std::vector<const atomPlacementPlan*> plans;
  std::vector<std::string> names = groups;
  names.push_back(resName);
  for (const std::string& g : names) {
    const StdResH* e = StdResH::HydPlanTbl().get(g);
    if (!e || (g != resName && e->exclude(resName))) continue;
    for (const atomPlacementPlan& p : e->plans()) {
      if (p.hasFeature(XPLOR_NAME | OLD_NAME | HIS_NH | BB_CB | BB_NOCB)) continue;
      plans.push_back(&p);
    }
  }
  return plans;
}

RunResult run(const std::vector<std::string>& args) {
  RunResult r = runHapsel(args);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(r.crashed);
  return r;
}

// The heavy atoms of the rotatable groups that the change report lists, by
// chain, residue number and atom name: their hydrogens are turned about the
// bond axis after they were built.
std::set<std::tuple<char, int, std::string>> rotatedGroups(const std::string& out) {
  std::set<std::tuple<char, int, std::string>> groups;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("USER  MOD Single :", 0) != 0 && line.rfind("USER  MOD Set", 0) != 0)
      continue;
    // " A  66 THR OG1 ": chain, number, insertion code, residue, atom name.
    const std::string d = line.substr(line.find(':') + 1, 15);
    std::string atom = d.substr(11, 4);
    while (!atom.empty() && atom.back() == ' ') atom.pop_back();
    groups.insert({d[1], std::stoi(d.substr(2, 4)), atom});
  }
  return groups;
}

std::string trimmed(const std::string& s) {
  const std::size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
  return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

TEST(AddHydrogensEndToEnd, UbiquitinGetsEveryHydrogenOfItsResidues) {
  const RunResult r = run({testDataFile("1ubq.pdb")});
  const std::vector<OutAtom> atoms = atomsOf(r.out);
  auto residues = byResidue(atoms);
  const auto rotated = rotatedGroups(r.out);
  EXPECT_FALSE(rotated.empty());

  int checked = 0;
  for (const auto& [key, res] : residues) {
    const std::string resName = res.front()->resName;
    if (resName == "HOH") {
      for (const OutAtom* a : res) EXPECT_FALSE(a->hydrogen()) << a->line;  // waters: none written
      continue;
    }
    const int seq = key.second;
    std::vector<std::string> groups = {"alpha"};
    groups.push_back(seq == 1 ? "nt-amide" : "amide");
    for (const atomPlacementPlan* p : defaultPlans(resName, groups)) {
      SCOPED_TRACE(resName + std::to_string(seq) + p->name());
      const OutAtom* h = find(res, p->name());
      ASSERT_NE(h, nullptr);
      EXPECT_TRUE(h->isNew());
      EXPECT_EQ(h->line.substr(6, 5), "    0");
      ++checked;

      // Bond length and, for dihedral-placed hydrogens, angle and dihedral of
      // the plan (coordinates are written to three decimals).
      const OutAtom* a0 = find(res, p->conn(0));
      ASSERT_NE(a0, nullptr);
      EXPECT_NEAR(distance2(h->xyz, a0->xyz), p->distance(), 0.003);
      const OutAtom* a1 = find(res, p->conn(1));
      const OutAtom* a2 = find(res, p->conn(2));
      if (p->placementType() == 3 && a1 && a2) {
        EXPECT_NEAR(angle(h->xyz, a0->xyz, a1->xyz), p->angle1(), 0.3);
        // A rotated group keeps its bond lengths and angles but not the dihedral
        // angle it was built at.
        if (!rotated.count({key.first, seq, trimmed(p->conn(0))})) {
          const double dih = dihedral(h->xyz, a0->xyz, a1->xyz, a2->xyz);
          EXPECT_NEAR(std::remainder(dih - p->angle2(), 360.0), 0.0, 0.5);
        }
      }
    }
    // Hydrogens follow the residue's heavy atoms.
    bool seenH = false;
    for (const OutAtom* a : res) {
      if (a->hydrogen()) seenH = true;
      else EXPECT_FALSE(seenH) << "heavy atom after hydrogens: " << a->line;
    }
  }
  EXPECT_GT(checked, 600);
  for (const char* n : {" H1", " H2", " H3"}) EXPECT_NE(find(residues[{'A', 1}], n), nullptr);
  EXPECT_EQ(find(residues[{'A', 1}], " H"), nullptr);
  EXPECT_THAT(r.out, HasSubstr("H: found=0, std=0, add=" + std::to_string(checked) + ", rem=0"));
}

TEST(AddHydrogensEndToEnd, AlternateConformationsGetOneHydrogenEach) {
  const RunResult r = run({testDataFile("1ejg.pdb")});
  const std::vector<OutAtom> atoms = atomsOf(r.out);
  auto residues = byResidue(atoms);

  std::set<std::tuple<char, int, std::string, char>> seen;
  for (const OutAtom& a : atoms) {
    if (!a.isNew()) continue;
    EXPECT_TRUE(seen.insert({a.chain, a.resSeq, a.name, a.alt}).second) << "twice: " << a.line;
    if (a.alt == ' ') continue;
    // A coded hydrogen has a heavy atom of its code in its residue, and the
    // occupancy of one of them.
    bool occupancyFound = false;
    for (const OutAtom* b : residues[{a.chain, a.resSeq}]) {
      if (!b->hydrogen() && b->alt == a.alt && std::fabs(b->occupancy - a.occupancy) < 1e-6) {
        occupancyFound = true;
      }
    }
    EXPECT_TRUE(occupancyFound) << a.line;
  }
  // Ser 22 exists in conformations B and C with hydroxyls of occupancy 0.21 and 0.22.
  const auto& ser = residues[{'A', 22}];
  const OutAtom* hgB = find(ser, " HG", 'B');
  const OutAtom* hgC = find(ser, " HG", 'C');
  ASSERT_TRUE(hgB && hgC);
  EXPECT_DOUBLE_EQ(hgB->occupancy, 0.21);
  EXPECT_DOUBLE_EQ(hgC->occupancy, 0.22);
  EXPECT_EQ(find(ser, " HG", ' '), nullptr);
  EXPECT_NEAR(distance2(hgB->xyz, find(ser, " OG", 'B')->xyz), 1.0, 0.003);
  EXPECT_NE(find(ser, " HB2", 'B'), nullptr);
  EXPECT_NE(find(ser, " HB2", 'C'), nullptr);
  // Deposited hydrogens are kept and moved to the standard length.
  EXPECT_EQ(find(ser, " HA", 'B')->annotation, "std");
  EXPECT_NEAR(distance2(find(ser, " HA", 'B')->xyz, find(ser, " CA", 'B')->xyz), 1.1, 0.003);

  // With -ONLYA only the primary conformations get hydrogens.
  const RunResult a = run({"-ONLYA", testDataFile("1ejg.pdb")});
  for (const OutAtom& h : atomsOf(a.out)) {
    if (h.isNew()) {
      EXPECT_TRUE(h.alt == ' ' || h.alt == 'A') << h.line;
    }
  }
}

TEST(AddHydrogensEndToEnd, DnaZincFingerComplex) {
  const RunResult r = run({"-HIS", testDataFile("1a1f.pdb")});
  const std::vector<OutAtom> atoms = atomsOf(r.out);
  auto residues = byResidue(atoms);

  // Deoxyribose hydrogens on every nucleotide; hydroxyls only at the free ends.
  int nucleotides = 0;
  for (const auto& [key, res] : residues) {
    if (key.first != 'B' && key.first != 'C') continue;
    ++nucleotides;
    SCOPED_TRACE(std::string(1, key.first) + std::to_string(key.second));
    for (const char* n : {" H1'", " H2'", "H2''", " H3'", " H4'", " H5'", "H5''"}) {
      EXPECT_NE(find(res, n), nullptr) << n;
    }
    EXPECT_EQ(find(res, "HO2'"), nullptr);
    const bool threePrimeFree = !residues.count({key.first, key.second + 1});
    EXPECT_EQ(find(res, "HO3'") != nullptr, threePrimeFree);
  }
  EXPECT_GT(nucleotides, 20);

  // The protein chain starts at 103: treated as a break, no terminal hydrogens.
  const auto& first = residues[{'A', 103}];
  for (const char* n : {" H", " H1", " H2", " H3"}) EXPECT_EQ(find(first, n), nullptr) << n;
  EXPECT_NE(find(residues[{'A', 104}], " HA"), nullptr);

  // Zinc sites: His NE2 that coordinates keeps no hydrogen (reported), zinc
  // cysteines get no thiol hydrogen, and the zinc records pass unchanged.
  for (int his : {125, 129}) {
    EXPECT_EQ(find(residues[{'A', his}], " HE2"), nullptr);
    EXPECT_NE(find(residues[{'A', his}], " HD1"), nullptr);
  }
  EXPECT_THAT(r.err, HasSubstr("SKIPPED H( A 125 HIS HE2 ): A 125 HIS NE2  bonds- A 201  ZNZN"));
  for (int cys : {107, 112}) EXPECT_EQ(find(residues[{'A', cys}], " HG"), nullptr);
  const auto& zn = residues[{'A', 201}];
  ASSERT_EQ(zn.size(), 1u);
  EXPECT_THAT(readWholeFile(testDataFile("1a1f.pdb")), HasSubstr(trimRight(zn[0]->line)));
}

TEST(AddHydrogensEndToEnd, RebuiltHydrogensMatchDepositedOnes) {
  const RunResult trimmed = run({"-Trim", testDataFile("2jo4.pdb")});
  const RunResult rebuilt = runHapsel({"-"}, trimmed.out);
  ASSERT_EQ(rebuilt.status, 0);

  const std::vector<OutAtom> deposited = atomsOf(readWholeFile(testDataFile("2jo4.pdb")));
  std::map<std::tuple<char, int, std::string>, const OutAtom*> depositedH;
  for (const OutAtom& a : deposited) {
    if (a.hydrogen()) depositedH[{a.chain, a.resSeq, a.name}] = &a;
  }
  ASSERT_GT(depositedH.size(), 500u);

  int compared = 0, close = 0;
  double sum = 0.0;
  for (const OutAtom& h : atomsOf(rebuilt.out)) {
    if (!h.isNew()) continue;
    // Groups that turn about their bond (methyl, NH3+, OH) are placed at a
    // default angle; everything else is fixed by the heavy atoms.
    const StdResH* entry = StdResH::HydPlanTbl().get(h.resName);
    bool rotatable = h.name == " H1" || h.name == " H2" || h.name == " H3";
    bool planned = false;
    for (const char* g : {"amide", "alpha"}) {
      for (const atomPlacementPlan& p : StdResH::HydPlanTbl().get(g)->plans()) {
        if (p.name() == h.name) planned = true;
      }
    }
    if (entry) {
      for (const atomPlacementPlan& p : entry->plans()) {
        if (p.name() != h.name) continue;
        planned = true;
        if (p.hasFeature(ROT_OH | ROT_CH3)) rotatable = true;
      }
    }
    // The NH2 caps' pair is named the other way round in this entry; the test
    // below compares the pair's places.
    if (!planned || rotatable || h.resName == "NH2") continue;
    auto it = depositedH.find({h.chain, h.resSeq, h.name});
    ASSERT_NE(it, depositedH.end()) << "not deposited: " << h.line;
    const double d = distance2(h.xyz, it->second->xyz);
    // The NMR model's own geometry leaves some amide hydrogens up to 0.3 A out
    // of the peptide plane, where a rebuilt one lies in it.
    EXPECT_LT(d, 0.35) << h.line;
    if (d < 0.15) ++close;
    sum += d;
    ++compared;
  }
  EXPECT_GT(compared, 300);
  EXPECT_GT(close, compared * 9 / 10);
  EXPECT_LT(sum / compared, 0.1);
}

// The first model of an entry with everything before it, as one text.
std::string firstModel(const std::string& pdb) {
  std::istringstream in(pdb);
  std::string line, text;
  while (std::getline(in, line)) {
    text += line + "\n";
    if (line.rfind("ENDMDL", 0) == 0) break;
  }
  return text;
}

// Renames the atoms called `from` in the residues called resName (columns 13-16).
std::string renameAtoms(const std::string& pdb, const std::string& resName,
                        const std::string& from, const std::string& to) {
  std::istringstream in(pdb);
  std::string line, text;
  while (std::getline(in, line)) {
    if ((line.rfind("ATOM  ", 0) == 0 || line.rfind("HETATM", 0) == 0) && line.size() > 20 &&
        line.substr(12, 4) == from && (resName.empty() || line.substr(17, 3) == resName))
      line.replace(12, 4, to);
    text += line + "\n";
  }
  return text;
}

// The hydrogens of each heavy atom, every hydrogen counted on its nearest one.
std::map<std::tuple<char, int, std::string>, int> hydrogensPerHeavyAtom(
    const std::vector<OutAtom>& atoms) {
  std::map<std::tuple<char, int, std::string>, int> count;
  for (const OutAtom& h : atoms) {
    if (!h.hydrogen()) continue;
    const OutAtom* nearest = nullptr;
    for (const OutAtom& x : atoms) {
      if (!x.hydrogen() && (!nearest || distance2(h.xyz, x.xyz) < distance2(h.xyz, nearest->xyz)))
        nearest = &x;
    }
    if (nearest) ++count[{nearest->chain, nearest->resSeq, nearest->name}];
  }
  return count;
}

// The C-terminal NH2 caps of 2jo4 (A 22, B 44, C 66, D 88) and of 1a1p (14), with
// their hydrogens removed, get their two amide hydrogens back, in the places the
// entries deposited them (cis and trans to the previous residue's O).
TEST(AddHydrogensEndToEnd, NH2CapsGetTheirPairOfHydrogens) {
  for (const char* entry : {"2jo4.pdb", "1a1p.pdb"}) {
    SCOPED_TRACE(entry);
    const RunResult trimmed = run({"-Trim", testDataFile(entry)});
    const RunResult rebuilt = runHapsel({"-"}, trimmed.out);
    ASSERT_EQ(rebuilt.status, 0) << rebuilt.err;
    std::map<ResidueKey, std::vector<Point3d>> deposited;
    for (const OutAtom& a : atomsOf(readWholeFile(testDataFile(entry)))) {
      if (a.resName == "NH2" && a.hydrogen()) deposited[{a.chain, a.resSeq}].push_back(a.xyz);
    }
    ASSERT_FALSE(deposited.empty());
    std::map<ResidueKey, std::vector<const OutAtom*>> built;
    const std::vector<OutAtom> atoms = atomsOf(rebuilt.out);
    for (const OutAtom& a : atoms) {
      if (a.resName == "NH2" && a.isNew()) built[{a.chain, a.resSeq}].push_back(&a);
    }
    ASSERT_EQ(built.size(), deposited.size());
    for (const auto& [cap, places] : deposited) {
      const auto& hs = built[cap];
      ASSERT_EQ(hs.size(), 2u) << cap.first << cap.second;
      ASSERT_EQ(places.size(), 2u);
      for (const OutAtom* h : hs) {
        const double d = std::min(distance2(h->xyz, places[0]), distance2(h->xyz, places[1]));
        EXPECT_LT(d, 0.35) << h->line;
      }
      EXPECT_GT(distance2(hs[0]->xyz, hs[1]->xyz), 1.5);
    }
  }
}

// Hydrogens the input carries under another naming convention are counted on
// their heavy atom: the first model of 2jo4, as deposited and with its Ala methyl
// hydrogens given the old PDB names (1HB, 2HB, 3HB) and its amide hydrogens the
// X-PLOR name HN, gets no hydrogen added, keeps every name, and no heavy atom ends
// with more hydrogens than it had.  As deposited, its NH2 caps carry HN1 and HN2,
// which the cap's plans name otherwise: they get no second pair.  1a1p, deposited
// with old PDB names throughout (1H, 1HB, 1HD1, ...), likewise gets none.
TEST(AddHydrogensEndToEnd, HydrogensUnderOtherNamesAreNotBuiltAgain) {
  const std::string deposited = firstModel(readWholeFile(testDataFile("2jo4.pdb")));
  std::string renamed = deposited;
  renamed = renameAtoms(renamed, "ALA", " HB1", "1HB ");
  renamed = renameAtoms(renamed, "ALA", " HB2", "2HB ");
  renamed = renameAtoms(renamed, "ALA", " HB3", "3HB ");
  renamed = renameAtoms(renamed, "", " H  ", " HN ");
  ASSERT_NE(renamed.find("1HB  ALA"), std::string::npos);
  ASSERT_NE(renamed.find(" HN  ALA"), std::string::npos);
  const std::string oldNames = readWholeFile(testDataFile("1a1p.pdb"));
  ASSERT_NE(oldNames.find("1HB  CYS"), std::string::npos);
  for (const std::string& input : {deposited, renamed, oldNames}) {
    const RunResult r = runHapsel({"-NOADJust", "-"}, input);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr(", add=0,"));
    EXPECT_EQ(r.out.find(" new"), std::string::npos);
    const std::vector<OutAtom> in = atomsOf(input), out = atomsOf(r.out);
    EXPECT_EQ(out.size(), in.size());
    std::multiset<std::string> namesIn, namesOut;
    for (const OutAtom& a : in) namesIn.insert(a.name);
    for (const OutAtom& a : out) namesOut.insert(a.name);
    EXPECT_EQ(namesOut, namesIn);
    EXPECT_EQ(hydrogensPerHeavyAtom(out), hydrogensPerHeavyAtom(in));
  }
}

}  // namespace
