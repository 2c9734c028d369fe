// Work items that must give the results of running them one after the other, run
// on several threads.
//
// Each task has a place in space: a few spheres holding every point where its
// atoms can be.  Two tasks whose spheres come within a separation of each other
// may read or change what the other reads or changes; such a pair runs in the
// order given, the later one starting only when the earlier one has finished.
// Two tasks that only read (changing nothing another task reads) never wait for
// each other.
// Tasks farther apart than that cannot see each other's work, so they run at the
// same time, each as if alone.  Whatever the number of threads, every task then
// sees exactly what it would have seen in a run in order.
//
//     OrderedTasks tasks(footprints, separation);
//     tasks.run(threads, [&](int i) { orient(i); });
#ifndef HAPSEL_TOOLCLASSES_ORDEREDTASKS_H
#define HAPSEL_TOOLCLASSES_ORDEREDTASKS_H

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "toolclasses/Point3d.h"

// A ball of space that a task's atoms can reach.
struct Sphere {
  Point3d centre;
  double radius = 0.0;

  // Centre and radius are numbers: the sphere can be compared with others.
  bool finite() const { return isFinite(centre) && std::isfinite(radius); }
};

class OrderedTasks {
public:
  using Footprint = std::vector<Sphere>;

  // Task i comes after every earlier task j with a sphere whose centre lies
  // within r_i + r_j + separation of one of task i's, unless neither task
  // writes.  An empty `writes` means that every task does.  The earlier tasks
  // of each task are found on up to `threads` threads.
  OrderedTasks(const std::vector<Footprint>& footprints, double separation,
               const std::vector<bool>& writes = {}, int threads = 1);
  // count tasks none of which waits for another.
  static OrderedTasks independent(int count) {
    const auto n = static_cast<std::size_t>(std::max(count, 0));
    return OrderedTasks(std::vector<Footprint>(n), 0.0, std::vector<bool>(n, false));
  }

  int size() const { return static_cast<int>(_after.size()); }
  // The later tasks that wait for task i, in increasing order.
  const std::vector<int>& waitingFor(int i) const { return _after[i]; }
  // The number of earlier tasks task i waits for.
  int waitsOn(int i) const { return _waits[i]; }
  // The most tasks any chain of waiting tasks holds: the least number of rounds a
  // run on unlimited threads takes.
  int longestChain() const;

  // Calls task(i) once for every i, on up to `threads` threads (the calling thread
  // alone when 1 or fewer), each after every task it waits for has returned.  A
  // ready task with a lower number starts first.  An exception thrown by a task is
  // rethrown here once every running task has returned; tasks not yet started are
  // then not started.
  void run(int threads, const std::function<void(int)>& task) const;

  // Splits [0, count) into consecutive pieces of `size` items (the last may be
  // shorter) and calls work(first, last) for each, as independent tasks on up to
  // `threads` threads.
  static void inPieces(std::size_t count, std::size_t size, int threads,
                       const std::function<void(std::size_t, std::size_t)>& work);

private:
  std::vector<std::vector<int>> _after;
  std::vector<int> _waits;
};

#endif
