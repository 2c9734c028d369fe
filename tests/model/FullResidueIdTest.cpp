// Atom keys of residues whose identifiers do not fit the PDB record name them in
// full; every other key keeps its fixed columns.
#include <gtest/gtest.h>

#include "model/FullResidueId.h"
#include "model/PDBrec.h"

namespace {

// Checks how the atom key of a PDBrec changes once the record is tied to a full residue
// identifier. A test registers an identifier with FullResidueIds::add and passes the result to
// fullId of the record. The registered identifiers are shared between tests, so the fixture clears
// them before and after each one.
const char* const CalphaLine =
    "ATOM      2  CA  ALA A   1      26.266  25.413   2.842  1.00 10.38           C";

class FullResidueKeys : public testing::Test {
protected:
  void SetUp() override { FullResidueIds::clear(); }
  void TearDown() override { FullResidueIds::clear(); }
};

TEST_F(FullResidueKeys, WideResidueIsNamedInFull) {
  PDBrec a{PDB(CalphaLine)};
  // With false as the last field, chain, number and residue name come from the identifier at
  // whatever width they need: the line says chain A, yet the key starts with AAA.
  a.fullId(FullResidueIds::add(FullResidueId{"AAA", "ALA", 1, false}));
  EXPECT_EQ(a.recName(), "AAA   1 ALA CA  ");
  a.fullId(FullResidueIds::add(FullResidueId{"A", "ABCDE", 3000000, false}));
  EXPECT_EQ(a.recName(), " A3000000 ABCDE CA  ");
}

TEST_F(FullResidueKeys, FittingResidueKeepsThePdbKey) {
  PDBrec a{PDB(CalphaLine)};
  const std::string pdbKey = a.recName();
  EXPECT_EQ(pdbKey, " A   1 ALA CA  ");
  a.fullId(FullResidueIds::add(FullResidueId{"A", "ALA", 1, true}));
  // An identifier marked true fits the fixed columns, so wideResidue gives null and the key is
  // built as before.
  EXPECT_EQ(a.wideResidue(), nullptr);
  EXPECT_EQ(a.recName(), pdbKey);
}

TEST_F(FullResidueKeys, CloneKeepsTheResidue) {
  PDBrec heavy{PDB(CalphaLine)};
  heavy.fullId(FullResidueIds::add(FullResidueId{"AAB", "ALA", 1, false}));
  PDBrec h;
  // A hydrogen made from a heavy atom has to take over the identifier, or its key would fall back
  // to chain A of the copied columns.
  heavy.clone(h);
  h.atomname(" HA");
  EXPECT_EQ(h.fullId(), heavy.fullId());
  EXPECT_EQ(h.recName(), "AAB   1 ALA HA  ");
}

}  // namespace
