/*
 * Runs whole headless game sessions and checks device behaviour from the command line down to the
 * saved preferences. The fixture supplies options with the game's data and a scratch save folder;
 * a test boots a session, runs simulated seconds, then reads the engine, the log and prefs.json.
 * Sessions in one test share that folder, which is how a level passes from one start to the next
 * and why loops delete the file first.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/LaunchOptions.h"
#include "device/SafeAreaHelper.h"
#include "platform/core/Log.h"
#include "support/GameHarness.h"
#include "support/ScratchDir.h"

namespace curbside {
namespace {

// Whole headless runs of the game's own data, as `curbside --headless ...` plays them.
class DeviceSession : public ::testing::Test {
 protected:
  // The safe-area state is shared across sessions in the process, so it is reset on both sides:
  // nothing comes in from an earlier test and nothing leaks into a later one.
  DeviceSession() { SafeAreaHelper::ResetSharedState(); }
  ~DeviceSession() override { SafeAreaHelper::ResetSharedState(); }

  LaunchOptions Options(double dt = 1.0 / 60.0) const {
    LaunchOptions o;
    o.headless = true;
    o.dataDir = testing::GameHarness::DataDir().string();
    o.saveDir = save_.Path().string();
    o.dt = dt;
    return o;
  }
  // Boots and runs `seconds` of frames at the options' step.
  static void Run(GameSession& session, double seconds) {
    // Seconds are counted in steps, not by the clock: 5 s at 0.0714 are 71 frames. About 14 pass
    // before the quality watch begins, which leaves well over the 31 slow ones it needs.
    for (double t = 0; t < seconds; t += session.Options().dt) session.Frame(session.Options().dt);
  }
  // Reads the file from disk, and tests call it while the session is still alive, so it shows what
  // the game has written by then and not what closing it would add.
  nlohmann::json SavedPrefs() const { return nlohmann::json::parse(testing::ScratchDir::Read(save_ / "prefs.json")); }

  testing::ScratchDir save_;
  ScopedLogCapture log_;
};

TEST_F(DeviceSession, SlowRunSwitchesToLowQualityAndStoresIt) {
  struct Case {
    const char* what;
    double dt;
    bool slow;
    bool switched;
  } cases[] = {
      {"14 frames per second", 0.0714, false, true},
      {"--slow at 60 frames per second", 1.0 / 60.0, true, true},
      {"60 frames per second", 1.0 / 60.0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this a level saved by the case before would decide this one.
    std::filesystem::remove(save_ / "prefs.json");
    LaunchOptions options = Options(c.dt);
    options.slow = c.slow;
    GameSession session(options);
    DataErrors errors;
    ASSERT_TRUE(session.Boot(errors)) << errors.Joined();
    Run(session, 5.0);
    QualitySettings& quality = session.engine().quality();
    EXPECT_EQ(quality.Level(), c.switched ? 0 : 1);
    EXPECT_EQ(quality.TargetFrameRate(), c.switched ? 30 : 60);
    EXPECT_EQ(SavedPrefs().contains("QUALITYLEVEL"), c.switched);
    if (c.switched) {
      EXPECT_EQ(SavedPrefs()["QUALITYLEVEL"], 0);
    }
    // Expected in every case, which shows that the file was written: a missing QUALITYLEVEL then
    // means that nothing was stored, not that there was no save.
    EXPECT_EQ(SavedPrefs()["Tutorial"], 0);
  }
}

TEST_F(DeviceSession, PinnedQualityHoldsOnASlowRunAndIsNotSaved) {
  for (int pinned : {0, 1}) {
    SCOPED_TRACE("--quality " + std::to_string(pinned));
    std::filesystem::remove(save_ / "prefs.json");
    // A named string, because argv keeps a bare pointer into it while the command line is parsed.
    const std::string level = std::to_string(pinned);
    const char* argv[] = {"curbside", "--headless", "--quality", level.c_str()};
    ParsedCommandLine parsed = ParseCommandLine(4, argv);
    ASSERT_FALSE(parsed.exitCode.has_value()) << parsed.message;
    LaunchOptions options = Options(0.0714);
    // The pin comes through the real parser, but the other options stay those of the fixture, with
    // its scratch folder and slow step.
    options.quality = parsed.options.quality;
    GameSession session(options);
    DataErrors errors;
    ASSERT_TRUE(session.Boot(errors)) << errors.Joined();
    Run(session, 5.0);
    EXPECT_EQ(session.engine().quality().Level(), pinned);
    EXPECT_EQ(session.engine().quality().TargetFrameRate(), pinned == 0 ? 30 : 60);
    EXPECT_FALSE(SavedPrefs().contains("QUALITYLEVEL"));
  }
  // Checked after the loop, so it covers both runs.
  EXPECT_FALSE(log_->Contains("Check android quality"));
}

TEST_F(DeviceSession, QualityOutsideTheLevelsOrWithSlowIsRefused) {
  struct Case {
    std::vector<const char*> argv;
    const char* says;
  } cases[] = {
      {{"curbside", "--quality", "2"}, "--quality"},
      {{"curbside", "--quality", "-1"}, "--quality"},
      {{"curbside", "--quality", "low"}, "--quality"},
      {{"curbside", "--quality", "1", "--slow"}, "excludes"},
  };
  // Levels are 0 and 1, so 2 and -1 are refused like a word. The last case has a valid level but
  // joins it with --slow, and its message must speak of the conflict.
  for (const Case& c : cases) {
    ParsedCommandLine parsed = ParseCommandLine(static_cast<int>(c.argv.size()), c.argv.data());
    ASSERT_TRUE(parsed.exitCode.has_value()) << c.argv.back();
    EXPECT_EQ(*parsed.exitCode, 2);
    EXPECT_NE(parsed.message.find(c.says), std::string::npos) << parsed.message;
  }
}

TEST_F(DeviceSession, NextStartOfASwitchedDeviceIsLowAtOnceAndDoesNotWatch) {
  {
    // The inner block ends the first session before the next one boots from the same save folder.
    GameSession first(Options(0.0714));
    DataErrors errors;
    ASSERT_TRUE(first.Boot(errors)) << errors.Joined();
    Run(first, 5.0);
  }
  log_->Clear();
  // This run has the normal 60 frames per second, so its low level can come only from the store.
  // Three seconds are enough for a watch to have begun if there were one.
  GameSession next(Options());
  DataErrors errors;
  ASSERT_TRUE(next.Boot(errors)) << errors.Joined();
  Run(next, 3.0);
  EXPECT_EQ(next.engine().quality().Level(), 0);
  EXPECT_EQ(next.engine().quality().TargetFrameRate(), 30);
  EXPECT_EQ(log_->Count("Set low quality"), 1);
  EXPECT_FALSE(log_->Contains("Check android quality"));
}

TEST_F(DeviceSession, DeviceProfileShapesTheScreenAndRotatesAsOne) {
  LaunchOptions options = Options();
  options.device = "notch";
  GameSession session(options);
  DataErrors errors;
  ASSERT_TRUE(session.Boot(errors)) << errors.Joined();
  const Screen& screen = session.engine().screen();
  EXPECT_EQ(screen.Size(), glm::vec2(1080, 2340));
  // The insets are 63 at the start of y and 132 at its far end, leaving 2145 of 2340. After the
  // turn the same insets lie along x with the 132 first, so size, orientation and safe area must
  // change together.
  EXPECT_EQ(screen.SafeArea(), (PixelRect{0, 63, 1080, 2340 - 132 - 63}));

  session.Frame(options.dt);
  session.RotateDevice();
  EXPECT_EQ(screen.Size(), glm::vec2(2340, 1080));
  EXPECT_EQ(screen.Orientation(), ScreenOrientation::LandscapeLeft);
  EXPECT_EQ(screen.SafeArea(), (PixelRect{132, 0, 2340 - 132 - 63, 1080}));
  EXPECT_EQ(session.Device().name, "notch");

  // A second turn goes back to portrait and does not carry on to the other landscape.
  session.RotateDevice();
  EXPECT_EQ(screen.Size(), glm::vec2(1080, 2340));
  EXPECT_EQ(screen.SafeArea(), (PixelRect{0, 63, 1080, 2340 - 132 - 63}));
}

TEST_F(DeviceSession, HandCursorReplacesTheSystemCursorAndOutlivesAReload) {
  LaunchOptions options = Options();
  options.handCursor = true;
  GameSession session(options);
  DataErrors errors;
  ASSERT_TRUE(session.Boot(errors)) << errors.Joined();
  Run(session, 0.1);
  Engine& engine = session.engine();
  EXPECT_FALSE(engine.input().CursorVisible());
  // The cursor object lives in the persistent scene, so it must still be found there after the
  // frames that follow the reload request.
  engine.scenes().RequestReload();
  Run(session, 0.1);
  EXPECT_NE(engine.scenes().PersistentScene().Find("HandCursor/Hand"), nullptr);
}

TEST_F(DeviceSession, UnknownDeviceIsRefusedWithTheKnownNames) {
  const char* argv[] = {"curbside", "--headless", "--device", "watch"};
  ParsedCommandLine parsed = ParseCommandLine(4, argv);
  ASSERT_TRUE(parsed.exitCode.has_value());
  EXPECT_EQ(*parsed.exitCode, 2);
  EXPECT_NE(parsed.message.find("--device"), std::string::npos) << parsed.message;
  EXPECT_NE(parsed.message.find("unknown device 'watch'"), std::string::npos) << parsed.message;
  // The names are matched as one string, so adding or reordering a device profile means changing
  // this line too.
  EXPECT_NE(parsed.message.find("phone, notch, tablet, landscape, budget"), std::string::npos) << parsed.message;

  const char* good[] = {"curbside", "--headless", "--device", "tablet", "--slow", "--hand-cursor"};
  parsed = ParseCommandLine(6, good);
  // No exit code means that the program should go on and start; a refused command line carries 2.
  EXPECT_FALSE(parsed.exitCode.has_value()) << parsed.message;
  EXPECT_EQ(parsed.options.device, "tablet");
  EXPECT_TRUE(parsed.options.slow);
  EXPECT_TRUE(parsed.options.handCursor);
}

}  // namespace
}  // namespace curbside
