/*
 * Feeds raw key, mouse and touch events to Input and checks the state that each BeginFrame makes
 * of them. Queue calls change nothing a reader sees until the next BeginFrame, which also ages
 * what is already there: a press stops being new, a touch becomes stationary and an ended touch is
 * removed. The last test runs the same path through the engine's own frame, with a component
 * reading the state in its tick.
 */
#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"
#include "support/EngineHarness.h"

namespace curbside {
namespace {

TEST(FrameInput, KeyIsDownOnlyInTheFrameItWasPressed) {
  Input input;
  input.QueueKey(Key::Space, true);
  input.BeginFrame();
  EXPECT_TRUE(input.GetKeyDown(Key::Space));
  EXPECT_TRUE(input.GetKey(Key::Space));
  EXPECT_FALSE(input.GetKeyDown(Key::Escape));

  input.BeginFrame();
  EXPECT_FALSE(input.GetKeyDown(Key::Space));
  EXPECT_TRUE(input.GetKey(Key::Space));

  input.QueueKey(Key::Space, true);  // key repeat while held is not a new press
  input.BeginFrame();
  EXPECT_FALSE(input.GetKeyDown(Key::Space));

  // The release is the second half of the repeat case: one release ends the hold, however many
  // presses were queued before it.
  input.QueueKey(Key::Space, false);
  input.BeginFrame();
  EXPECT_FALSE(input.GetKey(Key::Space));
}

// A key tapped faster than a frame (or typed by a test tool) must still reach code that asks
// whether it is held, as the quit check does.
TEST(FrameInput, KeyPressedAndReleasedBetweenTwoFramesCountsAsDownAndHeldForOneFrame) {
  Input input;
  input.QueueKey(Key::Escape, true);
  input.QueueKey(Key::Escape, false);
  input.BeginFrame();
  EXPECT_TRUE(input.GetKeyDown(Key::Escape));
  EXPECT_TRUE(input.GetKey(Key::Escape));
  // No event is queued for this frame. The release held back from the frame before takes effect
  // here, so the key does not stay stuck down.
  input.BeginFrame();
  EXPECT_FALSE(input.GetKeyDown(Key::Escape));
  EXPECT_FALSE(input.GetKey(Key::Escape));
}

TEST(FrameInput, TouchBeginsThenIsStationaryThenMovesThenEndsAndIsRemoved) {
  Input input;
  input.QueueTouch(4, TouchPhase::Began, {10.0f, 20.0f});
  input.BeginFrame();
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).fingerId, 4);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(input.GetTouch(0).position, glm::vec2(10.0f, 20.0f));

  input.BeginFrame();
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);

  input.QueueTouch(4, TouchPhase::Moved, {15.0f, 20.0f});
  input.BeginFrame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(input.GetTouch(0).position, glm::vec2(15.0f, 20.0f));

  input.QueueTouch(4, TouchPhase::Ended, {16.0f, 21.0f});
  input.BeginFrame();
  // An ended touch stays in the list for one frame, so a reader can still get its phase and final
  // position. The next BeginFrame removes it.
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(input.GetTouch(0).position, glm::vec2(16.0f, 21.0f));

  input.BeginFrame();
  EXPECT_EQ(input.TouchCount(), 0);
}

TEST(FrameInput, TapBeganAndEndedBetweenTwoFramesIsSeenAsBeganThenEnded) {
  Input input;
  input.QueueTouch(0, TouchPhase::Began, {5.0f, 6.0f});
  input.QueueTouch(0, TouchPhase::Ended, {5.0f, 6.0f});
  input.BeginFrame();
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(input.PrimaryPointerDown());

  // The end was queued together with the beginning but is delivered one frame later, so a reader
  // that looks once per frame misses neither phase.
  input.BeginFrame();
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_FALSE(input.PrimaryPointerDown());

  input.BeginFrame();
  EXPECT_EQ(input.TouchCount(), 0);
}

TEST(FrameInput, EndOfATouchNeverSeenToBeginAddsNoTouch) {
  Input input;
  input.QueueTouch(9, TouchPhase::Ended, {5.0f, 6.0f});
  input.BeginFrame();
  EXPECT_EQ(input.TouchCount(), 0);
  input.BeginFrame();
  EXPECT_EQ(input.TouchCount(), 0);
}

TEST(FrameInput, PrimaryPointerIsMouseButtonZeroOrTheFirstTouch) {
  Input input;
  input.QueueMouseButton(1, true, {1.0f, 1.0f});
  input.BeginFrame();
  EXPECT_FALSE(input.PrimaryPointerDown());

  input.QueueMouseButton(0, true, {30.0f, 40.0f});
  input.BeginFrame();
  EXPECT_TRUE(input.PrimaryPointerDown());
  EXPECT_EQ(input.PrimaryPointerPosition(), glm::vec2(30.0f, 40.0f));
  input.BeginFrame();
  EXPECT_FALSE(input.PrimaryPointerDown());
  // This release shares the next BeginFrame with the touch below, so the mouse button is no longer
  // held when the finger becomes the primary pointer.
  input.QueueMouseButton(0, false, {30.0f, 40.0f});

  input.QueueTouch(2, TouchPhase::Began, {100.0f, 200.0f});
  input.BeginFrame();
  EXPECT_TRUE(input.PrimaryPointerDown());
  EXPECT_EQ(input.PrimaryPointerPosition(), glm::vec2(100.0f, 200.0f));

  input.QueueTouch(7, TouchPhase::Began, {300.0f, 50.0f});  // a second finger is not primary
  input.BeginFrame();
  EXPECT_EQ(input.TouchCount(), 2);
  // The first finger is still on the screen but is no longer new, and the second finger's
  // beginning must not count as a primary press.
  EXPECT_FALSE(input.PrimaryPointerDown());
  EXPECT_EQ(input.PrimaryPointerPosition(), glm::vec2(100.0f, 200.0f));
}

// Input is read at stage 1, so every tick of a frame sees the same press.
class PressWatcher : public Component {
 public:
  std::vector<bool> downs;

 protected:
  void OnTick() override { downs.push_back(engine().input().GetKeyDown(Key::R)); }
};

TEST(FrameInput, EngineFrameTurnsQueuedEventsIntoThatFramesState) {
  testing::EngineHarness h;
  auto* watcher = h.NewScene().CreateGameObject("Watcher")->AddComponent<PressWatcher>();
  // One frame runs before the key is queued, which gives the leading false. The press then shows
  // in the second frame and is gone in the third.
  h.Frames(1);
  h.E().input().QueueKey(Key::R, true);
  h.Frames(2);
  EXPECT_EQ(watcher->downs, (std::vector<bool>{false, true, false}));
}

}  // namespace
}  // namespace curbside
