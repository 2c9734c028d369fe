// Tasks that must give the results of a run in order: which tasks wait for
// which, and a run on several threads that keeps every such order.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "toolclasses/OrderedTasks.h"

namespace {

using Footprint = OrderedTasks::Footprint;

Footprint at(double x, double radius = 0.0) { return {Sphere{Point3d(x, 0, 0), radius}}; }

struct WaitCase {
  const char* name;
  std::vector<Footprint> tasks;
  std::vector<bool> writes;
  // For each task, the earlier tasks it waits for.
  std::vector<std::vector<int>> waitsFor;
};

class OrderedTasksWaits : public testing::TestWithParam<WaitCase> {};

TEST_P(OrderedTasksWaits, LaterTasksWaitForTheEarlierOnesTheyReach) {
  const WaitCase& c = GetParam();
  const OrderedTasks order(c.tasks, 10.0, c.writes);
  ASSERT_EQ(order.size(), static_cast<int>(c.tasks.size()));
  std::vector<std::vector<int>> waits(c.tasks.size());
  for (int j = 0; j < order.size(); ++j)
    for (int i : order.waitingFor(j)) waits[static_cast<std::size_t>(i)].push_back(j);
  for (std::size_t i = 0; i < c.tasks.size(); ++i) {
    EXPECT_EQ(waits[i], c.waitsFor[i]) << "task " << i;
    EXPECT_EQ(order.waitsOn(static_cast<int>(i)), static_cast<int>(c.waitsFor[i].size()));
  }
}

const double Nan = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Footprints, OrderedTasksWaits,
    testing::Values(
        WaitCase{"FarApartRunTogether", {at(0), at(10.5), at(21)}, {}, {{}, {}, {}}},
        // Reach: both radii plus the separation, the end included.
        WaitCase{"WithinReachInOrder", {at(0, 1), at(12, 1), at(30, 0.5)}, {}, {{}, {0}, {}}},
        WaitCase{"AChainWaitsLinkByLink", {at(0), at(8), at(16), at(24)}, {}, {{}, {0}, {1}, {2}}},
        WaitCase{"ReadersNeverWaitForReaders",
                 {at(0), at(5), at(9), at(3)},
                 {false, false, true, false},
                 {{}, {}, {0, 1}, {2}}},
        // A task spread far and wide meets the tasks near any of its spheres.
        WaitCase{"AWideTaskMeetsTasksAtEitherEnd",
                 {at(0), at(500), Footprint{{Point3d(0, 0, 0), 1}, {Point3d(505, 0, 0), 1}},
                  at(-8), at(250)},
                 {},
                 {{}, {}, {0, 1}, {0, 2}, {}}},
        // A place that is no number cannot be compared: such a task waits for all
        // before it, and all after it wait for it.
        WaitCase{"NotANumberOrdersWithEveryTask",
                 {at(0), at(100), at(Nan), at(200)},
                 {},
                 {{}, {}, {0, 1}, {2}}},
        WaitCase{"AnEmptyFootprintMeetsNothing", {at(0), Footprint{}, at(1)}, {}, {{}, {}, {0}}}),
    [](const testing::TestParamInfo<WaitCase>& info) { return std::string(info.param.name); });

