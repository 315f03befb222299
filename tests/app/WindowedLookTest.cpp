#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "device/SafeAreaHelper.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/ColorSymbol.h"
#include "support/GameHarness.h"
#include "support/PngFile.h"
#include "support/ScratchDir.h"
#include "support/ScreenShot.h"
#include "support/VirtualDisplay.h"
#include "support/WorldSpriteBounds.h"
#include "support/SessionScript.h"
#include "transport/DockComponent.h"

namespace curbside {
namespace {

using testing::PngFile;
using testing::Quoted;
using testing::ScratchDir;
using testing::Shot;

// The game's look, seen in the real window on a virtual display: the start screen, the settings
// screen, a boarding with colour symbols on, a full dock, the failure and the completion screens,
// on a phone and on a notch phone. The phone draws at the default quality, the notch phone at the
// lowest, so both keep the look. Where things are on screen comes from the same game played
// headless on the same device: layout and camera are the same there.

// A level whose first tap boards the blue bus, whose next five fill the dock with five colours,
// and whose last one fails it.
constexpr const char* kDockLevel = R"({
  "name": "Look: a full dock",
  "handler": {"ItemTypes": 6, "Moves": 7, "ObjectiveAmount": 40, "BusList": ["Color2_Blue"]},
  "rows": [
    "S3  S4  S5  S6  S1  S3",
    "F2  F1  F3  F4  F5  F6"
  ]
})";
constexpr const char* kDockScript = R"(wait 1
screenshot {dir}/start.png
press start
wait 0.3
press settings
screenshot {dir}/settings-off.png
press toggle-symbols
press toggle-sounds
screenshot {dir}/settings-on.png
press toggle-sounds
press close-settings
wait 0.3
tap 0 0
wait 0.7
screenshot {dir}/boarding.png
tap 1 0
wait 0.35
tap 2 0
wait 0.35
tap 3 0
wait 0.35
tap 4 0
wait 0.35
tap 5 0
wait 1.2
screenshot {dir}/dock.png
tap 1 0
wait 2.5
screenshot {dir}/failure.png
quit
)";
// The one blue group fills the bus and wins the level.
constexpr const char* kWinLevel = R"({
  "name": "Look: one bus home",
  "handler": {"ItemTypes": 4, "Moves": 10, "ObjectiveAmount": 8, "BusList": ["Color2_Blue", "Color1_Pink"]},
  "rows": [
    "S3  S1  S4  S3",
    "F1  F2  F2  F3"
  ]
})";
constexpr const char* kWinScript = R"(wait 0.5
press start
wait 1
tap 1 0
wait 3.5
screenshot {dir}/complete.png
quit
)";

std::string WithDir(std::string text, const std::string& dir) {
  for (std::size_t at; (at = text.find("{dir}")) != std::string::npos;) text.replace(at, 5, dir);
  return text;
}

// Where the checks look, in screen pixels (bottom-left origin) of the device.
struct Layout {
  glm::vec2 screen{0.0f};
  PixelRect hint, badge, settingsButton, soundToggle, hapticsToggle, symbolsToggle, board, busSign;
  PixelRect busSignAtStart;  // the camera frames the start screen a little differently
  std::vector<PixelRect> dockSlots;
};

PixelRect RectOf(Button* button) {
  return button ? button->gameObject().GetComponent<RectTransform>()->ScreenRect() : PixelRect{};
}

PixelRect Around(glm::vec3 screenPoint, float half) {
  return {screenPoint.x - half, screenPoint.y - half, 2.0f * half, 2.0f * half};
}

