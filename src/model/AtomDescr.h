// One possible position of one atom, as the adjustable groups and the score
// hypergraph see it: where the atom would be, which residue it belongs to and how
// big it is.  Descriptions are sorted and compared as keys, so two positions of
// the same atom that agree to within 0.001 angstrom count as one.
#ifndef HAPSEL_MODEL_ATOMDESCR_H
#define HAPSEL_MODEL_ATOMDESCR_H

#include <iosfwd>

#include "toolclasses/Point3d.h"

class PDBrec;

class AtomDescr {
public:
  AtomDescr() = default;
  AtomDescr(const Point3d& loc, int resno, float vdwRad, PDBrec* rec = nullptr)
      : _loc(loc), _resno(resno), _vdwRad(vdwRad), _vdwRadSq(vdwRad * vdwRad), _rec(rec) {}

  const Point3d& getLoc() const { return _loc; }
  int getResno() const { return _resno; }
  float getVdwRad() const { return _vdwRad; }
  float getVdwRadSq() const { return _vdwRadSq; }
  // The record handle the position belongs to (not owned; may be null).
  PDBrec* getRec() const { return _rec; }

  void setLoc(const Point3d& loc) { _loc = loc; }
  void setRec(PDBrec* rec) { _rec = rec; }

  // Same residue number, same radius, and locations closer than 0.001 angstrom
  // (squared distance below 1e-6).  The record pointer is not compared.
  bool operator==(const AtomDescr& other) const;
  bool operator!=(const AtomDescr& other) const { return !(*this == other); }

  // Sort order: residue number, then radius, then x, y and z, each ascending.
  bool operator<(const AtomDescr& other) const;

private:
  Point3d _loc;
  int _resno = 0;
  float _vdwRad = 0.0f;
  float _vdwRadSq = 0.0f;
  PDBrec* _rec = nullptr;
};

// Squared distance below which two descriptions name the same position.
inline constexpr double AtomDescrSamePositionSq = 1e-6;

// Writes "resno radius {x, y, z}" (for test failure messages and debugging).
std::ostream& operator<<(std::ostream& os, const AtomDescr& d);

#endif
