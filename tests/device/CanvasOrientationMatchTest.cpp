/*
 * Checks how the canvas scale adapts to the shape of the screen. Each test builds a canvas with a
 * 1080 x 1920 reference on the harness's scene, sets the screen size, runs one frame and then
 * reads the result, so the frame has to come between the two. Upright shapes are judged by the
 * match value and the canvas size, sideways ones by the canvas height alone and the width that
 * follows from it.
 */
#include "device/CanvasOrientationMatch.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "support/GameHarness.h"

namespace curbside {
namespace {

class CanvasOrientationMatchTest : public ::testing::Test {
 protected:
  Canvas& MakeCanvas() {
    Scene& scene = h_.NewScene();
    GameObject* root = scene.CreateGameObject("Screens", nullptr);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->ReferenceResolution = {1080.0f, 1920.0f};
    root->AddComponent<CanvasOrientationMatch>();
    return *canvas;
  }

  testing::GameHarness h_;
};

TEST_F(CanvasOrientationMatchTest, WholeReferenceLayoutFitsOnEveryScreenShape) {
  Canvas& canvas = MakeCanvas();
  const struct {
    const char* what;
    int width, height;
    float match;
  } screens[] = {
      {"notch phone, portrait", 1080, 2340, 0.0f},
      {"exactly the reference shape", 540, 960, 0.0f},
      {"tablet, portrait", 1536, 2048, 1.0f},
  };
  for (const auto& s : screens) {
    SCOPED_TRACE(s.what);
    h_.E().screen().SetSize(s.width, s.height);
    h_.Frames(1);
    // The tablet is wider than the reference, so height is matched: 2048 / 1920 gives a scale of
    // 1.067, and 1536 pixels become 1440 units, more than the 1080 needed. The notch phone matches
    // width and gets 1080 x 2340 units.
    EXPECT_FLOAT_EQ(canvas.MatchWidthOrHeight, s.match);
    // The authored 1080 x 1920 area is on screen in both directions, and one of them is exact.
    const glm::vec2 size = canvas.Size();
    EXPECT_GE(size.x, 1080.0f - 0.01f);
    EXPECT_GE(size.y, 1920.0f - 0.01f);
    EXPECT_TRUE(std::abs(size.x - 1080.0f) < 0.01f || std::abs(size.y - 1920.0f) < 0.01f);
  }
}

// Sideways the canvas shows LandscapeHeight units from top to bottom, so text reads at nearly its
// upright size.
TEST_F(CanvasOrientationMatchTest, SidewaysTheCanvasShowsItsLandscapeHeight) {
  Canvas& canvas = MakeCanvas();
  // Read from the component, so the expected sizes follow if its default changes.
  const float height = canvas.gameObject().GetComponent<CanvasOrientationMatch>()->LandscapeHeight;
  const struct {
    const char* what;
    int width, height;
    float canvasWidth, canvasHeight;
  } screens[] = {
      {"notch phone, landscape", 2340, 1080, 2340.0f * height / 1080.0f, height},
      {"phone page, landscape", 844, 390, 844.0f * height / 390.0f, height},
  };
  for (const auto& s : screens) {
    SCOPED_TRACE(s.what);
    h_.E().screen().SetSize(s.width, s.height);
    h_.Frames(1);
    const glm::vec2 size = canvas.Size();
    EXPECT_NEAR(size.x, s.canvasWidth, 0.5f);
    EXPECT_NEAR(size.y, s.canvasHeight, 0.5f);
  }
}

TEST_F(CanvasOrientationMatchTest, MissingCanvasIsReported) {
  Scene& scene = h_.NewScene();
  GameObject* bare = scene.CreateGameObject("Bare", nullptr);
  bare->AddComponent<CanvasOrientationMatch>();
  // The error is looked for only after a frame has run with the component on an object that has no
  // Canvas.
  h_.Frames(1);
  EXPECT_TRUE(h_.log->Contains(LogLevel::Error, "CanvasOrientationMatch: no Canvas on Bare"));
}

}  // namespace
}  // namespace curbside
