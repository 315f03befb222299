/*
 * Checks on which frame coroutines and delayed calls resume, and when they are dropped. Small
 * routines write the frame number or a counter through pointers to test locals, and the tests
 * advance the harness by whole frames and compare. Starting a routine runs it at once up to its
 * first wait, and later steps happen only inside h.Frames. Scaled waits follow the game clock,
 * real-time waits ignore its scale, and both kinds of work end with the component that owns them.
 */
#include "platform/routines/RoutineScheduler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"
#include "support/EngineHarness.h"

namespace curbside {
namespace {

class Host : public Component {};

enum class WaitKind { Seconds, RealSeconds, Frame };

// Parameters are copied into the coroutine frame; the pointers point at test locals.
Routine WaitOnce(WaitKind kind, float seconds, const Time* time, std::int64_t* resumedAt) {
  // The frame number is written only after the wait ends, so a test that starts it at -1 can tell
  // that the routine is still waiting.
  switch (kind) {
    case WaitKind::Seconds: co_await WaitSeconds{seconds}; break;
    case WaitKind::RealSeconds: co_await WaitRealSeconds{seconds}; break;
    case WaitKind::Frame: co_await NextFrame{}; break;
  }
  *resumedAt = time->FrameCount();
}

// Never finishes by itself: the count rises by one per resumed frame until the scheduler drops the
// routine.
Routine CountFrames(int* count) {
  for (;;) {
    co_await NextFrame{};
    ++*count;
  }
}

Routine Steps(int* step) {
  *step = 1;
  co_await NextFrame{};
  *step = 2;
}

Routine WaitForFlag(const bool* flag, const Time* time, std::int64_t* resumedAt) {
  // The condition reads through the pointer whenever it is tested, so a test can change the flag
  // while the routine is suspended.
  co_await WaitUntil{[flag] { return *flag; }};
  *resumedAt = time->FrameCount();
}

class Routines : public ::testing::Test {
 protected:
  Routines() : host(h.NewScene().CreateGameObject("Host")->AddComponent<Host>()) {}
  Time& Clock() { return h.E().time(); }

  // Must stay above host, whose initializer already uses it; members are built in the order they
  // are declared.
  testing::EngineHarness h;
  Host* host;
};

struct WaitCase {
  const char* name;
  WaitKind kind;
  float seconds;
  int framesLater;  // frames after the one in which the wait began
};

class RoutineWaits : public Routines, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaits, TimedWaitResumesAtTheExpectedFrameAfterItBegan) {
  const WaitCase c = GetParam();
  h.Frames(3);  // begin mid-run, so the clock already holds summed steps
  std::int64_t resumedAt = -1;
  host->StartRoutine(WaitOnce(c.kind, c.seconds, &Clock(), &resumedAt));

  // Five spare frames let a late resume record its real frame number, which says more in a failure
  // than -1.
  h.Frames(c.framesLater + 5);
  EXPECT_EQ(resumedAt, 3 + c.framesLater);
}

// A frame lasts 1/60 s, so 0.5 s is 30 frames and 0.1 s is 6. Zero and negative waits still take
// one frame, and a wait of exactly one step must not slip to a second through rounding.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoutineWaits,
    ::testing::Values(WaitCase{"HalfSecond", WaitKind::Seconds, 0.5f, 30},
                      WaitCase{"ZeroSeconds", WaitKind::Seconds, 0.0f, 1},
                      WaitCase{"NegativeSeconds", WaitKind::Seconds, -1.0f, 1},
                      WaitCase{"OneStep", WaitKind::Seconds, 1.0f / 60.0f, 1},
                      WaitCase{"TenthSecond", WaitKind::Seconds, 0.1f, 6},
                      WaitCase{"NextFrame", WaitKind::Frame, 0.0f, 1},
                      WaitCase{"RealHalfSecond", WaitKind::RealSeconds, 0.5f, 30}),
    [](const auto& info) { return std::string(info.param.name); });

// OnStart runs during frame 1, so the wait counts from there: after 30 frames it is one short, and
// it ends in frame 31.
TEST_F(Routines, HalfSecondWaitStartedInAStartResumesThirtyFramesLater) {
  struct Starter : Component {
    std::int64_t resumedAt = -1;
    void OnStart() override { StartRoutine(WaitOnce(WaitKind::Seconds, 0.5f, &time(), &resumedAt)); }
  };
  auto* starter = host->gameObject().AddComponent<Starter>();
  h.Frames(30);
  EXPECT_EQ(starter->resumedAt, -1);
  h.Frames(1);
  EXPECT_EQ(starter->resumedAt, 31);  // started in frame 1
}

TEST_F(Routines, StartingRunsToTheFirstWaitAtOnce) {
  int step = 0;
  host->StartRoutine(Steps(&step));
  EXPECT_EQ(step, 1);
  h.Frames(1);
  EXPECT_EQ(step, 2);
  // A routine that runs to its end leaves the scheduler without being stopped.
  EXPECT_EQ(h.E().routines().RunningCount(), 0u);
}

