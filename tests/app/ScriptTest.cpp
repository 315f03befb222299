/*
 * Tests the text scripts that drive a game, first the parsing and then the playing. ParseScript
 * turns text into a list of actions, or into errors that carry the file name and line. The
 * fixture's Play hands such a list to a ScriptRunner, which acts through a ScriptTargets before
 * each frame of a headless session. The targets are either those of the game or a small class that
 * just counts questions. Play needs a session that has been booted, and it can be called again on
 * the same one.
 */
#include "app/Script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameScriptTargets.h"
#include "app/GameSession.h"
#include "app/LaunchOptions.h"
#include "app/ScriptRunner.h"
#include "device/SafeAreaHelper.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "support/GameHarness.h"
#include "support/ScratchDir.h"

namespace curbside {
namespace {

using Kind = ScriptAction::Kind;

TEST(ScriptParseTest, EachActionReadsItsArguments) {
  const std::string text =
      "wait 0.5\n"
      "frames 3   # a comment\n"
      "\n"
      "press start\n"
      "tap 2 -1\n"
      "tap-screen 10.5 20\n"
      "key escape\n"
      "screenshot shot.png\n"
      "rotate\n"
      "settle\n"
      "quit\n";
  std::vector<ScriptAction> actions;
  DataErrors errors;
  ASSERT_TRUE(ParseScript(text, "s.txt", actions, errors)) << errors.Joined();
  // Eleven lines give ten actions: the blank line makes none, and the comment after "frames 3" is
  // dropped. The count is asserted because the checks below index the list.
  ASSERT_EQ(actions.size(), 10u);
  const Kind kinds[] = {Kind::Wait, Kind::Frames, Kind::Press, Kind::Tap, Kind::TapScreen,
                        Kind::Key,  Kind::Screenshot, Kind::Rotate, Kind::Settle, Kind::Quit};
  for (std::size_t i = 0; i < actions.size(); ++i) EXPECT_EQ(actions[i].kind, kinds[i]) << "action " << i;
  EXPECT_DOUBLE_EQ(actions[0].number, 0.5);
  EXPECT_DOUBLE_EQ(actions[1].number, 3);
  EXPECT_EQ(actions[2].text, "start");
  EXPECT_EQ(actions[3].x, 2);
  EXPECT_EQ(actions[3].y, -1);
  EXPECT_FLOAT_EQ(actions[4].px, 10.5f);
  EXPECT_FLOAT_EQ(actions[4].py, 20.0f);
  EXPECT_EQ(actions[6].text, "shot.png");
  // Index 7 is "rotate", the eighth action but on the ninth line of the text.
  EXPECT_EQ(actions[7].line, 9);  // blank lines still count
}

TEST(ScriptParseTest, BadLinesNameTheFileAndLine) {
  // Each line is placed after a valid "wait 1", hence the 2 in every message. 2147483647 would fit
  // an int but lies above the limit of 1000000000.
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      {"wait -1", "s.txt:2: wait needs a number of seconds >= 0"},
      {"frames 1.5", "s.txt:2: frames needs a whole number from 0 to 1000000000"},
      {"frames 2147483647", "s.txt:2: frames needs a whole number from 0 to 1000000000"},
      {"press", "s.txt:2: press needs a button operation"},
      {"tap 1", "s.txt:2: tap needs a grid cell X Y (whole numbers)"},
      {"key enter", "s.txt:2: key supports: escape"},
      {"rotate left", "s.txt:2: unexpected text after 'rotate'"},
      {"turn", "s.txt:2: unknown action 'turn'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<ScriptAction> actions;
    DataErrors errors;
    EXPECT_FALSE(ParseScript(std::string("wait 1\n") + c.line + "\n", "s.txt", actions, errors));
    ASSERT_EQ(errors.Messages().size(), 1u);
    EXPECT_EQ(errors.Messages()[0], c.message);
  }
}

// A headless game on the notch phone, played from a script as `--headless --script` plays it.
class ScriptRotateTest : public ::testing::Test {
 protected:
  // The shared state is reached without an object and so is not tied to one session. It is reset
  // before the session is made and again in the destructor, so that the turned notch phone of one
  // test does not carry over into the next.
  ScriptRotateTest() {
    SafeAreaHelper::ResetSharedState();
    LaunchOptions options = testing::GameHarness::HeadlessOptions(save_.Path());
    options.device = "notch";
    session_ = std::make_unique<GameSession>(options);
  }
  ~ScriptRotateTest() override { SafeAreaHelper::ResetSharedState(); }

