/*
 * Checks the conversion from anchors, pivot and offsets in canvas units to rects in screen pixels,
 * with y growing upwards. Rects are computed when read, so changes to the layout or the screen
 * size show without running a frame. The transform holds the same placement as a pivot position in
 * pixels, and the tests that start from that position run a frame first. Moving the transform is
 * carried back into AnchoredPosition, which links the two views in both directions.
 */
#include <gtest/gtest.h>

#include "platform/tween/TweenManager.h"
#include "UiTestScene.h"

namespace curbside {
namespace {

using test::Centred;
using test::RectNear;
using test::RectLayout;

class RectTransformLayout : public test::UiTest {};

// The size is the anchor span times the parent size plus the size delta. The pivot sits at its
// fraction of the anchor span plus the offset, and the rect extends from there. For the top-right
// case the pivot is at 1080 - 10 = 1070 and 1920 - 10 = 1910, so a 100 x 50 rect starts at 970,
// 1860.
TEST_F(RectTransformLayout, AnchorsPivotAndOffsetsPlaceTheRectInItsCanvas) {
  struct Case {
    const char* what;
    // Written in the order anchor min, anchor max, pivot, anchored position, size delta.
    RectLayout layout;
    PixelRect expected;
  } cases[] = {
      {"stretch over the whole canvas", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, {0, 0, 1080, 1920}},
      {"stretch inset by 20 on every side", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}}, {20, 20, 1040, 1880}},
      {"top-right corner, pivot in the corner", {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}}, {970, 1860, 100, 50}},
      {"centre", Centred({0, 0}, {200, 100}), {440, 910, 200, 100}},
      {"centre anchor, pivot bottom-left, offset", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, -20}, {200, 100}},
       {550, 940, 200, 100}},
      {"band stretched along the bottom", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, 120}}, {0, 30, 1080, 120}},
      {"fractional anchors, zero offsets", {{0, 0.05f}, {1, 0.95f}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, {0, 96, 1080, 1728}},
  };
  Canvas* canvas = MakeCanvas("Canvas");
  for (const Case& c : cases) {
    RectTransform* rect = MakeRect(c.what, &canvas->gameObject(), c.layout);
    EXPECT_TRUE(RectNear(rect->ScreenRect(), c.expected)) << c.what;
  }
}

TEST_F(RectTransformLayout, NestedRectsLayOutAgainstTheirParentRect) {
  Canvas* canvas = MakeCanvas("Canvas");
  RectTransform* panel = MakeRect("Panel", &canvas->gameObject(), Centred({0, 0}, {600, 400}));
  RectTransform* inner = MakeRect("Inner", &panel->gameObject(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}});
  // Anchored to the top-left of Inner, which is at 250, 1150. The offset puts the pivot at 255,
  // 1145, and since the pivot is the badge's own top-left corner, its lower edge is 50 below, at
  // 1095.
  RectTransform* badge = MakeRect("Badge", &inner->gameObject(), {{0, 1}, {0, 1}, {0, 1}, {5, -5}, {50, 50}});

  EXPECT_TRUE(RectNear(panel->ScreenRect(), {240, 760, 600, 400}));
  EXPECT_TRUE(RectNear(inner->ScreenRect(), {250, 770, 580, 380}));
  EXPECT_TRUE(RectNear(badge->ScreenRect(), {255, 1095, 50, 50}));

  // Moving the panel carries its children along.
  panel->AnchoredPosition = {100, 0};
  // Read straight after the change with no frame between, so a rect stored from the earlier read
  // would fail here.
  EXPECT_TRUE(RectNear(badge->ScreenRect(), {355, 1095, 50, 50}));
}