TEST_F(Routines, WaitUntilResumesOnTheFirstLaterFrameTheConditionHolds) {
  bool flag = true;  // already true: still not before the next frame
  std::int64_t resumedAt = -1;
  host->StartRoutine(WaitForFlag(&flag, &Clock(), &resumedAt));
  EXPECT_EQ(resumedAt, -1);
  h.Frames(1);
  EXPECT_EQ(resumedAt, 1);

  flag = false;
  resumedAt = -1;
  host->StartRoutine(WaitForFlag(&flag, &Clock(), &resumedAt));
  // The second wait begins in frame 1 and these four frames end at 5, so raising the flag now
  // gives frame 6.
  h.Frames(4);
  EXPECT_EQ(resumedAt, -1);
  flag = true;
  h.Frames(1);
  EXPECT_EQ(resumedAt, 6);
}

TEST_F(Routines, RealTimeWaitRunsWhileTimeIsStoppedAndScaledWaitDoesNot) {
  std::int64_t realAt = -1, scaledAt = -1;
  Clock().SetTimeScale(0.0f);
  host->StartRoutine(WaitOnce(WaitKind::RealSeconds, 0.5f, &Clock(), &realAt));
  host->StartRoutine(WaitOnce(WaitKind::Seconds, 0.5f, &Clock(), &scaledAt));

  h.Frames(120);
  EXPECT_EQ(realAt, 30);
  EXPECT_EQ(scaledAt, -1);

  Clock().SetTimeScale(1.0f);
  h.Frames(30);
  // The 120 stopped frames add nothing to the scaled wait. It needs its full 30 frames after the
  // clock restarts, hence 150.
  EXPECT_EQ(scaledAt, 150);
}

TEST_F(Routines, RoutineStopsWhenItsObjectIsDestroyed) {
  int frames = 0;
  host->StartRoutine(CountFrames(&frames));
  h.Frames(3);
  ASSERT_EQ(frames, 3);

  host->scene().Destroy(&host->gameObject());
  h.Frames(5);
  EXPECT_EQ(frames, 4);  // resumed once more in the frame of the destroy
  EXPECT_EQ(h.E().routines().RunningCount(), 0u);
}

// Deactivating the parent makes the child inactive as well, and that ends the routine for good:
// the count stays at 3 after the parent is active again.
TEST_F(Routines, RoutineStopsWhenAnAncestorIsDeactivatedAndStaysStopped) {
  GameObject* parent = host->scene().CreateGameObject("Parent");
  host->gameObject().SetParent(parent);
  int frames = 0;
  host->StartRoutine(CountFrames(&frames));
  h.Frames(3);
  ASSERT_EQ(frames, 3);

  parent->SetActive(false);
  h.Frames(3);
  parent->SetActive(true);
  h.Frames(3);
  EXPECT_EQ(frames, 3);
}

// From frame 2, a zero delay fires on the next frame, never inside Invoke itself, and 0.5 s fires
// 30 frames later. Running on to frame 62 would expose a repeated call.
TEST_F(Routines, InvokeCallsOnceWhenItsScaledDelayHasPassed) {
  h.Frames(2);
  std::int64_t soonAt = -1, laterAt = -1;
  int calls = 0;
  host->Invoke([&] { soonAt = Clock().FrameCount(), ++calls; }, 0.0f);
  host->Invoke([&] { laterAt = Clock().FrameCount(), ++calls; }, 0.5f);

  h.Frames(60);
  EXPECT_EQ(soonAt, 3);
  EXPECT_EQ(laterAt, 32);
  EXPECT_EQ(calls, 2);
}

TEST_F(Routines, InvokeWaitsWhileTimeIsStopped) {
  int calls = 0;
  Clock().SetTimeScale(0.0f);
  host->Invoke([&] { ++calls; }, 0.25f);
  h.Frames(60);
  EXPECT_EQ(calls, 0);
  Clock().SetTimeScale(1.0f);
  h.Frames(15);
  EXPECT_EQ(calls, 1);
}

TEST_F(Routines, InvokeIsDroppedWhenItsOwnerIsDestroyedOrDeactivated) {
  GameObject* other = host->scene().CreateGameObject("Other");
  Host* sleeper = other->AddComponent<Host>();
  int calls = 0;
  host->Invoke([&] { ++calls; }, 0.1f);
  sleeper->Invoke([&] { ++calls; }, 0.1f);

  host->scene().Destroy(&host->gameObject());
  other->SetActive(false);
  // One inactive frame is enough to lose the call. The 0.1 s delay needs six frames, so it was
  // still pending when the object went inactive, and the 30 frames that follow would reveal a call
  // that was only postponed.
  h.Frames(1);
  other->SetActive(true);
  h.Frames(30);
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace curbside