  // Runs the script to its end (at most `maxFrames` frames); false when it did not end.
  bool Play(const std::string& script, ScriptTargets& targets, int maxFrames = 120) {
    std::vector<ScriptAction> actions;
    DataErrors errors;
    if (!ParseScript(script, "rotate.txt", actions, errors)) {
      ADD_FAILURE() << errors.Joined();
      return false;
    }
    ScriptRunner runner(std::move(actions), 0.0);
    // The runner acts first and the frame follows, so an action takes effect in the frame right
    // after it. BeforeFrame returning false means the script is over, and no further frame is run.
    // With a limit of 120 it is asked at most 120 times; a script that would report its end on the
    // next call counts as not ended.
    for (int i = 0; i < maxFrames; ++i) {
      if (!runner.BeforeFrame(session_->engine(), targets)) return true;
      session_->Frame(1.0 / 60.0);
    }
    return false;
  }

  // Members are destroyed in reverse order: the session goes first, while the log capture and its
  // save folder still exist.
  testing::ScratchDir save_;
  ScopedLogCapture log_;
  std::unique_ptr<GameSession> session_;
};

TEST_F(ScriptRotateTest, RotateTurnsTheDeviceAndTurnsItBackOnTheSecondTime) {
  DataErrors errors;
  ASSERT_TRUE(session_->Boot(errors)) << errors.Joined();
  GameScriptTargets targets(session_->engine(), session_.get());
  // A reference, so the checks below read the state after each Play, not a copy from before.
  const Screen& screen = session_->engine().screen();

  ASSERT_TRUE(Play("frames 2\nrotate\nframes 1\n", targets));
  EXPECT_EQ(screen.Orientation(), ScreenOrientation::LandscapeLeft);
  EXPECT_EQ(screen.Size(), glm::vec2(2340, 1080));
  EXPECT_EQ(session_->Device().orientation, ScreenOrientation::LandscapeLeft);  // the session's device turned

  // A new runner on the same session: the device is still in landscape from the first script, and
  // the same action now has to bring it back.
  ASSERT_TRUE(Play("rotate\nframes 1\n", targets));
  EXPECT_EQ(screen.Orientation(), ScreenOrientation::Portrait);
  // In portrait the screen is 1080 by 2340. With 63 pixels kept free at one end and 132 at the
  // other, the safe area is 2145 high.
  EXPECT_EQ(screen.SafeArea(), (PixelRect{0, 63, 1080, 2340 - 132 - 63}));
  EXPECT_FALSE(log_->Contains("rotate:"));
}

TEST_F(ScriptRotateTest, RotateWithoutADeviceToTurnWarnsAndPlaysOn) {
  DataErrors errors;
  ASSERT_TRUE(session_->Boot(errors)) << errors.Joined();
  GameScriptTargets targets(session_->engine());  // no session: nothing to turn
  ASSERT_TRUE(Play("rotate\nframes 1\n", targets));
  EXPECT_EQ(session_->engine().screen().Orientation(), ScreenOrientation::Portrait);
  EXPECT_TRUE(log_->Contains(LogLevel::Warning, "script line 1: rotate: no device to turn"));
}

// settle holds the script until the board has been quiet for three frames in a row, as the bot
// waits before a tap; a board that never settles lets the script go on after its limit.
class QuietAfter final : public ScriptTargets {
 public:
  explicit QuietAfter(int frames) : quietFrom_(frames) {}
  std::optional<glm::vec2> ScreenPointOfCell(int, int) override { return std::nullopt; }
  bool PressButton(const std::string&) override {
    // Notes how many times the board had been asked about when the press came; -1 means that no
    // press came.
    pressedAt_ = asked_;
    return true;
  }
  bool Screenshot(const std::string&) override { return false; }
  bool RotateDevice() override { return false; }
  // Counts the question before answering it. With quietFrom_ at 5, questions 1 to 5 get false and
  // the sixth is the first to get true, so the third quiet answer in a row is number 8.
  bool BoardQuiet() override { return ++asked_ > quietFrom_; }
  int pressedAt_ = -1;

 private:
  int quietFrom_;
  int asked_ = 0;
};

TEST_F(ScriptRotateTest, SettleWaitsForThreeQuietFramesOrItsLimit) {
  DataErrors errors;
  ASSERT_TRUE(session_->Boot(errors)) << errors.Joined();
  QuietAfter soon(5);
  ASSERT_TRUE(Play("settle\npress start\n", soon));
  EXPECT_EQ(soon.pressedAt_, 8);  // asked 5 times while busy, then 3 quiet frames
  QuietAfter never(1000000);
  // This board would turn quiet only after a million questions, so the press can come only from
  // the limit. The frame budget is that limit at 60 frames a second, plus 10 to spare for the
  // press and the end of the script.
  ASSERT_TRUE(Play("settle\npress start\n", never, static_cast<int>(ScriptAction::kSettleSeconds * 60) + 10));
  EXPECT_GT(never.pressedAt_, 0);
}

}  // namespace
}  // namespace curbside
