#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/Bot.h"
#include "board/LevelHandler.h"
#include "board/ResourceManager.h"
#include "device/StartupHandler.h"
#include "presentation/UIObjectiveHandler.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenarios/ScenarioHarness.h"
#include "support/PngFile.h"
#include "support/ScratchDir.h"
#include "support/VirtualDisplay.h"

namespace curbside {
namespace {

using testing::PngFile;
using testing::Quoted;
using testing::ScenarioHarness;
using testing::ScratchDir;

constexpr int kWidth = 540;   // the window's default size, which the headless screen shares
constexpr int kHeight = 960;

// Where a player taps and looks, in window points (top-left origin), worked out by the same
// game played headless on a screen of the window's size: layout and camera are the same there.
struct PointerLayout {
  glm::ivec2 startButton{0};
  glm::ivec2 stack{0};  // a front-row stack the first tutorial step lets the player take
  PixelRect moveCounter, objectiveCounter, topPanel, settingsButton;  // bottom-left origin
  std::vector<glm::vec4> colours;  // the passengers' colours in play
  int moves = 0;                   // the level's moves before the first tap
  int warmUpShaders = 0;           // programs the main scene warms up
};

glm::ivec2 WindowPoint(glm::vec2 pixel) {
  return {static_cast<int>(std::lround(pixel.x)), kHeight - 1 - static_cast<int>(std::lround(pixel.y))};
}

PixelRect RectOf(Component* component) {
  return component ? component->gameObject().GetComponent<RectTransform>()->ScreenRect() : PixelRect{};
}

void MeasureLayout(const std::filesystem::path& saveDir, PointerLayout& layout) {
  ScenarioHarness game(saveDir);
  ASSERT_TRUE(game.Boot());
  Engine& engine = game.E();
  ASSERT_EQ(engine.screen().Size(), glm::vec2(kWidth, kHeight));
  game.Frames(10);
  Button* start = engine.eventSystem().FindButton("start");
  ASSERT_NE(start, nullptr);
  layout.startButton = WindowPoint(RectOf(start).Center());
  ASSERT_TRUE(game.Play("press start\nwait 1.5\n"));

  ItemContainer* stack = Bot(engine).ChooseStack();
  ASSERT_NE(stack, nullptr);
  const auto point = game.Board().ScreenPointOf(*stack);
  ASSERT_TRUE(point.has_value());
  layout.stack = WindowPoint(*point);

  auto* counters = engine.scenes().FindObjectOfType<UIObjectiveHandler>();
  ASSERT_NE(counters, nullptr);
  layout.moveCounter = RectOf(counters->MoveCounterTxt.Get());
  layout.objectiveCounter = RectOf(counters->ObjectiveCounterTxt.Get());
  layout.settingsButton = RectOf(engine.eventSystem().FindButton("settings"));
  // The counters' panel: the nearest ancestor of the moves counter with an image behind it.
  for (GameObject* up = counters->MoveCounterTxt->gameObject().Parent(); up; up = up->Parent())
    if (up->Name() == "TopPanel") layout.topPanel = up->GetComponent<RectTransform>()->ScreenRect();

  const LevelHandler* level = game.Board().Level();
  ASSERT_NE(level, nullptr);
  layout.moves = level->Moves;
  auto* startup = engine.scenes().FindObjectOfType<StartupHandler>();
  ASSERT_TRUE(startup && startup->WarmupShaderCollection);
  layout.warmUpShaders = startup->WarmupShaderCollection->ShaderCount();
  for (int colour = 0; colour < level->ItemTypes; ++colour) {
    const auto* item = ResourceManager::Instance->GetItemByType(static_cast<ItemTypesEnum>(colour));
    ASSERT_NE(item, nullptr);
    layout.colours.push_back(item->Material_Customer.Color);
  }
}

// The player's session, run inside the virtual display: start the game, wait until it runs,
// press on the start button, tap the stack until the game takes the tap (the tutorial logs the
// colour it checks a tap against; a tap before the level is laid out is not taken, and a slow
// virtual display may take a while), look a while, press escape.
std::string PlayerScript(const PointerLayout& layout, const std::string& game, const std::string& log) {
  return fmt::format(R"(set -u
{game} > {log}.out 2>&1 &
pid=$!
fail() {{ echo "player: $1"; kill $pid 2>/dev/null; wait $pid; exit 3; }}
await() {{ for _ in $(seq 1200); do grep -q "$1" {log} 2>/dev/null && return 0; kill -0 $pid 2>/dev/null || fail "game ended early"; sleep 0.1; done; fail "no '$1' in the log"; }}
await "Check android quality"
window=
for _ in $(seq 100); do window=$(xdotool search --name '^Curbside$' 2>/dev/null | head -n 1); [ -n "$window" ] && break; sleep 0.1; done
[ -n "$window" ] || fail "no window"
tap() {{ xdotool mousemove --window "$window" $1 $2 sleep 0.2 mousedown 1 sleep 0.25 mouseup 1; }}
taken() {{ for _ in $(seq 30); do grep -q "$1" {log} && return 0; sleep 0.1; done; return 1; }}
tap {sx} {sy}
sleep 1.5
for try in $(seq 20); do tap {kx} {ky}; taken "required color" && break; [ $try = 20 ] && fail "the stack tap was never taken"; done
sleep 3
xdotool key --window "$window" Escape
for _ in $(seq 600); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
kill -0 $pid 2>/dev/null && fail "escape did not end the game"
wait $pid
)",
                     fmt::arg("game", game), fmt::arg("log", Quoted(log)), fmt::arg("sx", layout.startButton.x),
                     fmt::arg("sy", layout.startButton.y), fmt::arg("kx", layout.stack.x), fmt::arg("ky", layout.stack.y));
}

// The screenshot: the frame as rendered, which is smaller than the window when the quality
// watch has lowered the render resolution (a virtual display renders slowly). Read in window
// pixels.
struct Frame {
  std::vector<std::uint8_t> rows;  // RGBA rows from the top, each after its filter byte
  int width = kWidth, height = kHeight;
  glm::vec3 At(int x, int y) const {  // window pixels, y from the bottom as PixelRect
    const int fx = std::min(width - 1, x * width / kWidth), fy = std::min(height - 1, y * height / kHeight);
    const std::uint8_t* p = &rows[static_cast<std::size_t>(height - 1 - fy) * (width * 4 + 1) + 1 + fx * 4];
    return glm::vec3(p[0], p[1], p[2]) / 255.0f;
  }
};

float Hue(glm::vec3 c) {
  const float high = std::max({c.r, c.g, c.b}), low = std::min({c.r, c.g, c.b});
  const float range = high - low;
  if (range <= 0.0f) return 0.0f;
  float hue = high == c.r ? std::fmod((c.g - c.b) / range, 6.0f) : high == c.g ? (c.b - c.r) / range + 2.0f
                                                                                  : (c.r - c.g) / range + 4.0f;
  hue *= 60.0f;
  return hue < 0.0f ? hue + 360.0f : hue;
}

float Saturation(glm::vec3 c) {
  const float high = std::max({c.r, c.g, c.b});
  return high <= 0.0f ? 0.0f : (high - std::min({c.r, c.g, c.b})) / high;
}

bool SameColourFamily(glm::vec3 pixel, glm::vec3 colour) {
  if (Saturation(pixel) < 0.3f || std::max({pixel.r, pixel.g, pixel.b}) < 0.15f) return false;
  const float apart = std::fabs(Hue(pixel) - Hue(colour));
  return std::min(apart, 360.0f - apart) < 12.0f;
}

// Pixels of the 3D view (outside the interface panels) in the colour's family.
int CountInScene(const Frame& frame, const PointerLayout& layout, glm::vec3 colour) {
  int count = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const glm::vec2 p(x + 0.5f, y + 0.5f);
      if (layout.topPanel.Contains(p) || layout.settingsButton.Contains(p)) continue;
      count += SameColourFamily(frame.At(x, y), colour) ? 1 : 0;
    }
  return count;
}

