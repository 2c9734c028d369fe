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