void MeasureLayout(const std::string& device, const std::filesystem::path& dir, Layout& layout) {
  SafeAreaHelper::ResetSharedState();
  LaunchOptions options = testing::GameHarness::HeadlessOptions(dir / "layout-save");
  options.device = device;
  options.levelFile = (dir / "dock.json").string();
  GameSession session(options);
  DataErrors errors;
  ASSERT_TRUE(session.Boot(errors)) << errors.Joined();
  Engine& engine = session.engine();
  for (int i = 0; i < 3; ++i) session.Frame(1.0 / 60.0);
  layout.screen = engine.screen().Size();
  for (Text* text : engine.scenes().FindObjectsOfType<Text>(true))
    if (text->Content.rfind("Tap a stack", 0) == 0) layout.hint = text->gameObject().GetComponent<RectTransform>()->ScreenRect();
  for (SpriteRenderer* sprite : engine.scenes().FindObjectsOfType<SpriteRenderer>())
    if (sprite->gameObject().Parent() && sprite->gameObject().Parent()->Name() == "Badge")
      layout.badge = testing::WorldSpriteBounds(engine, *sprite);
  EventSystem& events = engine.eventSystem();
  layout.settingsButton = RectOf(events.FindButton("settings", true));
  layout.soundToggle = RectOf(events.FindButton("toggle-sounds", true));
  layout.hapticsToggle = RectOf(events.FindButton("toggle-haptics", true));
  layout.symbolsToggle = RectOf(events.FindButton("toggle-symbols", true));

  auto signRect = [&engine] {
    const Camera* camera = Camera::Main(engine);
    const float cell = std::abs(camera->WorldToScreenPoint({1, 0, 0}).x - camera->WorldToScreenPoint({0, 0, 0}).x);
    PixelRect rect;
    for (ColorSymbol* symbol : engine.scenes().FindObjectsOfType<ColorSymbol>())
      if (symbol->gameObject().Name() == "SignSymbol")
        rect = Around(camera->WorldToScreenPoint(symbol->transform().Position()), cell * 0.3f);
    return rect;
  };
  layout.busSignAtStart = signRect();

  ASSERT_TRUE(testing::PlaySessionScript(session, "press start\nwait 2\n", "layout"));
  const Camera* camera = Camera::Main(engine);
  ASSERT_NE(camera, nullptr);
  const float cell = std::abs(camera->WorldToScreenPoint({1, 0, 0}).x - camera->WorldToScreenPoint({0, 0, 0}).x);
  glm::vec2 low(1e9f), high(-1e9f);
  for (float x : {0.0f, 6.0f})
    for (float z : {0.0f, 2.0f}) {
      const glm::vec3 p = camera->WorldToScreenPoint({x, 0.9f, z});
      low = glm::min(low, glm::vec2(p));
      high = glm::max(high, glm::vec2(p));
    }
  layout.board = {low.x, low.y, high.x - low.x, high.y - low.y};
  for (const auto& slot : DockComponent::Instance()->GetDockItems())
    layout.dockSlots.push_back(Around(camera->WorldToScreenPoint(slot.Slot->transform().Position()), cell * 0.6f));
  layout.busSign = signRect();
  SafeAreaHelper::ResetSharedState();
}

bool White(glm::vec3 c) { return glm::all(glm::greaterThan(c, glm::vec3(0.86f))); }
bool Red(glm::vec3 c) { return c.r > 0.7f && c.g < 0.4f && c.b < 0.4f; }
bool Dark(glm::vec3 c) { return c.r + c.g + c.b < 1.0f; }
bool Navy(glm::vec3 c) { return c.b > c.r + 0.05f && c.r + c.g + c.b < 1.2f; }
bool Hue(glm::vec3 c, float hue) {
  const float high = std::max({c.r, c.g, c.b}), low = std::min({c.r, c.g, c.b});
  if (high < 0.15f || high - low < 0.25f * high) return false;
  const float range = high - low;
  float h = high == c.r ? std::fmod((c.g - c.b) / range + 6.0f, 6.0f) : high == c.g ? (c.b - c.r) / range + 2.0f
                                                                                    : (c.r - c.g) / range + 4.0f;
  h *= 60.0f;
  const float apart = std::abs(h - hue);
  return std::min(apart, 360.0f - apart) < 14.0f;
}

PixelRect Inset(const PixelRect& r, float fraction) {
  return {r.x + r.width * fraction, r.y + r.height * fraction, r.width * (1 - 2 * fraction), r.height * (1 - 2 * fraction)};
}