TEST_F(RectTransformLayout, CanvasScalesItsUnitsWithTheScreenWidth) {
  Canvas* canvas = MakeCanvas("Canvas");
  RectTransform* centre = MakeRect("Centre", &canvas->gameObject(), Centred({100, 50}, {200, 100}));
  RectTransform* corner = MakeRect("Corner", &canvas->gameObject(), {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}});
  // By default only the width sets the scale, against a reference of 1080. At 540 wide the scale
  // is 0.5, so the corner starts at 540 - 5 - 50 = 485. The taller 1080 x 2400 screen keeps scale
  // 1 and only moves the anchors.
  struct Case {
    int width, height;
    float scale;
    PixelRect centre, corner;
  } cases[] = {
      {540, 960, 0.5f, {270, 480, 100, 50}, {485, 930, 50, 25}},
      {1080, 2400, 1.0f, {540, 1200, 200, 100}, {970, 2340, 100, 50}},
  };
  for (const Case& c : cases) {
    Screen().SetSize(c.width, c.height);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), c.scale) << c.width << "x" << c.height;
    EXPECT_TRUE(RectNear(centre->ScreenRect(), c.centre)) << c.width << "x" << c.height;
    EXPECT_TRUE(RectNear(corner->ScreenRect(), c.corner)) << c.width << "x" << c.height;
    EXPECT_TRUE(RectNear(canvas->ScreenRect(), {0, 0, float(c.width), float(c.height)}));
  }
}

TEST_F(RectTransformLayout, RotationRescalesByTheMatchBetweenWidthAndHeight) {
  Canvas* canvas = MakeCanvas("Canvas");
  RectTransform* corner = MakeRect("Corner", &canvas->gameObject(), {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}});
  Screen().SetSize(1920, 1080);
  // Resizing a portrait screen to this shape selects LandscapeLeft, so the other landscape is set
  // by hand.
  Screen().SetOrientation(ScreenOrientation::LandscapeRight);
  struct Case {
    float match;
    // When false the scale is 1 whatever the match value or screen size.
    bool scaleWithScreen;
    float scale;
  } cases[] = {
      {0.0f, true, 1920.0f / 1080.0f},
      {1.0f, true, 1080.0f / 1920.0f},
      {0.5f, true, 1.0f},  // the geometric mean of the two ratios
      {0.0f, false, 1.0f},
  };
  for (const Case& c : cases) {
    canvas->MatchWidthOrHeight = c.match;
    canvas->ScaleWithScreenSize = c.scaleWithScreen;
    EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-5f) << "match " << c.match;
    const glm::vec2 size = glm::vec2(100, 50) * c.scale;
    const glm::vec2 inset = glm::vec2(10) * c.scale;
    // The corner rect is inset from the top-right by 10 units and is 100 x 50 units, so both the
    // gap and the size grow with the scale.
    EXPECT_TRUE(RectNear(corner->ScreenRect(), {1920 - inset.x - size.x, 1080 - inset.y - size.y, size.x, size.y}))
        << "match " << c.match;
    // The canvas's own rect always spans the screen: its size in units is the screen over the scale.
    auto* own = canvas->gameObject().GetComponent<RectTransform>();
    EXPECT_TRUE(RectNear(own->ScreenRect(), {0, 0, 1920, 1080}));
    // At match 0 the scale is about 1.778, which makes the canvas 1080 x 607.5 units.
    EXPECT_NEAR(own->SizeDelta.x, 1920.0f / c.scale, 1e-2f);
    EXPECT_NEAR(own->SizeDelta.y, 1080.0f / c.scale, 1e-2f);
  }
}

TEST_F(RectTransformLayout, TransformStandsAtThePivotInPixelsAndLocalPointsAreCanvasUnits) {
  Screen().SetSize(540, 960);  // half a pixel per canvas unit
  Canvas* canvas = MakeCanvas("Canvas");
  RectTransform* panel = MakeRect("Panel", &canvas->gameObject(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {200, 100}});
  // The transform is read below, so a frame runs first to bring it in line with the layout.
  h_.Frames(1);

  EXPECT_TRUE(RectNear(panel->ScreenRect(), {270, 480, 100, 50}));
  const glm::vec3 pivot = panel->transform().Position();
  EXPECT_NEAR(pivot.x, 270.0f, 1e-3f);
  EXPECT_NEAR(pivot.y, 480.0f, 1e-3f);
  // The centre of the rect, as a local offset from the pivot in canvas units, lands on the rect's
  // centre in pixels through the transform as well as through the rect.
  const glm::vec3 centre = panel->transform().TransformPoint({100, 50, 0});
  // Half a pixel per unit turns the offset 100, 50 into 50, 25 pixels, added to the pivot at 270,
  // 480.
  EXPECT_NEAR(centre.x, 320.0f, 1e-3f);
  EXPECT_NEAR(centre.y, 505.0f, 1e-3f);
  EXPECT_NEAR(panel->LocalToScreen({100, 50}).x, 320.0f, 1e-3f);
  const glm::vec2 back = panel->ScreenToLocal({320, 505});
  EXPECT_NEAR(back.x, 100.0f, 1e-3f);
  EXPECT_NEAR(back.y, 50.0f, 1e-3f);
  // The local rect is measured from the pivot in canvas units. The pivot is the bottom-left corner
  // here, so it starts at 0, 0.
  EXPECT_TRUE(RectNear(panel->LocalRect(), {0, 0, 200, 100}));
}

