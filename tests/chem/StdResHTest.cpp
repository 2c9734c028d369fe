/*
 * Checks the table of hydrogen placement plans, from single fields up to positions computed in
 * space. Every entry of the table is looked up by name, its plans are written out as text, and the
 * hash of that text is compared with a stored digest, so a change in any printed field shows up.
 * The other tests pin down what a digest cannot explain: the order of entries, near-identical
 * residues, exact-name lookup, excluded residues, naming flags and shared element records. The
 * last one places alanine's hydrogens from real coordinates. The tests share one read-only table
 * and can run in any order.
 */
#include "chem/StdResH.h"

#include <cstdint>
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chem/ElementInfo.h"
#include "toolclasses/Point3d.h"

namespace {

// Returns a reference, so the tests work on the shared table itself; GetIsByExactName relies on
// this when it compares addresses.
const HydrogenPlanTable& table() { return StdResH::HydPlanTbl(); }

// One plan as a line of text: type, atom type, hydrogen, connections, the three
// parameters in single precision and the flags.
std::string planText(const atomPlacementPlan& p) {
  // The connections are joined by commas with their blanks kept, so the amide plan gives " N, CA,-
  // C". A shifted blank therefore changes the digest just as a wrong letter would.
  std::string conns;
  for (int i = 0; i < p.num(); ++i) conns += (i ? "," : "") + p.conn(i);
  // %g prints six significant digits, so the float 1.1 appears as "1.1" and not with its rounding
  // tail. Any change to this format, even to a separator, changes every digest in kEntries.
  // snprintf cuts a line at 255 characters instead of overrunning the buffer.
  char buf[256];
  std::snprintf(buf, sizeof buf, "%d|%s|%s|%s|%g|%g|%g|0x%x\n", p.placementType(),
                p.element().name().c_str(), p.name().c_str(), conns.c_str(),
                static_cast<double>(p.distance()), static_cast<double>(p.angle1()),
                static_cast<double>(p.angle2()), static_cast<unsigned>(p.flags()));
  return buf;
}

// 64-bit FNV-1a: each byte is XORed in before the multiplication, and the product wraps modulo
// 2^64, which unsigned arithmetic guarantees. Swapping the two steps would give a different hash
// and fail every digest.
std::uint64_t fnv1a(const std::string& text) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  // Reading the bytes as unsigned char keeps a value above 127 from being sign-extended, which
  // would flip the upper bits of h on platforms where char is signed.
  for (unsigned char ch : text) {
    h ^= ch;
    h *= 0x100000001b3ULL;
  }
  return h;
}

// The plan count is kept next to the digest so that a missing or extra plan is reported as a
// number and not just as a different hash. Blanks in the name are part of the lookup key: "  U"
// and "U" are separate entries here with the same digest.
struct EntryDigest {
  const char* name;
  int plans;
  std::uint64_t digest;
};

