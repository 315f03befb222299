/*
 * Sends reports to the analytics writer and compares the file it leaves with exact JSON lines.
 * Tests give the writer a fixed clock, apart from the one that checks the default clock, so whole
 * lines can be compared. The file is read back while the last writer is still alive, so a report
 * held in a buffer would fail. The failure tests put a plain file where a folder is needed, then
 * check the error text, the log and the after-write hook.
 */
#include "platform/analytics/FileAnalyticsSdk.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace curbside {
namespace {

namespace fs = std::filesystem;

class FileAnalyticsSdkTest : public ::testing::Test {
 protected:
  FileAnalyticsSdkTest() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps simultaneous runs apart, the test name the tests of one run. Leftovers
    // under the same name are cleared first, because reports append and old lines would be
    // counted.
    dir_ = fs::path(::testing::TempDir()) / ("curbside-analytics-" + std::to_string(::getpid()) + "-" + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    file_ = dir_ / "analytics.ndjson";
  }
  ~FileAnalyticsSdkTest() override { fs::remove_all(dir_); }

  // The seconds are copied into the closure, so the clock stays valid after this call returns.
  static FileAnalyticsSdk::Clock FixedClock(double seconds) {
    return [seconds] { return seconds; };
  }

  // A missing file gives no lines. A last line without its newline still counts, so the count
  // alone does not show that it was ended.
  std::vector<std::string> Lines() const {
    std::ifstream in(file_);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  fs::path dir_;
  fs::path file_;
};

TEST_F(FileAnalyticsSdkTest, ReportsAppendOneJsonLineEachAcrossARestart) {
  {
    FileAnalyticsSdk first(file_, FixedClock(10.5));
    first.GameStarted("LEVEL_0001");
    first.GameFinished(false, 0.0f, "LEVEL_0001");
    EXPECT_EQ(first.LastError(), "");
  }
  FileAnalyticsSdk second(file_, FixedClock(20.25));
  second.GameStarted("LEVEL_0001");
  second.GameFinished(true, 0.0f, "LEVEL_0001");

  const std::vector<std::string> expected = {
      R"({"event":"game_started","level":"LEVEL_0001","time":10.5})",
      R"({"event":"game_finished","level":"LEVEL_0001","completed":false,"score":0.0,"time":10.5})",
      R"({"event":"game_started","level":"LEVEL_0001","time":20.25})",
      R"({"event":"game_finished","level":"LEVEL_0001","completed":true,"score":0.0,"time":20.25})",
  };
  EXPECT_EQ(Lines(), expected);
  for (const std::string& line : Lines()) EXPECT_TRUE(nlohmann::json::accept(line)) << line;
}

TEST_F(FileAnalyticsSdkTest, ScoreIsWrittenInItsShortestFormAndPropertiesFollow) {
  FileAnalyticsSdk sdk(file_, FixedClock(1.0));
  // 0.1f widened to double is about 0.100000001490116, so the score must be formatted at float
  // precision to come out as 0.1. The properties go in mode first and are expected in key order.
  sdk.GameFinished(true, 0.1f, "LEVEL_0042", {{"mode", "daily"}, {"attempt", "2"}});
  ASSERT_EQ(Lines().size(), 1u);
  EXPECT_EQ(Lines()[0],
            R"({"event":"game_finished","level":"LEVEL_0042","completed":true,"score":0.1,"time":1.0,)"
            R"("properties":{"attempt":"2","mode":"daily"}})");
}

TEST_F(FileAnalyticsSdkTest, DefaultClockWritesUnixSeconds) {
  FileAnalyticsSdk sdk(file_);
  sdk.GameStarted("LEVEL_0001");
  ASSERT_EQ(Lines().size(), 1u);
  double time = nlohmann::json::parse(Lines()[0]).at("time").get<double>();
  EXPECT_GT(time, 1.6e9) << "after 2020";
}

TEST_F(FileAnalyticsSdkTest, MissingFoldersAreCreated) {
  fs::path nested = dir_ / "save" / "profile" / "analytics.ndjson";
  FileAnalyticsSdk sdk(nested, FixedClock(0.0));
  sdk.GameStarted("LEVEL_0001");
  EXPECT_EQ(sdk.LastError(), "");
  EXPECT_TRUE(fs::exists(nested));
}

// The fragment has no newline. Appended straight after it, the new report would share its line and
// be unreadable too.
TEST_F(FileAnalyticsSdkTest, TornLastLineIsClosedBeforeTheNextReport) {
  { std::ofstream(file_, std::ios::binary) << R"({"event":"game_st)"; }
  FileAnalyticsSdk sdk(file_, FixedClock(3.0));
  sdk.GameStarted("LEVEL_0002");
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], R"({"event":"game_st)");
  EXPECT_EQ(lines[1], R"({"event":"game_started","level":"LEVEL_0002","time":3.0})");
}

TEST_F(FileAnalyticsSdkTest, UnwritablePathIsReportedOnceAndRecoversWhenFixed) {
  // A plain file where the folder should be.
  fs::path blocker = dir_ / "save";
  { std::ofstream(blocker) << "not a folder"; }
  fs::path path = blocker / "analytics.ndjson";
  ScopedLogCapture log;
  FileAnalyticsSdk sdk(path, FixedClock(0.0));

  sdk.GameStarted("LEVEL_0001");
  sdk.GameFinished(false, 0.0f, "LEVEL_0001");
  EXPECT_NE(sdk.LastError().find(path.string()), std::string::npos) << sdk.LastError();
  ASSERT_EQ(log->Entries().size(), 1u) << "a lasting failure is logged once";
  EXPECT_EQ(log->Entries()[0].level, LogLevel::Warning);
  EXPECT_EQ(log->Entries()[0].text, sdk.LastError());

  // Same writer, cause removed: an earlier failure must not put it out of use, and a successful
  // write clears the error.
  fs::remove(blocker);
  sdk.GameStarted("LEVEL_0001");
  EXPECT_EQ(sdk.LastError(), "");
  EXPECT_TRUE(fs::exists(path));
}

TEST_F(FileAnalyticsSdkTest, AfterWriteRunsOnceAWrittenLineIsInTheFileAndNotForAFailedOne) {
  std::vector<std::size_t> linesSeen;
  FileAnalyticsSdk sdk(file_, FixedClock(0.0));
  // The hook itself reads the file, so 1 then 2 shows each line readable by the time the hook
  // runs.
  sdk.SetAfterWrite([&] { linesSeen.push_back(Lines().size()); });
  sdk.GameStarted("LEVEL_0001");
  sdk.GameFinished(true, 0.0f, "LEVEL_0001");
  EXPECT_EQ(linesSeen, (std::vector<std::size_t>{1, 2}));

  fs::path blocker = dir_ / "save";
  { std::ofstream(blocker) << "not a folder"; }
  ScopedLogCapture log;
  FileAnalyticsSdk blocked(blocker / "analytics.ndjson", FixedClock(0.0));
  bool called = false;
  blocked.SetAfterWrite([&] { called = true; });
  blocked.GameStarted("LEVEL_0001");
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace curbside
