/*
 * Checks how the quality component chooses a level at start, watches for slow frames and drops to
 * the lowest level for good. Tests put the device and its two components into the scene, then
 * drive the engine frame by frame with a simulated frame time. The store carries the level from
 * one run to the next, and the log shows whether the watch began. A saved or pinned level has to
 * be in place before the component is created, as it is applied at the start.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DeviceTestScene.h"
#include "device/AndroidQualitySettings.h"
#include "device/FrameRateHandler.h"

namespace curbside {
namespace {

constexpr double kStep = 1.0 / 60.0;
constexpr float kSlowFrame = 0.1f;  // 10 frames per second: below the threshold of 20

// The frame-rate handler and the quality watch on one object, as the main scene has them. The
// engine runs at 60 frames per second; a slow frame is simulated through the device's frame time.
class QualityWatch : public test::DeviceTest {
 protected:
  void Create() {
    device_ = Spawn(R"({"name": "Device", "components": [
        {"type": "FrameRateHandler", "GamePlayFrameRate": 60, "LowFrameRate": 30, "MenuFrameRate": 20},
        {"type": "AndroidQualitySettings"}]})");
    ASSERT_NE(device_, nullptr);
    watch_ = device_->GetComponent<AndroidQualitySettings>();
  }

  // Slow changes the frame time the quality settings report, not the step: the engine advances
  // 1/60 s either way, so 60 frames are one second of game time whether slow or fast.
  void Frame(bool slow) {
    E().quality().SetSimulatedFrameSeconds(slow ? kSlowFrame : 0.0f);
    E().Frame(kStep);
  }
  void Frames(int count, bool slow) {
    for (int i = 0; i < count; ++i) Frame(slow);
  }
  // Created, then fast frames until the watch has begun.
  void CreateAndStartWatching() {
    // A failed ASSERT in here leaves this helper but not the test that called it.
    Create();
    // The bound of 120 frames is two seconds, twice the wait before the watch, so a watch that
    // never begins fails the check below instead of looping for ever.
    for (int i = 0; i < 120 && !watch_->CheckActivated(); ++i) Frame(false);
    ASSERT_TRUE(watch_->CheckActivated());
    ASSERT_EQ(watch_->LowFPSFrames(), 0);
  }
  // Switched for good: the lowest level, the low frame rate, and the level saved.
  bool Switched() {
    // The default of -1 keeps a missing key from passing as a saved level 0.
    return watch_->LowQualityActivated() && E().quality().Level() == 0 &&
           h_.store.GetInt(AndroidQualitySettings::kQualityLevelKey, -1) == 0 && E().quality().TargetFrameRate() == 30;
  }

  // Both point at an object the scene holds, so Create must set them again once that object is
  // destroyed or a new scene is made.
  GameObject* device_ = nullptr;
  AndroidQualitySettings* watch_ = nullptr;
};

TEST_F(QualityWatch, WatchBeginsOneSecondAfterStartWithTheDefaultLevel) {
  // Starting from 0 shows that the component itself sets the default level 1.
  E().quality().SetLevel(0);
  Create();
  Frame(false);
  EXPECT_EQ(E().quality().Level(), 1) << "no saved level: the default";
  // With the first frame this makes 59, just under a second; three more make 62, just over it. The
  // margin keeps rounding in the summed steps from deciding the result.
  Frames(58, false);
  EXPECT_FALSE(h_.log->Contains("Check android quality"));
  Frames(3, false);
  EXPECT_EQ(h_.log->Count("Check android quality"), 1);
  EXPECT_TRUE(watch_->CheckActivated());
}

TEST_F(QualityWatch, ScoreAboveTheFrameCountSwitchesToLowQualityAndSavesIt) {
  CreateAndStartWatching();
  // A slow frame adds one to the score. 30 is the last score that does not switch, and the 31st
  // slow frame crosses it.
  Frames(30, true);
  EXPECT_EQ(watch_->LowFPSFrames(), 30);
  EXPECT_FALSE(watch_->LowQualityActivated()) << "a score of 30 does not switch";
  EXPECT_EQ(E().quality().Level(), 1);
  EXPECT_FALSE(h_.store.HasKey(AndroidQualitySettings::kQualityLevelKey));

  Frame(true);
  EXPECT_TRUE(Switched());
  EXPECT_TRUE(h_.log->Contains("Set low quality"));
  EXPECT_TRUE(device_->GetComponent<FrameRateHandler>()->LowQuality());
}

// One slow frame makes the score 1 and the fast frame after it takes it to -2, three down, while a
// fast frame at -2 changes nothing. Evenly mixed frames therefore stay far from 30. From -2 it
// takes 32 slow frames to reach 30 and a 33rd to reach 31, which switches.
TEST_F(QualityWatch, FastFramesWorkTheScoreDownSoStuttersNeverSwitch) {
  struct Case {
    const char* what;
    std::vector<bool> frames;  // true: slow
    int score;
    bool switched;
  };
  std::vector<Case> cases;
  std::vector<bool> alternating;
  for (int i = 0; i < 200; ++i) alternating.push_back(i % 2 == 0);
  cases.push_back({"slow and fast in turn", alternating, -2, false});
  cases.push_back({"one slow, one fast", {true, false}, -2, false});
  cases.push_back({"a fast frame at -2 lowers nothing", {true, false, false}, -2, false});
  std::vector<bool> recover = {true, false};
  recover.insert(recover.end(), 32, true);
  cases.push_back({"from -2, 32 slow frames reach 30", recover, 30, false});
  // The case above holds its own copy of the frames, so adding one here does not change it.
  recover.push_back(true);
  cases.push_back({"and the 33rd switches", recover, 31, true});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A level 0 left in the store would make the next case start low, and its watch would never
    // begin.
    h_.store.DeleteAll();
    CreateAndStartWatching();
    int highest = 0;
    for (bool slow : c.frames) {
      Frame(slow);
      // The final score alone would hide a peak above 30 in the middle of the sequence.
      highest = std::max(highest, watch_->LowFPSFrames());
    }
    EXPECT_EQ(watch_->LowFPSFrames(), c.score);
    EXPECT_EQ(watch_->LowQualityActivated(), c.switched);
    if (!c.switched) {
      EXPECT_LE(highest, 30);
    }
    ActiveScene().DestroyImmediate(device_);
  }
}

TEST_F(QualityWatch, ExactlyTwentyFramesPerSecondIsNotSlow) {
  CreateAndStartWatching();
  // 1 / 0.05 = 20 frames per second, the threshold itself. Only a rate below it adds to the score.
  E().quality().SetSimulatedFrameSeconds(0.05f);
  for (int i = 0; i < 40; ++i) E().Frame(kStep);
  EXPECT_EQ(watch_->LowFPSFrames(), 0);
}

TEST_F(QualityWatch, WatchEndsAfterItsTimeAndLaterSlowFramesCountForNothing) {
  CreateAndStartWatching();
  Frames(605, false);  // just over 10 s of watching
  EXPECT_FALSE(watch_->CheckActivated());
  // 40 slow frames would be enough to switch if the watch were still running.
  Frames(40, true);
  EXPECT_EQ(watch_->LowFPSFrames(), 0);
  EXPECT_FALSE(watch_->LowQualityActivated());
}

TEST_F(QualityWatch, PausedGameMakesNoProgressTowardsTheTimeLimit) {
  CreateAndStartWatching();
  Frames(10, false);
  const float watched = watch_->Elapsed();
  E().time().SetTimeScale(0.0f);
  // 700 frames are over 11 s of steps, more than the watch lasts, so time counted without the time
  // scale would end it here.
  Frames(700, true);  // a slow device, but the game is paused
  EXPECT_FLOAT_EQ(watch_->Elapsed(), watched);
  EXPECT_TRUE(watch_->CheckActivated());
  EXPECT_EQ(watch_->LowFPSFrames(), 0) << "no game time passes, so no frame is slow";
}

TEST_F(QualityWatch, SavedLowQualityAppliesAtTheNextStartWithoutWatching) {
  CreateAndStartWatching();
  Frames(31, true);
  ASSERT_TRUE(Switched());

  // The next run: same store, fresh engine state.
  h_.NewScene("NextRun");
  // Level and frame rate are put back up, so the 0 and 30 expected below must come from the saved
  // level. The log is cleared because the first run wrote \"Set low quality\" as well.
  E().quality().SetLevel(1);
  E().quality().SetTargetFrameRate(60);
  h_.log->Clear();
  Create();
  Frames(300, true);
  EXPECT_EQ(E().quality().Level(), 0);
  EXPECT_EQ(E().quality().TargetFrameRate(), 30);
  EXPECT_TRUE(h_.log->Contains("Set low quality"));
  EXPECT_FALSE(h_.log->Contains("Check android quality"));
  EXPECT_FALSE(watch_->CheckActivated());
}

// A hand-edited level outside the levels is clamped before it is compared: below the lowest it is
// the lowest, frame rate included; above the highest it is the highest, and the watch runs.
TEST_F(QualityWatch, SavedLevelOutsideTheLevelsIsClampedBeforeItIsCompared) {
  const struct {
    std::int32_t saved;
    int applied;
    int frameRate;
    bool watched;
  } cases[] = {{-3, 0, 30, false}, {7, 1, 60, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saved);
    h_.NewScene("Run" + std::to_string(c.saved));
    E().quality().SetTargetFrameRate(60);
    h_.store.SetInt(AndroidQualitySettings::kQualityLevelKey, c.saved);
    h_.log->Clear();
    Create();
    // Two seconds, long enough for a watch that starts after one second to leave its line in the
    // log.
    Frames(120, false);
    EXPECT_EQ(E().quality().Level(), c.applied);
    EXPECT_EQ(E().quality().TargetFrameRate(), c.frameRate);
    EXPECT_EQ(h_.log->Contains("Check android quality"), c.watched);
  }
}

// --quality: the player's level holds against a saved level and slow frames, and nothing is saved.
TEST_F(QualityWatch, PinnedLevelIgnoresTheSavedLevelAndIsNeverWatchedOrSaved) {
  h_.store.SetInt(AndroidQualitySettings::kQualityLevelKey, 0);
  E().quality().Pin(1);
  Create();
  // Ten seconds of slow frames, far more than the 31 that switch an unpinned device.
  Frames(600, true);
  EXPECT_EQ(E().quality().Level(), 1);
  EXPECT_EQ(E().quality().TargetFrameRate(), 60);
  EXPECT_FALSE(h_.log->Contains("Check android quality"));
  EXPECT_FALSE(h_.log->Contains("Set low quality"));
  EXPECT_EQ(h_.store.GetInt(AndroidQualitySettings::kQualityLevelKey, -1), 0) << "the saved level is left as it was";

  E().quality().SetLevel(0);
  EXPECT_EQ(E().quality().Level(), 1) << "the game cannot lower a pinned level";
}

TEST_F(QualityWatch, PinnedLowestLevelRunsAtTheLowFrameRate) {
  // No slow frame and no saved level here: the pin alone must bring the low frame rate.
  E().quality().Pin(0);
  Create();
  Frames(120, false);
  EXPECT_EQ(E().quality().Level(), 0);
  EXPECT_EQ(E().quality().TargetFrameRate(), 30);
  EXPECT_FALSE(h_.store.HasKey(AndroidQualitySettings::kQualityLevelKey));
}

TEST_F(QualityWatch, LaterOfTheCameraAndTheQualityComponentSetsTheTargetFrameRate) {
  // The saved level 0 makes the quality component ask for 30, while the camera component leaves
  // 60. Components start in their listed order, so the last one listed decides, and reordering
  // them in the data changes the frame rate.
  h_.store.SetInt(AndroidQualitySettings::kQualityLevelKey, 0);
  struct Case {
    const char* order;
    int target;
  } cases[] = {{R"([{"type": "CameraFOV"}, {"type": "AndroidQualitySettings"}])", 30},
               {R"([{"type": "AndroidQualitySettings"}, {"type": "CameraFOV"}])", 60}};
  for (const Case& c : cases) {
    h_.NewScene();
    Spawn(R"({"name": "Frames", "components": [{"type": "FrameRateHandler"}]})");
    Spawn(std::string(R"({"name": "Start", "components": )") + c.order + "}");
    Frame(false);
    EXPECT_EQ(E().quality().TargetFrameRate(), c.target) << c.order;
  }
}

TEST_F(QualityWatch, FrameRateHandlerTargetsFollowItsQualityFlag) {
  Create();
  auto* fr = device_->GetComponent<FrameRateHandler>();
  // A value unlike the 60 given in Create shows that the field is read at each call, not
  // remembered from the start.
  fr->GamePlayFrameRate = 50;
  struct Step {
    const char* what;
    void (FrameRateHandler::*call)();
    int target;
  } steps[] = {
      {"low quality", &FrameRateHandler::SetLowQuality, 30},
      {"gameplay while low", &FrameRateHandler::ChangeGamePlayFrameRate, 30},
      {"menus", &FrameRateHandler::ChangeMenuFrameRate, 20},
      {"hi quality", &FrameRateHandler::SetHiQuality, 50},
      {"gameplay while hi", &FrameRateHandler::ChangeGamePlayFrameRate, 50},
  };
  // The order of the steps matters: each call sees the quality flag left by the ones before it.
  // Gameplay asks for 30 while the flag is low and 50 once it is high again, and the menu rate
  // between them leaves the flag alone.
  for (const Step& s : steps) {
    (fr->*s.call)();
    EXPECT_EQ(E().quality().TargetFrameRate(), s.target) << s.what;
  }
  // The two quality calls write to the log; the frame-rate changes do not.
  EXPECT_EQ(h_.log->Texts(), (std::vector<std::string>{"Set low quality", "Set hi quality"}));
  fr->ChangeRenderingRate(2);
  EXPECT_EQ(E().quality().RenderFrameInterval(), 2);
}

}  // namespace
}  // namespace curbside