// Plan counts and digests of the plan texts of every entry, in the order the
// entries are created; worked out from the published plan table independently
// of this code.
const EntryDigest kEntries[] = {
    {"amide", 1, 0x3cc955bee3c73c41ULL},
    {"break-amide", 1, 0x279dba8be158196aULL},
    {"nt-amide", 9, 0x348815b88cdfa577ULL},
    {"nt-pro", 6, 0x0e32bf0ef4c09a59ULL},
    {"alpha", 3, 0xce4c2c84b76187cbULL},
    {"ribose phosphate backbone", 30, 0x0d508e3e5865bec4ULL},
    {"LYS", 25, 0x991cee3d9c37b857ULL},
    {"GLY", 4, 0x6388fb636a0d6ed9ULL},
    {"GLU", 8, 0x996c2d69d56e35d9ULL},
    {"THR", 8, 0xdce30001d5a902cdULL},
    {"ALA", 6, 0xe146ce1550fb4ea7ULL},
    {"PHE", 9, 0x77b006b1e4560454ULL},
    {"ARG", 25, 0x296a7046a9a2edc5ULL},
    {"HIS", 8, 0x9676d08e43f34fedULL},
    {"MET", 14, 0x1c5e730d66c00683ULL},
    {"ASP", 4, 0x0d2426c649b33953ULL},
    {"SER", 5, 0xa405684d8ea15574ULL},
    {"ASN", 10, 0x34d9aa7c398994c3ULL},
    {"TYR", 9, 0x9be226d728e3ac73ULL},
    {"CYS", 5, 0x8703363587149cbfULL},
    {"GLN", 14, 0x4022ef98cdd58069ULL},
    {"LEU", 17, 0x4c9c49bb1727353dULL},
    {"PRO", 12, 0x0faab6c130808211ULL},
    {"VAL", 13, 0x74892eb5f1d3e6ceULL},
    {"ILE", 17, 0x671a1ec5f26865c2ULL},
    {"TRP", 10, 0xaba697cab19da2d1ULL},
    {"  U", 7, 0x94105ec9c27ff423ULL},
    {"U", 7, 0x94105ec9c27ff423ULL},
    {"URA", 7, 0x94105ec9c27ff423ULL},
    {"  T", 30, 0xd00e1a11f6267328ULL},
    {"T", 30, 0xd00e1a11f6267328ULL},
    {"THY", 30, 0xd00e1a11f6267328ULL},
    {"  A", 12, 0x33c60c25c7d7c9d1ULL},
    {"A", 12, 0x33c60c25c7d7c9d1ULL},
    {" DA", 12, 0x33c60c25c7d7c9d1ULL},
    {"ADE", 12, 0x6b7f729773148869ULL},
    {"  C", 12, 0x4858284bc012a656ULL},
    {"C", 12, 0x4858284bc012a656ULL},
    {"CYT", 12, 0x4858284bc012a656ULL},
    {" DC", 12, 0x4858284bc012a656ULL},
    {"  G", 12, 0xbb12bd9dc31724e1ULL},
    {"G", 12, 0xbb12bd9dc31724e1ULL},
    {" DG", 12, 0xbb12bd9dc31724e1ULL},
    {"GUA", 10, 0x3bfee66775605a55ULL},
    {" DT", 30, 0x8bfa5a0300e61b6eULL},
    {"AIB", 12, 0x1f8bdb22a073f29bULL},
    {"ABU", 10, 0xb99d3feb79d710bdULL},
    {"ACE", 6, 0xa88331ce5b0a0a97ULL},
    {"ASX", 4, 0x04d81f4c57a3c17fULL},
    {"GLX", 8, 0x905afc7305cd5879ULL},
    {"MSE", 19, 0x8a32636cf1e113b0ULL},
    {"PCA", 8, 0xd0557aa797659e59ULL},
    {"NH2", 6, 0xb085d5e7a01439a5ULL},
    {"NME", 8, 0x74bfaa25e8144dabULL},
    {"FOR", 4, 0x253e8e2a5f4f4275ULL},
    {"HEM", 54, 0xd978a636c84e10a1ULL},
    {"HOH", 16, 0xdc9eeedf37b56d1fULL},
};

// The size check and the lookups work together: the lookups prove that each listed name exists,
// and the size of 57 leaves no room for an entry the list doesn't know.
TEST(HydrogenPlanTableTest, EveryEntryMatchesThePublishedTable) {
  ASSERT_EQ(std::size(kEntries), 57u);
  EXPECT_EQ(table().size(), 57);
  for (const EntryDigest& e : kEntries) {
    const StdResH* entry = table().get(e.name);
    ASSERT_NE(entry, nullptr) << '"' << e.name << '"';
    EXPECT_EQ(entry->name(), e.name);
    EXPECT_EQ(static_cast<int>(entry->plans().size()), e.plans) << '"' << e.name << '"';
    std::string text;
    // Plans are appended in stored order, so two plans that change places alter the digest even
    // though the count stays the same.
    for (const atomPlacementPlan& p : entry->plans()) text += planText(p);
    // A digest can't tell which plan is wrong, so a failure prints the whole text of the entry for
    // comparison by eye.
    EXPECT_EQ(fnv1a(text), e.digest) << '"' << e.name << "\"\n" << text;
  }
}

