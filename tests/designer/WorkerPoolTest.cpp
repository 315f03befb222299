/*
 * Runs small tasks through the pool and checks the events it hands back: text sent by a task, its
 * end, or its loss. Tasks run in separate processes, so one can crash or hang without taking the
 * test down. RunPool gathers the events of a whole run.
 */
#include "designer/WorkerPool.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>
#include <unistd.h>

namespace curbside {
namespace {

// Text and losses are kept by task number; done keeps the order in which tasks ended, which may
// differ between runs.
struct Seen {
  std::map<std::int64_t, std::string> lines, lost;
  std::vector<std::int64_t> done;
};

Seen RunPool(int workers, std::int64_t tasks, const WorkerPool::Task& task, double stallSeconds = 30.0) {
  Seen seen;
  WorkerPool pool(workers, task, stallSeconds);
  pool.Run(
      tasks,
      [&](const WorkerPool::Event& e) {
        // Pieces are joined with nothing between them: task 3 sends "... task" and then "9", which
        // gives "... task9".
        if (e.kind == WorkerPool::Event::Kind::Line) seen.lines[e.task] += e.text;
        if (e.kind == WorkerPool::Event::Kind::Done) seen.done.push_back(e.task);
        if (e.kind == WorkerPool::Event::Kind::Lost) seen.lost[e.task] = e.text;
      },
      nullptr);
  return seen;
}

TEST(WorkerPoolTest, EveryTaskRunsOnceAndItsLinesComeBackWithIt) {
  const Seen seen = RunPool(3, 20, [](std::int64_t task, const auto& send) {
    send("pid " + std::to_string(::getpid()) + " task");
    send(std::to_string(task * task));
  });
  ASSERT_EQ(seen.done.size(), 20u);
  EXPECT_TRUE(seen.lost.empty());
  for (std::int64_t t = 0; t < 20; ++t) {
    EXPECT_NE(seen.lines.at(t).find(" task" + std::to_string(t * t)), std::string::npos) << seen.lines.at(t);
    // Tasks run in the workers, not here.
    EXPECT_EQ(seen.lines.at(t).find("pid " + std::to_string(::getpid()) + " "), std::string::npos);
  }
}

// A worker that dies takes only its own task with it; a fresh worker does the rest.
TEST(WorkerPoolTest, CrashedWorkerLosesItsTaskAndTheRestRuns) {
  const Seen seen = RunPool(2, 8, [](std::int64_t task, const auto& send) {
    // Text sent before the crash does not make the task count as done.
    send("start");
    if (task == 3) std::abort();
  });
  ASSERT_EQ(seen.lost.size(), 1u);
  EXPECT_NE(seen.lost.at(3).find("signal"), std::string::npos) << seen.lost.at(3);
  EXPECT_EQ(seen.done.size(), 7u);
  EXPECT_EQ(std::count(seen.done.begin(), seen.done.end(), 3), 0);
}

// A worker that stops answering is killed as hung after the stall time.
TEST(WorkerPoolTest, HungWorkerIsStoppedAndReported) {
  const Seen seen = RunPool(
      2, 4,
      [](std::int64_t task, const auto&) {
        // The sleep is far longer than the stall time of 0.5 seconds, so the task cannot end by
        // itself first.
        if (task == 1) std::this_thread::sleep_for(std::chrono::seconds(60));
      },
      0.5);
  ASSERT_EQ(seen.lost.size(), 1u);
  EXPECT_NE(seen.lost.at(1).find("no answer"), std::string::npos) << seen.lost.at(1);
  EXPECT_EQ(seen.done.size(), 3u);
}

TEST(WorkerPoolTest, StopEndsTheRunAtOnce) {
  // The flag is set before the run starts, so no event may arrive at all.
  volatile std::sig_atomic_t stop = 1;
  WorkerPool pool(2, [](std::int64_t, const auto&) { std::this_thread::sleep_for(std::chrono::seconds(60)); }, 30.0);
  int events = 0;
  const auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(pool.Run(5, [&](const WorkerPool::Event&) { ++events; }, &stop));
  // Waiting for even one task would take 60 seconds.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
  EXPECT_EQ(events, 0);
}

}  // namespace
}  // namespace curbside
