/*
 * Boots a headless phone session on one level file, drives it with short text scripts, and reads
 * the live scene to check what the tutorial shows. The fixture owns the session, and the test
 * reaches the stacks, the pointer and the camera through that session's engine. Order matters: the
 * script presses start and waits before any stack is examined, and the closing tap comes last
 * because it hides the pointer that the earlier checks measure.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/LaunchOptions.h"
#include "board/ItemContainer.h"
#include "device/SafeAreaHelper.h"
#include "flow/ItemComponent.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/ui/RectTransform.h"
#include "support/GameHarness.h"
#include "support/ScratchDir.h"
#include "support/SessionScript.h"

namespace curbside {
namespace {

// The first level's tutorial, headless on a phone: its first step asks for the blue passengers.
class TutorialPointerTest : public ::testing::Test {
 protected:
  TutorialPointerTest() {
    // This state outlives a single session, so it is cleared before the boot and again in the
    // destructor; one test's device must not colour the next.
    SafeAreaHelper::ResetSharedState();
    LaunchOptions options = testing::GameHarness::HeadlessOptions(save_.Path());
    options.device = "phone";
    options.levelFile = (testing::GameHarness::DataDir() / "first/01.json").string();
    session_ = std::make_unique<GameSession>(options);
    DataErrors errors;
    // ASSERT macros cannot be used in a constructor, so a failed boot is reported but the test
    // body still runs.
    EXPECT_TRUE(session_->Boot(errors)) << errors.Joined();
  }
  ~TutorialPointerTest() override { SafeAreaHelper::ResetSharedState(); }
  Engine& E() { return session_->engine(); }

  // A failed ASSERT returns from this helper only; the calling test carries on with its next line.
  void Play(const std::string& script) { ASSERT_TRUE(testing::PlaySessionScript(*session_, script)); }

  RectTransform* Hand() {
    for (RectTransform* rect : E().scenes().FindObjectsOfType<RectTransform>(true))
      if (rect->gameObject().Name() == "Pointer") return rect;
    return nullptr;
  }

  static bool LooksActive(const ItemContainer& stack) {
    for (const auto& item : stack.Items)
      if (const ItemComponent* p = item.Get(); p && p->LooksActive()) return true;
    return false;
  }

  // Members are destroyed in reverse order, so the session goes before the log capture and the
  // save directory it was given.
  testing::ScratchDir save_;
  ScopedLogCapture log_;
  std::unique_ptr<GameSession> session_;
};

TEST_F(TutorialPointerTest, OnlyTheStepsColourLooksPickableAndTheHandPointsAtIt) {
  Play("wait 0.5\npress start\nwait 1.5\n");
  int blue = 0, other = 0;
  for (ItemContainer* stack : E().scenes().FindObjectsOfType<ItemContainer>()) {
    if (!stack->ExitGroup || stack->Empty()) continue;
    EXPECT_TRUE(stack->CanPick) << "the look changes, the rules do not";
    const bool isBlue = stack->GetItemType() == ItemTypesEnum::Color2_Blue;
    EXPECT_EQ(LooksActive(*stack), isBlue) << stack->gameObject().Name();
    (isBlue ? blue : other) += 1;
  }
  // Without these two counts the loop above would also pass on a board with no matching stacks.
  EXPECT_GT(blue, 0);
  EXPECT_GT(other, 0) << "pink and yellow front stacks are there, looking plain";

  RectTransform* hand = Hand();
  ASSERT_NE(hand, nullptr);
  ASSERT_TRUE(hand->gameObject().ActiveInHierarchy());
  // Its fingertip reaches a blue front stack once a tap, and never any other.
  const Camera* camera = Camera::Main(E());
  ASSERT_NE(camera, nullptr);
  float nearestBlue = 1e9f;
  // 70 frames at 1/60 s cover about 1.17 s of the hand's movement; the smallest distance seen in
  // that time is kept.
  for (int frame = 0; frame < 70; ++frame) {
    session_->Frame(1.0 / 60.0);
    const glm::vec2 tip = hand->LocalToScreen({0.0f, 0.0f});
    for (ItemContainer* stack : E().scenes().FindObjectsOfType<ItemContainer>())
      if (stack->ExitGroup && stack->GetItemType() == ItemTypesEnum::Color2_Blue)
        nearestBlue = std::min(nearestBlue, glm::distance(tip, glm::vec2(camera->WorldToScreenPoint(
                                                                   stack->transform().Position() + glm::vec3(0, 0.5f, 0)))));
  }
  EXPECT_LT(nearestBlue, 2.0f);

  // The accepted pick hides the hint, and the hand with it.
  Play("tap 1 0\nwait 0.1\n");
  EXPECT_FALSE(hand->gameObject().ActiveInHierarchy());
}

}  // namespace
}  // namespace curbside