// Compares names() with the creation order first, then compares it as a sorted list with kEntries.
// The second step ties the two hand-written lists together: a name added to one and forgotten in
// the other fails, and so does a name entered twice in only one of them.
TEST(HydrogenPlanTableTest, EntriesAreCreatedInTableOrder) {
  std::vector<std::string> expected;
  for (const EntryDigest& e : kEntries) expected.push_back(e.name);
  std::vector<std::string> order = table().names();
  // The digest list keeps the bases with the names sharing one plan list
  // together; the table creates them in its own order.
  const std::vector<std::string> created = {
      "amide", "break-amide", "nt-amide", "nt-pro", "alpha", "ribose phosphate backbone",
      "LYS", "GLY", "GLU", "THR", "ALA", "PHE", "ARG", "HIS", "MET", "ASP", "SER", "ASN",
      "TYR", "CYS", "GLN", "LEU", "PRO", "VAL", "ILE", "TRP",
      "  U", "U", "URA", "  T", "T", "THY", "  A", "A", "ADE", "  C", "C", "CYT",
      "  G", "G", "GUA", " DT", " DA", " DC", " DG",
      "AIB", "ABU", "ACE", "ASX", "GLX", "MSE", "PCA", "NH2", "NME", "FOR", "HEM", "HOH"};
  EXPECT_EQ(order, created);
  // Sorting destroys the creation order, so it has to come after the comparison with created.
  std::sort(order.begin(), order.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(order, expected);
}

// Entries that look alike but differ: each case names one plan by position and
// the fields that tell the two entries apart.
struct LookAlikePlan {
  // The index counts from 0 in the entry's stored plan list, so inserting a plan ahead of a listed
  // one shifts it and fails the case. c1 is compared with the first connection, the atom that
  // carries the hydrogen.
  const char* entry;
  int index;
  int type;
  const char* hName;
  const char* c1;
  int flags;
};

// Plan 26 of " DT" and of "  T" shows why these rows exist: both entries have 30 plans and this
// plan agrees in type, hydrogen and first connection, so only the XPLOR_NAME bit tells them apart.
const LookAlikePlan kLookAlikes[] = {
    // Deoxythymidine's starred H1' is an older name only; thymine's also X-PLOR.
    {" DT", 26, 1, " H1*", " C1*", OLD_NAME},
    {"  T", 26, 1, " H1*", " C1*", OLD_NAME | XPLOR_NAME},
    // ADE lists the placed amino hydrogens and H1' first; A starts with H2.
    {"ADE", 0, 3, " H62", " N6", NEW_NAME | POLAR_NH},
    {"ADE", 2, 1, " H1'", " C1*", NEW_NAME},
    {"A", 0, 4, " H2", " C2", 0},
    {"A", 3, 7, " H62", " N6", POLAR_NH},
    // GUA has no recognise-only H21 and no placed H22 under the current names.
    {"GUA", 2, 7, " H22", " N2", POLAR_NH},
    {"GUA", 3, 3, " H21", " N2", NEW_NAME | POLAR_NH},
    {"G", 3, 7, " H21", " N2", POLAR_NH},
    {"G", 4, 3, " H22", " N2", NEW_NAME | POLAR_NH},
    // Selenomethionine names its selenium "SED" or "SE", without a leading blank.
    {"MSE", 0, 3, "3HE", " CE", OLD_NAME | XPLOR_NAME | ROT_CH3},
    {"MSE", 10, 3, " HE3", " CE", NEW_NAME | ROT_CH3},
    // Heme's methylene hydrogens take the positive side for the "1" name.
    {"HEM", 1, 2, "1HAD", " CAD", OLD_NAME | XPLOR_NAME},
};

TEST(HydrogenPlanTableTest, LookAlikeEntriesDifferWhereTheTableSays) {
  for (const LookAlikePlan& c : kLookAlikes) {
    const StdResH* e = table().get(c.entry);
    ASSERT_NE(e, nullptr) << '"' << c.entry << '"';
    // Stops the test before the subscript below, since operator[] on a vector does not check its
    // index.
    ASSERT_LT(c.index, static_cast<int>(e->plans().size())) << '"' << c.entry << '"';
    const atomPlacementPlan& p = e->plans()[static_cast<std::size_t>(c.index)];
    EXPECT_EQ(p.placementType(), c.type) << '"' << c.entry << "\" " << c.index;
    EXPECT_EQ(p.name(), c.hName) << '"' << c.entry << "\" " << c.index;
    EXPECT_EQ(p.conn(0), c.c1) << '"' << c.entry << "\" " << c.index;
    // Compares the whole flag word, not single features, so a superfluous bit fails as well as a
    // missing one.
    EXPECT_EQ(p.flags(), c.flags) << '"' << c.entry << "\" " << c.index;
  }
  // The selenium is the second connection of these methyl plans, which the rows above have no
  // field for. The plan with the old names uses "SED", the one with the current name "SE".
  EXPECT_EQ(table().get("MSE")->plans()[0].conn(1), "SED");
  EXPECT_EQ(table().get("MSE")->plans()[10].conn(1), "SE");
  // The sign of angle1 chooses the side of the plane for a type 2 plan. Plan 1 is "1HAD" and takes
  // +126.5; its neighbour, plan 0, takes the opposite side.
  EXPECT_FLOAT_EQ(table().get("HEM")->plans()[1].angle1(), 126.5f);
  EXPECT_FLOAT_EQ(table().get("HEM")->plans()[0].angle1(), -126.5f);
}

// Lookup neither folds case nor trims or adds blanks, and it answers an unknown name with a null
// pointer, so a caller must test the result before using it.
TEST(HydrogenPlanTableTest, GetIsByExactName) {
  const StdResH* lys = table().get("LYS");
  ASSERT_NE(lys, nullptr);
  // Checked with ASSERT because front() and back() on an empty vector are undefined.
  ASSERT_EQ(lys->plans().size(), 25u);
  EXPECT_EQ(lys->plans().front().name(), " HZ3");
  EXPECT_EQ(lys->plans().back().name(), "1HB");
  EXPECT_EQ(table().get("lys"), nullptr);
  EXPECT_EQ(table().get("LYS "), nullptr);
  EXPECT_EQ(table().get(""), nullptr);
  EXPECT_EQ(table().get("DT"), nullptr);  // the deoxy names keep their leading blank
  EXPECT_NE(table().get(" DT"), nullptr);
  EXPECT_EQ(&StdResH::HydPlanTbl(), &table());  // one process-wide table
}

// A generic group applies to many residues, and its exceptions name those it must not be applied
// to. The three amide groups leave out PRO, while nt-pro does not exclude it; alpha leaves out
// GLY.
TEST(HydrogenPlanTableTest, GenericGroupsNameTheResiduesTheySkip) {
  const std::map<std::string, std::string> exceptions = {
      {"amide", "PRO"}, {"break-amide", "PRO"}, {"nt-amide", "PRO"}, {"nt-pro", ""},
      {"alpha", "GLY"}, {"ribose phosphate backbone", ""}, {"PRO", ""}, {"HOH", ""}};
  for (const auto& [name, exc] : exceptions) {
    const StdResH* e = table().get(name);
    ASSERT_NE(e, nullptr) << name;
    EXPECT_EQ(e->exceptions(), exc) << name;
  }
  EXPECT_TRUE(table().get("amide")->exclude("PRO"));
  EXPECT_FALSE(table().get("amide")->exclude("ALA"));
  EXPECT_TRUE(table().get("alpha")->exclude("GLY"));
  EXPECT_FALSE(table().get("nt-pro")->exclude("PRO"));
}

TEST(HydrogenPlanTableTest, NamingConventionBits) {
  // Under the current convention lysine's amine hydrogens are HZ1..HZ3, not
  // 1HZ..3HZ; serine's HG carries no convention bit and serves every convention.
  const int conventions = NEW_NAME | OLD_NAME | XPLOR_NAME;
  std::vector<std::string> current;
  for (const atomPlacementPlan& p : table().get("LYS")->plans()) {
    if (p.conn(0) == " NZ" && (!p.hasFeature(conventions) || p.hasFeature(NEW_NAME)))
      current.push_back(p.name());
  }
  // The names come in stored order, highest number first, which agrees with " HZ3" being the first
  // plan of LYS.
  EXPECT_EQ(current, (std::vector<std::string>{" HZ3", " HZ2", " HZ1"}));
  const atomPlacementPlan& hg = table().get("SER")->plans().front();
  EXPECT_EQ(hg.name(), " HG");
  EXPECT_FALSE(hg.hasFeature(conventions));
  EXPECT_EQ(hg.flags(), OH_LIKE | ROT_OH);
}

// A sign in front of an atom name points to a neighbouring residue: "- C" is " C" of the preceding
// one, with its own blank kept after the sign. The formyl group uses "+ N" in the same way.
TEST(HydrogenPlanTableTest, AmideHydrogenRefersToThePrecedingCarbonyl) {
  const auto& plans = table().get("amide")->plans();
  ASSERT_EQ(plans.size(), 1u);
  EXPECT_EQ(plans[0].connections(), (std::vector<std::string>{" N", " CA", "- C"}));
  EXPECT_EQ(plans[0].placementType(), 5);
  // For type 5 this parameter is a fraction of the outer angle and not a number of degrees.
  EXPECT_FLOAT_EQ(plans[0].angle2(), 0.48f);
  const auto& formyl = table().get("FOR")->plans();
  EXPECT_EQ(formyl[0].conn(2), "+ N");
}

// Every plan must refer to the record held by the element table and not to an equal copy; sameRep
// tells the two apart. The loop also confirms for the whole table that each plan holds exactly as
// many connections as its type uses.
TEST(HydrogenPlanTableTest, PlansShareTheElementTableEntries) {
  const StandardElementTable& elements = ElementInfo::StdElemTbl();
  for (const std::string& name : table().names()) {
    for (const atomPlacementPlan& p : table().get(name)->plans()) {
      const ElementInfo* e = elements.element(p.element().name());
      ASSERT_NE(e, nullptr) << name << " " << p.name();
      EXPECT_TRUE(p.element().sameRep(*e)) << name << " " << p.name();
      EXPECT_TRUE(p.element().isHydrogen()) << name << " " << p.name();
      EXPECT_EQ(p.order(), 0);
      EXPECT_EQ(p.num(), atomPlacementPlan::connectionsUsed(p.placementType()));
    }
  }
}

// addPlan is given four connections whatever the type, and the surplus is dropped from the end:
// type 6 keeps two, type 1 all four and type 7 one.
TEST(StdResHTest, AddPlanKeepsTheConnectionsOfItsType) {
  StdResH e("TST", "");
  e.addPlan(6, "H", " H1", "C1", "C2", "C3", "C4", 1.1, 0, 0, 0);
  e.addPlan(1, "H", " H2", "C1", "C2", "C3", "C4", 1.1, 0, 0, 0);
  e.addPlan(7, "Hpol", " H3", "O1", "C2", "C3", "C4", 1.0, 0, 0, OH_LIKE);
  ASSERT_EQ(e.plans().size(), 3u);
  EXPECT_EQ(e.plans()[0].connections(), (std::vector<std::string>{"C1", "C2"}));
  EXPECT_EQ(e.plans()[1].connections(), (std::vector<std::string>{"C1", "C2", "C3", "C4"}));
  EXPECT_EQ(e.plans()[2].connections(), (std::vector<std::string>{"O1"}));
  EXPECT_EQ(e.plans()[2].element().name(), "Hpol");
  // The exact comparison holds only because 1.1 was rounded to float; the double 1.1 is a
  // different number and would not compare equal.
  EXPECT_EQ(e.plans()[0].distance(), 1.1f);  // stored in single precision
}

// The alanine plans (with the alpha hydrogen) on an ideal alanine: every
// hydrogen at its bond length and with sensible angles.
TEST(HydrogenPlanTableTest, AlanineHydrogensLandWhereTheyBelong) {
  // CA sits at the origin, with C 1.526 away along x and N about 1.461 away in the xy plane.
  const std::map<std::string, Point3d> atoms = {
      {" N", Point3d(-0.525, 1.363, 0.0)}, {" CA", Point3d(0.0, 0.0, 0.0)},
      {" C", Point3d(1.526, 0.0, 0.0)},    {" CB", Point3d(-0.529, -0.774, -1.205)}};
  // A copy, so that the ALA plans can be appended without changing the shared table.
  std::vector<atomPlacementPlan> plans = table().get("alpha")->plans();
  for (const atomPlacementPlan& p : table().get("ALA")->plans()) plans.push_back(p);
  std::map<std::string, Point3d> placed;
  for (const atomPlacementPlan& p : plans) {
    // Any one of these bits is enough to skip a plan. Of the 3 alpha and 6 alanine plans, four
    // remain: HA under its current name and the three HB, so each hydrogen is placed just once.
    if (p.hasFeature(OLD_NAME | XPLOR_NAME | BB_CB | BB_NOCB)) continue;
    std::vector<Point3d> points;
    // The points must follow the order of the connections, because placeH goes by position and
    // takes the first as the atom that carries the hydrogen. at() throws for an atom that isn't in
    // the map, so a wrong connection can't pass unnoticed.
    for (const std::string& c : p.connections()) points.push_back(atoms.at(c));
    Point3d h;
    ASSERT_TRUE(p.placeH(points, h)) << p.name();
    // Despite its name, distance2 gives the plain distance and not its square, so it compares
    // directly with the bond length.
    EXPECT_NEAR(distance2(h, points[0]), p.distance(), 1e-5) << p.name();
    placed[p.name()] = h;
  }
  ASSERT_EQ(placed.size(), 4u);
  // The angle is measured at the middle argument, here CA. HA has to fit between three neighbours
  // that are not perfectly tetrahedral, hence the margin of 3 degrees, against 0.01 for the methyl
  // hydrogens below.
  for (const char* ref : {" N", " C", " CB"})
    EXPECT_NEAR(angle(placed[" HA"], atoms.at(" CA"), atoms.at(ref)), 108.5, 3.0) << ref;
  for (const char* hb : {" HB1", " HB2", " HB3"})
    EXPECT_NEAR(angle(placed[hb], atoms.at(" CB"), atoms.at(" CA")), 109.5, 0.01) << hb;
  // HB1 stands opposite N across the CB-CA bond, which fixes the rotation of the whole methyl
  // group.
  EXPECT_NEAR(dihedral(placed[" HB1"], atoms.at(" CB"), atoms.at(" CA"), atoms.at(" N")),
              180.0, 0.01);
  // The three methyl hydrogens are staggered 120 degrees apart.
  EXPECT_NEAR(distance2(placed[" HB1"], placed[" HB2"]),
              distance2(placed[" HB2"], placed[" HB3"]), 1e-4);
}

}  // namespace
