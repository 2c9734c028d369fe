// Grouping movers into cliques of groups that can touch, orienting singletons,
// and the scoring entry of the hypergraph.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "model/ResBlk.h"
#include "toolclasses/DisjointSets.h"
#include "ScoreAtoms.h"
#include "ScriptedMover.h"

namespace {

using O = ScriptedMover::Orientation;

// An index with its own message stream and the scoring switches under test.
struct Fixture {
  // The fifth argument, 3, is the bond cutoff that FinalizeMovers reads back through
  // finalizedWith. Verbose and showOrientScore are the two switches that decide whether orienting
  // writes to os.
  explicit Fixture(bool verbose = false, bool showOrientScore = false)
      : dots(16.0f),
        index(false, false, false, false, 3, 0.6f, 0.8f, 0.4f, dots, 0.0f, 1.0f, 0.01f,
              verbose, showOrientScore, false, os) {}

  // Builds a scripted mover, places it in chain " A" at the given residue number and hands
  // ownership to the index. By default it has one plain coarse orientation and no fine set. Tests
  // keep the returned pointer only to script and inspect the mover, and must not delete it.
  ScriptedMover* add(const std::string& key, int resSeq, std::vector<O> coarse = {{}},
                     std::vector<O> fine = {}, int kind = 1) {
    auto m = std::make_unique<ScriptedMover>(kind, std::move(coarse), std::move(fine));
    m->residue(" A", resSeq);
    // Taken before the move, since m is null once the index has the mover.
    ScriptedMover* raw = m.get();
    EXPECT_TRUE(index.insertMover(key, std::move(m)));
    return raw;
  }

