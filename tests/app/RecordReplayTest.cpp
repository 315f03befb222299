#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>

#include "support/ScratchDir.h"
#include "support/VirtualDisplay.h"

namespace curbside {
namespace {

using testing::Quoted;
using testing::ScratchDir;

std::string Source(const std::string& path) { return (std::filesystem::path(CURBSIDE_SOURCE_DIR) / path).string(); }

struct GameRun {
  // Stays -1 when the shell did not exit normally, a value no real exit status (0 to 255) can
  // equal.
  int status = -1;
  std::string out, err;
};

// The arguments are pasted into a shell command as they are, so callers have to quote the paths in
// them. Both output files are overwritten by the next call, which is why their text is read into
// the result at once.
GameRun Game(const ScratchDir& dir, const std::string& arguments) {
  const std::string command = Quoted(CURBSIDE_BINARY) + " --headless --data " + Quoted(Source("levels")) + " " +
                              arguments + " > " + Quoted((dir / "out.txt").string()) + " 2> " +
                              Quoted((dir / "err.txt").string());
  // std::system returns a wait status, not an exit code: on Linux an exit with 3 arrives as 768,
  // so it is unpacked before tests compare it.
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ScratchDir::Read(dir / "out.txt"),
          ScratchDir::Read(dir / "err.txt")};
}

class RecordReplayTest : public ::testing::Test {
 protected:
  // A scripted win of the one-bus level, recorded, with the state dumped at its end.
  void SetUp() override {
    ScratchDir::Write(dir_ / "win.script", "press start\nwait 1\ntap 1 0\nwait 1\ntap 2 0\nwait 6\nquit\n");
    const GameRun run = Game(dir_, "--save-dir " + Quoted((dir_ / "save").string()) + " --level-file " +
                                   Quoted(Source("tests/app/data/bot/OneBusWin.json")) + " --script " +
                                   Quoted((dir_ / "win.script").string()) + " --seed 12 --record " + ReplayPath() +
                                   " --dump-state " + Quoted((dir_ / "recorded.json").string()));
    // A fatal failure here keeps gtest from running the test body, so no test works on a recording
    // that was not made.
    ASSERT_EQ(run.status, 0) << run.err;
    recorded_ = nlohmann::json::parse(ScratchDir::Read(dir_ / "replay.json"));
  }
  std::string ReplayPath() const { return Quoted((dir_ / "replay.json").string()); }
  // The extra text directly follows the quoted path, so it has to begin with a space.
  GameRun Replayed(const std::string& extra = "") { return Game(dir_, "--replay " + ReplayPath() + extra); }
  // Edits to recorded_ change only memory; the game sees them once this has put them back into the
  // file that Replayed reads.
  void Rewrite(const nlohmann::json& replay) { ScratchDir::Write(dir_ / "replay.json", replay.dump(1)); }

  ScratchDir dir_;
  nlohmann::json recorded_;
};

TEST_F(RecordReplayTest, RecordedScriptedPlayReplaysToTheSameDump) {
  EXPECT_EQ(recorded_["outcome"], "Completed");
  EXPECT_EQ(recorded_["seed"], 12);
  EXPECT_TRUE(recorded_.contains("level_file"));
  const GameRun run = Replayed(" --dump-state " + Quoted((dir_ / "replayed.json").string()));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("Replay: Completed after"), std::string::npos) << run.out;
  // Compares the raw text of the two dumps, so even a difference in key order or number format
  // counts as a failure.
  EXPECT_EQ(ScratchDir::Read(dir_ / "replayed.json"), ScratchDir::Read(dir_ / "recorded.json"));
}

struct Edit {
  const char* name;
  void (*apply)(nlohmann::json& replay);
};

// Inherits the recording SetUp, so each edit is applied to a recording made afresh for its own
// test.
class EditedReplayTest : public RecordReplayTest, public ::testing::WithParamInterface<Edit> {};

