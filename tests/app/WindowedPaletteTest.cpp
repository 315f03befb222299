#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "board/ItemContainer.h"
#include "board/ItemTypesEnum.h"
#include "device/SafeAreaHelper.h"
#include "flow/ItemComponent.h"
#include "platform/data/EnumNames.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "support/ColourVision.h"
#include "support/GameHarness.h"
#include "support/PngFile.h"
#include "support/ScratchDir.h"
#include "support/ScreenShot.h"
#include "support/VirtualDisplay.h"
#include "support/SessionScript.h"
#include "transport/BusComponent.h"
#include "transport/BusStopComponent.h"

namespace curbside {
namespace {

using testing::kAllVisions;
using testing::NameOf;
using testing::PngFile;
using testing::Quoted;
using testing::ScratchDir;
using testing::Shot;
using testing::Vision;

// Every colour on one board, pickable (the front row) and not (the row behind the gap), with
// the blue bus waiting: the colours as a player sees them in the real window, lit, shaded and
// marked as pickable or not. The gap keeps every figure measured clear of the one in front.
constexpr const char* kPaletteLevel = R"({
  "name": "Look: every colour",
  "handler": {"ItemTypes": 6, "Moves": 10, "ObjectiveAmount": 40, "BusList": ["Color2_Blue"]},
  "rows": [
    "S2  S3  S4  S5  S6  S1",
    ".   .   .   .   .   .",
    "F1  F2  F3  F4  F5  F6"
  ]
})";
constexpr const char* kPaletteScript = R"(wait 0.5
press start
wait 1.5
screenshot {dir}/palette.png
quit
)";

// Where a colour is seen, on screen (bottom-left origin): a figure's box from below its feet to
// its head, or a patch of the bus's flank.
struct Sample {
  ItemTypesEnum color = ItemTypesEnum::None;
  std::string state;  // "pickable", "not pickable" or "bus"
  PixelRect box;
};

struct Board {
  glm::vec2 screen{0.0f};
  float cell = 0.0f;  // screen pixels of one grid cell
  std::vector<Sample> samples;
};

// The front passenger of every stack, and the side of the waiting bus, from the same level played
// headless on the same device (layout and camera are the same there).
void MeasureBoard(const std::filesystem::path& dir, Board& board) {
  SafeAreaHelper::ResetSharedState();
  LaunchOptions options = testing::GameHarness::HeadlessOptions(dir / "layout-save");
  options.device = "phone";
  options.levelFile = (dir / "palette.json").string();
  GameSession session(options);
  DataErrors errors;
  ASSERT_TRUE(session.Boot(errors)) << errors.Joined();
  Engine& engine = session.engine();
  ASSERT_TRUE(testing::PlaySessionScript(session, "wait 0.5\npress start\nwait 1.5\n", "layout"));
  board.screen = engine.screen().Size();
  const Camera* camera = Camera::Main(engine);
  ASSERT_NE(camera, nullptr);
  board.cell = std::abs(camera->WorldToScreenPoint({1, 0, 0}).x - camera->WorldToScreenPoint({0, 0, 0}).x);
  for (ItemContainer* stack : engine.scenes().FindObjectsOfType<ItemContainer>()) {
    if (stack->Empty() || stack->OffScreen) continue;
    const ItemComponent* front = nullptr;
    for (const auto& item : stack->Items)
      if (const ItemComponent* p = item.Get(); p && (!front || p->transform().Position().z < front->transform().Position().z))
        front = p;
    ASSERT_NE(front, nullptr);
    const glm::vec3 feet = camera->WorldToScreenPoint(front->transform().Position());
    // Above the head: a pickable figure may stand raised.
    const glm::vec3 head = camera->WorldToScreenPoint(front->transform().TransformPoint({0.0f, 1.05f, 0.0f}));
    const float half = board.cell * 0.1f;
    const float low = feet.y - board.cell * 0.15f;
    board.samples.push_back({stack->GetItemType(), stack->CanPick ? "pickable" : "not pickable",
                             {feet.x - half, low, 2.0f * half, head.y - low}});
  }
  const BusStopComponent* stop = BusStopComponent::Instance();
  ASSERT_NE(stop, nullptr);
  const BusComponent* bus = stop->CurrentBus();
  ASSERT_NE(bus, nullptr) << "the bus has arrived by the screenshot";
  // The bus's flank below its windows, towards its back (the front carries the windscreen).
  const glm::vec3 flank = camera->WorldToScreenPoint(bus->transform().Position() + glm::vec3(-0.6f, 0.3f, -0.5f));
  const float half = board.cell * 0.06f;
  board.samples.push_back({bus->ItemType(), "bus", {flank.x - half, flank.y - half, 2.0f * half, 2.0f * half}});
  SafeAreaHelper::ResetSharedState();
}

