/*
 * Runs the built program's `check` command as a real process and compares its exit status and
 * printed lines with what each prepared level file or data folder should give. A test puts its
 * inputs in its own ScratchDir and hands RunGame a command line, with paths quoted for the shell;
 * RunGame waits for the program and reads back its stdout and stderr. Findings are expected on
 * stdout and the error count on stderr. Status 0 allows warnings, 1 means at least one error, and
 * 2 means the arguments could not be used. Two tests also start the game itself with --headless,
 * which must refuse the bad input too.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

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
  // Warnings leave the status at 0, so only the empty output shows that the shipped data brings
  // none.
  EXPECT_EQ(run.out, "");
}

struct BadLevel {
  // Serves as both the file name and the test name suffix, so it must be unique in the table and
  // use only characters GoogleTest accepts in names.
  const char* name;
  const char* content;
  // Begins with the colon that follows the path. ":2:2:" is row 2, cell 2, both counted from 1 and
  // in cells, not characters: in "F X" the X is cell 2. ":2:" names a row alone, and ": error" the
  // whole file.
  const char* line;  // after "FILE"
  // 1 where the finding is an error, 0 where it is a warning.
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
  // The newline makes the finding end exactly where the expected text ends. Searching instead of
  // comparing the whole output lets a case print other findings as well.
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
        BadLevel{"BadJson", "{\"name\": \"L\",\n  \"rows\": [,]}", ": error: not valid JSON at line 2, column 12", 1},
        BadLevel{"NameTooLong", R"({"name": "LLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLL", "rows": ["F F"]})",
                 ": error: key 'name': 101 bytes; a name has at most 100", 1},
        BadLevel{"RequiredColourNotNamed",
                 R"({"name": "L", "rows": ["F F"], "tutorial": {"steps": [{"hint": "Tap", "ColorRequired": true}]}})",
                 ": error: tutorial step 1: 'ColorRequired' is true but no 'Color' names the colour", 1},
        BadLevel{"NoFrontRow", R"({"name": "L", "rows": ["S S", "S S"]})",
                 ": warning: key 'rows': no front-row stack ('F' or 'FO'); nothing can ever be tapped", 0},
        BadLevel{"SupplyInFront", R"({"name": "L", "rows": ["~ S", "S ~", "F F"]})",
                 ":2:2: warning: supply stack '~' in front of the board; it is never shown, and its colour is queued "
                 "for its column all the same", 0},
        BadLevel{"WiderThanAPhone", R"({"name": "L", "rows": ["F F F F F F F F F F F F F"]})",
                 ": warning: key 'rows': a board of 13 x 1 cells; a phone shows at most 12 x 20, the rest is off the "
                 "screen", 0},
        BadLevel{"NoMoves", R"({"name": "L", "handler": {"Moves": 0}, "rows": ["F F"]})",
                 ": warning: handler, field 'Moves': 0; taps are refused at 0 moves, so the level cannot be played "
                 "until failures have raised it (5 moves each)", 0},
        BadLevel{"NothingToCarry", R"({"name": "L", "handler": {"ObjectiveAmount": -4}, "rows": ["F F"]})",
                 ": warning: handler, field 'ObjectiveAmount': -4; the first bus to leave completes the level", 0},
        BadLevel{"GroupsOutOfOrder", R"({"name": "L", "handler": {"Groups": [4, 2]}, "rows": ["F F"]})",
                 ": warning: handler, field 'Groups': [4, 2]; runs are drawn in [first, second), an empty range, so "
                 "every run is 4 long", 0},
        BadLevel{"GroupsBelowOne", R"({"name": "L", "handler": {"Groups": [-1, 3]}, "rows": ["F F"]})",
                 ": warning: handler, field 'Groups': [-1, 3]; runs are drawn in [first, second), a draw below 1 makes "
                 "a run of 1", 0},
        BadLevel{"NegativeRefillRun", R"({"name": "L", "handler": {"newGroupCount": -1}, "rows": ["F F"]})",
                 ": warning: handler, field 'newGroupCount': -1; below 0 the first colour drawn for a refill is never "
                 "drawn again: every later refill takes it", 0},
        BadLevel{"EndlessScriptedRefill",
                 R"({"name": "L", "rows": ["F F"], "handler": {"PreStacksList": [{"ItemType": "Color1_Pink", "Count": 0}]}})",
                 ": warning: handler, field 'PreStacksList[0].Count': 0; a count of 0 or less is never used up, so this "
                 "colour fills every later refill and the records after it are never reached", 0},
        BadLevel{"TutorialWithoutItsBus",
                 R"({"name": "L", "rows": ["S S", "F F"], "tutorial": {"steps": [{"hint": "Tap", "ColorRequired": true, "Color": "Color2_Blue"}]}})",
                 ": warning: tutorial step 1 requires Color2_Blue, but BusList scripts no bus 1 for it", 0}),
    [](const ::testing::TestParamInfo<BadLevel>& info) { return std::string(info.param.name); });

// In a data folder the level lists are checked too: a level file no list names is never played,
// and a broken file is reported while the others are still read.
// A pipe is read like a file (--level-file <(cat F)); it was refused. A device is refused without
// reading it: /dev/zero ran the game out of memory.
TEST(CheckCommandTest, PipesAreReadAndDevicesRefused) {
  ScratchDir dir;
  const auto pipe = dir / "pipe.json";
  // Without a real pipe the ofstream below would create an ordinary file, and the test would pass
  // without testing a pipe.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // Opening a pipe for writing blocks until something opens it for reading, so the writer needs
  // its own thread while this one runs the check. The temporary stream closes at the end of the
  // statement, which gives the reader its end of file.
  std::thread writer([&] {
    std::ofstream(pipe) << R"({"name": "L", "rows": ["S X", "F F"]})";
  });
  auto run = RunGame(dir, "check " + Quoted(pipe.string()));
  // A check that never opened the pipe would leave the writer waiting for a reader: be one.
  const int unblock = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  // Join before closing the descriptor: if the check never read the pipe, this is its only reader,
  // and writing to a pipe without one raises SIGPIPE, which would end the test program.
  writer.join();
  ::close(unblock);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, pipe.string() + ":1:2: error: unknown token 'X'\n");

  run = RunGame(dir, "--headless --level-file /dev/zero");
  EXPECT_EQ(run.status, 1);
  // The game reports this on stderr, whereas `check` prints its findings on stdout.
  EXPECT_NE(run.err.find("/dev/zero: a device, not a file: reading it may never end"), std::string::npos) << run.err;
}

TEST(CheckCommandTest, DataFolderReportsUnlistedAndBrokenLevels) {
  ScratchDir dir;
  const auto data = dir / "data";
  // The test works on a copy because it adds and overwrites level files.
  std::filesystem::copy(GameDataDir(), data, std::filesystem::copy_options::recursive);
  ScratchDir::Write(data / "first" / "99.json", R"({"name": "Extra", "rows": ["S S", "F F"]})");
  auto run = RunGame(dir, "check " + Quoted(data.string()));
  EXPECT_EQ(run.status, 0) << run.out;
  // Comparing the whole output also shows that the copied levels add no findings of their own.
  EXPECT_EQ(run.out, (data / "first" / "99.json").string() +
                         ": warning: level 'first/99' is in neither FirstLevels nor LoopingLevels of scene.json; it is "
                         "never played\n");

  // 99.json is still in the folder and can still bring its warning, so the output is searched
  // below, not compared whole.
  ScratchDir::Write(data / "first" / "02.json", R"({"name": "Broken", "rows": ["S Q", "F F"]})");
  run = RunGame(dir, "check " + Quoted(data.string()));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find((data / "first" / "02.json").string() + ":1:2: error: unknown token 'Q'\n"), std::string::npos)
      << run.out;
}

// Both level lists empty passed check with warnings, and the game idled on an empty board.
TEST(CheckCommandTest, DataWithoutALevelToPlayIsAnError) {
  ScratchDir dir;
  const auto data = dir / "data";
  std::filesystem::copy(GameDataDir(), data, std::filesystem::copy_options::recursive);
  // The delimiter "re" is needed because the pattern itself contains )" and would end a plain raw
  // string. [^\]]* also crosses line breaks, so a list spread over several lines matches, but it
  // stops at the first closing bracket. The pattern expects exactly one space after the colon.
  const std::regex lists(R"re("(FirstLevels|LoopingLevels)": \[[^\]]*\])re");
  // $1 puts the key back, so "FirstLevels": ["first/01"] becomes "FirstLevels": []. The file is
  // read in full before Write replaces it.
  ScratchDir::Write(data / "scene.json", std::regex_replace(ScratchDir::Read(data / "scene.json"), lists, "\"$1\": []"));
  const std::string scene = (data / "scene.json").string();
  // Both programs must give the same text in different frames: `check` prints path, "error",
  // problem on stdout, and the game prints "error", path, problem on stderr.
  const std::string problem = "LevelLoader: FirstLevels and LoopingLevels are both empty; there is no level to play";

  auto run = RunGame(dir, "check " + Quoted(data.string()));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find(scene + ": error: " + problem + "\n"), std::string::npos) << run.out;

  run = RunGame(dir, "--headless --seconds 0 --save-dir " + Quoted((dir / "save").string()) + " --data " +
                         Quoted(data.string()));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("error: " + scene + ": " + problem + "\n"), std::string::npos) << run.err;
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
  // Equality fixes the order as well: files as given on the command line and, within one.json,
  // handler faults before board faults. one.json sets no ItemTypes, so the 4 in the message is the
  // value used when the key is left out.
  EXPECT_EQ(run.out, one + ": error: handler: unknown key 'Movs'\n" + one +
                         ": error: handler, field 'BusList[0]': colour Color6_X outside ItemTypes 4\n" + one +
                         ":1:2: error: unknown token 'X'\n" + two + ":1:2: error: unknown token 'Y'\n");
  // Three errors from one.json and one from two.json.
  EXPECT_NE(run.err.find("4 errors, 0 warnings"), std::string::npos) << run.err;
}

// Within one file too: a handler field of the wrong type, a bad value, an unknown token and a
// short row each get their line; none hides the others.
TEST(CheckCommandTest, EveryFaultOfOneFileGetsItsLine) {
  ScratchDir dir;
  const std::string file = (dir / "many.json").string();
  // The two fields of the wrong type stand before a valid ItemTypes, which must still be read: its
  // 3 is what puts Color5_Purple and the F4 in row 3 outside the range. Row 2 has 2 cells against
  // the 3 of row 1.
  ScratchDir::Write(file, R"({"name": "L", "handler": {"Moves": "many", "newGroupCount": true, "ItemTypes": 3,
    "BusList": ["Color5_Purple"]}, "rows": ["S X S", "S S", "F F4 F"]})");
  const auto run = RunGame(dir, "check --data " + Quoted(GameDataDir()) + " " + Quoted(file));
  EXPECT_EQ(run.status, 1);
  // Each line is searched for on its own, so this test does not fix their order.
  for (const std::string line :
       {": error: handler, field 'Moves': expected an integer",
        ": error: handler, field 'newGroupCount': expected an integer",
        ": error: handler, field 'BusList[0]': colour Color5_Purple outside ItemTypes 3",
        ":1:2: error: unknown token 'X'", ":2: error: 2 cells, but row 1 has 3",
        ":3:2: error: colour Color4_Red outside ItemTypes 3"})
    EXPECT_NE(run.out.find(file + line + "\n"), std::string::npos) << line << " not in:\n" << run.out;
  // The total matches the six lines above, so a fault counted twice would fail here.
  EXPECT_NE(run.err.find("6 errors"), std::string::npos) << run.err;
}

TEST(CheckCommandTest, BadUsageExitsWithTwo) {
  ScratchDir dir;
  EXPECT_EQ(RunGame(dir, "check").status, 2);
  // A path that does not exist counts as bad usage, not as a fault in a level, hence 2 and not 1.
  EXPECT_EQ(RunGame(dir, "check " + Quoted((dir / "missing.json").string())).status, 2);
}

}  // namespace
}  // namespace curbside