// A replay whose play goes another way is refused with 3 and the frame where it parted.
TEST_P(EditedReplayTest, DivergingReplayIsRefusedWithExitThree) {
  GetParam().apply(recorded_);
  Rewrite(recorded_);
  const GameRun run = Replayed();
  EXPECT_EQ(run.status, 3) << run.out << run.err;
  EXPECT_NE(run.err.find("replay diverged at frame "), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Edits, EditedReplayTest,
    ::testing::Values(Edit{"AnotherSeed", [](nlohmann::json& r) { r["seed"] = 13; }},
                      Edit{"TapElsewhere",
                           [](nlohmann::json& r) {
                             // Iterates by reference, since changing copies would leave the replay
                             // as it was. Inputs without a mouse field, such as the scripted
                             // press, keep their values.
                             for (auto& input : r["inputs"])
                               if (input.contains("mouse")) input["x"] = 5.0;
                           }},
                      Edit{"OtherEnd", [](nlohmann::json& r) { r["digest"] = "0000000000000000"; }},
                      Edit{"AnotherLevel",
                           [](nlohmann::json& r) { r["level_file"]["handler"]["ObjectiveAmount"] = 400; }}),
    [](const ::testing::TestParamInfo<Edit>& info) { return std::string(info.param.name); });

// The line names the frame, the digest the recording has there and the one found instead.
TEST_F(RecordReplayTest, DivergenceLineNamesFrameAndBothDigests) {
  // The recording was made with seed 12, so its checkpoints no longer fit the play that 13
  // produces.
  recorded_["seed"] = 13;
  Rewrite(recorded_);
  const GameRun run = Replayed();
  std::smatch m;
  // Group 1 is the frame, 2 the expected digest and 3 the one found; digests must be exactly 16
  // lowercase hex digits.
  const std::regex line(R"(replay diverged at frame (\d+): expected digest ([0-9a-f]{16}), found ([0-9a-f]{16}))");
  ASSERT_TRUE(std::regex_search(run.err, m, line)) << run.err;
  EXPECT_NE(m[2], m[3]);
  const int frame = std::stoi(m[1]);
  // Stays false when no checkpoint has the reported frame as well as when its digest differs, so
  // the message must quote a real checkpoint.
  bool recordedThere = false;
  for (const auto& checkpoint : recorded_["checkpoints"])
    if (checkpoint["frame"] == frame) recordedThere = checkpoint["digest"] == m[2].str();
  EXPECT_TRUE(recordedThere) << "frame " << frame << " has digest " << m[2] << " in the recording";
}

TEST_F(RecordReplayTest, UnreadableReplayIsABadCommandLine) {
  // Replaces the fixture's recording with valid JSON that lacks a seed, so the refusal comes from
  // the field check and not from the JSON syntax.
  ScratchDir::Write(dir_ / "replay.json", R"({"format": 1, "level": "first/01"})");
  const GameRun run = Replayed();
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("replay.json: replay, field 'seed': missing"), std::string::npos) << run.err;
}

// The fault was reported under the level file's own path, which the replay only remembers.
TEST_F(RecordReplayTest, FaultOfTheEmbeddedLevelNamesTheReplayFile) {
  recorded_["level_file"]["rows"] = {"S Q", "F F"};
  Rewrite(recorded_);
  const GameRun run = Replayed();
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.err.find((dir_ / "replay.json").string() + ", field 'level_file': row 1, column 2: unknown token 'Q'"),
            std::string::npos)
      << run.err;
}

// A scripted play in which the first bus takes a group of twelve: four of them stand.
GameRun RecordStandingPlay(const ScratchDir& dir) {
  ScratchDir::Write(dir / "play.script", "press start\nwait 1\ntap 1 0\nwait 4\ntap 1 0\nwait 4\nquit\n");
  return Game(dir, "--save-dir " + Quoted((dir / "save").string()) + " --level-file " +
                       Quoted(Source("tests/app/data/replay/StandingRoom.json")) + " --script " +
                       Quoted((dir / "play.script").string()) + " --seed 5 --record " +
                       Quoted((dir / "replay.json").string()));
}

