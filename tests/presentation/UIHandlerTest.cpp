/*
 * Drives the screen handler with bus events and button operations in a test scene, then checks
 * which screens show, what is saved and which sounds and haptics were produced. A typical test
 * seeds the save, starts the scene, sends an event or presses a button, advances the clock and
 * looks again. Delays are checked on both sides, shortly before and shortly after they end.
 * Progress and settings live in the save and outlast a scene reload, whereas the handler does not,
 * so tests that reload look it up again.
 */
#include "presentation/UIHandler.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ScreensSceneFixture.h"
#include "framework/ColorSymbolSetting.h"
#include "framework/GameManager.h"
#include "framework/GeneralSettings.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/HapticsManager.h"
#include "presentation/SoundManager.h"

namespace curbside {
namespace {

using testing::EventProbe;
using testing::SaveProgress;

constexpr const char* kStartScreen = "Screens/StartScreen";
constexpr const char* kGamePlayScreen = "Screens/GamePlayScreen";
constexpr const char* kCompleteScreen = "Screens/CompleteScreen";
constexpr const char* kCompletePanel = "Screens/CompleteScreen/SafeArea/CompletePanel";
constexpr const char* kCompleteBanner = "Screens/CompleteScreen/SafeArea/CompleteBanner";
constexpr const char* kFailureScreen = "Screens/FailureScreen";
constexpr const char* kTapShield = "Screens/GamePlayScreen/TapShield";
constexpr const char* kRestartButton = "Screens/FailureScreen/SafeArea/RestartButton";
constexpr const char* kSettingsScreen = "Screens/SettingsScreen";
// Each of the three toggles has a child named Cross, so only the longer path tells them apart.
constexpr const char* kSoundsCross = "Screens/SettingsScreen/SafeArea/SettingsPanel/SoundsToggle/Cross";
constexpr const char* kHapticsCross = "Screens/SettingsScreen/SafeArea/SettingsPanel/HapticsToggle/Cross";
constexpr const char* kSymbolsCross = "Screens/SettingsScreen/SafeArea/SettingsPanel/SymbolsToggle/Cross";
constexpr const char* kTopPanel = "Screens/GamePlayScreen/SafeArea/TopPanel";
constexpr const char* kLevelLabel = "Screens/GamePlayScreen/SafeArea/TopPanel/LevelLabel";

// The case tables fill this by position: level, failures, streak. All three have the same type, so
// swapped values would still compile.
struct Saved {
  std::int32_t level;
  std::int32_t failures;
  std::int32_t streak;
};

// Loads the progress afresh from the save, so it checks what was stored and not what the handler
// holds in memory.
void ExpectSaved(const Saved& expected) {
  const Progression p = Progression::Load();
  EXPECT_EQ(p.CurrentLevel, expected.level);
  EXPECT_EQ(p.FailureCount, expected.failures);
  EXPECT_EQ(p.WinStreak, expected.streak);
}

// The event is built before Send runs, so it carries the level as it was before the handler saves
// the win. Handling is immediate: tests check the save on the very next line.
void SendCompleted() { MessageBusStatic::Bus().Send(GameEvents::Completed{Progression::Load().CurrentLevel, 0}); }
void SendFailed() { MessageBusStatic::Bus().Send(GameEvents::Failed{Progression::Load().CurrentLevel}); }

class UIHandlerTest : public testing::ScreensScene {};

TEST_F(UIHandlerTest, CreatedHandlerShowsOnlyTheStartAndGameplayScreens) {
  Start();
  EXPECT_TRUE(Shown(kStartScreen));
  EXPECT_TRUE(Shown(kGamePlayScreen));
  for (const char* hidden : {kCompleteScreen, kCompletePanel, kCompleteBanner, kFailureScreen, kSettingsScreen,
                             "Screens/GamePlayScreen/SafeArea/HardLevelBanner"})
    EXPECT_FALSE(Shown(hidden)) << hidden;
  // rfind with position 0 can match only at the start of the text, so it returns 0 exactly when
  // the entry begins with the prefix.
  for (const LogEntry& e : h_.log->Entries())
    EXPECT_NE(e.text.rfind("UIHandler:", 0), 0u) << "the template sets every screen: " << e.text;
}

TEST_F(UIHandlerTest, CompletionAdvancesTheLevelAndCountsTheStreakOnlyFromLevelTwenty) {
  Start();
  const struct {
    Saved before;
    Saved after;
  } cases[] = {
      {{0, 0, 0}, {1, 0, 0}},
      {{19, 3, 4}, {20, 0, 4}},  // below 20 the streak stays
      {{20, 2, 4}, {21, 0, 5}},
      {{35, 0, 9}, {36, 0, 10}},
  };
  // One handler serves all the cases, so it has to take the counts from the save at each event.
  // The level just played decides the streak, not the one it leads to: 19 becomes 20 and the
  // streak stays 4, while 20 becomes 21 and 4 grows to 5. A win also clears the failures.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before.level);
    SaveProgress(c.before.level, c.before.failures, c.before.streak);
    SendCompleted();
    ExpectSaved(c.after);
  }
}

// Hand-edited saves: the counts stop at the top of their range, and a negative level (played as
// level 0) moves on to level 1 instead of staying negative for ever.
TEST_F(UIHandlerTest, SavedCountsAtTheEdgeOfTheRangeNeitherWrapNorStayStuck) {
  Start();
  constexpr std::int32_t kTop = 2147483647;
  // The lowest 32-bit value is written as -2147483647 - 1 because 2147483648 does not fit an int
  // before the minus is applied.
  const struct {
    Saved before;
    bool won;
    Saved after;
  } cases[] = {
      {{kTop, 0, kTop}, true, {kTop, 0, kTop}},
      {{-7, 2, 0}, true, {1, 0, 0}},
      {{-2147483647 - 1, 0, 0}, true, {1, 0, 0}},
      {{3, kTop, 0}, false, {3, kTop, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before.level);
    SaveProgress(c.before.level, c.before.failures, c.before.streak);
    c.won ? SendCompleted() : SendFailed();
    ExpectSaved(c.after);
  }
}

TEST_F(UIHandlerTest, FailureAddsAFailureAndEndsTheStreak) {
  Start();
  // The level has to stay at 25 so that the same one is played again, and the streak falls from 7
  // straight to 0, not by one.
  SaveProgress(25, 1, 7);
  SendFailed();
  ExpectSaved({25, 2, 0});
}

TEST_F(UIHandlerTest, TwoFailuresAfterACompletionLeaveTwoFailures) {
  Start();
  SaveProgress(20, 3, 2);
  // The win clears the 3 old failures first, so the two that follow count 0, 1, 2 and not 4, 5.
  SendCompleted();
  ExpectSaved({21, 0, 3});
  SendFailed();
  SendFailed();
  ExpectSaved({21, 2, 0});
}

// Meanwhile a cover keeps taps off the board.
TEST_F(UIHandlerTest, CompletionCelebratesAfterATenthAndShowsTheScreenSixTenthsLater) {
  Start();
  EXPECT_FALSE(Shown(kTapShield));
  SendCompleted();
  // The output level is set with the event itself, before the pattern is played a tenth of a
  // second later.
  EXPECT_FLOAT_EQ(Haptics().OutputLevel(), UIHandler::kCompleteHapticsLevel);
  EXPECT_TRUE(Shown(kTapShield)) << "taps reach the board after the win";

  h_.Frames(5);  // 0.083 s
  EXPECT_FALSE(Shown("WinConfettis"));
  EXPECT_TRUE(Haptics().PlayedPatterns().empty());
  EXPECT_EQ(SoundsPlayed("Victory"), 0);

  h_.Frames(2);  // 0.117 s
  EXPECT_TRUE(Shown("WinConfettis"));
  EXPECT_EQ(Haptics().PlayedPatterns(), std::vector<HapticPreset>{HapticPreset::Success});
  EXPECT_EQ(SoundsPlayed("Victory"), 1);
  EXPECT_FALSE(Shown(kCompleteScreen));

  h_.Frames(31);  // 0.633 s
  EXPECT_FALSE(Shown(kCompleteScreen));
  // 38 frames have passed here, short of the 42 that make 0.7 s. The press takes a frame of its
  // own, so the 7 below bring the total to 46, or 0.767 s.
  EXPECT_FALSE(Press("continue"));
  h_.Frames(7);  // 0.767 s (and the frame of the press)
  EXPECT_TRUE(Shown(kCompleteScreen));
  EXPECT_TRUE(Shown(kCompletePanel));
  EXPECT_TRUE(Shown(kCompleteBanner));
  EXPECT_TRUE(Shown(kGamePlayScreen));
  EXPECT_TRUE(Shown(kTapShield));
}

TEST_F(UIHandlerTest, FailureScreenWaitsSevenTenthsPlusTheDelayAndTheRestartButtonHalfASecondMore) {
  const struct {
    float delay;
    double screenAt;  // s after Failed
  } cases[] = {{0.2f, 0.9}, {0.5f, 1.2}, {0.0f, 0.7}};
  // The expected time is 0.7 s plus the scene's delay, so 0.2 gives 0.9. Each case defines and
  // starts the scene again, because the delay is a value of the scene.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.delay);
    DefineScene({{"LevelFailScreenDelay", c.delay}});
    Start();
    // Patterns and sounds from the previous case would otherwise be counted again: the patterns
    // are cleared, and the sound count is taken as a baseline to compare with.
    Haptics().ClearRequests();
    const int failureSounds = SoundsPlayed("Failure");
    SendFailed();

    // Stops 0.05 s before the screen is due; the 0.1 s step further down ends 0.05 s after it.
    h_.Seconds(c.screenAt - 0.05);
    EXPECT_FALSE(Shown(kFailureScreen));
    EXPECT_TRUE(Haptics().PlayedPatterns().empty());
    h_.Seconds(0.1);
    EXPECT_TRUE(Shown(kFailureScreen));
    EXPECT_EQ(Haptics().PlayedPatterns(), std::vector<HapticPreset>{HapticPreset::Failure});
    EXPECT_EQ(SoundsPlayed("Failure"), failureSounds + 1);
    EXPECT_FALSE(Shown(kRestartButton));
    EXPECT_FALSE(Press("restart")) << "a hidden button cannot be pressed";

    h_.Seconds(0.4);  // 0.45 s after the screen
    EXPECT_FALSE(Shown(kRestartButton));
    h_.Seconds(0.1);
    EXPECT_TRUE(Shown(kRestartButton));
  }
}

// A bus that was already driving off when the last move failed completes the level: the save
// says won, and so must the screen, whether the failure screen was up yet or not.
TEST_F(UIHandlerTest, CompletionAfterAFailureShowsTheCompletionScreenAndNoRestart) {
  // With the default delay the failure screen is due at 0.9 s and its button at 1.4 s. So 0.2
  // completes the level before either is up, and 1.6 when both are showing and have to be taken
  // away.
  for (double completedAfter : {0.2, 1.6}) {
    SCOPED_TRACE(completedAfter);
    SaveProgress(4);
    DefineScene();
    Start();
    SendFailed();
    h_.Seconds(completedAfter);
    SendCompleted();
    // Long enough for the completion screen, and also for any failure step still pending from the
    // first case, which would show up by now if it had not been dropped.
    h_.Seconds(2.0);
    EXPECT_TRUE(Shown(kCompleteScreen));
    EXPECT_TRUE(Shown(kCompletePanel));
    EXPECT_FALSE(Shown(kFailureScreen));
    EXPECT_FALSE(Shown(kRestartButton));
    EXPECT_FALSE(Press("restart"));
    // The failure had already raised the count to 1; the win puts it back to 0 and moves level 4
    // on to 5.
    ExpectSaved({5, 0, 0});
  }
}

TEST_F(UIHandlerTest, OpenSettingsScreenFreezesTheEndOfLevelSequenceUntilItIsClosed) {
  const struct {
    const char* name;
    std::function<void()> send;
    const char* screen;
    double screenAt;  // s after the event
  } cases[] = {{"completion", SendCompleted, kCompleteScreen, 0.7}, {"failure", SendFailed, kFailureScreen, 0.9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    c.send();
    // For the completion this falls between the celebration at 0.1 s and the screen at 0.7 s, so
    // the sequence is stopped halfway.
    h_.Seconds(0.3);

    ASSERT_TRUE(Press("settings"));
    EXPECT_EQ(h_.E().time().TimeScale(), 0.0f);
    EXPECT_TRUE(Shown(kSettingsScreen));
    // With the time scale at 0 these five seconds must add nothing to the wait, though they are
    // far longer than what is left of it.
    h_.Seconds(5.0);
    EXPECT_FALSE(Shown(c.screen));

    ASSERT_TRUE(Press("close-settings"));
    EXPECT_EQ(h_.E().time().TimeScale(), 1.0f);
    EXPECT_FALSE(Shown(kSettingsScreen));
    // Only the remainder counts after closing: for the completion 0.7 - 0.3 - 0.05 leaves 0.35 s
    // with no screen, and the next 0.1 s passes the moment it is due.
    h_.Seconds(c.screenAt - 0.3 - 0.05);
    EXPECT_FALSE(Shown(c.screen));
    h_.Seconds(0.1);
    EXPECT_TRUE(Shown(c.screen));
  }
}

TEST_F(UIHandlerTest, SettingsButtonOpensAndAlsoClosesTheScreen) {
  Start();
  ASSERT_TRUE(Press("settings"));
  EXPECT_TRUE(Shown(kSettingsScreen));
  // Closing this way must restore the time scale just as the close button does, or the game would
  // stay frozen behind a hidden screen.
  ASSERT_TRUE(Press("settings"));
  EXPECT_FALSE(Shown(kSettingsScreen));
  EXPECT_EQ(h_.E().time().TimeScale(), 1.0f);
}

TEST_F(UIHandlerTest, ReloadWithTheSettingsScreenOpenDoesNotKeepTheClockStopped) {
  Start();
  ASSERT_TRUE(Press("settings"));
  // The reload is only requested here and takes place in the next frame. The time scale belongs to
  // the engine, not to the scene, so a new scene alone would not set it back to 1.
  h_.E().scenes().RequestReload();
  h_.Frames(1);
  EXPECT_FALSE(Shown(kSettingsScreen));
  EXPECT_EQ(h_.E().time().TimeScale(), 1.0f);
}

TEST_F(UIHandlerTest, TogglesFlipTheSavedFlagTheManagerAndTheCross) {
  // Pointers to members let one loop test both switches. The second flag in each row must stay
  // false, which shows that a toggle leaves its neighbour alone.
  const struct {
    const char* operation;
    const char* cross;
    bool GeneralSettings::*flag;
    bool GeneralSettings::*other;
    std::function<bool()> managerOff;
  } cases[] = {
      {"toggle-sounds", kSoundsCross, &GeneralSettings::SoundsDisabled, &GeneralSettings::HapticsDisabled,
       [] { return SoundManager::Instance()->IsDisabled(); }},
      {"toggle-haptics", kHapticsCross, &GeneralSettings::HapticsDisabled, &GeneralSettings::SoundsDisabled,
       [this] { return !HapticsManager::Instance()->HapticsEnabled && !Haptics().IsEnabled(); }},
  };
  Start();
  ASSERT_TRUE(Press("settings"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.operation);
    ASSERT_TRUE(Press(c.operation));
    EXPECT_TRUE(GeneralSettings::Load().*c.flag);
    EXPECT_FALSE(GeneralSettings::Load().*c.other);
    EXPECT_TRUE(Shown(c.cross));
    EXPECT_TRUE(c.managerOff());

    // The second press also restores the state the next case relies on, since that case expects
    // this flag to be off.
    ASSERT_TRUE(Press(c.operation));
    EXPECT_FALSE(GeneralSettings::Load().*c.flag);
    EXPECT_FALSE(Shown(c.cross));
    EXPECT_FALSE(c.managerOff());
  }
}

TEST_F(UIHandlerTest, SwitchedOffFeaturesShowTheirCrossAfterEveryLoad) {
  GeneralSettings settings;
  settings.SoundsDisabled = true;
  // Saved before the scene starts, because the handler and the managers take their state from the
  // save when they load.
  GeneralSettings::Save(settings);
  Start();
  // The settings screen is closed at this point, so the cross's own flag is checked and not
  // whether it can be seen.
  EXPECT_TRUE(Find(kSoundsCross)->ActiveSelf());
  EXPECT_FALSE(Find(kHapticsCross)->ActiveSelf());
  EXPECT_TRUE(SoundManager::Instance()->IsDisabled());

  ASSERT_TRUE(Press("settings"));
  ASSERT_TRUE(Press("toggle-haptics"));
  // Kept to prove that the scene was really replaced: the reference turns empty once its handler
  // is destroyed, so the checks below concern the new one.
  const Ref<UIHandler> before = Handler();
  h_.E().scenes().RequestReload();
  h_.Frames(1);

  ASSERT_FALSE(before) << "the scene was reloaded";
  EXPECT_TRUE(Find(kSoundsCross)->ActiveSelf());
  EXPECT_TRUE(Find(kHapticsCross)->ActiveSelf());
  EXPECT_TRUE(SoundManager::Instance()->IsDisabled());
  EXPECT_FALSE(HapticsManager::Instance()->HapticsEnabled);
  EXPECT_FALSE(Haptics().IsEnabled());
}

// The symbols switch is saved under its own key; the GeneralSettings record keeps its text.
TEST_F(UIHandlerTest, SymbolsToggleSavesItsOwnKeyAndLeavesTheGeneralSettingsAsStored) {
  GeneralSettings settings;
  settings.HapticsDisabled = true;
  GeneralSettings::Save(settings);
  // The raw text is kept for comparison, so even a rewrite that changed only its format would be
  // noticed. A flag is set first so that the record differs from the defaults.
  const std::string stored = SettingsStore::Active().GetString(GeneralSettings::Key);
  Start();
  EXPECT_TRUE(Find(kSymbolsCross)->ActiveSelf()) << "off until switched on";
  ASSERT_TRUE(Press("settings"));
  ASSERT_TRUE(Press("toggle-symbols"));
  // The fallback of -1 tells a missing key from a stored 0, which matters below, where switching
  // off has to store 0.
  EXPECT_EQ(SettingsStore::Active().GetInt(ColorSymbolSetting::Key, -1), 1);
  EXPECT_TRUE(ColorSymbolSetting::On());
  EXPECT_FALSE(Shown(kSymbolsCross));
  EXPECT_EQ(SettingsStore::Active().GetString(GeneralSettings::Key), stored);

  h_.E().scenes().RequestReload();
  h_.Frames(1);
  EXPECT_FALSE(Find(kSymbolsCross)->ActiveSelf()) << "still on after a reload";
  ASSERT_TRUE(Press("settings"));
  ASSERT_TRUE(Press("toggle-symbols"));
  EXPECT_EQ(SettingsStore::Active().GetInt(ColorSymbolSetting::Key, -1), 0);
  EXPECT_TRUE(Shown(kSymbolsCross));
  EXPECT_EQ(SettingsStore::Active().GetString(GeneralSettings::Key), stored);
}

TEST_F(UIHandlerTest, LevelLabelShowsTheSavedLevelPlusOne) {
  DefineScene();
  const struct {
    std::int32_t saved;
    const char* shown;
  } cases[] = {{0, "Level 1"}, {41, "Level 42"}};
  // The scene is defined once and started for each case, so the label has to follow the save at
  // every load. Levels are saved from zero: 41 reads as 42.
  for (const auto& c : cases) {
    SaveProgress(c.saved);
    Start();
    EXPECT_EQ(Find(kLevelLabel)->GetComponent<Text>()->Content, c.shown);
  }
}

TEST_F(UIHandlerTest, StartButtonSendsOneStartWithTheSavedLevel) {
  EventProbe<GameEvents::Start> starts;
  SaveProgress(7);
  Start();
  ASSERT_TRUE(Press("start"));
  ASSERT_EQ(starts.events.size(), 1u);
  EXPECT_EQ(starts.events[0].Level, 7);
  EXPECT_FALSE(Shown(kStartScreen));
  EXPECT_EQ(h_.E().scenes().FindObjectOfType<GameManager>()->GetState(), GameStateEnum::Playing);

  // Calls the handler directly, past the button that is now hidden, so the handler itself has to
  // refuse a second start.
  Handler()->OnStartClicked();
  EXPECT_EQ(starts.events.size(), 1u);
}

TEST_F(UIHandlerTest, AutoStartStartsBeforeTheFirstTickAndTheButtonAddsNothing) {
  EventProbe<GameEvents::Start> starts;
  SaveProgress(3);
  DefineScene({{"AutoStart", true}});
  // The load and the first frame are separate steps here, which leaves a moment between them to
  // check that creating the scene has sent nothing yet.
  ASSERT_TRUE(h_.E().scenes().LoadNow(kSceneName));
  EXPECT_TRUE(starts.events.empty()) << "not while the scene is being created";
  h_.Frames(1);
  ASSERT_EQ(starts.events.size(), 1u);
  EXPECT_EQ(starts.events[0].Level, 3);
  EXPECT_FALSE(Shown(kStartScreen));
  EXPECT_FALSE(Press("start"));
  Handler()->OnStartClicked();
  EXPECT_EQ(starts.events.size(), 1u);
}

TEST_F(UIHandlerTest, RestartAfterAFailureCarriesTheLevelOfTheStartAndReloads) {
  EventProbe<GameEvents::Start> starts;
  EventProbe<GameEvents::Restart> restarts;
  SaveProgress(4);
  Start();
  ASSERT_TRUE(Press("start"));
  SendFailed();
  // The restart button appears 1.4 s after the failure (0.9 for the screen and 0.5 more), so at
  // 1.5 s it can be pressed.
  h_.Seconds(1.5);
  const Ref<UIHandler> before = Handler();
  ASSERT_TRUE(Press("restart"));
  ASSERT_EQ(restarts.events.size(), 1u);
  EXPECT_EQ(restarts.events[0].Level, starts.events[0].Level);

  // The restart event is sent during the press, but the scene is replaced in this frame. The
  // failure count of 1 must survive that.
  h_.Frames(1);
  EXPECT_FALSE(before);
  EXPECT_TRUE(Shown(kStartScreen));
  EXPECT_FALSE(Shown(kFailureScreen));
  ExpectSaved({4, 1, 0});
}

TEST_F(UIHandlerTest, ContinueAfterACompletionLoadsTheNextLevel) {
  EventProbe<GameEvents::Continue> continues;
  SaveProgress(4);
  Start();
  ASSERT_TRUE(Press("start"));
  SendCompleted();
  EXPECT_FALSE(Press("continue")) << "the completion screen is not up yet";
  // Just past the 0.7 s at which the completion screen appears; the press before it was refused.
  h_.Seconds(0.8);
  ASSERT_TRUE(Press("continue"));
  EXPECT_EQ(continues.events.size(), 1u);

  h_.Frames(1);
  // The win saved level 5 in place of 4, and the label adds one.
  EXPECT_EQ(Find(kLevelLabel)->GetComponent<Text>()->Content, "Level 6");
  EXPECT_FALSE(Shown(kCompleteScreen));
  EXPECT_FALSE(Shown("WinConfettis"));
}

TEST_F(UIHandlerTest, TopPanelDropsTwentyUnitsAndRisesTwentyOneOnScreensTallerThanTwoToOne) {
  DefineScene();
  // The middle case is exactly 2:1 and still drops, so only a ratio above two, such as 1200 to
  // 540, raises the panel.
  const struct {
    int width;
    int height;
    float shift;  // world units (pixels) from the authored place
  } cases[] = {{540, 960, -20.0f}, {540, 1080, -20.0f}, {540, 1200, 21.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height);
    h_.E().screen().SetSize(c.width, c.height);
    ASSERT_TRUE(h_.E().scenes().LoadNow(kSceneName));
    auto* rect = Find(kTopPanel)->GetComponent<RectTransform>();
    // Taken after the load but before the first frame, since the panel is moved during the frames
    // that follow; measured later, the difference would be zero.
    const float authored = rect->ScreenRect().Max().y;
    h_.Frames(2);
    EXPECT_NEAR(rect->ScreenRect().Max().y - authored, c.shift, 1e-3f);
  }
}

TEST(UIHandlerFindObject, FindsTheParentOrItsFirstDescendantDepthFirstHiddenOnesIncluded) {
  testing::GameHarness h;
  Scene& scene = h.NewScene();
  GameObject* root = scene.CreateGameObject("Toggle");
  GameObject* hidden = scene.CreateGameObject("Hidden", root);
  GameObject* first = scene.CreateGameObject("Cross", hidden);
  GameObject* second = scene.CreateGameObject("Cross", root);
  hidden->SetActive(false);

  // The hidden object comes first among the children and is searched to the bottom before its
  // sibling. A search level by level would return the second cross instead.
  EXPECT_EQ(UIHandler::FindObject(root, "Cross"), first);
  EXPECT_EQ(UIHandler::FindObject(second, "Cross"), second);
  EXPECT_EQ(UIHandler::FindObject(root, "Toggle"), root);
  EXPECT_EQ(UIHandler::FindObject(root, "cross"), nullptr);
  EXPECT_EQ(UIHandler::FindObject(nullptr, "Cross"), nullptr);
}

}  // namespace
}  // namespace curbside
