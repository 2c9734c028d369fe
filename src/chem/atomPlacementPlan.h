// A hydrogen placement plan: which heavy atoms a hydrogen hangs on, which
// geometry places it, with which bond length and angles, and flags that say
// when it is built.  Plans come from the built-in table of standard residues
// and from the het connection dictionary.
//
// The atom of the plan is the hydrogen; its first connection is the heavy atom
// it is bonded to, the following connections the reference atoms of the
// geometry.  A connection name that begins with '-' or '+' instead of a blank
// names an atom of the preceding or following residue ("- C" is the carbonyl
// carbon of the preceding residue).
//
// The placement geometries (angles in degrees, distances in angstrom):
//   1  tetrahedral centre with three known neighbours: opposite the sum of the
//      three bond directions (a CH on an sp3 carbon);             4 connections
//   2  one of the two out-of-plane hydrogens of an sp3 CH2 or NH2, on the side
//      given by the sign of angle1;                               3 connections
//   3  bond angle angle1 to the second connection and dihedral angle2 to the
//      third (methyl, NH3+, OH, planar NH2);                      3 connections
//   4  in the plane, opposite the bisector of the two bonds (aromatic and other
//      planar CH and NH); angle2 shifts it off the bisector;      3 connections
//   5  in the plane, at fraction angle2 of the outer angle (the backbone amide
//      hydrogen);                                                 3 connections
//   6  straight on from the bond of the second connection to the first;
//                                                                 2 connections
//   7  no position can be computed: the hydrogen is recognised on its heavy atom
//      but never placed;                                          1 connection
#ifndef HAPSEL_CHEM_ATOMPLACEMENTPLAN_H
#define HAPSEL_CHEM_ATOMPLACEMENTPLAN_H

#include <string>
#include <vector>

#include "chem/AtomConn.h"
#include "chem/ElementInfo.h"
#include "toolclasses/Point3d.h"

// Flag bits of a plan.
//
// What the hydrogen is:
inline constexpr int POLAR_NH = 0x1;        // polar H on nitrogen, other than NH3+; all dictionary plans
inline constexpr int ALPHA_H = 0x2;         // the alpha hydrogen of the generic entry
inline constexpr int RNA_H2 = 0x4;          // H2' placed with O2' (ribose)
inline constexpr int DNA_H2 = 0x8;          // H2'/H2'' placed without O2' (deoxyribose)
inline constexpr int HIS_NH = 0x10;         // histidine ring HD1 and HE2
inline constexpr int OH_LIKE = 0x20;        // hydroxyl, sulfhydryl and water hydrogens
inline constexpr int ROT_OH = 0x40;         // rotatable OH and SH groups, and the Met S-methyl
inline constexpr int ROT_CH3 = 0x80;        // rotatable methyl and NH3+ groups
inline constexpr int END_OH = 0x800;        // ribose 5' and 3' hydroxyls at the ends of a chain
inline constexpr int NH3 = 0x1000;          // charged amines (Lys NZ, chain-start NH3+)
// The naming convention of the hydrogen name (none of these: every convention):
inline constexpr int XPLOR_NAME = 0x20000;  // X-PLOR names
inline constexpr int OLD_NAME = 0x40000;    // the older PDB names
inline constexpr int NEW_NAME = 0x80000;    // the current PDB names
// Alpha-hydrogen plans used only for backbone-only models:
inline constexpr int BB_CB = 0x100000;      // ... that have CB
inline constexpr int BB_NOCB = 0x200000;    // ... that lack CB

class atomPlacementPlan : public AtomConn {
public:
  // A plan for the hydrogen named by atom (its name and dictionary line order)
  // with atom's connections cut to the number that the placement type uses.
  atomPlacementPlan(int type, const ElementInfo& element, const AtomConn& atom,
                    float distance, float angle1, float angle2, int flags);
  ~atomPlacementPlan() override = default;

  atomPlacementPlan(const atomPlacementPlan&) = default;
  atomPlacementPlan& operator=(const atomPlacementPlan&) = default;

  int placementType() const { return _type; }
  // The atom type given to the hydrogen: "H", "Hpol", "Har" or "Ha+p".
  const ElementInfo& element() const { return _element; }
  // Bond length to the first connection, in angstrom.
  float distance() const { return _dist; }
  float angle1() const { return _ang1; }
  float angle2() const { return _ang2; }
  int flags() const { return _flags; }
  // True when any of the bits of f is set.
  bool hasFeature(int f) const { return (_flags & f) != 0; }

  // The number of connections a plan of this type keeps: 4 for type 1, 3 for
  // types 2 to 5, 2 for type 6, 1 otherwise.
  static int connectionsUsed(int type);

  // Computes the hydrogen position from the positions of the plan's
  // connections, in order: exactly 4 points for type 1, 3 for types 2 to 5 and
  // 2 for type 6.  Returns false and leaves result unchanged for any other
  // count, and for a type that places nothing.
  bool placeH(const std::vector<Point3d>& points, Point3d& result) const;

  // The position returned by calcLoc for a type that places nothing.
  static constexpr Point3d NoPosition{-999.9, -999.9, -999.9};

  // The geometry of type `type` (1 to 6) for a hydrogen on a with further
  // reference points b, c and d2, bond length dist and parameters ang1, ang2:
  //   type 1 uses (a, b, c, d2, dist); types 2 and 3 (a, b, c, dist, ang1, ang2);
  //   types 4 and 5 (a, b, c, dist, ang2); type 6 (a, b, dist).
  // Any other type gives NoPosition.
  static Point3d calcLoc(int type, const Point3d& a, const Point3d& b, const Point3d& c,
                         const Point3d& d2, float dist, float ang1, float ang2);

  // Tetrahedral centre a with neighbours b, c, d2: the hydrogen points away
  // from the sum of the three bond directions.
  static Point3d type1position(const Point3d& a, const Point3d& b, const Point3d& c,
                               const Point3d& d2, float dist);
  // One of the two out-of-plane hydrogens on a between bonds to b and c:
  // bond angle ang1 (its sign picks the side of the plane a-b-c) to a point
  // between the two bond directions, moved towards c by the fraction ang2.
  static Point3d type2position(const Point3d& a, const Point3d& b, const Point3d& c,
                               float dist, float ang1, float ang2);
  // Bond length dist from a, bond angle H-a-b of ang1 and dihedral H-a-b-c of ang2.
  static Point3d type3position(const Point3d& a, const Point3d& b, const Point3d& c,
                               float dist, float ang1, float ang2);
  // In the plane a-b-c, opposite a point between the bond directions to b and
  // c (their bisector when frac is 0).
  static Point3d type4position(const Point3d& a, const Point3d& b, const Point3d& c,
                               float dist, float frac);
  // In the plane a-b-c, starting on the bond to b and turned away from c by the
  // fraction frac of the outer angle 360 - angle(b, a, c).
  static Point3d type5position(const Point3d& a, const Point3d& b, const Point3d& c,
                               float dist, float frac);
  // Straight on from the bond b->a, at distance dist from a.
  static Point3d type6position(const Point3d& a, const Point3d& b, float dist);

private:
  int _type;
  ElementInfo _element;
  float _dist;
  float _ang1;
  float _ang2;
  int _flags;
};

#endif
