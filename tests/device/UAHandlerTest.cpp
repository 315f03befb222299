/*
 * Tests the hand that UAHandler shows in place of the system cursor. Create spawns the cursor
 * canvas with its Hand child, mouse events are queued on the engine's input, and a frame has to
 * run before their effect on the hand's position, visibility or "Down" animator flag can be read.
 */
#include <gtest/gtest.h>

#include "DeviceTestScene.h"
#include "platform/animation/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace curbside {
namespace {

class HandCursor : public test::DeviceTest {
 protected:
  void Create(bool onlyWhenPressing) {
    E().screen().SetSize(540, 960);  // half the reference width: one canvas unit is half a pixel
    root_ = Spawn(std::string(R"({"name": "HandCursor", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
        {"type": "UAHandler", "MouseCursorHandImage": "HandCursor/Hand", "FingerAnim": "HandCursor/Hand",
         "ShowCursorOnlyWhenPressing": )") + (onlyWhenPressing ? "true" : "false") + R"(}],
      "children": [{"name": "Hand", "components": [{"type": "RectTransform", "SizeDelta": [110, 140]},
        {"type": "Image", "RaycastTarget": false}, {"type": "Animator"}]}]})");
    hand_ = root_->Children()[0];
  }
  // Queues the event and runs the frame that delivers it, so callers can check the hand straight
  // away.
  void Mouse(bool down, glm::vec2 at) {
    E().input().QueueMouseButton(0, down, at);
    h_.Frames(1);
  }
  bool FingerDown() const { return hand_->GetComponent<Animator>()->GetBool("Down"); }

  GameObject* root_ = nullptr;
  GameObject* hand_ = nullptr;
};

TEST_F(HandCursor, HandFollowsTheMouseInPlaceOfTheSystemCursor) {
  Create(false);
  h_.Frames(1);
  EXPECT_FALSE(E().input().CursorVisible());

  E().input().QueueMouseMove({100, 700});
  // The position given is in screen pixels and the hand's centre must land on it, although the
  // canvas is scaled by half.
  h_.Frames(2);
  auto* rect = hand_->GetComponent<RectTransform>();
  const PixelRect r = rect->ScreenRect();
  EXPECT_NEAR(r.Center().x, 100.0f, 1e-3f);
  EXPECT_NEAR(r.Center().y, 700.0f, 1e-3f);
  // 110 canvas units at half a pixel each.
  EXPECT_NEAR(r.width, 55.0f, 1e-3f);
  EXPECT_TRUE(hand_->ActiveSelf());
}

TEST_F(HandCursor, PressingDrivesTheFingerAndShowsTheHandOnlyWhileHeldWhenAsked) {
  struct Case {
    bool onlyWhenPressing;
    bool visibleWhenUp;
  } cases[] = {{false, true}, {true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.onlyWhenPressing ? "only when pressing" : "always");
    Create(c.onlyWhenPressing);
    h_.Frames(1);
    EXPECT_EQ(hand_->ActiveSelf(), c.visibleWhenUp);
    Mouse(true, {200, 300});
    EXPECT_TRUE(hand_->ActiveSelf());
    EXPECT_TRUE(FingerDown());
    // No new event arrives in these frames, so the flag has to last from the press until the
    // release.
    h_.Frames(3);
    EXPECT_TRUE(FingerDown()) << "held";
    Mouse(false, {200, 300});
    EXPECT_EQ(hand_->ActiveSelf(), c.visibleWhenUp);
    EXPECT_FALSE(FingerDown());
    // Clears the way for the next case's cursor; root_ and hand_ are not valid again until Create
    // assigns them.
    ActiveScene().DestroyImmediate(root_);
  }
}

}  // namespace
}  // namespace curbside
