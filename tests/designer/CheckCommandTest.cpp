/*
 * Runs the built game program with its check command in a scratch folder and compares the exit
 * status and the printed text. Findings about levels go to standard output, one to a line and
 * starting with the path of the file, while the closing count goes to standard error. The status
 * is 1 once there is an error, 0 when there is nothing or only a warning, and 2 when the arguments
 * cannot be used. Most cases write small level files of their own; those that need a whole data
 * folder use the shipped one or a copy.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "designer/DesignerTestSupport.h"

namespace curbside {
namespace {

using testing::GameDataDir;
using testing::Quoted;
using testing::RunGame;
using testing::ScratchDir;

TEST(CheckCommandTest, ShippedLevelsHaveNoFaults) {
  ScratchDir dir;
  const auto run = RunGame(dir, "check " + Quoted(GameDataDir()));
  EXPECT_EQ(run.status, 0) << run.out;
  // A warning would leave the status at 0, so the empty output is what shows that the shipped
  // levels have none.
  EXPECT_EQ(run.out, "");
}

// One level file and the finding it must give. The name serves both as the file's stem and as the
// test's name, so it must be unique and made of letters and digits.
struct BadLevel {
  const char* name;
  const char* content;
  const char* line;  // after "FILE"
  int status;
};

class CheckBadLevelTest : public ::testing::TestWithParam<BadLevel> {};

// Each kind of fault is one line naming the file, and the cell where there is one.
TEST_P(CheckBadLevelTest, ReportsTheFaultOnOneLine) {
  ScratchDir dir;
  const std::string file = (dir / (std::string(GetParam().name) + ".json")).string();
  ScratchDir::Write(file, GetParam().content);
  const auto run = RunGame(dir, "check --data " + Quoted(GameDataDir()) + " " + Quoted(file));
  EXPECT_EQ(run.status, GetParam().status) << run.out << run.err;
  // The newline pins the end of the message, but other findings may stand before or after it.
  EXPECT_NE(run.out.find(file + GetParam().line + "\n"), std::string::npos) << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, CheckBadLevelTest,
    ::testing::Values(
        BadLevel{"UnknownToken", R"({"name": "L", "rows": ["S S", "F X"]})", ":2:2: error: unknown token 'X'", 1},
        BadLevel{"ShortRow", R"({"name": "L", "rows": ["S S S", "F F"]})", ":2: error: 2 cells, but row 1 has 3", 1},
        BadLevel{"ColourOutside", R"({"name": "L", "handler": {"ItemTypes": 3}, "rows": ["S5 S", "F F"]})",
                 ":1:1: error: colour Color5_Purple outside ItemTypes 3", 1},
        BadLevel{"UnknownHandlerKey", R"({"name": "L", "handler": {"Movs": 3}, "rows": ["F F"]})",
                 ": error: handler: unknown key 'Movs'", 1},
        BadLevel{"BusOutside", R"({"name": "L", "handler": {"ItemTypes": 3, "BusList": ["Color6_X"]}, "rows": ["F F"]})",
                 ": error: handler, field 'BusList[0]': colour Color6_X outside ItemTypes 3", 1},
        BadLevel{"NoRows", R"({"name": "L"})", ": error: key 'rows': missing", 1},
        BadLevel{"BadJson", "{\"name\": \"L\",\n  \"rows\": [,]}", ":2:12: error: not valid JSON", 1},
        BadLevel{"NoFrontRow", R"({"name": "L", "rows": ["S S", "S S"]})",
                 ": error: key 'rows': no front-row stack with passengers ('F'); nothing could ever be tapped", 1},
        BadLevel{"TutorialWithoutItsBus",
                 R"({"name": "L", "rows": ["S S", "F F"], "tutorial": {"steps": [{"hint": "Tap", "ColorRequired": true, "Color": "Color2_Blue"}]}})",
                 ": warning: tutorial step 1 requires Color2_Blue, but BusList scripts no bus 1 for it", 0}),
    [](const ::testing::TestParamInfo<BadLevel>& info) { return std::string(info.param.name); });

// In a data folder the level lists are checked too: a level file no list names is never played,
// and a broken file is reported while the others are still read.
// A pipe used to make check wait forever for a writer, and /dev/zero ran the game out of memory.
TEST(CheckCommandTest, PipesAndDevicesAreRefusedWithoutReadingThem) {
  ScratchDir dir;
  const auto pipe = dir / "pipe.json";
  // Nothing opens the pipe for writing, so a program that tried to read it would hang this test,
  // not fail it.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  auto run = RunGame(dir, "check " + Quoted(pipe.string()));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, pipe.string() + ": error: not a regular file (a device, a pipe or a socket)\n");

  // Playing a level file goes through the same refusal, but reports it on standard error.
  run = RunGame(dir, "--headless --level-file /dev/zero");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("/dev/zero: not a regular file (a device, a pipe or a socket)"), std::string::npos) << run.err;
}

TEST(CheckCommandTest, DataFolderReportsUnlistedAndBrokenLevels) {
  ScratchDir dir;
  const auto data = dir / "data";
  // The test adds and overwrites levels, so it works on a copy and leaves the source folder as it
  // was.
  std::filesystem::copy(GameDataDir(), data, std::filesystem::copy_options::recursive);
  ScratchDir::Write(data / "first" / "99.json", R"({"name": "Extra", "rows": ["S S", "F F"]})");
  auto run = RunGame(dir, "check " + Quoted(data.string()));
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out, (data / "first" / "99.json").string() +
                         ": warning: level 'first/99' is in neither FirstLevels nor LoopingLevels of scene.json; it is "
                         "never played\n");

  // The unlisted 99.json is still there and may be reported again, so the output is searched this
  // time, not compared whole.
  ScratchDir::Write(data / "first" / "02.json", R"({"name": "Broken", "rows": ["S Q", "F F"]})");
  run = RunGame(dir, "check " + Quoted(data.string()));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find((data / "first" / "02.json").string() + ":1:2: error: unknown token 'Q'\n"), std::string::npos)
      << run.out;
}

// Every fault is reported, not only the first, over all the files given.
TEST(CheckCommandTest, EveryFaultOfEveryFileGetsItsLine) {
  ScratchDir dir;
  const std::string one = (dir / "one.json").string();
  const std::string two = (dir / "two.json").string();
  ScratchDir::Write(one, R"({"name": "L", "handler": {"Movs": 3, "BusList": ["Color6_X"]}, "rows": ["S X", "F F"]})");
  ScratchDir::Write(two, R"({"name": "L", "rows": ["F Y"]})");
  const auto run = RunGame(dir, "check --data " + Quoted(GameDataDir()) + " " + Quoted(one) + " " + Quoted(two));
  EXPECT_EQ(run.status, 1);
  // The order is fixed too: files as given on the command line, and the handler before the rows
  // within a file. The first file sets no ItemTypes, so its bus colour is held against 4.
  EXPECT_EQ(run.out, one + ": error: handler: unknown key 'Movs'\n" + one +
                         ": error: handler, field 'BusList[0]': colour Color6_X outside ItemTypes 4\n" + one +
                         ":1:2: error: unknown token 'X'\n" + two + ":1:2: error: unknown token 'Y'\n");
  // Three errors from the first file and one from the second.
  EXPECT_NE(run.err.find("4 errors, 0 warnings"), std::string::npos) << run.err;
}

TEST(CheckCommandTest, BadUsageExitsWithTwo) {
  ScratchDir dir;
  EXPECT_EQ(RunGame(dir, "check").status, 2);
  // A path that does not exist counts as bad usage, unlike a file that can be read but has faults,
  // which gives 1.
  EXPECT_EQ(RunGame(dir, "check " + Quoted((dir / "missing.json").string())).status, 2);
}

}  // namespace
}  // namespace curbside
