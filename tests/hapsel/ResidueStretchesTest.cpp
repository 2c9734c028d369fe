// Hydrogen building in stretches of whole chains on several threads gives what
// the walk in order gives: the same records in the same order, the same notes,
// messages and counts, the same movers, metal points and grid order.  Stretches
// are made tiny here (one record at least), so that small models are cut at every
// chain.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "WalkFixture.h"
#include "hapsel/ResidueStretches.h"
#include "model/CovalentLinks.h"
#include "score/Mover.h"

namespace {

// Everything the walk leaves behind, as text.
std::string snapshot(const WalkModel& m, const std::string& err) {
  std::ostringstream os;
  os << std::setprecision(17);
  for (const auto& r : m.records) {
    os << r->valid() << ' ' << r->type();
    if (r->isAtom()) {
      os << " [" << r->recName() << "] " << r->loc().x() << ' ' << r->loc().y() << ' '
         << r->loc().z() << ' ' << r->elem().name() << ' ' << r->occupancy() << ' ' << r->flags()
         << " '" << r->annotation() << "'";
    }
    os << '\n';
  }
  for (const std::string& n : m.notes) os << "note " << n << '\n';
  for (const auto& [key, mover] : m.xyz->movers()) {
    os << "mover [" << key << "] " << mover->type() << ' ' << mover->_valid << ' '
       << mover->isComplete() << ' ' << mover->movingAtomCount() << '\n';
  }
  for (const BumperPoint* p : m.xyz->excludedPoints()) os << "metal " << p->loc().x() << '\n';
  m.xyz->atomGrid().forEachEntry([&os](const PDBrec* r) { os << "grid " << r->recName() << '\n'; });
  os << "added " << Tally._addedH << ' ' << Tally._addedHetH << '\n';
  os << "stderr\n" << err;
  return os.str();
}

// Builds the model of `text` on `threads` threads with stretches of at least
// minRecords records, and returns its snapshot.
std::string built(const std::string& text, int threads, std::size_t minRecords,
                  const std::string& dictFile = handMadeDictionary()) {
  Tally = TallyCounts{};
  WalkModel m(text, dictFile);
  std::string err;
  {
    CaptureStderr capture;
    hapselList(*m.dict, m.records, *m.xyz, m.notes, CovalentLinks(), threads, minRecords);
    err = capture.text();
  }
  return snapshot(m, err);
}

std::string fileText(const std::string& name) {
  std::ifstream in(std::string(HAPSEL_TEST_DATA) + "/" + name);
  std::ostringstream os;
  os << in.rdbuf();
  return os.str();
}

class ResidueStretchesTest : public WalkTest {};

TEST_F(ResidueStretchesTest, CorpusStructuresBuildAsInOrder) {
  // Flips and rotors of every kind, het groups from the dictionary, metals,
  // waters and chain breaks.
  DemandFlipAllHNQs = true;
  DemandRotAllMethyls = true;
  for (const char* file : {"3mht.pdb", "1hpv.pdb", "3hsy.pdb", "1a1p.pdb"}) {
    const std::string text = fileText(file);
    ASSERT_FALSE(text.empty()) << file;
    const std::string inOrder = built(text, 1, 1);
    for (int threads : {2, 3, 8}) {
      EXPECT_EQ(built(text, threads, 1), inOrder) << file << " on " << threads << " threads";
    }
  }
}

// Three glycines of chain A and one of chain B.  Residue 3's carbonyl carbon is
// bonded to the amide nitrogen of residue 1 (a cyclic peptide), 1.825 A from
// where the walk puts H1: closer than a plain carbon's allowance (0.125 + 1.75)
// and farther than a carbonyl carbon's (0.125 + 1.65).  When residue 1 is built,
// a walk in order has not yet typed residue 3, so H1 must go.
std::string cyclicGlycines(bool closeTheRing) {
  const Point3d n(0.0, 0.0, 0.0), ca(1.458, 0.0, 0.0), c(2.009, 1.42, 0.0);
  std::string text;
  text += atomLine(" N", "GLY", 1, n.x(), n.y(), n.z());
  text += atomLine(" CA", "GLY", 1, ca.x(), ca.y(), ca.z());
  text += atomLine(" C", "GLY", 1, c.x(), c.y(), c.z());
  text += atomLine(" O", "GLY", 1, 1.251, 2.39, 0.0);
  text += atomLine(" N", "GLY", 2, 3.33, 1.6, 0.0);
  text += atomLine(" CA", "GLY", 2, 4.0, 2.9, 0.0);
  text += atomLine(" C", "GLY", 2, 5.5, 2.8, 0.0);
  text += atomLine(" O", "GLY", 2, 6.1, 1.75, 0.0);
  // Where the walk builds H1 (read from a build without residue 3), and the ring
  // carbon 1.33 A from N and 1.825 A from H1, on the side away from CA.
  Point3d c3(-9.0, -9.0, -9.0);
  if (closeTheRing) {
    WalkModel open(cyclicGlycines(false));
    open.build();
    const PDBrec* h1 = open.atom(1, " H1");
    if (h1 == nullptr) return "";
    const Point3d h = (h1->loc() - n).scaled(1.0);
    const double a = distance2(h1->loc(), n), b = 1.33, d = 1.825;
    const double cosT = (a * a + b * b - d * d) / (2 * a * b);
    const Point3d away = n - ca;
    const Point3d p = (away - h * dot(away, h)).scaled(1.0);
    c3 = n + (h * cosT + p * std::sqrt(1 - cosT * cosT)).scaled(b);
  }
  const Point3d ca3 = c3 + Point3d(-1.2, -0.9, 0.3);
  text += atomLine(" N", "GLY", 3, ca3.x() - 1.0, ca3.y() - 0.8, ca3.z() + 0.4);
  text += atomLine(" CA", "GLY", 3, ca3.x(), ca3.y(), ca3.z());
  text += atomLine(" C", "GLY", 3, c3.x(), c3.y(), c3.z());
  text += atomLine(" O", "GLY", 3, c3.x() - 0.4, c3.y() + 1.1, c3.z() + 0.2);
  text += atomLine(" N", "GLY", 1, 30.0, 0.0, 0.0, ' ', 1.0, 10.0, "ATOM", 'B');
  text += atomLine(" CA", "GLY", 1, 31.458, 0.0, 0.0, ' ', 1.0, 10.0, "ATOM", 'B');
  text += atomLine(" C", "GLY", 1, 32.009, 1.42, 0.0, ' ', 1.0, 10.0, "ATOM", 'B');
  return text;
}

TEST_F(ResidueStretchesTest, ChecksSeeLaterCarbonylsUntyped) {
  const std::string text = cyclicGlycines(true);
  ASSERT_FALSE(text.empty());
  const std::string inOrder = built(text, 1, 1);
  ASSERT_NE(inOrder.find("NoAdj-H: A   1 GLY H1  :"), std::string::npos)
      << "the walk in order keeps H1:\n"
      << inOrder;
  EXPECT_EQ(built(text, 2, 1), inOrder);
}

// A dictionary whose index and whose entry of the cofactor (SAH, after the
// DNA and protein chains of 3mht) fail their scans reports each when first
// looked at: the reports stand where the walk in order makes them, the second
// after the chain-break warning of two glycines put before 3mht.
TEST_F(ResidueStretchesTest, DictionaryReportsKeepTheWalkInOrder) {
  const std::string dictFile = testing::TempDir() + "stretch_dict.txt";
  {
    std::ofstream out(dictFile);
    out << fileText("dict/plans.txt") << "RESIDUE   XYZ   x12\n"
        << "RESIDUE   SAH      2\nCONECT      N     x\nEND\n";
  }
  std::string text;
  for (int res = 1; res <= 2; ++res) {
    const double x = 6.0 * res;
    text += atomLine(" N", "GLY", res, x, 0.0, 0.0, ' ', 1.0, 10.0, "ATOM", 'Z');
    text += atomLine(" CA", "GLY", res, x + 1.458, 0.0, 0.0, ' ', 1.0, 10.0, "ATOM", 'Z');
    text += atomLine(" C", "GLY", res, x + 2.009, 1.42, 0.0, ' ', 1.0, 10.0, "ATOM", 'Z');
  }
  text += fileText("3mht.pdb");
  const std::string inOrder = built(text, 1, 1, dictFile);
  const std::size_t entry = inOrder.find("findTable(SAH): scan error");
  ASSERT_NE(entry, std::string::npos) << inOrder;
  ASSERT_NE(inOrder.rfind("chain break", entry), std::string::npos) << inOrder;
  EXPECT_EQ(built(text, 4, 1, dictFile), inOrder);
  std::remove(dictFile.c_str());
}

TEST_F(ResidueStretchesTest, SharedKeysAndInputHydrogensKeepTheWalkInOrder) {
  const std::string chainA = fileText("1ubq.pdb");
  ASSERT_FALSE(chainA.empty());
  // The chain twice with a chain between: its N-terminal NH3+ (and every other
  // group) has one key in both copies, so both copies' hydrogens gather in
  // one mover.
  const std::string twice =
      chainA + atomLine(" N", "GLY", 1, 60.0, 0.0, 0.0, ' ', 1.0, 10.0, "ATOM", 'B') + chainA;
  const std::string inOrder = built(twice, 1, 1);
  EXPECT_EQ(built(twice, 4, 1), inOrder);

  // Built once, written and built again: the input hydrogens are moved and
  // removed as the walk goes.
  WalkModel first(fileText("3hsy.pdb"));
  first.build();
  std::string withHydrogens;
  for (const auto& r : first.records) {
    if (r->valid() && r->isAtom()) {
      withHydrogens += atomLine(r->atomname(), r->resname(), r->resno(), r->loc().x(),
                                r->loc().y(), r->loc().z(), r->alt() == '\0' ? ' ' : r->alt(),
                                r->occupancy(), r->tempFactor(),
                                r->type() == PDB::HETATM ? "HETATM" : "ATOM", r->chain()[1]);
    }
  }
  resetRunSettings();
  const std::string again = built(withHydrogens, 1, 1);
  EXPECT_EQ(built(withHydrogens, 4, 1), again);
}

}  // namespace
