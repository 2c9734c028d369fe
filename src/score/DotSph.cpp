#include "score/DotSph.h"

#include "score/ContactGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

namespace {

constexpr double Pi = std::numbers::pi;

// The 2.5-degree tilt about the x axis, to these digits.
constexpr double CosTilt = 0.9990482215818578;
constexpr double SinTilt = 0.043619387365336;

// Longitude offset, in radians, of every other latitude band.
constexpr double BandOffset = 0.2;

// A dot at latitude angle phi and longitude theta, tilted about x.
Point3d tiltedDot(double radius, double phi, double theta) {
  const double z0 = radius * std::cos(phi);
  const double xy0 = radius * std::sin(phi);
  const double x = xy0 * std::cos(theta);
  const double y0 = xy0 * std::sin(theta);
  return Point3d(x, y0 * CosTilt - z0 * SinTilt, y0 * SinTilt + z0 * CosTilt);
}

}  // namespace

int estNumDots(double radius, double density) {
  const double est = std::floor(4.0 * Pi * radius * radius * density);
  // Nonsense radii or densities (negative, NaN, astronomically large) give an
  // empty sphere instead of an undefined conversion.
  if (!(est >= 0.0)) return 0;
  if (est > static_cast<double>(std::numeric_limits<int>::max() - 1)) return 0;
  return static_cast<int>(est);
}

int makeDots(double radius, Point3d* points, int maxDots) {
  if (maxDots <= 0 || points == nullptr) return 0;
  const int nequator = static_cast<int>(std::floor(std::sqrt(maxDots * Pi)));
  const int nlat = nequator / 2;
  if (nlat == 0) {
    // Room for a single dot only (maxDots * pi below 4): it goes on the pole,
    // where every larger sphere has its first dot too.
    points[0] = tiltedDot(radius, 0.0, 0.0);
    return 1;
  }
  int odd = 1;
  int i = 0;
  for (int j = 0; j <= nlat; ++j) {
    const double phi = Pi * j / nlat;
    // Near the poles the band shrinks to one dot (sin(pi) is slightly above 0).
    int namount = static_cast<int>(std::floor(nequator * std::sin(phi)));
    if (namount < 1) namount = 1;
    for (int k = 0; k < namount; ++k) {
      const double theta = (2.0 * Pi * k + BandOffset * odd) / namount;
      if (i >= maxDots) return i;
      points[i++] = tiltedDot(radius, phi, theta);
    }
    odd = 1 - odd;
  }
  return i;
}

void DotSphRep::build(float radius, float density) {
  _radius = radius;
  _density = density;
  _count = 0;
  const int n = estNumDots(radius, density);
  _points.assign(static_cast<std::size_t>(n) + 1, Point3d());
  _count = makeDots(radius, _points.data() + 1, n);
  _patches = patchDots(_points.data() + 1, _count);
}

namespace {

// count directions spread evenly by a spiral of equal-area steps in z, each
// turned by the golden angle from the last.
std::vector<Point3d> spiralDirections(int count) {
  const double goldenAngle = Pi * (3.0 - std::sqrt(5.0));
  std::vector<Point3d> dirs;
  for (int d = 0; d < count; ++d) {
    const double z = 1.0 - (2.0 * d + 1.0) / count;
    const double r = std::sqrt(1.0 - z * z);
    dirs.emplace_back(r * std::cos(goldenAngle * d), r * std::sin(goldenAngle * d), z);
  }
  return dirs;
}

// The index of the direction closest to v's; the first of equals.
int nearestDirection(const Point3d& v, const std::vector<Point3d>& dirs) {
  int best = 0;
  double bestCos = -std::numeric_limits<double>::infinity();
  for (std::size_t d = 0; d < dirs.size(); ++d) {
    const double c = v.x() * dirs[d].x() + v.y() * dirs[d].y() + v.z() * dirs[d].z();
    if (c > bestCos) {
      bestCos = c;
      best = static_cast<int>(d);
    }
  }
  return best;
}

// Rounded up so that rounding in the distance tests never leaves a dot outside
// the sphere that holds it.
double roundedUp(double r) { return r * (1.0 + 1e-9) + 1e-9; }

// The sphere about the mean of count spheres, at(k) giving sphere k (centre
// and radius), that holds them all.
template <typename At>
DotPatch enclosingSphere(std::size_t count, At at) {
  double sum[3] = {0.0, 0.0, 0.0};
  for (std::size_t k = 0; k < count; ++k) {
    const Point3d c = at(k).centre;
    sum[0] += c.x();
    sum[1] += c.y();
    sum[2] += c.z();
  }
  const double m = static_cast<double>(count);
  const Point3d centre(sum[0] / m, sum[1] / m, sum[2] / m);
  double r = 0.0;
  for (std::size_t k = 0; k < count; ++k) {
    const DotPatch s = at(k);
    r = std::max(r, std::sqrt(squaredDistance(s.centre, centre)) + s.radius);
  }
  return DotPatch{centre, roundedUp(r)};
}

}  // namespace