// Standing passengers' spots come from the decoration stream, which the level's seed starts
// again: a recording with standing passengers replays draw for draw.
TEST(StandingPassengersReplay, ReplaysAsRecorded) {
  ScratchDir dir;
  const GameRun recorded = RecordStandingPlay(dir);
  ASSERT_EQ(recorded.status, 0) << recorded.err;
  EXPECT_EQ(nlohmann::json::parse(ScratchDir::Read(dir / "replay.json"))["format"], 2);
  const GameRun run = Game(dir, "--replay " + Quoted((dir / "replay.json").string()));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("as recorded"), std::string::npos) << run.out;
  EXPECT_EQ(run.err.find("field 'format'"), std::string::npos) << run.err;
}

// The same play recorded by the game of replay format 1, when the standing passengers drew from
// the shared stream: it still plays, says at the start why it will part, and parts where the
// first passengers stand, with the reason on the divergence line.
TEST(StandingPassengersReplay, FormatOneRecordingWarnsAndItsDivergenceIsSaidToBeExpected) {
  ScratchDir dir;
  const std::string file = (dir / "old.replay.json").string();
  ScratchDir::Write(file, ScratchDir::Read(Source("tests/app/data/replay/StandingRoomFormat1.replay.json")));
  const GameRun run = Game(dir, "--replay " + Quoted(file));
  EXPECT_EQ(run.status, 3) << run.out << run.err;
  EXPECT_NE(run.err.find(file + ": replay, field 'format': recorded in replay format 1"), std::string::npos) << run.err;
  std::smatch m;
  const std::regex line(R"(replay diverged at frame (\d+): .*differs: where passengers stand.*)"
                        R"(recorded in replay format 1, whose draws this game no longer takes: expected)");
  ASSERT_TRUE(std::regex_search(run.err, m, line)) << run.err;
  // Until the group boards the old draws are the new ones: the play agrees past the first tap.
  const auto recorded = nlohmann::json::parse(ScratchDir::Read(file));
  int firstTap = 0;
  for (const auto& input : recorded["inputs"])
    if (input.contains("mouse") && firstTap == 0) firstTap = input["frame"].get<int>();
  ASSERT_GT(firstTap, 0);
  EXPECT_GT(std::stoi(m[1]), firstTap);
}

// A level file from a pipe was read a second time for the replay, and the replay held none.
TEST(RecordFromAPipe, ReplayHoldsTheLevelFileReadOnce) {
  ScratchDir dir;
  const std::string level = Source("tests/app/data/bot/OneBusWin.json");
  const std::string command = "cat " + Quoted(level) + " | " + Quoted(CURBSIDE_BINARY) + " --headless --data " +
                              Quoted(Source("levels")) + " --save-dir " + Quoted((dir / "save").string()) +
                              " --level-file /dev/stdin --bot --record " + Quoted((dir / "replay.json").string()) +
                              " > /dev/null 2> " + Quoted((dir / "err.txt").string());
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ScratchDir::Read(dir / "err.txt");
  const auto replay = nlohmann::json::parse(ScratchDir::Read(dir / "replay.json"));
  EXPECT_EQ(replay["level_file"], nlohmann::json::parse(ScratchDir::Read(level)));
}

// A headless run with a save directory reports to analytics.ndjson there, as the window does.
TEST(HeadlessAnalyticsTest, SaveDirGetsTheAnalyticsFile) {
  ScratchDir dir;
  const GameRun run = Game(dir, "--save-dir " + Quoted((dir / "save").string()) + " --level-file " +
                                Quoted(Source("tests/app/data/bot/OneBusWin.json")) + " --bot");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string lines = ScratchDir::Read(dir / "save" / "analytics.ndjson");
  // The search is on raw text, so it also relies on the file being written without a space after
  // the colon.
  EXPECT_NE(lines.find(R"("event":"game_started")"), std::string::npos) << lines;
  EXPECT_NE(lines.find(R"("event":"game_finished")"), std::string::npos) << lines;
}

}  // namespace
}  // namespace curbside
