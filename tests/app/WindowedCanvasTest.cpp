/*
 * Checks, on the pixels of a real window, that the ground hides world-space UI lying under it
 * unless that UI is set to draw regardless of depth. The fixture first plays the modified scene
 * headless to learn where each sign falls on screen, then runs the game binary on the same scene,
 * device and opening script to take a screenshot. The test then counts magenta and white pixels
 * inside the measured rects. The rects only fit the picture while both runs share those inputs.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "support/GameHarness.h"
#include "support/PngFile.h"
#include "support/ScratchDir.h"
#include "support/ScreenShot.h"
#include "support/VirtualDisplay.h"
#include "support/SessionScript.h"

namespace curbside {
namespace {

using testing::Quoted;
using testing::ScratchDir;
using testing::Shot;

// Three magenta signs on world-space canvases, turned to face the camera, behind a one-row
// board (a blocked cell at the back keeps that ground in the camera's frame): one above the ground, one under it, and one under it whose graphics carry a
// WorldSpaceOverlayUI (depth test Always) and a white caption. Seen in the real window, the
// ground hides the plain sign under it and not the other one.
constexpr const char* kLevel = R"({
  "name": "Look: signs in the scene",
  "handler": {"ItemTypes": 3, "Moves": 5, "ObjectiveAmount": 40},
  "rows": [".  .  .  .  .  .  #", ".  .  .  .  .  .  .", ".  .  .  .  .  .  .", ".  .  .  .  .  .  .",
           ".  .  .  .  .  .  .", "F1  F2  F3  .  .  .  ."]
})";
// The camera eases to its place in play over a fraction of a second: the picture and the
// measure both wait for it.
constexpr const char* kPlay = "wait 0.5\npress start\nwait 1.5\n";
// Appended to kPlay, so the picture is taken at the same point of play at which the headless run
// measures the signs. Run fills in {dir}.
constexpr const char* kScript = "screenshot {dir}/signs.png\nquit\n";

// Builds the scene JSON of one sign. The 0.01 scale turns canvas units into world units, so the
// 160 by 100 canvas is 1.6 by 1 in the world.
nlohmann::json Sign(const std::string& name, float x, float y, bool overlay) {
  nlohmann::json backdrop = {{"name", "Backdrop"},
                             {"components",
                              {{{"type", "RectTransform"}, {"AnchorMin", {0, 0}}, {"AnchorMax", {1, 1}}, {"SizeDelta", {0, 0}}},
                               {{"type", "Image"}, {"Color", {1, 0, 1, 1}}}}}};
  nlohmann::json caption = {{"name", "Caption"},
                            {"components",
                             {{{"type", "RectTransform"}, {"SizeDelta", {150, 50}}},
                              {{"type", "Text"}, {"Content", "OVER"}, {"FontSize", 40}, {"Color", {1, 1, 1, 1}}}}}};
  // The depth override goes on each graphic, not on the canvas, so the backdrop and the caption
  // both need it.
  if (overlay) {
    backdrop["components"].push_back({{"type", "WorldSpaceOverlayUI"}, {"comparison", "Always"}});
    caption["components"].push_back({{"type", "WorldSpaceOverlayUI"}, {"comparison", "Always"}});
  }
  nlohmann::json sign = {{"name", name},
                         {"position", {x, y, 4}},
                         {"rotation", {62, 0, 0}},
                         {"scale", {0.01, 0.01, 0.01}},
                         {"components",
                          {{{"type", "RectTransform"}, {"SizeDelta", {160, 100}}},
                           {{"type", "Canvas"}, {"RenderMode", "WorldSpace"}}}},
                         {"children", {backdrop}}};
  if (overlay) sign["children"].push_back(caption);
  return sign;
}

// The green limits keep the two colour tests exclusive: magenta needs green below 0.35 and white
// needs it above 0.86, so no pixel counts for both.
bool Magenta(glm::vec3 c) { return c.r > 0.7f && c.g < 0.35f && c.b > 0.7f; }
bool IsWhite(glm::vec3 c) { return glm::all(glm::greaterThan(c, glm::vec3(0.86f))); }

// Trims the given fraction off every side: 0.2 turns a 100 by 50 rect into its middle 60 by 30.
// The fraction must stay below 0.5, or nothing is left.
PixelRect InsetRect(const PixelRect& r, float fraction) {
  return {r.x + r.width * fraction, r.y + r.height * fraction, r.width * (1 - 2 * fraction), r.height * (1 - 2 * fraction)};
}

class WindowedCanvasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::HaveVirtualDisplay()) GTEST_SKIP() << "Xvfb is not installed";
    // The shipped data with the signs added to the main scene.
    std::filesystem::copy(std::string(CURBSIDE_SOURCE_DIR) + "/levels", dir_ / "levels",
                          std::filesystem::copy_options::recursive);
    nlohmann::json scene = nlohmann::json::parse(ScratchDir::Read(dir_ / "levels/scene.json"));
    scene["objects"].push_back(Sign("Above", 1.0f, 0.6f, false));
    scene["objects"].push_back(Sign("Under", 3.2f, -0.6f, false));
    scene["objects"].push_back(Sign("UnderOver", 5.4f, -0.6f, true));
    ScratchDir::Write(dir_ / "levels/scene.json", scene.dump(2));
    ScratchDir::Write(dir_ / "signs.json", kLevel);
    ScratchDir::Write(dir_ / "signs.txt", "");
    // Comes last because it boots a session from the files written above. A fatal failure in it
    // also keeps the test body from running.
    MeasureSigns();
  }

  // Where each sign shows on the phone's screen, from the same scene played headless.
  void MeasureSigns() {
    // A save directory apart from the one Run uses, so progress from this session cannot carry
    // over into the windowed one.
    LaunchOptions options = testing::GameHarness::HeadlessOptions(dir_ / "layout-save");
    options.dataDir = (dir_ / "levels").string();
    options.device = "phone";
    options.levelFile = (dir_ / "signs.json").string();
    GameSession session(options);
    DataErrors errors;
    ASSERT_TRUE(session.Boot(errors)) << errors.Joined();
    ASSERT_TRUE(testing::PlaySessionScript(session, kPlay, "signs"));
    Engine& engine = session.engine();
    screen_ = engine.screen().Size();
    const Camera* camera = Camera::Main(engine);
    ASSERT_NE(camera, nullptr);
    for (Canvas* canvas : engine.scenes().FindObjectsOfType<Canvas>()) {
      if (!canvas->IsWorldSpace()) continue;
      const PixelRect area = canvas->ScreenRect();
      glm::vec2 low(1e9f), high(-1e9f);
      // The signs are tilted and seen in perspective, so all four corners are projected and the
      // rect is the box around them. That box can include some background near its edges.
      for (glm::vec2 corner : {area.Min(), area.Min() + area.Size(), glm::vec2(area.x + area.width, area.y),
                               glm::vec2(area.x, area.y + area.height)}) {
        const glm::vec2 p(camera->WorldToScreenPoint(canvas->transform().TransformPoint({corner, 0})));
        low = glm::min(low, p);
        high = glm::max(high, p);
      }
      signs_[canvas->gameObject().Name()] = {low.x, low.y, high.x - low.x, high.y - low.y};
    }
  }

  ::testing::AssertionResult Run() {
    std::string script = std::string(kPlay) + kScript;
    // Replaces only the first {dir}, which is enough for the single screenshot line; 5 is the
    // length of that token.
    script.replace(script.find("{dir}"), 5, dir_.Path().string());
    ScratchDir::Write(dir_ / "signs.txt", script);
    const std::string command = testing::OnVirtualDisplay(
        1280, 1024,
        Quoted(CURBSIDE_BINARY) + " --data " + Quoted((dir_ / "levels").string()) + " --save-dir " +
            Quoted((dir_ / "save").string()) + " --device phone --quality 1 --level-file " +
            Quoted((dir_ / "signs.json").string()) + " --script " + Quoted((dir_ / "signs.txt").string()) + " > " +
            Quoted((dir_ / "signs.out").string()) + " 2>&1");
    if (std::system(command.c_str()) == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ScratchDir::Read(dir_ / "signs.out");
  }

  Shot Read() {
    const std::string bytes = ScratchDir::Read(dir_ / "signs.png");
    Shot shot;
    // The rects in signs_ are in the headless screen's pixels, so the shot carries that size
    // besides the picture's own.
    shot.screen = screen_;
    const auto png = testing::PngFile::Parse(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    shot.width = static_cast<int>(png.Width());
    shot.height = static_cast<int>(png.Height());
    // A PNG row is one filter byte plus four bytes a pixel, so a picture 100 wide has 401 bytes a
    // row. If inflating fails, rows stays empty and the test stops there.
    if (auto rows = png.Inflated(static_cast<std::size_t>(shot.width * 4 + 1) * shot.height)) shot.rows = std::move(*rows);
    return shot;
  }

  ScratchDir dir_;
  glm::vec2 screen_{0.0f};
  std::map<std::string, PixelRect> signs_;
};

TEST_F(WindowedCanvasTest, TheGroundHidesAPlainSignUnderItButNotOneDrawnWithDepthTestAlways) {
  // Any further world-space canvas in the scene would be measured too and break this count.
  ASSERT_EQ(signs_.size(), 3u);
  for (const auto& [name, rect] : signs_) {
    EXPECT_GT(rect.width, 40.0f) << name;
    // The check on the hidden sign passes when no magenta is found, so it means something only if
    // its rect really lies within the picture.
    EXPECT_TRUE(rect.x >= 0 && rect.y >= 0 && rect.x + rect.width <= screen_.x && rect.y + rect.height <= screen_.y)
        << name << " is on screen";
  }
  ASSERT_TRUE(Run());
  const Shot shot = Read();
  ASSERT_FALSE(shot.rows.empty()) << ScratchDir::Read(dir_ / "signs.out");

  EXPECT_GT(shot.Share(InsetRect(signs_["Above"], 0.2f), Magenta), 0.8) << "a plain sign in the open is drawn";
  // Takes the whole rect, without an inset, so that an edge poking through the ground would count
  // as well.
  EXPECT_LT(shot.Share(signs_["Under"], Magenta), 0.01) << "the ground hides a plain sign under it";
  const PixelRect over = InsetRect(signs_["UnderOver"], 0.2f);
  // The limit is lower than for the plain sign because the caption's white letters take up part of
  // this area.
  EXPECT_GT(shot.Share(over, Magenta), 0.5) << "the overlay sign shows through the ground";
  EXPECT_GT(shot.Share(over, IsWhite), 0.03) << "with its caption";
  EXPECT_LT(shot.Share(signs_["Above"], IsWhite), 0.01) << "the plain sign has none";
}

}  // namespace
}  // namespace curbside
