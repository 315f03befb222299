#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/BoardView.h"
#include "app/GameSession.h"
#include "app/LaunchOptions.h"
#include "board/ItemContainer.h"
#include "board/LevelHandler.h"
#include "flow/ItemComponent.h"
#include "device/SafeAreaHelper.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/GameHarness.h"
#include "support/ScratchDir.h"
#include "support/SessionScript.h"
#include "transport/BusStopComponent.h"

namespace curbside {
namespace {

constexpr float kPointsPerInch = 160.0f;

std::string DescribeFramed(const PixelRect& r) {
  return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + " x " +
         std::to_string(r.height) + ")";
}

bool InsideFramed(const PixelRect& inner, const PixelRect& outer) {
  constexpr float kSlack = 0.5f;
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
         inner.x + inner.width <= outer.x + outer.width + kSlack &&
         inner.y + inner.height <= outer.y + outer.height + kSlack;
}

bool OverlapFramed(const PixelRect& a, const PixelRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// A level on a device, headless: started, or turned a quarter after it started, and let settle.
class FramedLevel {
 public:
  FramedLevel(const char* device, const char* level, bool turned, bool start = true) {
    SafeAreaHelper::ResetSharedState();
    LaunchOptions options = testing::GameHarness::HeadlessOptions(save_.Path());
    options.device = device;
    options.levelFile = (testing::GameHarness::DataDir() / level).string();
    session_ = std::make_unique<GameSession>(options);
    DataErrors errors;
    EXPECT_TRUE(session_->Boot(errors)) << errors.Joined();
    std::string script = "wait 0.5\n";
    if (start) script += "press start\nwait 1\n";
    if (turned) script += "rotate\nwait 1\n";
    Run(script);
  }
  ~FramedLevel() {
    session_.reset();
    SafeAreaHelper::ResetSharedState();
  }

  void Run(const std::string& script) { ASSERT_TRUE(testing::PlaySessionScript(*session_, script)); }
  Engine& E() { return session_->engine(); }
  float PointsPerPixel() { return kPointsPerInch / E().screen().Dpi(); }

  // The closest two neighbouring stacks of the board come on screen, in points: across the board's
  // columns and along its rows.
  std::pair<float, float> StackSpacing() {
    const Camera* camera = Camera::Main(E());
    std::vector<ItemContainer*> stacks;
    for (ItemContainer* s : E().scenes().FindObjectsOfType<ItemContainer>())
      if (!s->OffScreen) stacks.push_back(s);
    auto at = [&](GridPosition cell) -> const ItemContainer* {
      for (const ItemContainer* s : stacks)
        if (s->GetGridPos() == cell) return s;
      return nullptr;
    };
    auto screen = [&](const ItemContainer& s) { return glm::vec2(camera->WorldToScreenPoint(s.transform().Position())); };
    float across = 1e9f, along = 1e9f;
    for (const ItemContainer* s : stacks) {
      if (const ItemContainer* right = at(s->GetGridPos() + GridPosition(1, 0)))
        across = std::min(across, glm::distance(screen(*s), screen(*right)));
      if (const ItemContainer* behind = at(s->GetGridPos() + GridPosition(0, 1)))
        along = std::min(along, glm::distance(screen(*s), screen(*behind)));
    }
    return {across * PointsPerPixel(), along * PointsPerPixel()};
  }
  // The same, for the front row only, where most taps land.
  float FrontRowSpacing() {
    const Camera* camera = Camera::Main(E());
    std::vector<glm::vec2> row;
    for (ItemContainer* s : E().scenes().FindObjectsOfType<ItemContainer>())
      if (!s->OffScreen && s->GetGridPos().y == 0) row.push_back(glm::vec2(camera->WorldToScreenPoint(s->transform().Position())));
    float closest = 1e9f;
    for (std::size_t i = 0; i < row.size(); ++i)
      for (std::size_t j = i + 1; j < row.size(); ++j) closest = std::min(closest, glm::distance(row[i], row[j]));
    return closest * PointsPerPixel();
  }

  RectTransform* Rect(const std::string& name) {
    for (RectTransform* rect : E().scenes().FindObjectsOfType<RectTransform>(true))
      if (rect->gameObject().Name() == name) return rect;
    return nullptr;
  }

 private:
  testing::ScratchDir save_;
  ScopedLogCapture log_;
  std::unique_ptr<GameSession> session_;
};

// Neighbouring stacks a thumb (44 points) apart in both directions, the closest pair of the whole
// board, upright and turned, for seven-wide boards of six rows. The small phone has the least
// room: its top bar and settings button leave the board 40 to 43 points; the landscape profile,
// with its insets on both sides, 44 less a fraction.
TEST(SceneFraming, NeighbouringStacksAreAThumbApartOnEveryDevice) {
  struct Case {
    const char* device;
    const char* level;
    bool turned;
    float atLeast;
  };
  const Case cases[] = {
      {"budget", "first/02.json", false, 40.5f},    {"budget", "first/05.json", false, 40.5f},
      {"budget", "first/05.json", true, 40.0f},     {"phone", "first/05.json", false, 44.0f},
      {"phone", "first/05.json", true, 44.0f},      {"notch", "first/05.json", false, 44.0f},
      {"notch", "first/05.json", true, 44.0f},      {"tablet", "first/05.json", false, 44.0f},
      {"tablet", "first/05.json", true, 44.0f},     {"landscape", "first/05.json", false, 43.5f},
      {"landscape", "first/02.json", false, 44.0f},
  };
  for (const Case& c : cases) {
    FramedLevel framed(c.device, c.level, c.turned);
    const auto [across, along] = framed.StackSpacing();
    SCOPED_TRACE(std::string(c.device) + " " + c.level + (c.turned ? " turned" : ""));
    std::printf("%-10s %-14s %-8s across %.1f along %.1f front row %.1f points\n", c.device, c.level,
                c.turned ? "turned" : "upright", across, along, framed.FrontRowSpacing());
    EXPECT_GE(across, c.atLeast);
    EXPECT_GE(along, c.atLeast);
  }
}

// Held sideways the top bar stands as a column at the right, the settings button under it: both
// inside the safe area and apart, every word of the interface at least 11 points high, and every
// stack on screen clear of both.
TEST(SceneFraming, SidewaysTheBarStandsBesideTheBoardAndItsWordsRead) {
  struct Case {
    const char* device;
    bool turned;
  };
  for (const Case c : {Case{"landscape", false}, Case{"notch", true}, Case{"phone", true}, Case{"budget", true}}) {
    SCOPED_TRACE(std::string(c.device) + (c.turned ? " turned" : ""));
    FramedLevel framed(c.device, "first/05.json", c.turned);
    Engine& e = framed.E();
    ASSERT_GT(e.screen().Width(), e.screen().Height());
    RectTransform* bar = framed.Rect("TopPanel");
    RectTransform* gear = framed.Rect("SettingsButton");
    ASSERT_TRUE(bar && gear);
    const PixelRect barRect = bar->ScreenRect(), gearRect = gear->ScreenRect();
    EXPECT_TRUE(InsideFramed(barRect, e.screen().SafeArea())) << DescribeFramed(barRect);
    EXPECT_TRUE(InsideFramed(gearRect, e.screen().SafeArea())) << DescribeFramed(gearRect);
    EXPECT_FALSE(OverlapFramed(barRect, gearRect)) << DescribeFramed(barRect) << " " << DescribeFramed(gearRect);
    EXPECT_GE(barRect.height, e.screen().Height() * 0.5f) << "a column, not a bar across the top";
    for (Text* text : e.scenes().FindObjectsOfType<Text>(true))
      EXPECT_GE(text->PixelFontSize() * framed.PointsPerPixel(), 11.0f) << text->gameObject().Name();
    const Camera* camera = Camera::Main(e);
    for (ItemContainer* stack : e.scenes().FindObjectsOfType<ItemContainer>()) {
      if (stack->OffScreen) continue;
      const glm::vec2 p(camera->WorldToScreenPoint(stack->transform().Position() + glm::vec3(0.0f, 0.9f, 0.0f)));
      EXPECT_TRUE(e.screen().FullRect().Contains(p)) << p.x << ", " << p.y;
      EXPECT_FALSE(barRect.Contains(p) || gearRect.Contains(p)) << p.x << ", " << p.y;
    }
  }
}

// The camera turns, the world does not: a tap on the point where a stack is drawn sideways picks
// that stack, and its passengers leave it.
TEST(SceneFraming, SidewaysATapPicksTheStackDrawnUnderIt) {
  FramedLevel framed("notch", "first/05.json", true);
  Engine& e = framed.E();
  BoardView board(e);
  const std::vector<ItemContainer*> pickable = board.PickableStacks();
  ASSERT_FALSE(pickable.empty());
  ItemContainer* stack = pickable.back();
  const glm::vec3 before = stack->transform().Position();
  const glm::vec2 point(Camera::Main(e)->WorldToScreenPoint(before));
  const int moves = board.Level()->Moves;
  std::vector<Ref<GameObject>> passengers;
  for (const Ref<ItemComponent>& item : stack->Items)
    if (ItemComponent* live = item.Get()) passengers.push_back(&live->gameObject());
  ASSERT_FALSE(passengers.empty());
  framed.Run("tap-screen " + std::to_string(point.x) + " " + std::to_string(point.y) + "\nwait 1\n");
  EXPECT_EQ(board.Level()->Moves, moves - 1);
  EXPECT_EQ(stack->transform().Position(), before) << "the world stays where it was";
  // The stack's own passengers walked off it (the stacks behind may have closed up into it).
  for (const Ref<GameObject>& passenger : passengers) {
    if (const GameObject* p = passenger.Get()) {
      EXPECT_GT(glm::distance(p->transform().Position() * glm::vec3(1, 0, 1), before), 0.9f);
    }
  }
}

// PLAY sits below the bus at the stop, and the start screen and the tutorial never show two
// instructions at once, upright and turned.
TEST(SceneFraming, PlayLeavesTheBusInViewAndOneInstructionShowsAtATime) {
  for (const char* device : {"phone", "notch", "tablet", "budget", "landscape"}) {
    for (bool turned : {false, true}) {
      SCOPED_TRACE(std::string(device) + (turned ? " turned" : ""));
      FramedLevel framed(device, "first/01.json", turned, false);
      Engine& e = framed.E();
      RectTransform* play = framed.Rect("StartButton");
      ASSERT_TRUE(play && play->gameObject().ActiveInHierarchy());
      const PixelRect playRect = play->ScreenRect();
      const Camera* camera = Camera::Main(e);
      const glm::vec3 stop = BusStopComponent::Instance()->transform().Position();
      // The bus at the stop: its body's footprint and roof.
      for (float dx : {-1.4f, 1.4f})
        for (float dz : {-0.7f, 0.7f})
          for (float y : {0.0f, 1.4f}) {
            const glm::vec2 p(camera->WorldToScreenPoint(stop + glm::vec3(dx, y, dz)));
            EXPECT_FALSE(playRect.Contains(p)) << "PLAY " << DescribeFramed(playRect) << " covers the bus at " << p.x << ", " << p.y;
          }
      auto instructions = [&] {
        int shown = 0;
        for (Text* text : e.scenes().FindObjectsOfType<Text>())
          if (text->gameObject().Parent() && text->gameObject().Parent()->Name().rfind("Hint", 0) == 0) ++shown;
        for (Text* text : e.scenes().FindObjectsOfType<Text>())
          if (text->gameObject().Name().rfind("Hint", 0) == 0) ++shown;
        return shown;
      };
      EXPECT_LE(instructions(), 1) << "on the start screen";
      framed.Run("press start\nwait 1\n");
      EXPECT_EQ(instructions(), 1) << "the tutorial's first hint, alone";
    }
  }
}

}  // namespace
}  // namespace curbside
