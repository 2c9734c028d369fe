#include "toolclasses/OrderedTasks.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <queue>
#include <system_error>
#include <thread>
#include <unordered_map>

namespace {

// The cubes of a coarse lattice, keyed by their integer coordinates.
struct CubeKey {
  long x, y, z;
  bool operator==(const CubeKey&) const = default;
};
struct CubeHash {
  std::size_t operator()(const CubeKey& k) const {
    std::size_t h = static_cast<std::size_t>(k.x) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<std::size_t>(k.y) * 0xC2B2AE3D27D4EB4Full;
    h ^= static_cast<std::size_t>(k.z) * 0x165667B19E3779F9ull;
    return h ^ (h >> 29);
  }
};

double distanceSquared(const Point3d& a, const Point3d& b) {
  const double dx = a.x() - b.x(), dy = a.y() - b.y(), dz = a.z() - b.z();
  return dx * dx + dy * dy + dz * dz;
}

long cubeNumber(double v, double edge) {
  // Coordinates beyond any real structure (or not numbers at all) share one far
  // cube: their tasks are then ordered among themselves, which is always safe.
  const double c = std::floor(v / edge);
  if (!(c > -1e15 && c < 1e15)) return 0;
  return static_cast<long>(c);
}

// A sphere holding all of a task's spheres, for a first, coarse test.
Sphere boundingSphere(const OrderedTasks::Footprint& f) {
  if (f.empty()) return {};
  double x = 0.0, y = 0.0, z = 0.0;
  for (const Sphere& s : f) {
    x += s.centre.x();
    y += s.centre.y();
    z += s.centre.z();
  }
  const double n = static_cast<double>(f.size());
  const Point3d centre(x / n, y / n, z / n);
  double radius = 0.0;
  for (const Sphere& s : f)
    radius = std::max(radius, std::sqrt(distanceSquared(centre, s.centre)) + s.radius);
  // Far above rounding: the exact test decides.
  return {centre, radius * (1.0 + 1e-9) + 1e-6};
}

bool within(const Sphere& a, const Sphere& b, double separation) {
  const double reach = a.radius + b.radius + separation;
  return distanceSquared(a.centre, b.centre) <= reach * reach;
}

bool footprintsMeet(const OrderedTasks::Footprint& a, const OrderedTasks::Footprint& b,
                    double separation) {
  for (const Sphere& s : a)
    for (const Sphere& t : b)
      if (within(s, t, separation)) return true;
  return false;
}

}  // namespace

OrderedTasks::OrderedTasks(const std::vector<Footprint>& footprints, double separation,
                           const std::vector<bool>& writes, int threads)
    : _after(footprints.size()), _waits(footprints.size(), 0) {
  const auto writer = [&writes](std::size_t i) { return writes.empty() || writes[i]; };
  const std::size_t n = footprints.size();
  // Tasks are filed by the centre of their bounding sphere in cubes so large that
  // two ordinary tasks that meet lie in the same or neighbouring cubes.  Tasks
  // wider than that (and any with a coordinate that is not finite) are compared
  // with every other task instead.
  const double wide = std::max(separation, 1.0);
  const double edge = separation + 2.0 * wide;
  std::vector<Sphere> bounds(n);
  std::vector<bool> odd(n, false);   // ordered with every task
  std::vector<bool> large(n, false); // compared with every task
  for (std::size_t i = 0; i < n; ++i) {
    for (const Sphere& s : footprints[i]) odd[i] = odd[i] || !s.finite();
    if (odd[i] || footprints[i].empty()) continue;
    bounds[i] = boundingSphere(footprints[i]);
    odd[i] = !bounds[i].finite();
    large[i] = !odd[i] && bounds[i].radius > wide;
  }
  const auto cubeOf = [edge](const Point3d& p) {
    return CubeKey{cubeNumber(p.x(), edge), cubeNumber(p.y(), edge), cubeNumber(p.z(), edge)};
  };

  // Every task is filed first (each list in increasing order); a task then looks
  // only at the earlier ones, so the tasks can be looked at on several threads.
  std::unordered_map<CubeKey, std::vector<int>, CubeHash> cubes;
  std::vector<int> oddOnes, largeOnes;
  for (std::size_t i = 0; i < n; ++i) {
    if (odd[i]) {
      oddOnes.push_back(static_cast<int>(i));
    } else if (!footprints[i].empty()) {
      if (large[i]) {
        largeOnes.push_back(static_cast<int>(i));
      } else {
        cubes[cubeOf(bounds[i].centre)].push_back(static_cast<int>(i));
      }
    }
  }

  std::vector<std::vector<int>> earlier(n);
  const auto findEarlier = [&](std::size_t i) {
    std::vector<int>& found = earlier[i];
    const auto consider = [&](std::size_t j) {
      if (writer(i) || writer(j)) found.push_back(static_cast<int>(j));
    };
    const auto test = [&](std::size_t j) {
      if (within(bounds[i], bounds[j], separation) &&
          footprintsMeet(footprints[i], footprints[j], separation))
        consider(j);
    };
    const auto before = [i](int j) { return static_cast<std::size_t>(j) < i; };
    if (odd[i]) {
      for (std::size_t j = 0; j < i; ++j) consider(j);
    } else if (!footprints[i].empty()) {
      for (int j : oddOnes)
        if (before(j)) consider(static_cast<std::size_t>(j));
      if (large[i]) {
        for (std::size_t j = 0; j < i; ++j)
          if (!odd[j] && !footprints[j].empty()) test(j);
      } else {
        for (int j : largeOnes)
          if (before(j)) test(static_cast<std::size_t>(j));
        const CubeKey c = cubeOf(bounds[i].centre);
        for (long dx = -1; dx <= 1; ++dx)
          for (long dy = -1; dy <= 1; ++dy)
            for (long dz = -1; dz <= 1; ++dz) {
              const auto it = cubes.find({c.x + dx, c.y + dy, c.z + dz});
              if (it == cubes.end()) continue;
              for (int j : it->second) {
                if (!before(j)) break;  // the rest are later still
                test(static_cast<std::size_t>(j));
              }
            }
      }
    }
    std::sort(found.begin(), found.end());
  };
  // (inPieces itself makes independent tasks, whose search is trivial.)
  constexpr std::size_t TasksPerPiece = 512;
  if (threads > 1 && n >= 2 * TasksPerPiece) {
    inPieces(n, TasksPerPiece, threads, [&](std::size_t first, std::size_t last) {
      for (std::size_t i = first; i < last; ++i) findEarlier(i);
    });
  } else {
    for (std::size_t i = 0; i < n; ++i) findEarlier(i);
  }
  for (std::size_t i = 0; i < n; ++i) {
    for (int j : earlier[i]) _after[static_cast<std::size_t>(j)].push_back(static_cast<int>(i));
    _waits[i] = static_cast<int>(earlier[i].size());
  }
}