TEST_F(RectTransformLayout, MovingTheTransformMovesTheRectAndSurvivesAScreenChange) {
  Screen().SetSize(540, 960);
  Canvas* canvas = MakeCanvas("Canvas");
  RectTransform* top = MakeRect("TopPanel", &canvas->gameObject(), {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200}});
  // The move below is relative to the current position, so the transform must already hold the
  // laid-out one.
  h_.Frames(1);
  ASSERT_TRUE(RectNear(top->ScreenRect(), {0, 860, 540, 100}));

  top->transform().SetPosition(top->transform().Position() + glm::vec3(0, -20, 0));  // world units are pixels
  EXPECT_TRUE(RectNear(top->ScreenRect(), {0, 840, 540, 100}));
  EXPECT_NEAR(top->AnchoredPosition.y, -40.0f, 1e-3f) << "20 pixels are 40 canvas units at this scale";

  // Turned into canvas units, the move scales with the screen like the rest of the layout.
  Screen().SetSize(1080, 1920);
  // The stored offset of -40 units is now 40 pixels. The pivot goes from the top edge at 1920 to
  // 1880, and the 200 pixel panel starts at 1680.
  EXPECT_TRUE(RectNear(top->ScreenRect(), {0, 1680, 1080, 200}));
  h_.Frames(1);
  EXPECT_NEAR(top->transform().Position().y, 1880.0f, 1e-3f);
  EXPECT_TRUE(RectNear(top->ScreenRect(), {0, 1680, 1080, 200})) << "a layout alone never moves it further";
}

TEST_F(RectTransformLayout, ATweenedInterfaceObjectEndsWithItsPivotOnTheTargetPixel) {
  Screen().SetSize(540, 960);
  Canvas* canvas = MakeCanvas("Canvas");
  RectTransform* coin = MakeRect("Coin", &canvas->gameObject(), Centred({0, 0}, {40, 40}));
  RectTransform* parent = MakeRect("Holder", &canvas->gameObject(), Centred({-100, 0}, {10, 10}));
  // Placed under a parent that is off centre, so the target must be taken as a screen position and
  // not as an offset from the parent.
  coin->gameObject().SetParent(&parent->gameObject());
  h_.Frames(1);

  coin->transform().SetPosition({50, 60, 0});
  h_.E().tweens().MovePosition(coin->gameObject(), {400, 700, 0}, 0.5f);
  // Runs past the 0.5 second tween so that it has finished. The coin's pivot is its centre, so the
  // centre of its rect can be compared with the target.
  h_.Seconds(0.6);
  const PixelRect rect = coin->ScreenRect();
  EXPECT_NEAR(rect.Center().x, 400.0f, 1e-2f);
  EXPECT_NEAR(rect.Center().y, 700.0f, 1e-2f);
}

TEST_F(RectTransformLayout, SetScreenPositionPutsThePivotOnThePixel) {
  Screen().SetSize(540, 960);
  Canvas* canvas = MakeCanvas("Canvas");
  RectTransform* hand = MakeRect("Hand", &canvas->gameObject(), {{0, 0}, {0, 0}, {0.5f, 1}, {0, 0}, {60, 80}});
  hand->SetScreenPosition({123, 456});
  // The pivot is the middle of the top edge and the hand is 30 x 40 pixels at this scale, so it
  // starts at 123 - 15 = 108 and 456 - 40 = 416.
  EXPECT_TRUE(RectNear(hand->ScreenRect(), {108, 416, 30, 40}));
  EXPECT_NEAR(hand->transform().Position().x, 123.0f, 1e-3f);
}

}  // namespace
}  // namespace curbside