DotPatches patchDots(const Point3d* points, int n) {
  DotPatches out;
  if (n <= 0) return out;
  constexpr int Patches = 64, Groups = 8;
  const std::vector<Point3d> fine = spiralDirections(Patches);
  const std::vector<Point3d> coarse = spiralDirections(Groups);
  std::vector<std::vector<int>> members(Patches);
  for (int i = 0; i < n; ++i) members[nearestDirection(points[i], fine)].push_back(i);
  out.words = (n + 63) / 64;
  const std::size_t words = static_cast<std::size_t>(out.words);
  for (int g = 0; g < Groups; ++g) {
    DotPatchGroup group;
    group.first = static_cast<int>(out.patches.size());
    for (int d = 0; d < Patches; ++d) {
      const std::vector<int>& dots = members[d];
      if (dots.empty() || nearestDirection(fine[d], coarse) != g) continue;
      out.patches.push_back(enclosingSphere(
          dots.size(), [&](std::size_t k) { return DotPatch{points[dots[k]], 0.0}; }));
      out.masks.resize(out.masks.size() + words, 0);
      std::uint64_t* mask = out.masks.data() + out.masks.size() - words;
      for (int i : dots) mask[i / 64] |= std::uint64_t{1} << (i % 64);
    }
    group.end = static_cast<int>(out.patches.size());
    if (group.end == group.first) continue;
    group.bound = enclosingSphere(static_cast<std::size_t>(group.end - group.first),
                                  [&](std::size_t k) { return out.patches[group.first + k]; });
    out.groups.push_back(group);
  }
  return out;
}

bool DotSphManager::matches(const DotSph& s, float radius) const {
  return std::fabs(s.radius() - radius) < _radFuzz &&
         std::fabs(s.density() - _density) < _densFuzz;
}

const DotSph* DotSphManager::find(float radius, int built) const {
  for (int i = built - 1; i >= 0; --i)
    if (matches(*_spheres[i], radius)) return _spheres[i].get();
  return nullptr;
}

const DotSph& DotSphManager::fetch(float radius) {
  const int built = _built.load(std::memory_order_acquire);
  if (built < MaxSpheres)
    if (const DotSph* s = find(radius, built)) return *s;
  const std::lock_guard<std::mutex> guard(_lock);
  // Another thread may have built it meanwhile; spheres past the fixed slots are
  // newer than all of them.
  for (auto it = _moreSpheres.rbegin(); it != _moreSpheres.rend(); ++it)
    if (matches(*it, radius)) return *it;
  const int now = _built.load(std::memory_order_relaxed);
  if (const DotSph* s = find(radius, now)) return *s;
  if (now == MaxSpheres) return _moreSpheres.emplace_back(radius, _density);
  _spheres[now] = std::make_unique<DotSph>(radius, _density);
  _built.store(now + 1, std::memory_order_release);
  return *_spheres[now];
}

float DotSphManager::density(float value) { return std::exchange(_density, value); }
float DotSphManager::radFuzz(float value) { return std::exchange(_radFuzz, value); }
float DotSphManager::densFuzz(float value) { return std::exchange(_densFuzz, value); }

const DotShell& DotSphRep::shell(double length) const {
  const int made = _shellCount.load(std::memory_order_acquire);
  for (int i = 0; i < made; ++i)
    if (_shells[i].length == length) return _shells[i];
  const std::lock_guard<std::mutex> guard(_shellLock);
  const int now = _shellCount.load(std::memory_order_relaxed);
  for (int i = made; i < now; ++i)
    if (_shells[i].length == length) return _shells[i];
  for (const DotShell& sh : _moreShells)
    if (sh.length == length) return sh;
  DotShell sh{length, {}, {}};
  sh.points.reserve(static_cast<std::size_t>(_count));
  for (int i = 1; i <= _count; ++i) sh.points.push_back(_points[i].scaled(length));
  sh.patches = patchDots(sh.points.data(), _count);
  if (now < MaxShells) {
    _shells[now] = std::move(sh);
    _shellCount.store(now + 1, std::memory_order_release);
    return _shells[now];
  }
  return _moreShells.emplace_back(std::move(sh));
}
