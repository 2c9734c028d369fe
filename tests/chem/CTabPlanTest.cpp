// Hydrogen plans derived from the bond graph of dictionary entries: one hand-made
// residue per rule (tests/data/dict/plans.txt).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chem/CTab.h"

namespace {

const std::string kPlans = std::string(HAPSEL_TEST_DATA) + "/dict/plans.txt";

struct PlanCase {
  const char* res;
  const char* h;
  int type;
  std::vector<std::string> conns;
  const char* element;
  float distance;
  float angle1;
  float angle2;
  int flags;
};

class PlanDict : public testing::Test {
protected:
  static void SetUpTestSuite() { dict_ = new CTab(kPlans, 1000); }
  static void TearDownTestSuite() {
    delete dict_;
    dict_ = nullptr;
  }
  static const ResConn& table(const char* res) {
    ResConn* t = dict_->findTable(res);
    EXPECT_NE(t, nullptr) << res;
    static const ResConn empty;
    return t ? *t : empty;
  }
  static CTab* dict_;
};
CTab* PlanDict::dict_ = nullptr;

TEST_F(PlanDict, EveryRuleOfThePlanTable) {
  const PlanCase cases[] = {
      // methyl on a carbon: staggered from Z in the order the carbon lists them
      {"EOH", " H21", 3, {" C2", " C1", " O1"}, "H", 1.1f, 109.5f, 180.0f, 0x81},
      {"EOH", " H22", 3, {" C2", " C1", " O1"}, "H", 1.1f, 109.5f, 60.0f, 0x81},
      {"EOH", " H23", 3, {" C2", " C1", " O1"}, "H", 1.1f, 109.5f, -60.0f, 0x81},
      // hydroxyl: one rotatable H anti to Z
      {"EOH", " HO1", 3, {" O1", " C1", " C2"}, "Hpol", 1.0f, 109.5f, 180.0f, 0x61},
      // sp3 CH2 with two heavy neighbours: the pair of type 2
      {"EOH", " H11", 2, {" C1", " C2", " O1"}, "H", 1.1f, 126.5f, 0.0f, 0x1},
      {"EOH", " H12", 2, {" C1", " C2", " O1"}, "H", 1.1f, -126.5f, 0.0f, 0x1},
      // NH3+
      {"MAM", " H1", 3, {" N1", " C1", " C2"}, "Hpol", 1.0f, 109.5f, 180.0f, 0x1081},
      {"MAM", " H2", 3, {" N1", " C1", " C2"}, "Hpol", 1.0f, 109.5f, 60.0f, 0x1081},
      {"MAM", " H3", 3, {" N1", " C1", " C2"}, "Hpol", 1.0f, 109.5f, -60.0f, 0x1081},
      // methyl on sulfur, and a thiol
      {"SMT", " H11", 3, {" C1", " S1", " C2"}, "H", 1.1f, 109.5f, 180.0f, 0x41},
      {"SMT", " H13", 3, {" C1", " S1", " C2"}, "H", 1.1f, 109.5f, -60.0f, 0x41},
      {"SMT", " HS2", 3, {" S2", " C3", " C2"}, "Hpol", 1.3f, 109.5f, 180.0f, 0x61},
      // sp2 CH2 and NH2: in the plane, cis and trans to Z
      {"AMD", " H11", 3, {" C1", " C2", " C3"}, "H", 1.1f, 120.0f, 0.0f, 0x1},
      {"AMD", " H12", 3, {" C1", " C2", " C3"}, "H", 1.1f, 120.0f, 180.0f, 0x1},
      {"AMD", " HN1", 3, {" N1", " C3", " C2"}, "Hpol", 1.0f, 120.0f, 0.0f, 0x1},
      {"AMD", " HN2", 3, {" N1", " C3", " C2"}, "Hpol", 1.0f, 120.0f, 180.0f, 0x1},
      // planar CH and NH on the bisector
      {"AMD", " H2", 4, {" C2", " C1", " C3"}, "Har", 1.1f, 0.0f, 0.0f, 0x1},
      {"RNG", " HN2", 4, {" N2", " C3", " C4"}, "Ha+p", 1.0f, 0.0f, 0.0f, 0x1},
      // sp3 NH2 between two carbons
      {"RNG", " H1", 2, {" N1", " C1", " C2"}, "Hpol", 1.0f, 126.5f, 0.0f, 0x1},
      {"RNG", " H2", 2, {" N1", " C1", " C2"}, "Hpol", 1.0f, -126.5f, 0.0f, 0x1},
      // a carbon with one neighbour and one hydrogen: straight on (type 6)
      {"ACT", " H1", 6, {" C1", " C2"}, "H", 1.1f, 0.0f, 0.0f, 0x1},
      // tertiary CH (type 1 keeps four connections)
      {"ACT", " H3", 1, {" C3", " C2", " C4", " C5"}, "H", 1.1f, 0.0f, 0.0f, 0x1},
      // type 7: no heavy neighbour (water), Y without a further heavy atom, Y without
      // an entry, and five bonds on X
      {"T7X", " H1", 7, {" O1"}, "Hpol", 1.0f, 0.0f, 0.0f, 0x1},
      {"T7X", " H11", 7, {" C1"}, "H", 1.1f, 0.0f, 0.0f, 0x1},
      {"T7X", " H6", 7, {" C6"}, "H", 1.1f, 0.0f, 0.0f, 0x1},
      {"T7X", " H31", 7, {" C3"}, "H", 1.1f, 0.0f, 0.0f, 0x1},
      // a hydrogen that its carbon's line does not list has rank 0: the "else" dihedral
      {"RK0", " H13", 3, {" C1", " C2", " C3"}, "H", 1.1f, 109.5f, -60.0f, 0x81},
      {"RK0", " H11", 3, {" C1", " C2", " C3"}, "H", 1.1f, 109.5f, 180.0f, 0x81},
      // two bonds on a heavy atom that is neither carbon nor polar: anti to Z, not
      // rotatable, the hydrogen keeps its own type; a two-connected N is rotatable
      {"BOH", " H1", 3, {" B1", " C1", " C2"}, "H", 1.1f, 109.5f, 180.0f, 0x1},
      {"BOH", " HN1", 3, {" N1", " C1", " B1"}, "Hpol", 1.0f, 109.5f, 180.0f, 0x61},
      // an amine on sulfur takes the sulfur flags, not the NH3+ ones
      {"SNH", " H1", 3, {" N1", " S1", " C1"}, "Hpol", 1.0f, 109.5f, 180.0f, 0x41},
      {"SNH", " H3", 3, {" N1", " S1", " C1"}, "Hpol", 1.0f, 109.5f, -60.0f, 0x41},
      // Z skips Y's hydrogens as well as X itself
      {"SNH", " H22", 3, {" C2", " C3", " C4"}, "H", 1.1f, 109.5f, 60.0f, 0x81},
      // planar CH whose line lists its hydrogen first
      {"SNH", " H31", 4, {" C3", " C2", " C4"}, "Har", 1.1f, 0.0f, 0.0f, 0x1},
      // a heavy atom whose line lists only Y (one bond): type 7
      {"SNH", " H5", 7, {" C5"}, "H", 1.1f, 0.0f, 0.0f, 0x1},
  };
  for (const PlanCase& c : cases) {
    SCOPED_TRACE(std::string(c.res) + ":" + c.h);
    std::unique_ptr<atomPlacementPlan> p = table(c.res).planHplacement(c.h, c.res);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->name(), c.h);
    EXPECT_EQ(p->placementType(), c.type);
    EXPECT_EQ(p->connections(), c.conns);
    EXPECT_EQ(p->element().name(), c.element);
    EXPECT_FLOAT_EQ(p->distance(), c.distance);
    EXPECT_FLOAT_EQ(p->angle1(), c.angle1);
    EXPECT_FLOAT_EQ(p->angle2(), c.angle2);
    EXPECT_EQ(p->flags(), c.flags);
    EXPECT_EQ(p->order(), table(c.res).get(c.h)->order());
  }
}

