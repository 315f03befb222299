#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <map>
#include <set>
#include <sstream>

#include "designer/DesignerTestSupport.h"

namespace curbside {
namespace {

using testing::DesignerLevel;
using testing::GameDataDir;
using testing::Quoted;
using testing::RunGame;
using testing::ScratchDir;

// OneBus comes first, and the tests that look at the first level or the first CSV row rely on that
// order.
std::string TwoSmallLevels() {
  return Quoted(DesignerLevel("OneBus.json").string()) + " " + Quoted(DesignerLevel("TwoBuses.json").string());
}

// A newline at the end of the text adds no empty last line, so the size is the number of rows
// written.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The numbers follow from the arguments alone: one worker or several, the same bytes. The
// random bot loses some plays of these levels, so the causes have something to add up.
TEST(SimulateCommandTest, OneJobAndSeveralJobsWriteTheSameJsonAndCsv) {
  ScratchDir dir;
  const std::string common = "simulate --data " + Quoted(GameDataDir()) + " " + TwoSmallLevels() +
                             " --plays 6 --seed 1 --bot random";
  const auto one = RunGame(dir, common + " --jobs 1 --json " + Quoted((dir / "1.json").string()) + " --csv " +
                                    Quoted((dir / "1.csv").string()));
  ASSERT_EQ(one.status, 0) << one.err;
  const auto several = RunGame(dir, common + " --jobs 3 --json " + Quoted((dir / "3.json").string()) + " --csv " +
                                        Quoted((dir / "3.csv").string()));
  ASSERT_EQ(several.status, 0) << several.err;
  // The date of the run aside.
  auto json = nlohmann::json::parse(ScratchDir::Read(dir / "1.json"));
  auto other = nlohmann::json::parse(ScratchDir::Read(dir / "3.json"));
  EXPECT_FALSE(json.value("date", "").empty());
  json.erase("date");
  other.erase("date");
  EXPECT_EQ(json.dump(), other.dump());
  EXPECT_EQ(ScratchDir::Read(dir / "1.csv"), ScratchDir::Read(dir / "3.csv"));

  EXPECT_EQ(json["bot"], "random");
  EXPECT_EQ(json["plays"], 6);
  ASSERT_EQ(json["levels"].size(), 2u);
  EXPECT_EQ(json["levels"][0]["level"], DesignerLevel("OneBus.json").string());
  long losses = 0;
  for (const auto& level : json["levels"]) {
    EXPECT_EQ(level["plays"], 6);
    EXPECT_LE(level["wins"].get<int>(), 6);
    long causes = 0;
    for (const auto& [cause, count] : level["failures"].items()) causes += count.get<long>();
    EXPECT_EQ(causes, 6 - level["wins"].get<long>()) << level.dump();
    EXPECT_LE(level["win_rate_low"].get<double>(), level["win_rate"].get<double>());
    EXPECT_GE(level["win_rate_high"].get<double>(), level["win_rate"].get<double>());
    losses += causes;
  }
  EXPECT_GT(losses, 0) << "the fixture should lose some plays to the random bot";

  const auto rows = Lines(ScratchDir::Read(dir / "1.csv"));
  ASSERT_EQ(rows.size(), 13u);
  EXPECT_EQ(rows[0],
            "level,seed,bot,outcome,moves_left,taps,game_seconds,failure_cause,fail_safes,bot_seed,choices,wasted_taps,"
            "dock_filled");
  EXPECT_EQ(rows[1].rfind(DesignerLevel("OneBus.json").string() + ",", 0), 0u) << rows[1];
  EXPECT_NE(rows[1].find(",random,"), std::string::npos) << rows[1];
  // The table names both levels.
  EXPECT_NE(one.out.find("TwoBuses.json"), std::string::npos) << one.out;
}

// Another bot plays another game on the same seeds.
TEST(SimulateCommandTest, TheBotsPlayDifferently) {
  ScratchDir dir;
  // No seed is given, so both runs use the same default seeds and only the bot differs.
  const std::string common =
      "simulate --data " + Quoted(GameDataDir()) + " " + TwoSmallLevels() + " --plays 6 --jobs 2 --csv ";
  ASSERT_EQ(RunGame(dir, common + Quoted((dir / "greedy.csv").string()) + " --bot greedy").status, 0);
  ASSERT_EQ(RunGame(dir, common + Quoted((dir / "random.csv").string()) + " --bot random").status, 0);
  auto greedy = ScratchDir::Read(dir / "greedy.csv");
  auto random = ScratchDir::Read(dir / "random.csv");
  EXPECT_NE(greedy.find(",greedy,"), std::string::npos);
  // The bot's name is a column of its own and would make the files differ by itself. It is cut out
  // first, so that "OneBus.json,1,greedy,Failed" becomes "OneBus.json,1,Failed" and only the
  // play's own figures are compared.
  for (auto* text : {&greedy, &random}) {
    for (const char* bot : {",greedy,", ",random,"})
      for (std::size_t at; (at = text->find(bot)) != std::string::npos;) text->replace(at, std::strlen(bot), ",");
  }
  EXPECT_NE(greedy, random);
}

// A play past the time limit ends as a timeout, is reported with its seed and replay, and the
// rest of the simulation still runs.
TEST(SimulateCommandTest, PlaysPastTheTimeLimitAreReportedAndTheRunGoesOn) {
  ScratchDir dir;
  const auto run = RunGame(dir, "simulate --data " + Quoted(GameDataDir()) + " " +
                                    Quoted(DesignerLevel("TwoBuses.json").string()) +
                                    " --plays 3 --jobs 2 --time-limit 1 --keep-replays " +
                                    Quoted((dir / "replays").string()) + " --csv " + Quoted((dir / "plays.csv").string()));
  EXPECT_EQ(run.status, 0) << run.err;
  const auto rows = Lines(ScratchDir::Read(dir / "plays.csv"));
  ASSERT_EQ(rows.size(), 4u);
  for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_NE(rows[i].find(",Timeout,"), std::string::npos) << rows[i];
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const std::size_t at = rows[i].find(',') + 1;
    const std::string seed = rows[i].substr(at, rows[i].find(',', at) - at);
    const std::string replay = "TwoBuses.json-" + seed + ".replay.json";
    EXPECT_NE(run.err.find("seed " + seed + " ran past 1 game seconds"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(replay), std::string::npos) << run.err;
  }
}

// The report is one page that needs nothing else: the curve and the spread drawn inline, each
// level named in the table.
TEST(SimulateCommandTest, ReportIsOneSelfContainedPage) {
  ScratchDir dir;
  const auto run = RunGame(dir, "simulate --data " + Quoted(GameDataDir()) + " " + TwoSmallLevels() +
                                    " --plays 2 --jobs 2 --report " + Quoted((dir / "report.html").string()));
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string html = ScratchDir::Read(dir / "report.html");
  EXPECT_EQ(html.rfind("<!doctype html>", 0), 0u);
  std::size_t charts = 0;
  for (std::size_t at = 0; (at = html.find("<svg", at)) != std::string::npos; ++at) ++charts;
  EXPECT_EQ(charts, 2u);
  EXPECT_NE(html.find("<polyline"), std::string::npos);
  EXPECT_NE(html.find("<td>" + DesignerLevel("TwoBuses.json").string() + "</td>"), std::string::npos);
  // Where it came from: the build, the date, and the hash of each level's file.
  EXPECT_NE(html.find("build "), std::string::npos);
  EXPECT_NE(html.find(" UTC"), std::string::npos);
  const auto json = RunGame(dir, "simulate --data " + Quoted(GameDataDir()) + " " + TwoSmallLevels() +
                                     " --plays 1 --jobs 2 --json " + Quoted((dir / "run.json").string()));
  const std::string hash = nlohmann::json::parse(ScratchDir::Read(dir / "run.json"))["levels"][0]["hash"];
  EXPECT_EQ(hash.size(), 16u);
  EXPECT_NE(html.find("<code>" + hash + "</code>"), std::string::npos);
  for (const char* outside : {"http:", "https:", "src=", "href=", "@import", "url("})
    EXPECT_EQ(html.find(outside), std::string::npos) << outside;
}

// Several bots make a ladder over the same levels; on a fixed board every play has the board's
// seed and only the bots' choices differ; --keep won keeps the won plays' replays alone.
TEST(SimulateCommandTest, LadderOnAFixedBoardKeepsTheReplaysAsked) {
  ScratchDir dir;
  const auto run = RunGame(dir, "simulate --data " + Quoted(GameDataDir()) + " " +
                                    Quoted(DesignerLevel("OneBus.json").string()) +
                                    " --plays 4 --jobs 2 --bot greedy,random --board-seed 7 --keep won --keep-replays " +
                                    Quoted((dir / "won").string()) + " --csv " + Quoted((dir / "plays.csv").string()) +
                                    " --json " + Quoted((dir / "run.json").string()));
  ASSERT_EQ(run.status, 0) << run.err;
  const auto json = nlohmann::json::parse(ScratchDir::Read(dir / "run.json"));
  ASSERT_EQ(json["runs"].size(), 2u) << json.dump();
  EXPECT_EQ(json["runs"][0]["bot"], "greedy");
  EXPECT_EQ(json["runs"][1]["bot"], "random");
  ASSERT_EQ(json["ladder"].size(), 1u);
  EXPECT_TRUE(json["ladder"][0]["ladder_holds"].is_boolean());
  EXPECT_NE(run.out.find("ladder"), std::string::npos) << run.out;
  std::set<std::string> botSeeds;
  std::size_t won = 0;
  const auto rows = Lines(ScratchDir::Read(dir / "plays.csv"));
  ASSERT_EQ(rows.size(), 9u);
  for (std::size_t i = 1; i < rows.size(); ++i) {
    std::vector<std::string> field;
    std::istringstream in(rows[i]);
    for (std::string f; std::getline(in, f, ',');) field.push_back(f);
    EXPECT_EQ(field[1], "7") << rows[i];
    botSeeds.insert(field[9]);
    won += field[3] == "Completed";
  }
  EXPECT_EQ(botSeeds.size(), 4u);
  std::size_t kept = 0;
  if (std::filesystem::exists(dir / "won"))
    for (const auto& entry : std::filesystem::directory_iterator(dir / "won")) {
      ++kept;
      EXPECT_EQ(nlohmann::json::parse(ScratchDir::Read(entry.path()))["outcome"], "Completed") << entry.path();
    }
  EXPECT_EQ(kept, won);
}

// Play i of two levels has two seeds, so one lucky seed is not lucky everywhere; a file that is
// a level of the data plays at its place there, and a file of its own with a streak plays where
// the streak rule applies.
TEST(SimulateCommandTest, SeedsDifferPerLevelAndFilesPlayAtTheirPlace) {
  ScratchDir dir;
  const std::string dataLevel = (std::filesystem::path(GameDataDir()) / "first" / "03.json").string();
  const auto run = RunGame(dir, "simulate --data " + Quoted(GameDataDir()) + " " + Quoted(dataLevel) + " " +
                                    Quoted(DesignerLevel("OneBus.json").string()) +
                                    " --plays 1 --jobs 2 --streak 5 --keep all --keep-replays " +
                                    Quoted((dir / "all").string()) + " --csv " + Quoted((dir / "plays.csv").string()));
  ASSERT_EQ(run.status, 0) << run.err;
  const auto rows = Lines(ScratchDir::Read(dir / "plays.csv"));
  ASSERT_EQ(rows.size(), 3u);
  const auto seedOf = [](const std::string& row) {
    const std::size_t at = row.find(',') + 1;
    return row.substr(at, row.find(',', at) - at);
  };
  EXPECT_NE(seedOf(rows[1]), seedOf(rows[2]));
  std::map<std::string, nlohmann::json> progression;
  for (const auto& entry : std::filesystem::directory_iterator(dir / "all")) {
    const auto replay = nlohmann::json::parse(ScratchDir::Read(entry.path()));
    progression[replay["level"].get<std::string>()] =
        nlohmann::json::parse(replay["records"]["Progression"].get<std::string>());
  }
  ASSERT_EQ(progression.size(), 2u);
  EXPECT_EQ(progression[dataLevel]["CurrentLevel"], 2);
  EXPECT_EQ(progression[DesignerLevel("OneBus.json").string()]["CurrentLevel"], 21);
  EXPECT_EQ(progression[DesignerLevel("OneBus.json").string()]["WinStreak"], 5);
}

// On the rules model the players that think join the ladder: the solver wins at least the seeds
// the built-in bot wins, and the measures judge a level with no choice at all as failing.
TEST(SimulateCommandTest, ThinkersJoinTheLadderAndALevelWithoutChoiceFails) {
  ScratchDir dir;
  const auto run = RunGame(dir, "simulate --data " + Quoted(GameDataDir()) + " " +
                                    Quoted(DesignerLevel("OneColumn.json").string()) + " " +
                                    Quoted(DesignerLevel("TwoBuses.json").string()) +
                                    " --engine rules --plays 8 --jobs 2 --bot solver,planner:20,greedy,random --json " +
                                    Quoted((dir / "run.json").string()));
  ASSERT_EQ(run.status, 0) << run.err;
  const auto json = nlohmann::json::parse(ScratchDir::Read(dir / "run.json"));
  ASSERT_EQ(json["runs"].size(), 4u);
  EXPECT_EQ(json["bots"], nlohmann::json({"solver:20000", "planner:20", "greedy", "random"}));
  for (std::size_t level = 0; level < 2; ++level) {
    EXPECT_GE(json["runs"][0]["levels"][level]["wins"].get<int>(), json["runs"][2]["levels"][level]["wins"].get<int>());
    EXPECT_TRUE(json["ladder"][level]["ladder_holds"].get<bool>()) << json["ladder"][level].dump();
  }
  const auto& oneColumn = json["runs"][2]["levels"][0];
  EXPECT_DOUBLE_EQ(oneColumn["choices_per_tap"].get<double>(), 1.0);
  const auto& verdict = json["ladder"][0]["verdict"];
  EXPECT_FALSE(verdict["met"].get<bool>());
  EXPECT_NE(verdict["misses"].dump().find("choices per tap 1.00 below 1.50"), std::string::npos) << verdict.dump();
  EXPECT_GT(json["runs"][2]["levels"][1]["choices_per_tap"].get<double>(), 1.5);
}

// A board larger than the rules model holds loads in the game, but the model cannot play it:
// it was counted as plays that won nothing, with no word of why.
TEST(SimulateCommandTest, ALevelTheModelCannotHoldIsRefusedBeforeAnyPlay) {
  ScratchDir dir;
  const std::string row = "\"S S S S S S S S S S S S S\"";  // 13 columns
  std::string board;
  for (int y = 0; y < 21; ++y) board += row + ", ";
  board += "\"F F F F F F F F F F F F F\"";
  const auto level = dir / "Wide.json";
  ScratchDir::Write(level, R"({"name": "Wide", "handler": {"ItemTypes": 3}, "rows": [)" + board + "]}");
  for (const std::string how : {" --engine rules --bot greedy", " --bot planner:5"}) {
    const auto run = RunGame(dir, "simulate --data " + Quoted(GameDataDir()) + " " + Quoted(level.string()) +
                                      " --plays 2 --jobs 1" + how);
    EXPECT_EQ(run.status, 1) << how;
    EXPECT_NE(run.err.find("simulate: " + level.string() + ": the rules model cannot play this level: "),
              std::string::npos)
        << how << ": " << run.err;
  }
}

// Two runs of two versions of a level, side by side in one report.
TEST(SimulateCommandTest, CompareDrawsTwoRunsInOneReport) {
  ScratchDir dir;
  for (const char* name : {"OneBus", "TwoBuses"})
    ASSERT_EQ(RunGame(dir, "simulate --data " + Quoted(GameDataDir()) + " " +
                               Quoted(DesignerLevel(std::string(name) + ".json").string()) + " --plays 3 --jobs 2 --json " +
                               Quoted((dir / (std::string(name) + ".json")).string()))
                  .status,
              0);
  const auto run = RunGame(dir, "simulate --compare " + Quoted((dir / "OneBus.json").string()) + " " +
                                    Quoted((dir / "TwoBuses.json").string()) + " --report " +
                                    Quoted((dir / "compare.html").string()));
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string html = ScratchDir::Read(dir / "compare.html");
  EXPECT_NE(html.find("two runs compared"), std::string::npos);
  EXPECT_NE(html.find("A greedy"), std::string::npos);
  EXPECT_NE(html.find("B greedy"), std::string::npos);
  EXPECT_NE(html.find("points"), std::string::npos) << "the change of win rate";
  EXPECT_EQ(RunGame(dir, "simulate --compare " + Quoted((dir / "OneBus.json").string()) + " " +
                             Quoted(DesignerLevel("OneBus.json").string()) + " --report " +
                             Quoted((dir / "bad.html").string()))
                .status,
            1)
      << "a level file is no simulate JSON";
}

// Every lost play leaves its replay, and the replay plays the same game again in a fresh
// process: the worker's earlier plays left nothing behind in it. LastMoveLost.json is lost by
// every play (one move, three lone stacks of four for a bus of eight); seeds follow the file's
// path, so a level that only may be lost could be won by every seed in another checkout.
TEST(SimulateCommandTest, KeptReplaysOfLostPlaysReplayAsRecorded) {
  ScratchDir dir;
  const auto run = RunGame(dir, "simulate --data " + Quoted(GameDataDir()) + " " +
                                    Quoted(DesignerLevel("LastMoveLost.json").string()) +
                                    " --plays 8 --jobs 2 --bot random --keep-replays " +
                                    Quoted((dir / "replays").string()) + " --csv " + Quoted((dir / "plays.csv").string()));
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> lost;
  for (const std::string& row : Lines(ScratchDir::Read(dir / "plays.csv")))
    if (row.find(",Failed,") != std::string::npos) {
      const std::size_t seed = row.find(',') + 1;
      lost.push_back(row.substr(seed, row.find(',', seed) - seed));
    }
  ASSERT_FALSE(lost.empty());
  std::vector<std::filesystem::path> kept;
  for (const auto& entry : std::filesystem::directory_iterator(dir / "replays")) kept.push_back(entry.path());
  EXPECT_EQ(kept.size(), lost.size());
  for (const std::string& seed : lost) {
    const auto replay = std::find_if(kept.begin(), kept.end(), [&](const auto& path) {
      const std::string name = path.filename().string();
      return name.find("LastMoveLost.json-" + seed + ".replay.json") != std::string::npos;
    });
    ASSERT_NE(replay, kept.end()) << "no replay for seed " << seed;
    const auto again = RunGame(dir, "--headless --data " + Quoted(GameDataDir()) + " --replay " + Quoted(replay->string()));
    EXPECT_EQ(again.status, 0) << *replay << "\n" << again.err;
    EXPECT_NE(again.out.find("Replay: Failed after"), std::string::npos) << again.out;
  }
}

// Ctrl-C stops the workers at once; the table and the files show the plays measured by then.
TEST(SimulateCommandTest, InterruptStopsTheWorkersAndReportsWhatWasMeasured) {
  ScratchDir dir;
  // The command is put together here, not by RunGame, because it must run in the background to be
  // sent a signal. The number of plays is far more than can finish before that.
  const std::string simulate = Quoted(CURBSIDE_BINARY) + " simulate --data " + Quoted(GameDataDir()) + " " +
                               Quoted(DesignerLevel("TwoBuses.json").string()) + " --plays 100000 --jobs 2 --json " +
                               Quoted((dir / "partial.json").string()) + " > " + Quoted((dir / "out.txt").string()) +
                               " 2> " + Quoted((dir / "err.txt").string());
  // A job started with & ignores SIGINT until simulate sets its handler up, and a slow start (a
  // sanitizer build on a busy machine) can take longer than the first wait: Ctrl-C again until
  // it stops (for two minutes at most).
  const std::string script = simulate + " & pid=$!; sleep 3; i=0; " +
                             "while [ $i -lt 120 ] && kill -INT $pid 2> /dev/null; do i=$((i + 1)); sleep 1; done; " +
                             "wait $pid; echo $? > " + Quoted((dir / "status.txt").string());
  // This is the status of the shell, whose last command is an echo; that of simulate is read from
  // status.txt.
  ASSERT_EQ(std::system(("sh -c " + Quoted(script)).c_str()), 0);
  // By the shell's convention, 130 is 128 plus 2, the number of SIGINT.
  EXPECT_EQ(ScratchDir::Read(dir / "status.txt"), "130\n") << ScratchDir::Read(dir / "err.txt");
  EXPECT_NE(ScratchDir::Read(dir / "err.txt").find("simulate: stopped"), std::string::npos);
  EXPECT_NE(ScratchDir::Read(dir / "out.txt").find("TwoBuses.json"), std::string::npos);
  // Parsing also shows that the interrupted run wrote a whole JSON document, not a cut-off one.
  const auto json = nlohmann::json::parse(ScratchDir::Read(dir / "partial.json"));
  EXPECT_LT(json["levels"][0]["plays"].get<int>(), 100000);
}

// Arguments after simulate, and a piece of text the error output must contain: the option or file
// at fault.
struct BadCommand {
  const char* arguments;
  const char* complaint;
};

class SimulateBadCommandTest : public ::testing::TestWithParam<BadCommand> {};

TEST_P(SimulateBadCommandTest, IsRefusedWithExitTwo) {
  ScratchDir dir;
  const auto run = RunGame(dir, std::string("simulate ") + GetParam().arguments);
  EXPECT_EQ(run.status, 2) << run.err;
  EXPECT_NE(run.err.find(GetParam().complaint), std::string::npos) << run.err;
}

// The seed case is about the sum: 2147483647 fits in 32 bits, but the second play would need
// 2147483648.
INSTANTIATE_TEST_SUITE_P(Arguments, SimulateBadCommandTest,
                         ::testing::Values(BadCommand{"--plays 0", "--plays"}, BadCommand{"--bot clever", "--bot"},
                                           BadCommand{"--mistakes 1.5", "--mistakes"},
                                           BadCommand{"--jobs 0", "--jobs"},
                                           BadCommand{"no-such-level.json", "no-such-level.json"},
                                           BadCommand{"--seed 2147483647 --plays 2", "--seed"},
                                           BadCommand{"--frobnicate", "frobnicate"}));

// A broken level file stops the simulation before any play, naming the file.
TEST(SimulateCommandTest, BrokenLevelFileIsAnErrorBeforeAnyPlay) {
  ScratchDir dir;
  ScratchDir::Write(dir / "broken.json", R"({"name": "Broken", "rows": ["S X"]})");
  const auto run = RunGame(dir, "simulate --data " + Quoted(GameDataDir()) + " " + Quoted((dir / "broken.json").string()));
  // The file exists and can be read, so this is a fault in the data with status 1, not bad usage
  // with 2.
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("broken.json"), std::string::npos) << run.err;
  // No table is printed, not even an empty one.
  EXPECT_EQ(run.out, "");
}

}  // namespace
}  // namespace curbside