bool Overlap(const PixelRect& a, const PixelRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Teeth of a gear: changes between white and not white on a circle through them.
int WhiteChangesOnCircle(const Shot& shot, glm::vec2 centre, float radius) {
  constexpr int kSamples = 360;
  int changes = 0;
  bool last = White(shot.At(centre.x + radius, centre.y));
  for (int i = 1; i <= kSamples; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / kSamples;
    const bool now = White(shot.At(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)));
    changes += now != last;
    last = now;
  }
  return changes;
}

class WindowedLookTest : public ::testing::TestWithParam<std::pair<const char*, int>> {
 protected:
  void SetUp() override {
    if (!testing::HaveVirtualDisplay()) GTEST_SKIP() << "Xvfb is not installed";
    ScratchDir::Write(dir_ / "dock.json", kDockLevel);
    ScratchDir::Write(dir_ / "win.json", kWinLevel);
    MeasureLayout(GetParam().first, dir_.Path(), layout_);
  }

  // Plays `level` with `script` in the window; false with the run's output.
  ::testing::AssertionResult Run(const std::string& level, const char* script) {
    const std::string name = level.substr(0, level.find('.'));
    ScratchDir::Write(dir_ / (name + ".txt"), WithDir(script, dir_.Path().string()));
    const std::string command = testing::OnVirtualDisplay(
        1280, 1024,
        Quoted(CURBSIDE_BINARY) + " --data " + Quoted(std::string(CURBSIDE_SOURCE_DIR) + "/levels") + " --save-dir " +
            Quoted((dir_ / (name + "-save")).string()) + " --device " + GetParam().first + " --quality " +
            std::to_string(GetParam().second) + " --level-file " + Quoted((dir_ / level).string()) + " --script " +
            Quoted((dir_ / (name + ".txt")).string()) + " > " + Quoted((dir_ / (name + ".out")).string()) + " 2>&1");
    if (std::system(command.c_str()) == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ScratchDir::Read(dir_ / (name + ".out"));
  }

  Shot Read(const std::string& file) {
    const std::string bytes = ScratchDir::Read(dir_ / file);
    Shot shot;
    shot.screen = layout_.screen;
    if (bytes.empty()) {
      ADD_FAILURE() << "no " << file;
      return shot;
    }
    const PngFile png = PngFile::Parse(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    shot.width = static_cast<int>(png.Width());
    shot.height = static_cast<int>(png.Height());
    EXPECT_NEAR(static_cast<double>(shot.width) / shot.height, layout_.screen.x / layout_.screen.y, 0.01) << file;
    if (auto rows = png.Inflated(static_cast<std::size_t>(shot.width * 4 + 1) * shot.height)) shot.rows = std::move(*rows);
    if (shot.rows.empty()) ADD_FAILURE() << file << " does not inflate";
    return shot;
  }

  ScratchDir dir_;
  Layout layout_;
};

TEST_P(WindowedLookTest, ScreensIconsAndSymbolsShowWhereTheyShould) {
  ASSERT_TRUE(Run("dock.json", kDockScript));
  const Layout& l = layout_;

  // Start screen: the hint on its own backdrop, the stop's badge drawn clear of it.
  const Shot start = Read("start.png");
  if (start.rows.empty()) return;
  EXPECT_FALSE(Overlap(l.hint, l.badge));
  EXPECT_GT(start.Share(Inset(l.badge, 0.3f), White), 0.5) << "the badge is drawn where the camera puts it";
  EXPECT_GT(start.Share(l.hint, Navy), 0.45) << "nothing covers the hint's backdrop";
  EXPECT_GT(start.Share(l.hint, White), 0.03) << "the hint's words";

  // Settings: a gear with eight teeth and a hole; speaker, phone and symbols icons; crosses on
  // what is off (symbols, until switched on; then sound, switched off for the second picture).
  const Shot off = Read("settings-off.png"), on = Read("settings-on.png");
  if (off.rows.empty() || on.rows.empty()) return;
  const glm::vec2 gear = l.settingsButton.Center();
  const float gearRadius = 0.5f * std::min(l.settingsButton.width, l.settingsButton.height) * (1.0f - 36.0f / 144.0f);
  // (The gear is looked at on the start screen: the settings screen dims what lies behind it.)
  EXPECT_EQ(WhiteChangesOnCircle(start, gear, gearRadius * 0.86f), 16) << "eight teeth";
  EXPECT_FALSE(White(start.At(gear.x, gear.y))) << "the gear's hole";
  EXPECT_GT(start.Share(Inset(l.settingsButton, 0.3f), White), 0.2);
  for (const PixelRect& toggle : {l.soundToggle, l.hapticsToggle, l.symbolsToggle})
    EXPECT_GT(off.Share(Inset(toggle, 0.25f), White), 0.05) << "an icon on the toggle at " << toggle.x;
  EXPECT_LT(off.Share(l.soundToggle, Red), 0.01);
  EXPECT_LT(off.Share(l.hapticsToggle, Red), 0.01);
  EXPECT_GT(off.Share(l.symbolsToggle, Red), 0.04) << "symbols are off at first";
  EXPECT_GT(on.Share(l.soundToggle, Red), 0.04) << "sound switched off";
  EXPECT_LT(on.Share(l.symbolsToggle, Red), 0.01) << "symbols switched on";

  // Boarding with symbols on: a symbol on the bus's sign and on the passengers' heads.
  const Shot boarding = Read("boarding.png");
  if (boarding.rows.empty()) return;
  EXPECT_GT(boarding.Share(l.busSign, White), 0.15) << "the sign's symbol";
  EXPECT_GT(boarding.Share(l.busSign, Dark), 0.05) << "and its rim";
  EXPECT_LT(start.Share(l.busSignAtStart, White), 0.05) << "no symbol before the setting is on";
  EXPECT_GT(boarding.Share(l.board, White), start.Share(l.board, White) + 0.02) << "symbols on the heads";

  // A full dock: each slot holds the colour sent there, in the order of the taps.
  const Shot dock = Read("dock.png");
  if (dock.rows.empty()) return;
  const std::map<int, float> hueOfSlot = {{0, 330.0f}, {1, 54.0f}, {2, 18.0f}, {3, 272.0f}, {4, 152.0f}};
  ASSERT_EQ(l.dockSlots.size(), 5u);
  for (const auto& [slot, slotHue] : hueOfSlot) {
    const float hue = slotHue;  // Clang 14 cannot capture a structured binding
    EXPECT_GT(dock.Share(l.dockSlots[static_cast<std::size_t>(slot)], [hue](glm::vec3 c) { return Hue(c, hue); }), 0.04)
        << "slot " << slot;
  }

  // The failure screen: the panel, its red title and the orange restart button.
  const Shot failure = Read("failure.png");
  if (failure.rows.empty()) return;
  const PixelRect middle{l.screen.x * 0.2f, l.screen.y * 0.35f, l.screen.x * 0.6f, l.screen.y * 0.25f};
  EXPECT_GT(failure.Share(middle, [](glm::vec3 c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.85f; }), 0.4);
  EXPECT_GT(failure.Share({0, 0, l.screen.x, l.screen.y}, Red), 0.002) << "Out of moves";
  EXPECT_GT(failure.Share({0, 0, l.screen.x, l.screen.y}, [](glm::vec3 c) { return Hue(c, 30.0f) && c.r > 0.85f; }), 0.01)
      << "the restart button";
}

TEST_P(WindowedLookTest, CompletionScreenCelebrates) {
  ASSERT_TRUE(Run("win.json", kWinScript));
  const Shot complete = Read("complete.png");
  if (complete.rows.empty()) return;
  const PixelRect all{0, 0, layout_.screen.x, layout_.screen.y};
  EXPECT_GT(complete.Share(all, [](glm::vec3 c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.85f; }), 0.08) << "the panel";
  EXPECT_GT(complete.Share(all, [](glm::vec3 c) { return Hue(c, 120.0f) && c.g > 0.6f; }), 0.005) << "continue";
  EXPECT_GT(complete.Share(all, [](glm::vec3 c) { return Hue(c, 42.0f) && c.r > 0.9f; }), 0.01) << "the banner";
}

INSTANTIATE_TEST_SUITE_P(Devices, WindowedLookTest,
                         ::testing::Values(std::make_pair("phone", 1), std::make_pair("notch", 0)),
                         [](const auto& info) { return std::string(info.param.first); });

}  // namespace
}  // namespace curbside