TEST_F(PlanDict, AtomsThatGetNoPlan) {
  const ResConn& t = table("NUL");
  EXPECT_EQ(t.planHplacement(" O1", "NUL"), nullptr);   // not a hydrogen
  EXPECT_EQ(t.planHplacement(" H99", "NUL"), nullptr);  // no entry
  EXPECT_EQ(t.planHplacement(" H1", "NUL"), nullptr);   // no connections
  EXPECT_EQ(t.planHplacement(" H2", "NUL"), nullptr);   // its heavy atom has no entry
  EXPECT_EQ(t.planHplacement(" H3", "NUL"), nullptr);   // its heavy atom has no bonds
  EXPECT_TRUE(t.genHplans("NUL").empty());
}

TEST_F(PlanDict, UnresolvedHeavyAtomsAreReportedAndOthersStillPlanned) {
  const ResConn& t = table("BAD");
  testing::internal::CaptureStderr();
  std::vector<atomPlacementPlan> plans = t.genHplans("BAD");
  std::string err = testing::internal::GetCapturedStderr();
  // H11-H13 sit on a carbon with two heavy neighbours and five bonds; H4 on one with
  // four heavy neighbours.  Plans are derived in ascending name order.
  EXPECT_EQ(err,
            "ERROR ResConn::connect( H11): unresolved\n"
            "ERROR ResConn::connect( H12): unresolved\n"
            "ERROR ResConn::connect( H13): unresolved\n"
            "ERROR ResConn::connect( H4): unresolved\n");
  ASSERT_EQ(plans.size(), 1u);
  EXPECT_EQ(plans[0].name(), " HO1");

  // Two heavy neighbours and two bonds in all: unresolved, reported on every request.
  const ResConn& snh = table("SNH");
  testing::internal::CaptureStderr();
  EXPECT_EQ(snh.planHplacement(" H8", "SNH"), nullptr);
  EXPECT_EQ(snh.planHplacement(" H8", "SNH"), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "ERROR ResConn::connect( H8): unresolved\n"
            "ERROR ResConn::connect( H8): unresolved\n");
}

TEST_F(PlanDict, PlanListComesInDescendingNameOrder) {
  std::vector<atomPlacementPlan> mam = table("MAM").genHplans("MAM");
  ASSERT_EQ(mam.size(), 3u);
  EXPECT_EQ(mam[0].name(), " H3");
  EXPECT_EQ(mam[1].name(), " H2");
  EXPECT_EQ(mam[2].name(), " H1");
  std::vector<atomPlacementPlan> eoh = table("EOH").genHplans("EOH");
  std::vector<std::string> names;
  for (const atomPlacementPlan& p : eoh)
    names.push_back(p.name());
  EXPECT_EQ(names, (std::vector<std::string>{" HO1", " H23", " H22", " H21", " H12", " H11"}));
  // Each plan carries its hydrogen's line number in the entry.
  EXPECT_EQ(eoh[0].order(), 9);
  EXPECT_EQ(eoh[5].order(), 4);
}

}  // namespace
