/*
 * Checks the conversion of UI rects and scene objects to screen pixels, and the flying object that
 * uses it. The fixture sets up a main camera and a canvas twice as fine as the screen, so expected
 * positions can be worked out by hand. WorldToUIHelper is tested alone first; then UIGoToObjective
 * jumps to its own screen point, waits half a second, flies to the target for another half second
 * and destroys its object.
 */
#include "presentation/WorldToUIHelper.h"

#include <gtest/gtest.h>

#include <glm/vec2.hpp>

#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "presentation/UIGoToObjective.h"
#include "support/GameHarness.h"

namespace curbside {
namespace {

// The default 540 x 960 screen under a 1080 x 1920 canvas: one canvas unit is half a pixel. The
// main camera stands at the origin looking along +z.
class WorldToUITest : public ::testing::Test {
 protected:
  WorldToUITest() : scene_(h_.NewScene()) {
    GameObject* camera = scene_.CreateGameObject("MainCamera");
    camera->SetTag("MainCamera");
    camera_ = camera->AddComponent<Camera>();
    canvas_ = scene_.CreateGameObject("Canvas");
    canvas_->AddComponent<RectTransform>();
    canvas_->AddComponent<Canvas>();
  }

  // A fixed-size rect pinned to the canvas's bottom-left corner at `position` canvas units.
  RectTransform* Rect(glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
    auto* rect = scene_.CreateGameObject("Target", canvas_)->AddComponent<RectTransform>();
    // With both anchors on one point, SizeDelta is the full size and AnchoredPosition is where the
    // pivot lies, measured from the corner.
    rect->AnchorMin = rect->AnchorMax = glm::vec2(0.0f);
    rect->Pivot = pivot;
    rect->AnchoredPosition = position;
    rect->SizeDelta = size;
    return rect;
  }
  UIGoToObjective* Flyer(glm::vec3 world) {
    GameObject* o = scene_.CreateGameObject("Flyer");
    o->transform().SetPosition(world);
    return o->AddComponent<UIGoToObjective>();
  }