// The pixels of a rect, one a screen pixel.
std::vector<glm::vec3> PixelsOf(const Shot& shot, const PixelRect& r) {
  std::vector<glm::vec3> pixels;
  for (float y = r.y; y < r.y + r.height; y += 1.0f)
    for (float x = r.x; x < r.x + r.width; x += 1.0f) pixels.push_back(shot.At(x, y));
  return pixels;
}

// Colours in coarse bins (eight levels a channel), so a lit and a shaded side of one surface
// mostly share a bin.
int BinOf(glm::vec3 c) {
  auto level = [](float v) { return std::clamp(static_cast<int>(v * 8.0f), 0, 7); };
  return level(c.r) * 64 + level(c.g) * 8 + level(c.b);
}
constexpr std::size_t kBins = 512;

// The median of each channel: a surface's shading varies, its seams should not decide its colour.
glm::vec3 Median(const std::vector<glm::vec3>& pixels) {
  if (pixels.empty()) return glm::vec3(0.0f);
  std::array<std::vector<float>, 3> channels;
  for (const glm::vec3& c : pixels)
    for (int k = 0; k < 3; ++k) channels[static_cast<std::size_t>(k)].push_back(c[k]);
  glm::vec3 median;
  for (int k = 0; k < 3; ++k) {
    auto& v = channels[static_cast<std::size_t>(k)];
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    median[k] = v[v.size() / 2];
  }
  return median;
}

bool Coloured(glm::vec3 c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) >= 0.15f; }

std::vector<int> BinCounts(const std::vector<glm::vec3>& pixels) {
  std::vector<int> count(kBins, 0);
  for (const glm::vec3& c : pixels)
    if (Coloured(c)) ++count[static_cast<std::size_t>(BinOf(c))];
  return count;
}

// What each figure wears. Hair, trousers, shadows, the base and the ground are greys; skin is
// alike on every figure, so the bins that fill a good share of many figures' boxes are skin; a
// figure's clothes are the fullest coloured bin of its box besides those. The bus's patch is
// taken whole.
std::vector<glm::vec3> ColoursSeen(const Shot& shot, const std::vector<Sample>& samples) {
  std::vector<std::vector<glm::vec3>> boxes;
  std::vector<int> figuresWithBin(kBins, 0);
  int figures = 0;
  for (const Sample& s : samples) {
    boxes.push_back(PixelsOf(shot, s.box));
    if (s.state == "bus") continue;
    ++figures;
    const std::vector<int> count = BinCounts(boxes.back());
    for (std::size_t bin = 0; bin < kBins; ++bin)
      if (count[bin] * 20 >= static_cast<int>(boxes.back().size())) ++figuresWithBin[bin];
  }
  std::vector<glm::vec3> seen;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (samples[i].state == "bus") {
      seen.push_back(Median(boxes[i]));
      continue;
    }
    const std::vector<int> count = BinCounts(boxes[i]);
    int best = -1;
    for (std::size_t bin = 0; bin < kBins; ++bin) {
      const bool common = figuresWithBin[bin] * 3 > figures;
      if (!common && (best < 0 || count[bin] > count[static_cast<std::size_t>(best)])) best = static_cast<int>(bin);
    }
    std::vector<glm::vec3> clothes;
    for (const glm::vec3& c : boxes[i])
      if (Coloured(c) && BinOf(c) == best) clothes.push_back(c);
    seen.push_back(Median(clothes));
  }
  return seen;
}

