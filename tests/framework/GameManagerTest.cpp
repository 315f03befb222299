/*
 * Puts a GameManager into a one-object scene and steers it with bus messages, a key press and
 * direct calls, then reads its state, the active scene, the haptics and the tween settings. The
 * fixture loads the scene at once, so the manager is there before a test body begins. Reloading
 * and destruction are checked after one more frame. The bus outlives the scene, so handler counts
 * show whether a departed manager cleaned up.
 */
#include "framework/GameManager.h"

#include <gtest/gtest.h>

#include <functional>

#include "FrameworkTestSupport.h"
#include "framework/MessageBusStatic.h"
#include "platform/haptics/HeadlessHaptics.h"
#include "support/GameHarness.h"

namespace curbside {
namespace {

using curbside::testing::Data;
using curbside::testing::GameHarness;
using curbside::testing::OneObjectScene;

class GameManagerTest : public ::testing::Test {
 protected:
  GameManagerTest() {
    h.E().Templates().AddScene(OneObjectScene("Main", "Managers", {Data("GameManager")}));
    h.E().scenes().LoadNow("Main");
  }

  // Searches again on each call, because a reload replaces the manager and a pointer kept across
  // it would dangle. Gives null once the manager is destroyed.
  GameManager* Manager() { return h.E().scenes().FindObjectOfType<GameManager>(); }
  // The cast to a reference throws if the engine runs another haptics backend, so a test fails
  // instead of reading the wrong type.
  HeadlessHaptics& Haptics() { return dynamic_cast<HeadlessHaptics&>(h.E().haptics()); }

  GameHarness h;
  MessageBus& bus = MessageBusStatic::Bus();
};

TEST_F(GameManagerTest, StateIsMenuUntilStartAndReturnsToMenuOnFailureOrCompletion) {
  GameManager* manager = Manager();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->GetState(), GameStateEnum::Menu);

  bus.Send(GameEvents::Start{0});
  EXPECT_EQ(manager->GetState(), GameStateEnum::Playing);
  bus.Send(GameEvents::Failed{0});
  EXPECT_EQ(manager->GetState(), GameStateEnum::Menu);

  // Starts again after the failure, which also shows that a failed level does not block the next
  // one.
  bus.Send(GameEvents::Start{0});
  EXPECT_EQ(manager->GetState(), GameStateEnum::Playing);
  bus.Send(GameEvents::Completed{0, 0});
  EXPECT_EQ(manager->GetState(), GameStateEnum::Menu);
}

TEST_F(GameManagerTest, ContinueAndRestartReloadTheSceneOnTheNextFrame) {
  const std::function<void()> requests[] = {[&] { bus.Send(GameEvents::Continue{}); },
                                            [&] { bus.Send(GameEvents::Restart{0}); }};
  // The second pass works on the manager made by the first reload, so it also shows that a
  // reloaded manager answers messages.
  for (const auto& request : requests) {
    h.Frames(1);
    // A Ref turns false when its object is destroyed, which a raw pointer could not show.
    Ref<GameManager> before = Manager();
    // Puts the old manager in Playing, so that Menu after the reload can only come from a new one.
    bus.Send(GameEvents::Start{0});

    request();
    ASSERT_TRUE(before);  // the handler only asks; the scene is still the old one
    EXPECT_EQ(before->GetState(), GameStateEnum::Playing);

    h.Frames(1);
    EXPECT_FALSE(before);
    GameManager* after = Manager();
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->GetState(), GameStateEnum::Menu);
    EXPECT_EQ(h.E().scenes().ActiveScene()->Name(), "Main");
    // The old manager's handlers left with it; only the new one's are bound.
    EXPECT_EQ(bus.HandlerCount<GameEvents::Start>(), 1);
    EXPECT_EQ(bus.HandlerCount<GameEvents::Continue>(), 1);
  }
}

TEST_F(GameManagerTest, HoldingEscapeQuits) {
  h.Frames(2);
  EXPECT_FALSE(h.E().QuitRequested());

  h.E().input().QueueKey(Key::Escape, true);
  h.Frames(1);

  EXPECT_TRUE(h.E().QuitRequested());
}

TEST_F(GameManagerTest, CreationInitialisesHapticsAndConfiguresTweens) {
  EXPECT_TRUE(Haptics().IsInitialised());
  EXPECT_EQ(Haptics().InitialiseCount(), 1);
  const TweenSettings& tweens = h.E().tweens().Settings();
  EXPECT_EQ(tweens.capacity, 1024);
  EXPECT_FALSE(tweens.warnOnSameEndValue);
  EXPECT_FALSE(tweens.warnOnInactiveTarget);
  EXPECT_FALSE(tweens.warnOnZeroDuration);
}

TEST_F(GameManagerTest, DestructionUnbindsEveryHandlerAndReleasesHaptics) {
  h.E().scenes().ActiveScene()->Destroy(&Manager()->gameObject());
  h.Frames(1);

  EXPECT_EQ(Manager(), nullptr);
  EXPECT_EQ(Haptics().ReleaseCount(), 1);
  EXPECT_FALSE(Haptics().IsInitialised());
  EXPECT_EQ(bus.HandlerCount<GameEvents::Continue>(), 0);
  EXPECT_EQ(bus.HandlerCount<GameEvents::Restart>(), 0);
  EXPECT_EQ(bus.HandlerCount<GameEvents::Start>(), 0);
  EXPECT_EQ(bus.HandlerCount<GameEvents::Failed>(), 0);
  EXPECT_EQ(bus.HandlerCount<GameEvents::Completed>(), 0);

  // Were a Restart handler still bound, the next frame would load Main again and Manager() would
  // find a new manager.
  bus.Send(GameEvents::Restart{0});
  h.Frames(1);
  EXPECT_EQ(Manager(), nullptr);  // nobody reloads any more
}

TEST_F(GameManagerTest, AndroidVibratePlaysTheDefaultVibration) {
  Manager()->AndroidVibrate();

  ASSERT_EQ(Haptics().Requests().size(), 1u);
  EXPECT_TRUE(Haptics().Requests()[0].defaultVibration);
  EXPECT_TRUE(Haptics().Requests()[0].played);
}

}  // namespace
}  // namespace curbside
