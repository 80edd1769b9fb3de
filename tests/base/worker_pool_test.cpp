#include "base/worker_pool.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace glyph {
namespace {

// Restores the thread count that the process started with.
class WorkerPoolTest : public ::testing::TestWithParam<size_t> {
 protected:
  void SetUp() override { setWorkerThreadCount(GetParam()); }
  void TearDown() override { setWorkerThreadCount(defaultWorkerThreadCount()); }
};

TEST_P(WorkerPoolTest, RunsEveryIndexOnceAndReturnsWhenAllHaveRun) {
  EXPECT_EQ(workerThreadCount(), GetParam());
  for (size_t count : {size_t{0}, size_t{1}, size_t{3}, size_t{1000}}) {
    std::vector<std::atomic<int>> runs(count);
    parallelFor(count, [&](size_t i) { ++runs[i]; });
    for (size_t i = 0; i < count; ++i) EXPECT_EQ(runs[i].load(), 1) << "index " << i << " of " << count;
  }
}

TEST_P(WorkerPoolTest, NestedCallsFinish) {
  std::atomic<int> total{0};
  parallelFor(8, [&](size_t) { parallelFor(50, [&](size_t) { ++total; }); });
  EXPECT_EQ(total.load(), 400);
}

TEST_P(WorkerPoolTest, AThrowingItemLetsTheOthersRunAndIsRethrown) {
  std::atomic<int> ran{0};
  EXPECT_THROW(parallelFor(100,
                           [&](size_t i) {
                             ++ran;
                             if (i == 7) throw std::runtime_error("item 7");
                           }),
               std::runtime_error);
  // On one thread the loop stops at the throw; with workers every item still runs.
  if (GetParam() > 1) {
    EXPECT_EQ(ran.load(), 100);
  }
  std::atomic<int> after{0};
  parallelFor(10, [&](size_t) { ++after; });  // the pool is still sound
  EXPECT_EQ(after.load(), 10);
}

// Work started in the background has run, once, when Wait returns, its nested work among
// the workers' and the caller's while the caller waits; what it throws comes out of Wait,
// and work dropped unwaited has still run before it is gone.
TEST_P(WorkerPoolTest, BackgroundWorkRunsOnceAndIsDoneWhenWaitedFor) {
  std::atomic<int> runs{0};
  std::vector<std::atomic<int>> items(500);
  {
    BackgroundWork work([&] {
      ++runs;
      parallelFor(items.size(), [&](size_t i) { ++items[i]; });
    });
    std::atomic<int> meanwhile{0};
    parallelFor(100, [&](size_t) { ++meanwhile; });  // the caller's own work goes on
    EXPECT_EQ(meanwhile.load(), 100);
    work.Wait();
    EXPECT_EQ(runs.load(), 1);
    for (size_t i = 0; i < items.size(); ++i) ASSERT_EQ(items[i].load(), 1) << "item " << i;
    work.Wait();  // once waited, it does not run again
  }
  EXPECT_EQ(runs.load(), 1);

  BackgroundWork failing([] { throw std::runtime_error("background"); });
  EXPECT_THROW(failing.Wait(), std::runtime_error);

  std::atomic<int> dropped{0};
  {
    BackgroundWork unwaited([&] { ++dropped; });
  }
  EXPECT_EQ(dropped.load(), 1);
}

TEST(WorkerPoolOneThread, BackgroundWorkRunsOnTheCallerWhenWaitedFor) {
  setWorkerThreadCount(1);
  bool ran = false;
  BackgroundWork work([&] { ran = true; });
  EXPECT_FALSE(ran);
  work.Wait();
  EXPECT_TRUE(ran);
  setWorkerThreadCount(defaultWorkerThreadCount());
}

INSTANTIATE_TEST_SUITE_P(Threads, WorkerPoolTest, ::testing::Values(1, 2, 4));

TEST(WorkerPoolDefault, ThreadsComeFromTheEnvironmentWhenItNamesAUsableCount) {
  struct Case {
    const char* value;
    bool used;
  };
  const Case cases[] = {{"1", true},    {"3", true},    {"256", true}, {"0", false},
                        {"257", false}, {"two", false}, {"4x", false}, {"", false}};
  unsetenv("GLYPHCRATE_THREADS");
  const size_t hardware = defaultWorkerThreadCount();
  for (const Case& c : cases) {
    setenv("GLYPHCRATE_THREADS", c.value, 1);
    EXPECT_EQ(defaultWorkerThreadCount(), c.used ? std::stoul(c.value) : hardware) << c.value;
  }
  unsetenv("GLYPHCRATE_THREADS");
}

// A process held to fewer processors than the machine has (a container, taskset) runs no
// more threads than it may use.
TEST(WorkerPoolDefault, CountFollowsTheProcessorsThisProcessMayUse) {
  cpu_set_t allowed;
  ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
  size_t first = 0;
  while (!CPU_ISSET(first, &allowed)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  unsetenv("GLYPHCRATE_THREADS");
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  const size_t held = defaultWorkerThreadCount();
  ASSERT_EQ(sched_setaffinity(0, sizeof allowed, &allowed), 0);
  EXPECT_EQ(held, 1u);
  EXPECT_EQ(defaultWorkerThreadCount(), static_cast<size_t>(CPU_COUNT(&allowed)));
}

}  // namespace
}  // namespace glyph