Shot ReadShot(const std::filesystem::path& file, glm::vec2 screen) {
  const std::string bytes = ScratchDir::Read(file);
  Shot shot;
  shot.screen = screen;
  if (bytes.empty()) return shot;
  const PngFile png = PngFile::Parse(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  shot.width = static_cast<int>(png.Width());
  shot.height = static_cast<int>(png.Height());
  if (auto rows = png.Inflated(static_cast<std::size_t>(shot.width * 4 + 1) * shot.height)) shot.rows = std::move(*rows);
  return shot;
}

// A colour looks like itself whether its stack is pickable or not and on its bus: any two
// different colours, in any two states, stay at least 10 apart (CIEDE2000) for normal vision and
// each of the three full colour-vision deficiencies, measured on the window's own picture.
TEST(WindowedPaletteTest, EveryColourStaysApartFromEveryOtherInEveryState) {
  if (!testing::HaveVirtualDisplay()) GTEST_SKIP() << "Xvfb is not installed";
  constexpr double kSmallestDifference = 10.0;
  ScratchDir dir;
  ScratchDir::Write(dir / "palette.json", kPaletteLevel);
  std::string script = kPaletteScript;
  script.replace(script.find("{dir}"), 5, dir.Path().string());
  ScratchDir::Write(dir / "palette.txt", script);
  Board board;
  MeasureBoard(dir.Path(), board);
  if (HasFatalFailure()) return;

  // The board holds what the check needs: six colours, each pickable and not.
  for (int c = 0; c < 6; ++c)
    for (const char* state : {"pickable", "not pickable"})
      EXPECT_TRUE(std::any_of(board.samples.begin(), board.samples.end(), [&](const Sample& s) {
        return static_cast<int>(s.color) == c && s.state == state;
      })) << "colour " << c << " " << state;

  const std::string command = testing::OnVirtualDisplay(
      1280, 1024,
      Quoted(CURBSIDE_BINARY) + " --data " + Quoted(std::string(CURBSIDE_SOURCE_DIR) + "/levels") + " --save-dir " +
          Quoted((dir / "save").string()) + " --device phone --quality 1 --level-file " +
          Quoted((dir / "palette.json").string()) + " --script " + Quoted((dir / "palette.txt").string()) + " > " +
          Quoted((dir / "run.out").string()) + " 2>&1");
  ASSERT_EQ(std::system(command.c_str()), 0) << ScratchDir::Read(dir / "run.out");
  const Shot shot = ReadShot(dir / "palette.png", board.screen);
  ASSERT_FALSE(shot.rows.empty()) << "no picture";

  const std::vector<glm::vec3> seen = ColoursSeen(shot, board.samples);
  double smallest = 1e9;
  for (Vision v : kAllVisions)
    for (std::size_t i = 0; i < seen.size(); ++i)
      for (std::size_t j = i + 1; j < seen.size(); ++j) {
        if (board.samples[i].color == board.samples[j].color) continue;
        const double apart = testing::LookDifference(seen[i], seen[j], v);
        smallest = std::min(smallest, apart);
        EXPECT_GE(apart, kSmallestDifference)
            << EnumName(board.samples[i].color) << " " << board.samples[i].state << " / "
            << EnumName(board.samples[j].color) << " " << board.samples[j].state << ", " << NameOf(v);
      }
  RecordProperty("smallest_difference", std::to_string(smallest));
}

}  // namespace
}  // namespace curbside