int OrderedTasks::longestChain() const {
  // Tasks only wait for earlier ones, so one pass in order gives every depth.
  std::vector<int> depth(_after.size(), 1);
  int longest = 0;
  for (std::size_t i = 0; i < _after.size(); ++i) {
    longest = std::max(longest, depth[i]);
    for (int j : _after[i]) depth[j] = std::max(depth[j], depth[i] + 1);
  }
  return longest;
}

void OrderedTasks::run(int threads, const std::function<void(int)>& task) const {
  const int n = size();
  if (threads <= 1 || n <= 1) {
    for (int i = 0; i < n; ++i) task(i);
    return;
  }

  std::mutex lock;
  std::condition_variable changed;
  std::priority_queue<int, std::vector<int>, std::greater<int>> ready;
  std::vector<int> waiting = _waits;
  int finished = 0;
  bool failed = false;
  std::exception_ptr failure;
  for (int i = 0; i < n; ++i)
    if (waiting[i] == 0) ready.push(i);

  const auto work = [&] {
    std::unique_lock<std::mutex> guard(lock);
    for (;;) {
      changed.wait(guard, [&] { return !ready.empty() || finished == n || failed; });
      if (finished == n || failed) return;
      const int i = ready.top();
      ready.pop();
      guard.unlock();
      std::exception_ptr thrown;
      try {
        task(i);
      } catch (...) {
        thrown = std::current_exception();
      }
      guard.lock();
      ++finished;
      if (thrown) {
        if (!failed) failure = thrown;
        failed = true;
      } else {
        for (int j : _after[i])
          if (--waiting[j] == 0) ready.push(j);
      }
      changed.notify_all();
    }
  };

  std::vector<std::thread> pool;
  const int extra = std::min(threads, n) - 1;
  pool.reserve(static_cast<std::size_t>(extra));
  for (int t = 0; t < extra; ++t) {
    // A system that refuses more threads gets the work done on those it gave.
    try {
      pool.emplace_back(work);
    } catch (const std::system_error&) {
      break;
    }
  }
  work();
  for (std::thread& t : pool) t.join();
  if (failure) std::rethrow_exception(failure);
}

void OrderedTasks::inPieces(std::size_t count, std::size_t size, int threads,
                            const std::function<void(std::size_t, std::size_t)>& work) {
  const int pieces = static_cast<int>((count + size - 1) / size);
  independent(pieces).run(std::min(threads, pieces), [&](int p) {
    const std::size_t first = static_cast<std::size_t>(p) * size;
    work(first, std::min(count, first + size));
  });
}