  // Declaration order matters: members are built top to bottom, and index is given both dots and
  // os, so they must exist before it and outlive it.
  std::ostringstream os;
  DotSphManager dots;
  AtomPositions index;
};

// Numbers in [0, 1) from a fixed seed, the same on every machine.
class UnitRandom {
public:
  explicit UnitRandom(unsigned seed) : _seed(seed) {}
  double operator()() {
    // Unsigned arithmetic wraps instead of overflowing, so the sequence is well defined. The low 8
    // bits are dropped because they repeat with a short period in this kind of generator. From
    // seed 12345 the new seed is 3554416254, shifted to 13884438, whose last five digits give
    // 0.84438.
    _seed = _seed * 1103515245u + 12345u;
    return static_cast<double>((_seed >> 8) % 100000) / 100000.0;
  }

private:
  unsigned _seed;
};

// A set forgets list order, so callers compare membership only. Tests about order compare vectors
// instead.
std::set<std::string> names(const std::list<Mover*>& movers) {
  std::set<std::string> s;
  for (const Mover* m : movers) s.insert(m->_descr);
  return s;
}

TEST(FinalizeMovers, CopiesTheKeyAndPassesTheBondCutoff) {
  Fixture f;
  ScriptedMover* m = f.add(" A   7 SER OG ", 7);
  f.index.finalizeMovers();
  EXPECT_EQ(m->_descr, " A   7 SER OG ");
  // Shows that the key had already been copied when the mover's own finalize ran, not just
  // afterwards.
  EXPECT_EQ(m->descrAtFinalize, " A   7 SER OG ");
  EXPECT_EQ(m->finalizedWith, 3);
}

TEST(FindCliques, OverlapAcrossResiduesJoinsSameResidueAndTouchingDoNot) {
  Fixture f;
  ScriptedMover* a = f.add("a", 1);
  a->bumper({0, 0, 0}, 1.0f);
  ScriptedMover* b = f.add("b", 2);
  // The centres are 1.5 apart and the radii add up to 2, so a and b overlap by 0.5.
  b->bumper({1.5, 0, 0}, 1.0f);
  // One residue: never joined, however deep the overlap.
  ScriptedMover* c = f.add("c", 3);
  c->bumper({10, 0, 0}, 1.0f);
  ScriptedMover* d = f.add("d", 3);
  d->bumper({10.5, 0, 0}, 1.0f);
  // Exactly touching spheres.
  ScriptedMover* e = f.add("e", 4);
  e->bumper({20, 0, 0}, 1.0f);
  ScriptedMover* g = f.add("g", 5);
  // The distance of 2 equals the sum of the radii. A gap of exactly zero must not join, so e and g
  // stay singletons.
  g->bumper({22, 0, 0}, 1.0f);
  // Neither an invalid nor an incomplete group takes part.
  ScriptedMover* invalid = f.add("h", 6);
  // Only 1 from a's centre, so h would join the clique if its valid flag were ignored. The same
  // goes for i below and its complete flag.
  invalid->bumper({0, 1, 0}, 1.0f);
  invalid->_valid = false;
  ScriptedMover* incomplete = f.add("i", 7);
  incomplete->bumper({0, -1, 0}, 1.0f);
  incomplete->_complete = false;
  f.index.finalizeMovers();

  CliqueList cl = f.index.findCliques();
  ASSERT_EQ(cl.numCliques(), 1);
  EXPECT_EQ(names(cl.clique(0)), (std::set<std::string>{"a", "b"}));
  // Singletons by ascending mover number, reversed.
  std::vector<std::string> singles;
  for (const Mover* m : cl.singletons()) singles.push_back(m->_descr);
  EXPECT_EQ(singles, (std::vector<std::string>{"g", "e", "d", "c"}));
  // Mover numbers follow the registry order of the qualifying groups.
  EXPECT_EQ(a->moverNumberSeen, 0);
  // a to g take 0 to 5 in key order. The two groups left out keep -1 and use up no number.
  EXPECT_EQ(g->moverNumberSeen, 5);
  EXPECT_EQ(invalid->moverNumberSeen, -1);
  EXPECT_EQ(incomplete->moverNumberSeen, -1);
  // Touching groups know each other by description.
  ASSERT_EQ(a->_touchingMovers.size(), 1u);
  EXPECT_EQ(a->_touchingMovers.at("b"), b);
  EXPECT_EQ(b->_touchingMovers.at("a"), a);
  EXPECT_TRUE(c->_touchingMovers.empty());
  EXPECT_TRUE(e->_touchingMovers.empty());
}

TEST(FindCliques, ChainOfOverlapsIsOneCliqueInReversedSubsetOrder) {
  Fixture f;
  std::vector<ScriptedMover*> m;
  for (int i = 0; i < 4; ++i) {
    // Residue numbers must differ, as groups of one residue are never joined.
    m.push_back(f.add(std::string("m").append(std::to_string(i)), i + 1));
    // Neighbours are 1.8 apart and overlap (radii sum 2), but second neighbours are 3.6 apart. The
    // single clique therefore comes from linking through the middle groups.
    m.back()->bumper({1.8 * i, 0, 0}, 1.0f);
  }
  f.index.finalizeMovers();
  CliqueList cl = f.index.findCliques();
  ASSERT_EQ(cl.numCliques(), 1);
  EXPECT_TRUE(cl.singletons().empty());

  // The same unions made directly give the subset order that the clique reverses.
  DisjointSets sets(4);
  // rootUnion works on roots, so both indices go through findRoot again at each step, as earlier
  // unions change the roots.
  for (int i = 0; i < 3; ++i) sets.rootUnion(sets.findRoot(i), sets.findRoot(i + 1));
  DJsubsets subsets = sets.subsets();
  std::vector<Mover*> expected;
  // Element 0 of a subset holds its member count and the members follow from 1, so counting down
  // to 1 gives the reversed order.
  for (int k = subsets[1][0]; k >= 1; --k) expected.push_back(m[subsets[1][k]]);
  std::vector<Mover*> got(cl.clique(0).begin(), cl.clique(0).end());
  EXPECT_EQ(got, expected);
  // Only neighbours in the chain touch.
  EXPECT_EQ(m[1]->_touchingMovers.size(), 2u);
  EXPECT_EQ(m[0]->_touchingMovers.count("m2"), 0u);
}

TEST(FindCliques, PointInsideAMetalLinksNothing) {
  Fixture f;
  // A zinc ion at the origin (radius of the Zn type).
  PDBrecList metal;
  metal.push_back(makeAtom({.name = "ZN", .resName = "ZN", .resSeq = 100, .xyz = {0, 0, 0},
                            .type = "Zn", .kind = "HETATM"}));
  auto pos = metal.begin();
  ResBlk zinc(metal, pos);
  // The metal has to be registered before findCliques, which leaves out mover points that overlap
  // an excluded point.
  f.index.manageMetals(zinc);
  ASSERT_EQ(f.index.excludedPoints().size(), 1u);
  // Positions below are measured from the radius read back here, so the geometry holds whatever
  // value the Zn type has.
  const float rZn = f.index.excludedPoints().front()->vdwRad();

  // a's point overlaps the metal and b's point; b's second point overlaps c.
  ScriptedMover* a = f.add("a", 1);
  // This sphere reaches 0.5 into the metal. It also overlaps b's first point, 1.0 away, but a
  // point inside a metal links nothing, so a ends up alone.
  a->bumper({rZn + 0.5, 0, 0}, 1.0f);
  ScriptedMover* b = f.add("b", 2);
  // Clear of the metal by 0.5, so b's points stay active. The second one, at rZn + 5, is what
  // links to c, 1.0 further on.
  b->bumper({rZn + 1.5, 0, 0}, 1.0f);
  b->bumper({rZn + 5.0, 0, 0}, 1.0f);
  ScriptedMover* c = f.add("c", 3);
  c->bumper({rZn + 6.0, 0, 0}, 1.0f);
  f.index.finalizeMovers();

  CliqueList cl = f.index.findCliques();
  ASSERT_EQ(cl.numCliques(), 1);
  EXPECT_EQ(names(cl.clique(0)), (std::set<std::string>{"b", "c"}));
  EXPECT_EQ(names(cl.singletons()), (std::set<std::string>{"a"}));
  EXPECT_TRUE(a->_touchingMovers.empty());
}

TEST(FindCliques, MetalPointTouchingExactlyLeavesThePointActive) {
  Fixture f;
  PDBrecList metal;
  metal.push_back(makeAtom({.name = "ZN", .resName = "ZN", .resSeq = 100, .xyz = {0, 0, 0},
                            .type = "Zn", .kind = "HETATM"}));
  auto pos = metal.begin();
  ResBlk zinc(metal, pos);
  f.index.manageMetals(zinc);
  const float rZn = f.index.excludedPoints().front()->vdwRad();
  ScriptedMover* a = f.add("a", 1);
  // The gap to the metal is zero, which does not count as overlap. b lies 1.0 beyond a, so the one
  // clique expected below forms only if a's point still takes part.
  a->bumper({rZn + 1.0f, 0, 0}, 1.0f);
  ScriptedMover* b = f.add("b", 2);
  b->bumper({rZn + 2.0f, 0, 0}, 1.0f);
  f.index.finalizeMovers();
  EXPECT_EQ(f.index.findCliques().numCliques(), 1);
}

TEST(DetermineScoreForMover, ScoresWithTheDotSubsetHookOnThenTurnsItOff) {
  Fixture f;
  ScriptedMover* m = f.add("a", 1, {{.score = 2.75, .penalty = -0.5}});
  AtomPositions::AtomsToScore list;
  double penalty = 0.0;
  // The returned score leaves out the penalty, which comes back through the third argument.
  const float s = f.index.determineScoreForMover(m, list, penalty);
  EXPECT_FLOAT_EQ(s, 2.75f);
  EXPECT_DOUBLE_EQ(penalty, -0.5);
  EXPECT_TRUE(m->hookOnWhileScoring);
  EXPECT_EQ(m->listWhileScoring, &list);
  EXPECT_FALSE(f.index.dotSubsetHookOn());
  // The list belongs to the caller, so the index must not hold on to its address after the call.
  EXPECT_EQ(f.index.atomsToScore(), nullptr);
}

// --- singletons ------------------------------------------------------------------

struct SingleCase {
  const char* what;
  std::vector<O> coarse;
  std::vector<O> fine;
  // Index of the orientation that refuses to be set, or -1 when none does.
  int failAt;
  int bestCoarse;
  // Compared only when the fine set is not empty; otherwise the 0 in the table is a filler.
  int bestFine;
  // The chosen orientation's score without its penalty.
  double bestScore;
  // Expected return value of orientSingles: 1 when the mover ends in an orientation that is not
  // its default, else 0.
  int changed;
};

class OrientSingle : public ::testing::TestWithParam<SingleCase> {};

TEST_P(OrientSingle, ChoosesTheBestTotal) {
  const SingleCase& c = GetParam();
  Fixture f;
  ScriptedMover* m = f.add("a", 1, c.coarse, c.fine);
  m->failAt = c.failAt;
  f.index.finalizeMovers();
  EXPECT_EQ(f.index.orientSingles({m}), c.changed) << c.what;
  EXPECT_EQ(m->_bestOrientation, c.bestCoarse) << c.what;
  // The mover must also be left standing in the best orientation, not in the last one tried.
  EXPECT_EQ(m->_orientation, c.bestCoarse) << c.what;
  EXPECT_DOUBLE_EQ(m->_bestScore, c.bestScore) << c.what;
  if (!c.fine.empty()) {
    EXPECT_EQ(m->_bestHiResOrientation, c.bestFine) << c.what;
    EXPECT_EQ(m->_hiResOrientation, c.bestFine) << c.what;
  }
}

// The second case compares 2 with 3 - 1.5 = 1.5 and keeps orientation 0. In the third, the failure
// at index 1 means the 9 at index 2 is never reached. In the fourth, coarse 0 wins with 5, fine 0
// resets the best to -4, -5 loses and -3 wins. In the last, coarse 1 wins with 7, but the fine tie
// at 2 keeps fine 0, the default, so nothing counts as changed.
INSTANTIATE_TEST_SUITE_P(
    Cases, OrientSingle,
    ::testing::Values(
        SingleCase{"equal totals keep the earlier orientation",
                   {{.score = 1, .isDefault = true}, {.score = 3}, {.score = 3}}, {}, -1, 1, 0,
                   3, 1},
        SingleCase{"the penalty counts in the comparison, not in the score",
                   {{.score = 2, .isDefault = true}, {.score = 3, .penalty = -1.5}}, {}, -1, 0,
                   0, 2, 0},
        SingleCase{"an orientation that cannot be set ends the pass",
                   {{.score = 1, .isDefault = true}, {.score = 9}, {.score = 9}}, {}, 1, 0, 0, 1,
                   0},
        SingleCase{"fine orientation 0 replaces a better coarse score",
                   {{.score = 5}, {.score = 1}},
                   {{.score = -4, .isDefault = true}, {.score = -5}, {.score = -3}}, -1, 0, 2, -3,
                   1},
        SingleCase{"changed is judged on the fine set when there is one",
                   {{.score = 1}, {.score = 7}},
                   {{.score = 2, .isDefault = true}, {.score = 2}}, -1, 1, 0, 2, 0}));

TEST(OrientSingles, SkipsInvalidAndNullAndTracksFlipStates) {
  Fixture f;
  // Orientation 0 is flip state 0; the other two share state 1. That state's maximum is 4, and its
  // bad bump flag comes from the orientation that scored 4.
  ScriptedMover* flip = f.add("f", 1,
                              {{.score = 1, .isDefault = true},
                               {.score = 4, .badBump = true, .flip = 1},
                               {.score = 3, .flip = 1}},
                              {}, 2);
  // Would win with 4 over its default and raise the count to 2 if invalid movers were not skipped.
  ScriptedMover* off = f.add("o", 2, {{.score = 1, .isDefault = true}, {.score = 4}});
  off->_valid = false;
  f.index.finalizeMovers();
  EXPECT_EQ(f.index.orientSingles({nullptr, off, flip}), 1);
  EXPECT_TRUE(off->moves.empty());
  // A bad bump is recorded but does not keep the orientation with the highest total from being
  // chosen.
  EXPECT_EQ(flip->_bestOrientation, 1);
  EXPECT_TRUE(flip->_bestHasBadBump);
  EXPECT_DOUBLE_EQ(flip->_flipMaxScore[0], 1);
  EXPECT_DOUBLE_EQ(flip->_flipMaxScore[1], 4);
  EXPECT_TRUE(flip->_flipMaxBadBump[1]);
  // Left flipped: its atoms are marked.
  EXPECT_EQ(flip->markFlipCalls, 1);
}

TEST(OrientSingles, ReportsEveryOrientationAndTheChoiceThenRestoresTheStream) {
  Fixture f(true, true);
  ScriptedMover* m =
      f.add(" A   1 SER OG ", 1,
            {{.score = 1.5, .bump = -0.25f, .hb = 0.5f, .text = "o1", .isDefault = true},
             {.score = 2, .penalty = -0.625, .badBump = true, .text = "o2"}},
            {{.score = 1.75, .text = "h1"}});
  f.index.finalizeMovers();
  // Differs from the three decimals of the report, so a precision left behind by the report would
  // show up at the end.
  f.os.precision(4);
  f.index.orientSingles({m});
  // Numbers are printed from 1, and a fine orientation follows its coarse one after a dot on a
  // line marked with ">". bestScore is the running best: o2 totals 2 - 0.625 = 1.375, so 1.500
  // stands until h1 brings 1.750.
  EXPECT_EQ(f.os.str(),
            " A   1 SER OG [1:o1] bump=-0.250, HB=0.500, penalty=0.000, bestScore=1.500\n"
            " A   1 SER OG [2:o2] bump=0.000, HB=0.000, penalty=-0.625, bestScore=1.500, BADBUMP\n"
            "> A   1 SER OG [1.1:h1] bump=0.000, HB=0.000, penalty=0.000, bestScore=1.750\n"
            " orientation 1: A   1 SER OG :h1: bump=0.000, HB=0.000, total=1.750\n");
  // Clears the text only and leaves the format flags. If fixed notation were still on, 0.5 would
  // print with trailing zeros.
  f.os.str("");
  f.os << 0.5;
  EXPECT_EQ(f.os.str(), "0.5");
  EXPECT_EQ(f.os.precision(), 4);
}

// showOrientScore alone prints nothing; verbose must be on too.
TEST(OrientSingles, QuietWithoutVerbose) {
  Fixture f(false, true);
  ScriptedMover* m = f.add("a", 1, {{.score = 1}});
  f.index.orientSingles({m});
  EXPECT_EQ(f.os.str(), "");
}

}  // namespace