// Thousands of tasks, some wide, some read-only, one with no footprint and one
// not finite: the waits found on several threads are those found on one, and
// those of a test of every pair.
TEST(OrderedTasks, WaitsFoundOnSeveralThreadsAreThoseOfEveryPair) {
  std::vector<Footprint> tasks;
  std::vector<bool> writes;
  unsigned seed = 12345;
  const auto next = [&seed](double range) {
    seed = seed * 1103515245u + 12345u;
    return range * static_cast<double>((seed >> 8) & 0xFFFF) / 65536.0;
  };
  for (int i = 0; i < 3000; ++i) {
    Footprint f;
    const int spheres = 1 + static_cast<int>(next(3.0));
    const double wide = i % 97 == 0 ? 40.0 : 3.0;  // a few wider than a cube
    for (int k = 0; k < spheres; ++k) {
      f.push_back(Sphere{Point3d(next(300.0), next(60.0), next(60.0)), next(wide)});
    }
    if (i == 1500) f.clear();
    if (i == 2000) f.push_back(Sphere{Point3d(std::numeric_limits<double>::quiet_NaN(), 0, 0), 1.0});
    tasks.push_back(f);
    writes.push_back(i % 5 != 0);
  }
  const double separation = 4.0;
  const OrderedTasks one(tasks, separation, writes, 1);
  const OrderedTasks several(tasks, separation, writes, 4);
  const auto meets = [&](std::size_t i, std::size_t j) {
    if (tasks[i].empty() || tasks[j].empty()) return false;
    for (const Sphere& s : tasks[i])
      for (const Sphere& t : tasks[j]) {
        if (!s.finite() || !t.finite()) return true;
        const double reach = s.radius + t.radius + separation;
        const Point3d d = s.centre - t.centre;
        if (dot(d, d) <= reach * reach) return true;
      }
    return false;
  };
  for (int i = 0; i < one.size(); ++i) {
    ASSERT_EQ(several.waitingFor(i), one.waitingFor(i)) << "task " << i;
    ASSERT_EQ(several.waitsOn(i), one.waitsOn(i)) << "task " << i;
    // The task that is not finite waits for every earlier one, even one
    // without a footprint.
    int expected = 0;
    for (int j = 0; j < i; ++j) {
      const auto a = static_cast<std::size_t>(i), b = static_cast<std::size_t>(j);
      if ((writes[a] || writes[b]) && (i == 2000 || meets(a, b))) ++expected;
    }
    EXPECT_EQ(one.waitsOn(i), expected) << "task " << i;
  }
}

TEST(OrderedTasks, LongestChainCountsTheTasksOfTheLongestWait) {
  const OrderedTasks order({at(0), at(8), at(16), at(100), at(108)}, 10.0);
  EXPECT_EQ(order.longestChain(), 3);
  EXPECT_EQ(OrderedTasks({}, 10.0).longestChain(), 0);
}

// Runs every task once on several threads; each starts after the tasks it waits
// for have ended, while independent tasks do overlap.
TEST(OrderedTasks, RunKeepsEveryWaitOnSeveralThreads) {
  std::vector<Footprint> tasks;
  for (int k = 0; k < 40; ++k) tasks.push_back(at(k % 4 == 0 ? 1000.0 * k : 7.0 * k));
  const OrderedTasks order(tasks, 10.0);
  std::mutex lock;
  std::vector<int> started(tasks.size(), -1), ended(tasks.size(), -1);
  int clock = 0;
  std::atomic<int> running{0}, mostAtOnce{0};
  order.run(4, [&](int i) {
    {
      const std::lock_guard<std::mutex> g(lock);
      started[static_cast<std::size_t>(i)] = clock++;
    }
    const int now = ++running;
    int seen = mostAtOnce.load();
    while (now > seen && !mostAtOnce.compare_exchange_weak(seen, now)) {
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    --running;
    const std::lock_guard<std::mutex> g(lock);
    ended[static_cast<std::size_t>(i)] = clock++;
  });
  for (int j = 0; j < order.size(); ++j) {
    ASSERT_GE(started[static_cast<std::size_t>(j)], 0) << "task " << j << " never ran";
    for (int i : order.waitingFor(j))
      EXPECT_LT(ended[static_cast<std::size_t>(j)], started[static_cast<std::size_t>(i)])
          << "task " << i << " started before task " << j << " ended";
  }
  EXPECT_GT(mostAtOnce.load(), 1);
}

TEST(OrderedTasks, OneThreadRunsTheTasksInOrder) {
  const OrderedTasks order({at(0), at(100), at(5), at(300)}, 10.0);
  std::vector<int> seen;
  order.run(1, [&](int i) { seen.push_back(i); });
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3}));
}

TEST(OrderedTasks, AFailedTaskStopsItsWaitersAndIsRethrown) {
  // Task 1 fails; task 2 waits for it and must not start.
  const OrderedTasks order({at(0), at(100), at(105), at(300)}, 10.0);
  std::vector<std::atomic<bool>> ran(4);
  EXPECT_THROW(order.run(3,
                         [&](int i) {
                           ran[static_cast<std::size_t>(i)] = true;
                           if (i == 1) throw std::runtime_error("failed");
                         }),
               std::runtime_error);
  EXPECT_TRUE(ran[1]);
  EXPECT_FALSE(ran[2]);
}

}  // namespace
