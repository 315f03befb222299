/*
 * Runs tweens frame by frame and checks when they begin, where they land and whether they report
 * completion. Each test adds tweens through the manager, chains settings onto the returned handle,
 * steps frames and reads back the object or a captured value. The frame counts rest on 60 steps a
 * second, so half a second is 30 frames. End values are mostly compared exactly, because a
 * finished tween must write the end it was given and not a rounded interpolation.
 */
#include "platform/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/scene/Scene.h"
#include "support/EngineHarness.h"

namespace curbside {
namespace {

class Tweens : public ::testing::Test {
 protected:
  Tweens() : scene(h.NewScene()), bus(scene.CreateGameObject("Bus")) {}
  TweenManager& T() { return h.E().tweens(); }
  std::int64_t Frame() { return h.E().time().FrameCount(); }

  // Members are initialised in declaration order and each of these needs the one before it, so the
  // order must stay as it is.
  testing::EngineHarness h;
  Scene& scene;
  GameObject* bus;
};

TEST_F(Tweens, MoveAxisWithDelayEndsOnItsFrameAtTheExactEndValueAndCompletesOnce) {
  bus->transform().SetPosition({2.0f, 1.0f, 0.3f});
  int completions = 0;
  std::int64_t completedAt = -1;
  T().MoveAxis(*bus, Axis::Z, 0.1f, 0.5f).SetDelay(0.25f).SetEase(Ease::Linear).OnComplete([&] {
    ++completions;
    completedAt = Frame();
  });

  h.Frames(44);  // 15 frames of delay + 30 of travel end at frame 45
  EXPECT_EQ(completions, 0);
  EXPECT_GT(bus->transform().Position().z, 0.1f);

  h.Frames(1);
  EXPECT_EQ(completedAt, 45);
  EXPECT_EQ(bus->transform().Position().z, 0.1f);  // exactly, not within rounding
  EXPECT_EQ(bus->transform().Position().x, 2.0f);
  EXPECT_EQ(bus->transform().Position().y, 1.0f);

  // Extra frames would expose a second completion or a finished tween that was never dropped.
  h.Frames(30);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(T().ActiveCount(), 0u);
}

TEST_F(Tweens, ValueTweenUsesTheDefaultEaseAndLandsOnItsEndValue) {
  float value = -1.0f;
  int completions = 0;
  T().Value(0.7f, 0.1f, 1.0f, [&](float v) { value = v; }).OnComplete([&] { ++completions; });

  h.Frames(30);
  EXPECT_NEAR(value, 0.7f - 0.6f * 0.75f, 1e-5f);  // OutQuad at half time is 0.75
  h.Frames(30);
  EXPECT_EQ(value, 0.1f);
  EXPECT_EQ(completions, 1);
}

TEST_F(Tweens, StartValueIsReadWhenTheDelayEnds) {
  T().MoveAxis(*bus, Axis::X, 10.0f, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
  h.Frames(10);
  EXPECT_EQ(bus->transform().Position().x, 0.0f);  // the delay does not touch the object
  bus->transform().SetPosition({4.0f, 0.0f, 0.0f});

  h.Frames(35);  // delay over at frame 30, then 15 of 30 travel frames
  // Halfway from 4 to 10 is 7. A start value read when the tween was added would give 5, halfway
  // from 0 to 10.
  EXPECT_NEAR(bus->transform().Position().x, 7.0f, 1e-4f);
}

TEST_F(Tweens, KillStopsWhereItIsWithoutCompleting) {
  int completions = 0;
  TweenHandle tween = T().MovePosition(*bus, {6.0f, 0.0f, 0.0f}, 1.0f).OnComplete([&] { ++completions; });
  h.Frames(10);
  EXPECT_TRUE(tween.IsActive());
  tween.Kill();
  const glm::vec3 stopped = bus->transform().Position();
  EXPECT_GT(stopped.x, 0.0f);

  h.Frames(60);
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_EQ(bus->transform().Position(), stopped);
  // Neither the new delay nor the new callback may bring the killed tween back.
  tween.SetDelay(1.0f).OnComplete([&] { ++completions; }).Kill();  // a dead handle is inert
  EXPECT_EQ(T().ActiveCount(), 0u);
}

TEST_F(Tweens, DestroyedTargetOrOwnerEndsTheTweenSilently) {
  GameObject* owner = scene.CreateGameObject("Owner");
  int completions = 0, sets = 0;
  T().MoveAxis(*bus, Axis::Y, 3.0f, 0.5f).OnComplete([&] { ++completions; });
  // A value tween moves no object, so the owner passed last is what ties its life to one.
  T().Value(0.0f, 1.0f, 0.5f, [&](float) { ++sets; }, owner).OnComplete([&] { ++completions; });
  h.Frames(5);
  scene.Destroy(bus);
  scene.Destroy(owner);
  h.Frames(1);
  // Counted after the frame that carries out the destroys, since the setter may still have run in
  // that frame.
  const int setsAtDestroy = sets;

  h.Frames(60);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(sets, setsAtDestroy);
  EXPECT_EQ(T().ActiveCount(), 0u);
}

TEST_F(Tweens, UnscaledTweenRunsWhileTimeIsStoppedAndAScaledOneWaits) {
  h.E().time().SetTimeScale(0.0f);
  float unscaled = 0.0f, scaled = 0.0f;
  T().Value(0.0f, 1.0f, 0.5f, [&](float v) { unscaled = v; }).SetUnscaled();
  T().Value(0.0f, 1.0f, 0.5f, [&](float v) { scaled = v; });

  h.Frames(30);
  EXPECT_EQ(unscaled, 1.0f);
  EXPECT_EQ(scaled, 0.0f);
  // The scaled tween has made no progress but must stay in the list, ready for when time runs
  // again.
  EXPECT_EQ(T().ActiveCount(), 1u);
}

TEST_F(Tweens, RotateEndsExactlyOnTheTargetRotation) {
  bus->transform().SetRotation(glm::angleAxis(glm::radians(-20.0f), glm::vec3(0, 1, 0)));
  const glm::quat end = glm::angleAxis(glm::radians(70.0f), glm::normalize(glm::vec3(0.2f, 1, 0)));
  T().Rotate(*bus, end, 0.25f);
  // A quarter second is 15 frames, so 7 leave the turn unfinished and the 8 below end it.
  h.Frames(7);
  const glm::quat halfway = bus->transform().Rotation();
  EXPECT_GT(glm::angle(halfway * glm::inverse(end)), 0.1f);

  h.Frames(8);
  const glm::quat reached = bus->transform().Rotation();
  // Compared by component, since an angle check would let rounding through and would take a
  // quaternion and its negative for the same rotation.
  EXPECT_EQ(reached.w, end.w);
  EXPECT_EQ(reached.x, end.x);
  EXPECT_EQ(reached.y, end.y);
  EXPECT_EQ(reached.z, end.z);
}

}  // namespace
}  // namespace curbside
