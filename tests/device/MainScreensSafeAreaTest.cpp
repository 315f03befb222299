/*
 * Boots the real game session on the notch device profile and measures where its interface lands
 * on screen. The fixture owns the session and finds the panels, buttons and counters through the
 * scene. One test checks the visible parts and the backdrops through two quarter turns, the other
 * compares each safe area container with the safe area itself. Both run a few frames after booting
 * or turning before they measure, so that layout can catch up.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/GameSession.h"
#include "app/LaunchOptions.h"
#include "device/SafeAreaHelper.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/UIHandler.h"
#include "presentation/UIObjectiveHandler.h"
#include "support/GameHarness.h"
#include "support/RectNear.h"
#include "support/ScratchDir.h"

namespace curbside {
namespace {

// Whether `inner` lies within `outer`, with half a pixel of slack for rounding.
::testing::AssertionResult Inside(const std::string& what, const PixelRect& inner, const PixelRect& outer) {
  constexpr float kSlack = 0.5f;
  // The slack widens the outer rect on all four sides: with a left edge at 100, an inner rect
  // starting at 99.5 passes and one at 99.4 fails.
  const bool inside = inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
                      inner.x + inner.width <= outer.x + outer.width + kSlack &&
                      inner.y + inner.height <= outer.y + outer.height + kSlack;
  if (inside) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << what << " (" << inner.x << ", " << inner.y << ", " << inner.width << " x "
                                       << inner.height << ") leaves the safe area (" << outer.x << ", " << outer.y
                                       << ", " << outer.width << " x " << outer.height << ")";
}

// Whether two rects share more than a sliver of area.
bool OverlapPastSlack(const PixelRect& a, const PixelRect& b) {
  // Here the slack works the other way and forgives contact. If one rect ends at x = 100, a
  // neighbour starting at 99.6 doesn't count as overlapping, but one at 99 does, provided they
  // also overlap vertically.
  constexpr float kSlack = 0.5f;
  return a.x + kSlack < b.x + b.width && b.x + kSlack < a.x + a.width && a.y + kSlack < b.y + b.height &&
         b.y + kSlack < a.y + a.height;
}

PixelRect RectOf(GameObject& object) { return object.GetComponent<RectTransform>()->ScreenRect(); }

// The game's own main scene and interface data, headless, on the notch phone.
class MainScreensSafeArea : public ::testing::Test {
 protected:
  // The helper's state is shared across sessions, so it is reset on both sides of each test to
  // keep one test's containers out of the next.
  MainScreensSafeArea() { SafeAreaHelper::ResetSharedState(); }
  ~MainScreensSafeArea() override { SafeAreaHelper::ResetSharedState(); }

  void Boot() {
    LaunchOptions options = testing::GameHarness::HeadlessOptions(save_.Path());
    options.device = "notch";
    session_ = std::make_unique<GameSession>(options);
    DataErrors errors;
    ASSERT_TRUE(session_->Boot(errors)) << errors.Joined();
    Frames(3);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) session_->Frame(1.0 / 60.0);
  }
  Engine& E() { return session_->engine(); }

  // Finds a button by what it does rather than by its object name, and returns the first match or
  // null. Whether it is active is left to the caller to check.
  GameObject* ButtonFor(const std::string& operation) {
    for (Button* b : E().scenes().FindObjectsOfType<Button>(true))
      if (b->Operation == operation) return &b->gameObject();
    return nullptr;
  }

  // Everything the player reads or taps during a level and on the start screen must be visible,
  // and none of it may cover another part.
  void ExpectInterfaceInsideSafeArea() {
    const PixelRect safe = E().screen().SafeArea();
    auto* handler = E().scenes().FindObjectOfType<UIHandler>();
    auto* counters = E().scenes().FindObjectOfType<UIObjectiveHandler>();
    ASSERT_NE(handler, nullptr);
    ASSERT_NE(counters, nullptr);
    // These references are followed just below, so an unset one has to end the check here.
    ASSERT_TRUE(handler->TopPanel && counters->MoveCounterTxt && counters->ObjectiveCounterTxt);
    EXPECT_TRUE(Inside("top panel", RectOf(*handler->TopPanel), safe));
    EXPECT_TRUE(Inside("level label", RectOf(handler->LevelTxt->gameObject()), safe));
    EXPECT_TRUE(Inside("moves counter", RectOf(counters->MoveCounterTxt->gameObject()), safe));
    EXPECT_TRUE(Inside("passenger counter", RectOf(counters->ObjectiveCounterTxt->gameObject()), safe));
    std::vector<std::pair<std::string, PixelRect>> parts = {{"top panel", RectOf(*handler->TopPanel)}};
    for (const char* operation : {"settings", "start"}) {
      GameObject* button = ButtonFor(operation);
      ASSERT_NE(button, nullptr) << operation;
      EXPECT_TRUE(button->ActiveInHierarchy()) << operation;
      EXPECT_TRUE(Inside(std::string(operation) + " button", RectOf(*button), safe));
      parts.emplace_back(std::string(operation) + " button", RectOf(*button));
    }
    // Starting j after i compares each pair once and no part with itself: three parts make three
    // comparisons.
    for (std::size_t i = 0; i < parts.size(); ++i)
      for (std::size_t j = i + 1; j < parts.size(); ++j)
        EXPECT_FALSE(OverlapPastSlack(parts[i].second, parts[j].second)) << parts[i].first << " covers " << parts[j].first;
  }

  // The dims behind the end and settings panels still cover the notch and the home indicator.
  void ExpectBackdropsCoverTheScreen() {
    auto* handler = E().scenes().FindObjectOfType<UIHandler>();
    ASSERT_NE(handler, nullptr);
    for (GameObject* screen : {handler->CompleteScreen.Get(), handler->FailureScreen.Get(),
                               handler->SettingsScreen.Get()}) {
      ASSERT_NE(screen, nullptr);
      // A rect of the right size would dim nothing without an Image on it, so both are required.
      ASSERT_NE(screen->GetComponent<Image>(), nullptr) << screen->Name() << " has no backdrop";
      // Measured against the full screen, not the safe area, because a dim that stopped at the
      // safe area would leave bright strips at the edges.
      EXPECT_TRUE(test::RectNear(RectOf(*screen), E().screen().FullRect(), 0.5f)) << screen->Name();
    }
  }

  // Members are destroyed in reverse order, so the session goes first, while the log capture and
  // the save directory it was given still exist. Keep it declared last.
  testing::ScratchDir save_;
  ScopedLogCapture log_;
  std::unique_ptr<GameSession> session_;
};

TEST_F(MainScreensSafeArea, InterfaceStaysInsideTheSafeAreaInPortraitAndAfterTurningThePhone) {
  Boot();
  const struct {
    const char* pose;
    bool landscape;
  } poses[] = {{"portrait", false}, {"turned to landscape", true}, {"turned back to portrait", false}};
  bool first = true;
  for (const auto& pose : poses) {
    SCOPED_TRACE(pose.pose);
    // The first pose is the one the game booted in, so only the later two turn the phone. Coming
    // back to portrait catches layout changes that a turn fails to undo.
    if (!first) {
      session_->RotateDevice();
      Frames(2);
    }
    first = false;
    // Confirms that the turn really happened, as otherwise the same pose would be measured again.
    ASSERT_EQ(E().screen().IsLandscape(), pose.landscape);
    ExpectInterfaceInsideSafeArea();
    ExpectBackdropsCoverTheScreen();
  }
  // The capture has been running since the fixture was built, so this covers the boot and both
  // turns.
  EXPECT_FALSE(log_->Contains("Couldn't find safe area container"));
}

TEST_F(MainScreensSafeArea, EveryScreensContainerSpansExactlyTheSafeArea) {
  Boot();
  for (int turn = 0; turn < 2; ++turn) {
    SCOPED_TRACE(turn == 0 ? "portrait" : "landscape");
    const std::vector<SafeAreaHelper*> helpers = SafeAreaHelper::Helpers();
    // Without this, an empty list would let the loop pass with nothing checked.
    ASSERT_FALSE(helpers.empty());
    for (SafeAreaHelper* helper : helpers) {
      RectTransform* container = helper->SafeAreaTransform();
      ASSERT_NE(container, nullptr);
      // Stricter than lying inside: a container smaller than the safe area fails too.
      EXPECT_TRUE(test::RectNear(container->ScreenRect(), E().screen().SafeArea(), 0.5f))
          << container->gameObject().Parent()->Name();
    }
    session_->RotateDevice();
    Frames(2);
  }
}

}  // namespace
}  // namespace curbside
