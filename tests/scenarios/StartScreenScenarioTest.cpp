// The start screen lies over the board: the board takes no tap until PLAY is pressed, while the
// buttons drawn above the start screen (settings) still take theirs.
#include <fmt/format.h>

#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "scenarios/ScenarioHarness.h"
#include "support/ScratchDir.h"

namespace curbside::testing {
namespace {

using Cell = ScenarioHarness::Cell;

std::string TapOn(Engine& e, const std::string& operation) {
  Button* button = e.eventSystem().FindButton(operation);
  EXPECT_NE(button, nullptr) << operation;
  if (!button) return "";
  const glm::vec2 at = button->gameObject().GetComponent<RectTransform>()->ScreenRect().Center();
  return fmt::format("tap-screen {} {}\nwait 0.5\n", at.x, at.y);
}

TEST(StartScreenScenario, TheBoardTakesTapsOnlyOncePlayIsPressed) {
  ScratchDir scratch;
  ScenarioHarness game(scratch / "save", ScenarioHarness::ScenarioLevel("FrontRow.json"));
  ASSERT_TRUE(game.Boot());
  ASSERT_TRUE(game.Play("wait 1\ntap 1 0\nwait 1.5\n"));
  EXPECT_EQ(game.State()["state"], "Menu");
  EXPECT_EQ(game.State()["level"]["moves"], 10);
  EXPECT_EQ(game.At(1, 0), (Cell{"Color2_Blue", 4}));

  // As a player does it: a tap on PLAY, then on the stack.
  ASSERT_TRUE(game.Play(TapOn(game.E(), "start") + "tap 1 0\nwait 1.5\n"));
  EXPECT_EQ(game.State()["state"], "Playing");
  EXPECT_EQ(game.State()["level"]["moves"], 9);
}

TEST(StartScreenScenario, SettingsOpenFromTheStartScreen) {
  ScratchDir scratch;
  ScenarioHarness game(scratch / "save", ScenarioHarness::ScenarioLevel("FrontRow.json"));
  ASSERT_TRUE(game.Boot());
  ASSERT_TRUE(game.Play("wait 1\n" + TapOn(game.E(), "settings")));
  EXPECT_NE(game.E().eventSystem().FindButton("close-settings"), nullptr) << "the settings screen is open";
  EXPECT_EQ(game.State()["state"], "Menu");
}

}  // namespace
}  // namespace curbside::testing
