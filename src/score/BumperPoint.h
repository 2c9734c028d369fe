// A position that one atom of an adjustable group can occupy in one of its
// orientations, or the position of a metal ion.  The clique finder hashes these
// points into the 3.2 angstrom grid to learn which groups can touch each other.
#ifndef HAPSEL_SCORE_BUMPERPOINT_H
#define HAPSEL_SCORE_BUMPERPOINT_H

#include "toolclasses/Point3d.h"

class BumperPoint {
public:
  BumperPoint(const Point3d& loc, int moverNumber, int pointNumber, float radius)
      : _loc(loc), _moverNumber(moverNumber), _pointNumber(pointNumber),
        _radius(radius) {}

  const Point3d& loc() const { return _loc; }
  // The group's number in the clique finder's working list (0 for metals).
  int moverId() const { return _moverNumber; }
  // Running count of the points made by one group's call (0 for metals).
  int pointId() const { return _pointNumber; }
  // The atom's van der Waals radius (explicit-hydrogen model).
  float vdwRad() const { return _radius; }

  // An inactive point no longer links its group to others (it sits inside a metal).
  bool active() const { return _active; }
  void active(bool on) { _active = on; }

private:
  Point3d _loc;
  int _moverNumber = 0;
  int _pointNumber = 0;
  float _radius = 0.0f;
  bool _active = true;
};

#endif