namespace {

// The cliques, in order, each as its members' names in order, then the
// singletons, then every group's touching partners.
std::vector<std::vector<std::string>> cliqueOutline(const CliqueList& cl,
                                                    const std::vector<ScriptedMover*>& all) {
  std::vector<std::vector<std::string>> o;
  for (const std::list<Mover*>& c : cl.cliques()) {
    o.emplace_back();
    for (const Mover* m : c) o.back().push_back(m->_descr);
  }
  // Added even when there are no singletons, so the outline has one entry per clique, one for
  // singletons and one per group.
  o.emplace_back();
  for (const Mover* m : cl.singletons()) o.back().push_back(m->_descr);
  for (const ScriptedMover* m : all) {
    // Starts the entry with the group's own name, so a group without partners still shows up.
    o.emplace_back(1, m->_descr);
    for (const auto& [name, partner] : m->_touchingMovers) o.back().push_back(name);
  }
  return o;
}

// Thousands of groups, some of one residue, some at one place, scattered so that
// they make cliques of many sizes: the neighbour search on threads must join
// them as on one thread.
std::vector<std::vector<std::string>> crowdCliques(int threads) {
  Fixture f;
  std::vector<ScriptedMover*> all;
  // The same seed on each call rebuilds the same crowd, leaving the thread count as the only
  // difference between outlines.
  UnitRandom next(12345);
  for (int i = 0; i < 4000; ++i) {
    char key[16];
    // Zero padding makes the keys sort as text in the order of their numbers.
    std::snprintf(key, sizeof key, "g%05d", i);
    // Every seventh group shares the residue of the one before it, such as 7 with 6. Group 0 gets
    // -1, which no other group uses.
    ScriptedMover* m = f.add(key, i % 7 == 0 ? i - 1 : i);
    // Every fiftieth group is put at x = 5, which piles 80 of them into one plane.
    const double x = i % 50 == 0 ? 5.0 : 60.0 * next();
    m->bumper({x, 60.0 * next(), 6.0 * next()}, 0.8f + 0.4f * static_cast<float>(next()));
    m->bumper({x + 0.7, 60.0 * next(), 6.0 * next()}, 1.0f);
    all.push_back(m);
  }
  f.index.finalizeMovers();
  return cliqueOutline(f.index.findCliques(threads), all);
}

// Groups with points spread wide (so that their boxes overlap many others')
// and groups far from all: the cliques are exactly the groups linked through
// strictly overlapping points of different residues, found here by testing
// every pair of points.
TEST(FindCliques, CliquesAreTheGroupsLinkedByOverlappingPoints) {
  Fixture f;
  struct Group {
    ScriptedMover* m;
    int residue;
    // A copy of what the mover is given, so that the check by pairs below does not depend on the
    // index.
    std::vector<std::pair<Point3d, float>> points;
  };
  std::vector<Group> groups;
  UnitRandom next(777);
  for (int i = 0; i < 600; ++i) {
    char key[16];
    std::snprintf(key, sizeof key, "g%04d", i);
    const int residue = i % 9 == 0 ? i - 1 : i;
    Group g{f.add(key, residue), residue, {}};
    const Point3d centre(80.0 * next(), 80.0 * next(), 8.0 * next());
    // Groups hold 1 to 4 points in turn.
    const int n = 1 + i % 4;
    for (int k = 0; k < n; ++k) {
      // Every fifth group spreads its points over several angstroms.
      const double spread = i % 5 == 0 ? 6.0 : 0.8;
      const Point3d p = centre + Point3d(spread * next(), spread * next(), spread * next());
      const float r = 0.9f + 0.3f * static_cast<float>(next());
      g.m->bumper(p, r);
      g.points.emplace_back(p, r);
    }
    groups.push_back(g);
  }
  f.index.finalizeMovers();
  const CliqueList cl = f.index.findCliques();

  DisjointSets sets(static_cast<int>(groups.size()));
  for (std::size_t a = 0; a < groups.size(); ++a)
    for (std::size_t b = a + 1; b < groups.size(); ++b) {
      // Must mirror the rule of findCliques, or overlaps within a residue would merge groups that
      // it keeps apart.
      if (groups[a].residue == groups[b].residue) continue;
      for (const auto& [pa, ra] : groups[a].points)
        for (const auto& [pb, rb] : groups[b].points)
          if (distance2(pa, pb) - ra - rb < 0.0)
            sets.rootUnion(sets.findRoot(static_cast<int>(a)), sets.findRoot(static_cast<int>(b)));
    }
  // Sets of sets, because the order of cliques and of their members is not under test here.
  std::set<std::set<std::string>> expected, found;
  std::map<int, std::set<std::string>> byRoot;
  // Roots are read only after the last union, since a union can change the root of earlier groups.
  for (std::size_t g = 0; g < groups.size(); ++g)
    byRoot[sets.findRoot(static_cast<int>(g))].insert(groups[g].m->_descr);
  for (const auto& [root, members] : byRoot)
    if (members.size() > 1) expected.insert(members);
  for (const std::list<Mover*>& c : cl.cliques()) found.insert(names(c));
  // Guards against a layout so sparse that the comparison would prove little.
  EXPECT_GT(expected.size(), 10u);
  EXPECT_EQ(found, expected);
  // Clique members and singletons together must account for all 600 groups, so none is lost or
  // listed twice.
  EXPECT_EQ(cl.singletons().size() + [&] {
    std::size_t n = 0;
    for (const auto& c : expected) n += c.size();
    return n;
  }(), groups.size());
}

TEST(FindCliques, ThreadsJoinTheSameCliques) {
  const auto one = crowdCliques(1);
  // 4000 group entries and one for the singletons make 4001, so anything above that is a clique.
  EXPECT_GT(one.size(), 4001u);  // some cliques formed
  // The outlines are ordered vectors, so this demands the same order of cliques, members and
  // singletons, not just the same grouping.
  for (int threads : {2, 4, 8}) EXPECT_EQ(crowdCliques(threads), one) << threads << " threads";
}

}  // namespace
