// Hydrogens at covalent links between residues, with the built program:
// - the glycans of 3hsy: every sugar whose anomeric C1 carries a glycosidic bond
//   (to an Asn ND2 or to the O4 of the sugar before) gets its H1 at the ideal
//   tetrahedral place of its three heavy neighbours, no sugar gets HO1, and every
//   glycosylated Asn ND2 keeps exactly one H, in the plane of CG, ND2 and the
//   linked sugar atom, pointing away from it; such an Asn is not flipped;
// - a disulfide stretched to 2.5 A gets no thiol H when an SSBOND record names
//   it, and both thiol H's as before without the record;
// - an MSE and a D-amino acid written as HETATM inside a chain get one backbone
//   H each, in the peptide plane;
// - links to metals and the peptide bonds of caps change nothing;
// - an mmCIF copy, whose links are struct_conn entries (covale, disulf; metalc
//   for the zinc ligands), gets the hydrogens of the PDB file.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "OutputAtoms.h"
#include "RunBinary.h"

namespace {

bool sameResidue(const OutAtom& a, char chain, int resSeq) {
  return a.chain == chain && a.resSeq == resSeq;
}

const OutAtom* findAtom(const std::vector<OutAtom>& atoms, char chain, int resSeq,
                        const std::string& name) {
  for (const OutAtom& a : atoms)
    if (sameResidue(a, chain, resSeq) && a.name == name) return &a;
  return nullptr;
}

// The hydrogens of a residue within bonding reach (1.4 A) of its atom x.
std::vector<const OutAtom*> hydrogensOn(const std::vector<OutAtom>& atoms, const OutAtom& x) {
  std::vector<const OutAtom*> out;
  for (const OutAtom& a : atoms)
    if (a.hydrogen() && sameResidue(a, x.chain, x.resSeq) && distance2(a.xyz, x.xyz) < 1.4)
      out.push_back(&a);
  return out;
}

// The heavy atoms of any residue bonded to x (within 1.75 A).
std::vector<const OutAtom*> heavyNeighbours(const std::vector<OutAtom>& atoms, const OutAtom& x) {
  std::vector<const OutAtom*> out;
  for (const OutAtom& a : atoms)
    if (!a.hydrogen() && &a != &x && distance2(a.xyz, x.xyz) < 1.75) out.push_back(&a);
  return out;
}

// Distance of p from the plane through a, b and c.
double offPlane(const Point3d& p, const Point3d& a, const Point3d& b, const Point3d& c) {
  const Point3d n = cross(b - a, c - a).normal();
  return std::abs(dot(p - a, n));
}

int addedCount(const std::string& out) {
  const std::size_t at = out.find("add=");
  return at == std::string::npos ? -1 : std::stoi(out.substr(at + 4));
}

int newAtomLines(const std::vector<OutAtom>& atoms) {
  int n = 0;
  for (const OutAtom& a : atoms) n += a.isNew() ? 1 : 0;
  return n;
}

RunResult runOnText(const std::vector<std::string>& options, const std::string& content) {
  const TemporaryDirectory dir;
  std::vector<std::string> args = options;
  args.push_back(dir.write("input.pdb", content));
  return runHapsel(args);
}

// The text of a PDB file without its LINK records.
std::string withoutLinkRecords(const std::string& text) {
  std::istringstream in(text);
  std::string line, out;
  while (std::getline(in, line))
    if (line.rfind("LINK  ", 0) != 0) out += line + "\n";
  return out;
}

// ---------------------------------------------------------------------------
// 3hsy: N-glycans on Asn A 349 (a NAG-NAG-BMA chain), Asn B 349 (one NAG) and
// Asn A 235, whose deposited link names the ring oxygen O5 of NAG A 383.

struct AnomericCase {
  char chain;
  int resSeq;
};

// The sugars whose C1 carries the glycosidic bond.
const AnomericCase anomericCarbons[] = {{'C', 1}, {'C', 2}, {'C', 3}, {'B', 380}};

struct GlycosylatedAsn {
  char asnChain;
  int asnSeq;
  char sugarChain;
  int sugarSeq;
  const char* sugarAtom;  // the sugar atom the LINK record names
};

const GlycosylatedAsn glycosylatedAsns[] = {
    {'A', 349, 'C', 1, "C1"}, {'B', 349, 'B', 380, "C1"}, {'A', 235, 'A', 383, "O5"}};

class GlycanLinks : public ::testing::TestWithParam<const char*> {
protected:
  void SetUp() override {
    run_ = runHapsel({GetParam(), testDataFile("3hsy.pdb")});
    atoms_ = atomsOf(run_.out);
  }
  RunResult run_;
  std::vector<OutAtom> atoms_;
};

TEST_P(GlycanLinks, EveryLinkedAnomericCarbonGetsItsTetrahedralH1) {
  for (const AnomericCase& c : anomericCarbons) {
    SCOPED_TRACE(std::string(1, c.chain) + " " + std::to_string(c.resSeq));
    const OutAtom* c1 = findAtom(atoms_, c.chain, c.resSeq, " C1");
    ASSERT_NE(c1, nullptr);
    const std::vector<const OutAtom*> hs = hydrogensOn(atoms_, *c1);
    ASSERT_EQ(hs.size(), 1u);
    EXPECT_EQ(hs[0]->name, " H1");
    EXPECT_TRUE(hs[0]->isNew());
    EXPECT_NEAR(distance2(hs[0]->xyz, c1->xyz), 1.1, 0.002);

    const std::vector<const OutAtom*> heavy = heavyNeighbours(atoms_, *c1);
    ASSERT_EQ(heavy.size(), 3u);
    Point3d sum;
    for (const OutAtom* x : heavy) sum = sum + (x->xyz - c1->xyz).normal();
    const Point3d ideal = c1->xyz - sum.normal() * 1.1;
    EXPECT_LT(distance2(hs[0]->xyz, ideal), 0.2);
  }
}

TEST_P(GlycanLinks, NoSugarGetsTheHydrogenOfItsAbsentO1) {
  for (const OutAtom& a : atoms_) {
    if (a.resName == "NAG" || a.resName == "BMA") {
      EXPECT_NE(a.name, " HO1") << a.line;
    }
  }
}

TEST_P(GlycanLinks, GlycosylatedAsnKeepsOneAmideHPointingAwayFromTheSugar) {
  for (const GlycosylatedAsn& g : glycosylatedAsns) {
    SCOPED_TRACE("ASN " + std::string(1, g.asnChain) + " " + std::to_string(g.asnSeq));
    const OutAtom* nd2 = findAtom(atoms_, g.asnChain, g.asnSeq, " ND2");
    const OutAtom* cg = findAtom(atoms_, g.asnChain, g.asnSeq, " CG");
    const OutAtom* sugar =
        findAtom(atoms_, g.sugarChain, g.sugarSeq, std::string(" ") + g.sugarAtom);
    ASSERT_TRUE(nd2 && cg && sugar);
    EXPECT_NE(nd2->annotation, "flip");  // the link fixes which end is the nitrogen

    const std::vector<const OutAtom*> hs = hydrogensOn(atoms_, *nd2);
    ASSERT_EQ(hs.size(), 1u);
    EXPECT_NEAR(distance2(hs[0]->xyz, nd2->xyz), 1.0, 0.002);
    EXPECT_LT(offPlane(hs[0]->xyz, cg->xyz, nd2->xyz, sugar->xyz), 0.01);
    EXPECT_GT(angle(hs[0]->xyz, nd2->xyz, sugar->xyz), 110.0);
    EXPECT_GT(angle(hs[0]->xyz, nd2->xyz, cg->xyz), 110.0);
  }
}

// The links change the count of added hydrogens by exactly the change in the new
// hydrogens written.
TEST_P(GlycanLinks, SummaryCountsTheHydrogensBuilt) {
  const RunResult unlinked =
      runOnText({GetParam()}, withoutLinkRecords(readWholeFile(testDataFile("3hsy.pdb"))));
  EXPECT_EQ(addedCount(run_.out) - addedCount(unlinked.out),
            newAtomLines(atoms_) - newAtomLines(atomsOf(unlinked.out)));
  // The hydrogen the sugar takes from each Asn is not tried and then skipped.
  EXPECT_EQ(run_.out.find("ASNHD22 : A 349"), std::string::npos);
  EXPECT_EQ(run_.err.find("SKIPPED H( A 349 ASNHD22"), std::string::npos);
}

// The output read again: the hydrogens at the links are found, not built twice.
TEST_P(GlycanLinks, ARunOnItsOwnOutputBuildsNothingMoreAtTheLinks) {
  const RunResult again = runOnText({GetParam()}, run_.out);
  const std::vector<OutAtom> atoms = atomsOf(again.out);
  for (const GlycosylatedAsn& g : glycosylatedAsns) {
    const OutAtom* nd2 = findAtom(atoms, g.asnChain, g.asnSeq, " ND2");
    ASSERT_NE(nd2, nullptr);
    EXPECT_EQ(hydrogensOn(atoms, *nd2).size(), 1u) << "ASN " << g.asnChain << g.asnSeq;
  }
  for (const AnomericCase& c : anomericCarbons) {
    const OutAtom* c1 = findAtom(atoms, c.chain, c.resSeq, " C1");
    ASSERT_NE(c1, nullptr);
    EXPECT_EQ(hydrogensOn(atoms, *c1).size(), 1u) << c.chain << c.resSeq;
  }
}

INSTANTIATE_TEST_SUITE_P(CovalentLinks, GlycanLinks, ::testing::Values("-NOFLIP", "-FLIP"));

// ---------------------------------------------------------------------------
// A disulfide stretched to 2.5 A: crambin's Cys 3 and Cys 40 (1ejg), with Cys 40
// moved away from Cys 3 along the S-S line.

std::string stretchedDisulfide(bool withRecord) {
  std::ifstream in(testDataFile("1ejg.pdb"));
  std::string line;
  std::vector<std::string> cys3, cys40;
  while (std::getline(in, line)) {
    if (line.rfind("ATOM  ", 0) != 0 || line.substr(17, 3) != "CYS") continue;
    if (line.size() >= 78 && line.substr(76, 2) == " H") continue;
    const int resSeq = std::stoi(line.substr(22, 4));
    if (resSeq == 3) cys3.push_back(line);
    if (resSeq == 40) cys40.push_back(line);
  }
  auto xyz = [](const std::string& l) {
    return Point3d(std::stod(l.substr(30, 8)), std::stod(l.substr(38, 8)),
                   std::stod(l.substr(46, 8)));
  };
  auto sg = [&](const std::vector<std::string>& res) {
    for (const std::string& l : res)
      if (l.substr(12, 4) == " SG ") return xyz(l);
    return Point3d();
  };
  const Point3d s3 = sg(cys3), s40 = sg(cys40);
  const Point3d shift = (s40 - s3).normal() * (2.5 - distance2(s3, s40));

  std::ostringstream out;
  if (withRecord) out << "SSBOND   1 CYS A    3    CYS A   40                          1555   1555  2.50\n";
  for (const std::string& l : cys3) out << l << "\n";
  for (const std::string& l : cys40) {
    const Point3d p = xyz(l) + shift;
    char coords[32];
    std::snprintf(coords, sizeof coords, "%8.3f%8.3f%8.3f", p.x(), p.y(), p.z());
    out << l.substr(0, 30) << coords << l.substr(54) << "\n";
  }
  out << "END\n";
  return out.str();
}

struct DisulfideCase {
  const char* name;
  bool withRecord;
  std::size_t thiolHydrogens;  // on each SG
};

class StretchedDisulfide : public ::testing::TestWithParam<DisulfideCase> {};

TEST_P(StretchedDisulfide, ThiolHydrogensFollowTheRecord) {
  const DisulfideCase& c = GetParam();
  const RunResult r = runOnText({"-NOFLIP"}, stretchedDisulfide(c.withRecord));
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<OutAtom> atoms = atomsOf(r.out);
  for (int resSeq : {3, 40}) {
    const OutAtom* sg = findAtom(atoms, 'A', resSeq, " SG");
    ASSERT_NE(sg, nullptr);
    EXPECT_EQ(hydrogensOn(atoms, *sg).size(), c.thiolHydrogens) << "Cys " << resSeq;
  }
  const OutAtom* s3 = findAtom(atoms, 'A', 3, " SG");
  const OutAtom* s40 = findAtom(atoms, 'A', 40, " SG");
  EXPECT_NEAR(distance2(s3->xyz, s40->xyz), 2.5, 0.002);
}

const DisulfideCase disulfideCases[] = {
    {"withSSBOND", true, 0},
    {"withoutSSBOND", false, 1},
};

INSTANTIATE_TEST_SUITE_P(CovalentLinks, StretchedDisulfide, ::testing::ValuesIn(disulfideCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// A peptide from HIV protease (1hpv chain A, Pro 44 to Gly 52) with Met 46 written
// as selenomethionine and Ile 47 as D-isoleucine, both as HETATM records.

std::string modifiedPeptide() {
  std::ifstream in(testDataFile("1hpv.pdb"));
  std::string line, out;
  while (std::getline(in, line)) {
    if (line.rfind("ATOM  ", 0) != 0 || line[21] != 'A') continue;
    const int resSeq = std::stoi(line.substr(22, 4));
    if (resSeq < 44 || resSeq > 52) continue;
    if (resSeq == 46) {
      line.replace(0, 6, "HETATM");
      line.replace(17, 3, "MSE");
      if (line.substr(12, 4) == " SD ") line.replace(12, 4, "SE  ");
    } else if (resSeq == 47) {
      line.replace(0, 6, "HETATM");
      line.replace(17, 3, "DIL");
    }
    out += line + "\n";
  }
  return out + "END\n";
}

TEST(PeptideLinkedHets, GetOneBackboneHydrogenInThePeptidePlane) {
  const RunResult r = runOnText({"-NOFLIP"}, modifiedPeptide());
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<OutAtom> atoms = atomsOf(r.out);
  for (int resSeq : {46, 47, 48}) {
    SCOPED_TRACE(resSeq);
    const OutAtom* n = findAtom(atoms, 'A', resSeq, " N");
    const OutAtom* ca = findAtom(atoms, 'A', resSeq, " CA");
    const OutAtom* c = findAtom(atoms, 'A', resSeq - 1, " C");
    ASSERT_TRUE(n && ca && c);
    const std::vector<const OutAtom*> hs = hydrogensOn(atoms, *n);
    ASSERT_EQ(hs.size(), 1u);
    EXPECT_EQ(hs[0]->name, " H");
    EXPECT_NEAR(distance2(hs[0]->xyz, n->xyz), 1.0, 0.002);
    EXPECT_LT(offPlane(hs[0]->xyz, c->xyz, n->xyz, ca->xyz), 0.01);
    EXPECT_GT(angle(hs[0]->xyz, n->xyz, c->xyz), 110.0);
    EXPECT_GT(angle(hs[0]->xyz, n->xyz, ca->xyz), 110.0);
  }
}

// ---------------------------------------------------------------------------
// Ubiquitin (1ubq) with an acetyl group (ACE, a het) bonded to the NZ of Lys 6,
// planar like an amide: the amine keeps one of its three hydrogens, in the
// plane of CE, NZ and the acetyl C, and is no longer a rotating NH3+; the acetyl
// C loses the hydrogen of the free molecule to the bond.

Point3d inPlaneAt120(const Point3d& from, const Point3d& along, const Point3d& away) {
  const Point3d u = (along - from).normal();
  Point3d w = away - along;
  const Point3d p = (w - u * dot(w, u)).normal() * -1.0;
  return u * -0.5 + p * 0.8660254;
}

std::string hetatm(int serial, const char* name, const Point3d& p, const char* element) {
  char line[96];
  std::snprintf(line, sizeof line, "HETATM%5d %-4s ACE A 101    %8.3f%8.3f%8.3f  1.00 20.00          %2s",
                serial, name, p.x(), p.y(), p.z(), element);
  return line;
}

std::string acetylatedLysine() {
  const std::string text = readWholeFile(testDataFile("1ubq.pdb"));
  const std::vector<OutAtom> atoms = atomsOf(text);
  const Point3d nz = findAtom(atoms, 'A', 6, " NZ")->xyz;
  const Point3d ce = findAtom(atoms, 'A', 6, " CE")->xyz;
  const Point3d cd = findAtom(atoms, 'A', 6, " CD")->xyz;
  const Point3d c = nz + inPlaneAt120(nz, ce, cd) * 1.33;
  const Point3d o = c + inPlaneAt120(c, nz, ce) * 1.23;
  const Point3d ch3 = c + inPlaneAt120(c, nz, o) * 1.50;
  const std::string acetyl = hetatm(700, " C", c, "C") + "\n" + hetatm(701, " O", o, "O") + "\n" +
                             hetatm(702, " CH3", ch3, "C") + "\n";
  const std::size_t end = text.find("\nEND");
  return text.substr(0, end + 1) + acetyl + text.substr(end + 1);
}

TEST(LinkedLysine, KeepsOnePlanarHydrogenBesideAHetCarbon) {
  const RunResult r = runOnText({"-NOFLIP"}, acetylatedLysine());
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<OutAtom> atoms = atomsOf(r.out);
  const OutAtom* nz = findAtom(atoms, 'A', 6, " NZ");
  const OutAtom* ce = findAtom(atoms, 'A', 6, " CE");
  const OutAtom* c = findAtom(atoms, 'A', 101, " C");
  ASSERT_TRUE(nz && ce && c);
  const std::vector<const OutAtom*> hs = hydrogensOn(atoms, *nz);
  ASSERT_EQ(hs.size(), 1u);
  EXPECT_NEAR(distance2(hs[0]->xyz, nz->xyz), 1.0, 0.002);
  EXPECT_LT(offPlane(hs[0]->xyz, ce->xyz, nz->xyz, c->xyz), 0.01);
  EXPECT_GT(angle(hs[0]->xyz, nz->xyz, c->xyz), 110.0);
  EXPECT_TRUE(hydrogensOn(atoms, *c).empty());
  EXPECT_EQ(r.out.find("A   6 LYS NZ"), std::string::npos);  // no rotating group
  // The methyl keeps its three hydrogens.
  EXPECT_EQ(hydrogensOn(atoms, *findAtom(atoms, 'A', 101, " CH3")).size(), 3u);
}

// ---------------------------------------------------------------------------
// Links that change nothing: the zinc ligands of 1a1f (coordination, not
// covalent bonds) and the acetyl and amide caps of 2jo4 (peptide bonds the chain
// already joins).  The output with the LINK records equals the output without
// them, apart from those records.

class IneffectiveLinks : public ::testing::TestWithParam<const char*> {};

TEST_P(IneffectiveLinks, LeaveTheOutputAsWithoutThem) {
  const std::string path = testDataFile(GetParam());
  const std::string text = readWholeFile(path);
  ASSERT_NE(text.find("\nLINK  "), std::string::npos);
  const RunResult with = runHapsel({"-FLIP", path});
  const RunResult without = runOnText({"-FLIP"}, withoutLinkRecords(text));
  EXPECT_EQ(withoutLinkRecords(with.out), without.out);
  EXPECT_EQ(with.status, without.status);
}

INSTANTIATE_TEST_SUITE_P(CovalentLinks, IneffectiveLinks, ::testing::Values("1a1f.pdb", "2jo4.pdb"),
                         [](const auto& info) {
                           return std::string(info.param).substr(0, 4) + "_structure";
                         });


// ---------------------------------------------------------------------------
// mmCIF input states its links in struct_conn rather than in LINK and SSBOND
// records: the mmCIF copy (gemmi convert) runs as the PDB file does.  Outputs are
// compared as PDB (-PDBout).

RunResult runOnMmcifCopy(std::vector<std::string> options, const std::string& pdbText,
                         std::string* mmcifText = nullptr) {
  const std::string cif = mmcifCopyOfText(pdbText);
  if (mmcifText) *mmcifText = cif;
  const TemporaryDirectory dir;
  options.push_back("-PDBout");
  options.push_back(dir.write("input.cif", cif));
  return runHapsel(options);
}

// The hydrogens of an output: name, residue and coordinates as PDB columns 13-54.
std::vector<std::string> hydrogenLines(const std::vector<OutAtom>& atoms) {
  std::vector<std::string> out;
  for (const OutAtom& a : atoms)
    if (a.hydrogen()) out.push_back(a.line.substr(12, 42));
  return out;
}

struct StructConnCase {
  const char* name;
  const char* file;
  const char* option;
  const char* connType;  // a struct_conn kind the mmCIF copy carries
};

class StructConnLinks : public ::testing::TestWithParam<StructConnCase> {};

TEST_P(StructConnLinks, MmcifInputGetsTheHydrogensOfThePdbRun) {
  const StructConnCase& c = GetParam();
  const RunResult pdb = runHapsel({c.option, testDataFile(c.file)});
  std::string cif;
  const RunResult mmcif = runOnMmcifCopy({c.option}, readWholeFile(testDataFile(c.file)), &cif);
  ASSERT_EQ(mmcif.status, 0) << mmcif.err;
  ASSERT_NE(cif.find(c.connType), std::string::npos);
  const std::vector<OutAtom> atoms = atomsOf(mmcif.out);
  const std::vector<std::string> expected = hydrogenLines(atomsOf(pdb.out));
  ASSERT_GT(expected.size(), 500u);
  EXPECT_EQ(hydrogenLines(atoms), expected);
  if (std::string(c.file) == "3hsy.pdb") {
    for (const AnomericCase& s : anomericCarbons)
      EXPECT_NE(findAtom(atoms, s.chain, s.resSeq, " H1"), nullptr) << s.chain << " " << s.resSeq;
  }
}

const StructConnCase structConnCases[] = {
    {"glycansNoFlip", "3hsy.pdb", "-NOFLIP", "covale"},
    {"glycansFlip", "3hsy.pdb", "-FLIP", "covale"},
    {"zincCoordination", "1a1f.pdb", "-NOFLIP", "metalc"},
};

INSTANTIATE_TEST_SUITE_P(CovalentLinks, StructConnLinks, ::testing::ValuesIn(structConnCases),
                         [](const auto& info) { return std::string(info.param.name); });

class StructConnDisulfide : public ::testing::TestWithParam<DisulfideCase> {};

TEST_P(StructConnDisulfide, ThiolHydrogensFollowTheDisulfEntry) {
  const DisulfideCase& c = GetParam();
  std::string cif;
  const RunResult r = runOnMmcifCopy({"-NOFLIP"}, stretchedDisulfide(c.withRecord), &cif);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(cif.find("disulf") != std::string::npos, c.withRecord);
  EXPECT_EQ(cif.find("SSBOND"), std::string::npos);
  const std::vector<OutAtom> atoms = atomsOf(r.out);
  for (int resSeq : {3, 40}) {
    const OutAtom* sg = findAtom(atoms, 'A', resSeq, " SG");
    ASSERT_NE(sg, nullptr);
    EXPECT_EQ(hydrogensOn(atoms, *sg).size(), c.thiolHydrogens) << "Cys " << resSeq;
  }
}

INSTANTIATE_TEST_SUITE_P(CovalentLinks, StructConnDisulfide, ::testing::ValuesIn(disulfideCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