// Share of near-white pixels (the counters' digits) inside a rectangle.
double WhiteShare(const Frame& frame, const PixelRect& rect) {
  int white = 0, all = 0;
  for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.y + rect.height); ++y)
    for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.width); ++x, ++all)
      white += glm::all(glm::greaterThan(frame.At(x, y), glm::vec3(0.85f))) ? 1 : 0;
  return all ? static_cast<double>(white) / all : 0.0;
}

// A player at the real program in a real window: the pointer events come from the X server
// (xdotool on a virtual display), through SDL, the interface and the board's ray cast.
TEST(WindowedPointerTest, PlayerStartsTheFirstLevelAndTakesAStackWithTheMouse) {
  if (!testing::HaveVirtualDisplay() || !testing::HaveTool("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  ScratchDir dir;
  PointerLayout layout;
  MeasureLayout(dir / "layout-save", layout);
  if (HasFatalFailure()) return;

  const std::string log = (dir / "log.txt").string(), dump = (dir / "state.json").string(),
                    shot = (dir / "shot.png").string();
  const std::string game = Quoted(CURBSIDE_BINARY) + " --data " +
                           Quoted(std::string(CURBSIDE_SOURCE_DIR) + "/levels") + " --save-dir " +
                           Quoted((dir / "save").string()) + " --log " + Quoted(log) + " --dump-state " + Quoted(dump) +
                           " --screenshot " + Quoted(shot);
  ScratchDir::Write(dir / "player.sh", PlayerScript(layout, game, log));
  const std::string command =
      testing::OnVirtualDisplay(kWidth + 200, kHeight + 64, "bash " + Quoted((dir / "player.sh").string())) + " > " +
      Quoted((dir / "player.txt").string()) + " 2>&1";
  const int status = std::system(command.c_str());
  const std::string output = ScratchDir::Read(dir / "player.txt") + ScratchDir::Read(log + ".out");
  ASSERT_EQ(status, 0) << output;

  const std::string logText = ScratchDir::Read(log);
  EXPECT_NE(logText.find("[info] Warming up " + std::to_string(layout.warmUpShaders) + " shaders"), std::string::npos)
      << logText;
  EXPECT_EQ(logText.find("Warming up"), logText.rfind("Warming up")) << "warm-up logged twice\n" << logText;
  EXPECT_EQ(logText.find("no shader program named"), std::string::npos) << logText;

  const auto state = nlohmann::json::parse(ScratchDir::Read(dump), nullptr, false);
  ASSERT_FALSE(state.is_discarded()) << output;
  EXPECT_EQ(state["state"], "Playing") << state.dump(1);
  EXPECT_EQ(state["level"]["moves"], layout.moves - 1) << "one tap spends one move\n" << state.dump(1);

  const std::string bytes = ScratchDir::Read(shot);
  ASSERT_FALSE(bytes.empty()) << "no screenshot\n" << output;
  const PngFile png = PngFile::Parse(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  const int width = static_cast<int>(png.Width()), height = static_cast<int>(png.Height());
  ASSERT_NEAR(static_cast<double>(width) / height, static_cast<double>(kWidth) / kHeight, 0.01);
  ASSERT_GE(width, kWidth / 2);
  const auto rows = png.Inflated(static_cast<std::size_t>(width * 4 + 1) * height);
  ASSERT_TRUE(rows.has_value());
  const Frame frame{*rows, width, height};

  for (const glm::vec4& colour : layout.colours)
    EXPECT_GT(CountInScene(frame, layout, glm::vec3(colour)), 1500)
        << "too few passengers drawn in " << colour.r << "," << colour.g << "," << colour.b;
  // Digits are white on a dark badge: some of the box, far from all of it.
  for (const PixelRect& counter : {layout.moveCounter, layout.objectiveCounter}) {
    const double share = WhiteShare(frame, counter);
    EXPECT_GT(share, 0.03) << "counter at " << counter.x << "," << counter.y;
    EXPECT_LT(share, 0.6) << "counter at " << counter.x << "," << counter.y;
  }
}

}  // namespace
}  // namespace curbside