  testing::GameHarness h_;
  Scene& scene_;
  Camera* camera_ = nullptr;
  GameObject* canvas_ = nullptr;
};

void ExpectNear(glm::vec2 actual, glm::vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

// The offset is (0.5 - pivot) * size. For pivot (0.25, 1) and size (100, 50) that is (25, -25).
TEST_F(WorldToUITest, CenterPositionIsTheOffsetFromThePivotToTheMiddle) {
  const struct {
    glm::vec2 pivot;
    glm::vec2 center;
  } cases[] = {{{0.5f, 0.5f}, {0, 0}}, {{0, 0}, {50, 25}}, {{1, 0}, {-50, 25}}, {{0.25f, 1}, {25, -25}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.pivot.x) + ", " + ::testing::PrintToString(c.pivot.y));
    ExpectNear(WorldToUIHelper::GetCenterPosition(*Rect(c.pivot, {0, 0}, {100, 50})), c.center);
  }
}

TEST_F(WorldToUITest, InterfacePositionIsTheRectCentreInScreenPixels) {
  // Canvas units (100, 200) and (100, 50) are pixels (50, 100) and (50, 25).
  RectTransform* target = Rect({0, 0}, {100, 200}, {100, 50});
  // Half of the pixel size, (25, 12.5), is added to the corner at (50, 100).
  ExpectNear(WorldToUIHelper::CalculateUIPosition(*target), {75.0f, 112.5f});
}

TEST_F(WorldToUITest, SceneObjectAheadOfTheCameraProjectsToTheScreenCentre) {
  GameObject* ahead = scene_.CreateGameObject("Ahead");
  ahead->transform().SetPosition({0, 0, 10});
  ExpectNear(WorldToUIHelper::Calculate3DObjectPosition(ahead->transform(), *camera_), {270, 480});

  // Moving up must raise y, as screen pixels count from the bottom. For x it is only checked that
  // the point leaves the centre.
  ahead->transform().SetPosition({1, 1, 10});
  const glm::vec2 upRight = WorldToUIHelper::Calculate3DObjectPosition(ahead->transform(), *camera_);
  EXPECT_GT(upRight.y, 480.0f);
  EXPECT_NE(upRight.x, 270.0f);
}

TEST_F(WorldToUITest, StartIsTheObjectsScreenPointAndEndTheTargetsCentre) {
  GameObject* ahead = scene_.CreateGameObject("Ahead");
  ahead->transform().SetPosition({0, 0, 10});
  RectTransform* target = Rect({0, 0}, {100, 200}, {100, 50});
  const auto [start, end] = WorldToUIHelper::GetStartEndPositions(*ahead, *target, *camera_);
  ExpectNear(start, {270, 480});
  ExpectNear(end, {75.0f, 112.5f});
}

TEST_F(WorldToUITest, FlyerJumpsToItsScreenPointWaitsThenFliesToTheTargetAndIsDestroyed) {
  RectTransform* target = Rect({0, 0}, {100, 200}, {100, 50});
  UIGoToObjective* flyer = Flyer({0, 0, 10});
  // The Ref outlives the object and turns false when it is destroyed, where a plain pointer would
  // dangle.
  const Ref<GameObject> object = &flyer->gameObject();
  // From here on the object's position holds screen pixels with z at 0, no longer a place in the
  // world.
  flyer->GoToUI(&target->gameObject());
  EXPECT_EQ(object->transform().Position(), glm::vec3(270, 480, 0));

  h_.Frames(29);  // 0.483 s: still waiting
  EXPECT_EQ(object->transform().Position(), glm::vec3(270, 480, 0));
  // Frame 45 is 0.25 s into the flight. The x range between 270 and 75 leaves the easing open.
  h_.Frames(16);  // 0.75 s: half way through the flight
  const glm::vec3 midway = object->transform().Position();
  EXPECT_LT(midway.x, 270.0f);
  EXPECT_GT(midway.x, 75.0f);
  EXPECT_EQ(midway.z, 0.0f);

  h_.Frames(14);  // 0.983 s: about to land
  ASSERT_TRUE(object);
  // Frame 62 is at 1.03 s, just past the end of wait and flight at 1 s.
  h_.Frames(3);
  EXPECT_FALSE(object) << "destroyed on arrival";
}

TEST_F(WorldToUITest, DestroyedFlyerStopsWithoutArriving) {
  RectTransform* target = Rect({0, 0}, {100, 200}, {100, 50});
  UIGoToObjective* flyer = Flyer({0, 0, 10});
  const Ref<GameObject> object = &flyer->gameObject();
  flyer->GoToUI(&target->gameObject());
  h_.Frames(40);
  // Only the component is destroyed, after 0.67 s and so in mid-flight; its object stays. The
  // position is read a frame later, once the deferred removal is done.
  scene_.Destroy(flyer);
  h_.Frames(1);
  const glm::vec3 stopped = object->transform().Position();

  // By then 1.35 s have passed since the call, well beyond the landing time, so a flight still
  // running would have shown itself.
  h_.Frames(40);
  ASSERT_TRUE(object) << "the arrival would have destroyed the object";
  EXPECT_EQ(object->transform().Position(), stopped);
}

TEST_F(WorldToUITest, FlyerWithoutAMainCameraWarnsAndStays) {
  scene_.Destroy(&camera_->gameObject());
  // The camera's removal is deferred as well, so it needs this frame before GoToUI() looks for
  // one.
  h_.Frames(1);
  UIGoToObjective* flyer = Flyer({0, 0, 10});
  flyer->GoToUI(&Rect({0, 0}, {100, 200}, {100, 50})->gameObject());
  // Seventy frames are 1.17 s, longer than wait and flight together. The object must still be at
  // its world position, not at a pixel position.
  h_.Frames(70);
  EXPECT_TRUE(h_.log->Contains(LogLevel::Warning, "UIGoToObjective: no main camera"));
  EXPECT_EQ(flyer->transform().Position(), glm::vec3(0, 0, 10));
}

}  // namespace
}  // namespace curbside
