// Dot spheres: fixed sets of points that sample an atom's van der Waals surface.
//
// A sphere is the set of dot offsets for one radius at one surface density,
// centred on the origin; placing it on an atom is a vector addition.  Building
// a sphere costs trigonometry for every dot while the same few radii recur for
// every atom of an element, so DotSphManager builds each radius once and keeps
// it for the whole model.
#ifndef HAPSEL_SCORE_DOTSPH_H
#define HAPSEL_SCORE_DOTSPH_H

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "toolclasses/Point3d.h"

// The estimated number of dots on a sphere: floor(4 pi radius^2 density).
int estNumDots(double radius, double density);

// Writes at most maxDots dot offsets of a sphere of the given radius into
// points (room for at least maxDots) and returns how many were written; usually
// a little below maxDots.  The sphere is cut into latitude bands holding dots in
// proportion to their circumference, alternate bands offset in longitude, and
// the whole set tilted by 2.5 degrees about x so no dot sits on a pole or an
// axis plane.
int makeDots(double radius, Point3d* points, int maxDots);

// Dots grouped by direction into patches, each with a sphere around its dots:
// a probe that cannot reach an atom from anywhere in that sphere cannot reach
// it from any dot of the patch, so scoring passes over the patch whole.  Which
// dots a patch holds is a bit mask over the dot indices, so that the dots left
// are still visited in dot order.
struct DotPatch {
  Point3d centre;
  double radius;  // rounded up: every dot of the patch lies within it
};
// Neighbouring patches with a sphere around all of theirs, so that a probe
// out of reach of the group passes over its patches without testing each.
struct DotPatchGroup {
  DotPatch bound;
  int first = 0, end = 0;  // its patches
};
struct DotPatches {
  int words = 0;                     // 64-bit words in one mask
  std::vector<DotPatch> patches;     // the patches that hold dots, group by group
  std::vector<std::uint64_t> masks;  // words per patch, patch after patch
  std::vector<DotPatchGroup> groups;
};
// The patches of points[0..n): each dot goes to the nearest in direction of
// 64 directions spread evenly over the sphere, and each patch to the nearest of
// 8 group directions.
DotPatches patchDots(const Point3d* points, int n);

// The dots of a sphere pushed out to one length from the centre, with their
// patches.
struct DotShell {
  double length = 0.0;
  std::vector<Point3d> points;
  DotPatches patches;
};

// The storage of one sphere.  Slot 0 of the point array is the zero vector; the
// dots occupy slots 1 to count; the array has estNumDots + 1 slots.
class DotSphRep {
public:
  DotSphRep(float radius, float density) { build(radius, density); }

  // (Re)generates the dots for this radius and density.
  void build(float radius, float density);

  int count() const { return _count; }
  float radius() const { return _radius; }
  float density() const { return _density; }
  // Slot s of the array (0 is the zero vector, 1..count the dots).
  const Point3d& slot(int s) const { return _points[s]; }
  // Each dot's direction scaled to length: dot(i).scaled(length) for every i,
  // made on the first request for that length and kept.
  const std::vector<Point3d>& scaledDots(double length) const { return shell(length).points; }
  // The same dots with their patches.
  const DotShell& shell(double length) const;
  // The patches of the dots themselves.
  const DotPatches& patches() const { return _patches; }

private:
  int _count = 0;
  std::vector<Point3d> _points;
  DotPatches _patches;
  // The lengths asked for so far.  Threads read the shells made without a lock;
  // a new shell is made under the lock and published by the count.
  static constexpr int MaxShells = 16;
  mutable std::array<DotShell, MaxShells> _shells;
  mutable std::atomic<int> _shellCount{0};
  mutable std::deque<DotShell> _moreShells;  // past MaxShells, all under the lock
  mutable std::mutex _shellLock;
  float _radius = 0.0f;
  float _density = 0.0f;
};

// A handle on one sphere.  Copies share the same immutable storage.
class DotSph {
public:
  DotSph(float radius, float density)
      : _rep(std::make_shared<const DotSphRep>(radius, density)) {}

  int count() const { return _rep->count(); }
  float radius() const { return _rep->radius(); }
  float density() const { return _rep->density(); }

  // Dot i for 0 <= i < count; any other index gives the zero vector.
  const Point3d& operator[](int i) const {
    return (i >= 0 && i < _rep->count()) ? _rep->slot(i + 1) : _rep->slot(0);
  }
  const Point3d& dot(int i) const { return (*this)[i]; }
  // The dots pushed out to `length` from the centre, in dot order: where a probe
  // sphere touching the surface at each dot has its centre.
  const std::vector<Point3d>& scaledDots(double length) const {
    return _rep->scaledDots(length);
  }
  const DotShell& shell(double length) const { return _rep->shell(length); }
  const DotPatches& patches() const { return _rep->patches(); }

private:
  std::shared_ptr<const DotSphRep> _rep;
};

// The cache of spheres of one model, all at one dot density.
class DotSphManager {
public:
  explicit DotSphManager(float density, float radFuzz = 0.001f, float densFuzz = 0.1f)
      : _density(density), _radFuzz(radFuzz), _densFuzz(densFuzz) {}
  DotSphManager(const DotSphManager&) = delete;
  DotSphManager& operator=(const DotSphManager&) = delete;

  // The sphere for this radius at the manager's density, built on first
  // request.  A cached sphere whose radius is within radFuzz and density within
  // densFuzz (both strict) is reused, the most recently built first.  The
  // reference stays valid as long as the manager.
  const DotSph& fetch(float radius);

  float density() const { return _density; }
  float radFuzz() const { return _radFuzz; }
  float densFuzz() const { return _densFuzz; }
  // Each setter stores the new value and returns the previous one; spheres
  // already built are kept as they are.
  float density(float value);
  float radFuzz(float value);
  float densFuzz(float value);

  int numSpheres() const {
    const std::lock_guard<std::mutex> guard(_lock);
    return _built.load(std::memory_order_relaxed) + static_cast<int>(_moreSpheres.size());
  }

private:
  // Whether s serves for this radius at the manager's density.
  bool matches(const DotSph& s, float radius) const;
  // The sphere built last among the first `built` that matches, or null.
  const DotSph* find(float radius, int built) const;

  // Oldest first; the lookup walks from the back, newest first.  Threads look up
  // the spheres built without a lock; a new one is built under the lock and
  // published by the count, so the slots never move.
  static constexpr int MaxSpheres = 256;
  std::array<std::unique_ptr<DotSph>, MaxSpheres> _spheres;
  std::atomic<int> _built{0};
  std::deque<DotSph> _moreSpheres;  // past MaxSpheres, all under the lock
  mutable std::mutex _lock;
  float _density;
  float _radFuzz;
  float _densFuzz;
};

#endif
