/*
 * Tests a canvas that stands in the world instead of on the screen, from its layout to what the
 * pointer hits on it. The fixture builds the scene with the UiTest helpers and runs one frame, so
 * each test begins with a finished layout. Tests name a point in canvas units, turn it into a
 * pixel through the main camera and check what the event system finds under that pixel. After a
 * change to the screen size or an element's position, another frame has to run before the rects
 * are read.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InterfaceWalk.h"
#include "UiTestScene.h"

namespace curbside {
namespace {

using test::Centred;
using test::RectNear;

// A 4 x 3 world-unit panel (400 x 300 canvas units at a scale of 0.01), turned 30 degrees about
// y and standing 10 units in front of a camera that looks along +z, with a button right of and
// above its centre.
class WorldSpaceCanvas : public test::UiTest {
 protected:
  // With kButtonSize this covers x 60 to 140 and y 20 to 80, measured from the canvas centre: 100
  // - 80 / 2 = 60 and 50 - 60 / 2 = 20.
  static constexpr glm::vec2 kButtonCentre{100, 50};
  static constexpr glm::vec2 kButtonSize{80, 60};

  WorldSpaceCanvas() {
    GameObject* eye = scene_.CreateGameObject("MainCamera");
    eye->SetTag("MainCamera");
    eye->transform().SetPosition({0, 0, -10});
    camera_ = eye->AddComponent<Camera>();

    canvas_ = MakeCanvas("Sign");
    canvas_->RenderMode = CanvasRenderMode::WorldSpace;
    Transform& t = canvas_->transform();
    t.SetPosition({1, 2, 0});
    t.SetRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)));
    t.SetLocalScale(glm::vec3(0.01f));
    // A world canvas takes its size from its own rect and not from the screen, so it has to be
    // given here.
    canvas_->gameObject().GetComponent<RectTransform>()->SizeDelta = {400, 300};
    // Anchors on the parent's corners with a zero size stretch the panel over the whole canvas.
    panel_ = Make<Image>("Panel", &canvas_->gameObject(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    button_ = MakeButton("Go", &panel_->gameObject(), Centred(kButtonCentre, kButtonSize), "go");
    button_->AddListener([this] { ++presses_; });
    h_.Frames(1);
  }

  // The screen point where a point of the canvas's plane (canvas units) shows.
  glm::vec2 PixelOf(glm::vec2 onCanvas) const {
    // Goes through the current pose of both canvas and camera, so a pixel computed earlier no
    // longer matches once either has moved.
    return glm::vec2(camera_->WorldToScreenPoint(canvas_->transform().TransformPoint({onCanvas, 0})));
  }
  GameObject* Go() const { return &button_->gameObject(); }
  GameObject* Panel() const { return &panel_->gameObject(); }

  Camera* camera_ = nullptr;
  Canvas* canvas_ = nullptr;
  Image* panel_ = nullptr;
  Button* button_ = nullptr;
  int presses_ = 0;
};

TEST_F(WorldSpaceCanvas, LaysOutInItsOwnPlaneWhateverTheScreen) {
  auto* rect = button_->gameObject().GetComponent<RectTransform>();
  // Taken once, before the loop: the button's pivot is its centre, so its world position must
  // equal this point at each screen size.
  const glm::vec3 pivot = canvas_->transform().TransformPoint({kButtonCentre, 0});
  for (glm::ivec2 screen : {glm::ivec2(1080, 1920), glm::ivec2(540, 960), glm::ivec2(2400, 1080)}) {
    Screen().SetSize(screen.x, screen.y);
    h_.Frames(1);
    EXPECT_TRUE(RectNear(canvas_->ScreenRect(), {-200, -150, 400, 300})) << screen.x;
    EXPECT_TRUE(RectNear(rect->ScreenRect(), {60, 20, 80, 60})) << screen.x;
    EXPECT_FLOAT_EQ(canvas_->ScaleFactor(), 1.0f);
    const glm::vec3 placed = button_->transform().Position();
    EXPECT_NEAR(glm::distance(placed, pivot), 0.0f, 1e-4f) << "the button stands on the panel in the scene";
    // The canvas keeps the pose it was given.
    EXPECT_EQ(canvas_->transform().Position(), glm::vec3(1, 2, 0));
    EXPECT_NEAR(canvas_->transform().LossyScale().x, 0.01f, 1e-6f);
  }
}

TEST_F(WorldSpaceCanvas, MovingAnElementThroughItsTransformMovesItInCanvasUnits) {
  auto* rect = button_->gameObject().GetComponent<RectTransform>();
  // 0.2 world units along the turned panel's x are 20 canvas units.
  const glm::vec3 along = canvas_->transform().Right() * 0.2f;
  button_->transform().SetPosition(button_->transform().Position() + along);
  h_.Frames(1);
  // The frame carries the transform's move back into the layout: 0.2 / 0.01 = 20, so x goes from
  // 100 to 120 and the rect's left edge from 60 to 80.
  EXPECT_NEAR(rect->AnchoredPosition.x, kButtonCentre.x + 20.0f, 1e-3f);
  EXPECT_NEAR(rect->AnchoredPosition.y, kButtonCentre.y, 1e-3f);
  EXPECT_TRUE(RectNear(rect->ScreenRect(), {80, 20, 80, 60}, 1e-2f));
}

TEST_F(WorldSpaceCanvas, TheCameraRayThroughAPointHitsWhatTheCanvasShowsThere) {
  // Checked against the edges: x 100 - 38 = 62 is 2 units inside the button's left edge, y 50 + 45
  // = 95 is above the button's top at 80 but below the panel's at 150, and x 210 is past the
  // panel's right edge at 200.
  struct Case {
    const char* what;
    glm::vec2 onCanvas;
    GameObject* hit;
  } cases[] = {
      {"the button's centre", kButtonCentre, Go()},
      {"just inside the button's left edge", kButtonCentre - glm::vec2(38, 0), Go()},
      {"beside the button, on the panel", kButtonCentre + glm::vec2(0, 45), Panel()},
      {"the panel's other side", -kButtonCentre, Panel()},
      {"beyond the panel's right edge", {210, 0}, nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(Events().Raycast(PixelOf(c.onCanvas)), c.hit) << c.what;
}

TEST_F(WorldSpaceCanvas, ClickOnTheButtonInTheSceneSelectsAndPressesItAndBesideItDoesNot) {
  // The miss comes first, while nothing is selected yet. The panel is what lies under this click,
  // and it has no Button.
  Click(PixelOf(kButtonCentre + glm::vec2(0, 45)));
  EXPECT_EQ(presses_, 0);
  EXPECT_EQ(Events().CurrentSelectedGameObject(), nullptr);

  Click(PixelOf(kButtonCentre));
  EXPECT_EQ(presses_, 1);
  EXPECT_EQ(Events().CurrentSelectedGameObject(), Go());
}

TEST_F(WorldSpaceCanvas, NothingIsHitWhenThePlaneIsBehindTheCameraOrEdgeOn) {
  // Computed while the camera still faces the canvas, because PixelOf depends on the camera's
  // rotation.
  const glm::vec2 pixel = PixelOf(kButtonCentre);
  ASSERT_EQ(Events().Raycast(pixel), Go());
  camera_->transform().SetRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
  EXPECT_EQ(Events().Raycast(pixel), nullptr) << "looking away";

  // glm::quat takes w first, so this is the identity: the camera looks along +z again.
  camera_->transform().SetRotation(glm::quat(1, 0, 0, 0));
  canvas_->transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  // Moves the canvas onto the camera's axis. Turned by 90 degrees its plane is x = 0, which holds
  // the whole ray through the screen's centre, so there is no single point where they meet.
  canvas_->transform().SetPosition({0, 0, 0});
  EXPECT_EQ(Events().Raycast(Screen().Size() * 0.5f), nullptr) << "edge-on: the ray runs in the plane";

  // The canvas faces the camera's position again, so the missing camera is the only reason left
  // for a miss.
  camera_->SetEnabled(false);
  canvas_->transform().SetRotation(glm::quat(1, 0, 0, 0));
  EXPECT_EQ(Events().Raycast(Screen().Size() * 0.5f), nullptr) << "no camera, no ray";
}

TEST_F(WorldSpaceCanvas, OverlaysStayOnTopAndKeepTheirScreenLayout) {
  Canvas* hud = MakeCanvas("Hud");
  auto* bar = Make<Image>("Bar", &hud->gameObject(), Centred({0, 0}, {200, 200}));
  auto* barRect = bar->gameObject().GetComponent<RectTransform>();
  // Right over the button on screen.
  barRect->SetScreenPosition(PixelOf(kButtonCentre));
  h_.Frames(1);

  EXPECT_EQ(InterfaceWalk::Canvases(h_.E().scenes()), std::vector<Canvas*>{hud}) << "what the screen drawer paints";
  EXPECT_EQ(InterfaceWalk::WorldCanvases(h_.E().scenes()), std::vector<Canvas*>{canvas_});
  // Front to back: the overlay comes before anything in the world, and within the world canvas the
  // button comes before the panel that is its parent.
  EXPECT_EQ(Events().RaycastAll(PixelOf(kButtonCentre)), (std::vector<GameObject*>{&bar->gameObject(), Go(), Panel()}));

  // The overlay is still laid out in screen pixels at the screen's scale.
  barRect->AnchoredPosition = {0, 0};
  h_.Frames(1);
  // The centre of 1080 x 1920 is (540, 960), less half of 200 gives (440, 860). At 540 x 960 the
  // scale is 0.5, so the size becomes 100 and the corner (270 - 50, 480 - 50) = (220, 430).
  EXPECT_TRUE(RectNear(barRect->ScreenRect(), {440, 860, 200, 200}));
  EXPECT_EQ(glm::vec2(bar->transform().Position()), glm::vec2(540, 960));
  Screen().SetSize(540, 960);
  h_.Frames(1);
  EXPECT_TRUE(RectNear(barRect->ScreenRect(), {220, 430, 100, 100}));
  EXPECT_EQ(hud->transform().LossyScale(), glm::vec3(0.5f, 0.5f, 1.0f));
}

}  // namespace
}  // namespace curbside
