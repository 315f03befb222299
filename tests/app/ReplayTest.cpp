/*
 * Builds one Replay with most kinds of content in it and uses it in two ways. ReplayText and
 * ParseReplay must carry it to text and back unchanged, including the older format number. The
 * refusal cases start mostly from the same text with one value replaced, so that ParseReplay meets
 * a single fault and has to say where it is. Nothing is played: the digests and states are made up
 * and only have to survive the trip.
 */
#include "app/Replay.h"

#include <gtest/gtest.h>

namespace curbside {
namespace {

// This must stay a replay that ParseReplay accepts, because the broken cases are edits of it; a
// fault here would be reported in place of theirs. Input frames may repeat but not go back (3, 9,
// 9, 12), while checkpoint frames must rise (9, 60).
Replay SampleReplay() {
  Replay r;
  r.level = "first/02";
  r.seed = -7;
  r.records["Progression"] = R"({"CurrentLevel":1,"FailureCount":0,"WinStreak":0})";
  r.records["Sound"] = 1;
  r.device.name = "window";
  r.device.width = 540;
  r.device.height = 960;
  // Four different values, so that edges swapped in writing or reading would show.
  r.device.insets = {1.0f, 2.0f, 3.5f, 4.0f};
  r.dt = 1.0 / 60.0;
  Input::Event mouse;
  mouse.type = Input::Event::Type::Mouse;
  mouse.down = true;
  // A float cannot hold this fraction exactly, so the comparison fails if the text drops digits
  // that matter.
  mouse.position = {270.123456f, 480.5f};
  Input::Event key;
  key.type = Input::Event::Type::Key;
  key.key = Key::Escape;
  Input::Event touch;
  touch.type = Input::Event::Type::Touch;
  touch.button = 2;
  touch.phase = TouchPhase::Ended;
  // One input is a named press without an event; the others are a mouse, a key and a touch event
  // without a name. Two of them share frame 9, so their order within a frame is compared too.
  r.inputs = {{3, std::nullopt, "start"}, {9, mouse, {}}, {9, key, {}}, {12, touch, {}}};
  r.checkpoints = {{9, "00000000000000aa", nlohmann::json{{"moves", 3}}}, {60, "00000000000000bb", std::nullopt}};
  r.frames = 100;
  r.outcome = "Failed";
  r.digest = "00000000000000cc";
  r.finalState = nlohmann::json{{"moves", 0}, {"board", "0000abcd"}};
  r.levelHash = "00000000000000dd";
  return r;
}

TEST(ReplayTest, TextReadsBackToTheSameReplay) {
  const Replay sample = SampleReplay();
  Replay read;
  std::string error;
  ASSERT_TRUE(ParseReplay(ReplayText(sample), read, error)) << error;
  EXPECT_EQ(read, sample);
  // The sample leaves the level file unset, so this second round covers the optional part. It
  // reads into the same `read`, where anything wrongly kept from the first parse would show as a
  // difference.
  Replay withFile = sample;
  withFile.levelFile = nlohmann::json{{"name", "L"}, {"rows", {"F F"}}};
  ASSERT_TRUE(ParseReplay(ReplayText(withFile), read, error)) << error;
  EXPECT_EQ(read, withFile);
}

TEST(ReplayTest, NewRecordingsAreOfTheCurrentFormatAndWarnNothing) {
  const Replay sample = SampleReplay();
  // SampleReplay sets no format, so this also checks the default of a new Replay.
  EXPECT_EQ(nlohmann::json::parse(ReplayText(sample))["format"], Replay::kFormat);
  EXPECT_EQ(ReplayFormatWarning(sample), "");
}

// A recording of the format before decoration drew apart still reads, as that format, with a
// warning naming the field; written again it stays what it was.
TEST(ReplayTest, TheFormatBeforeDecorationDrewApartReadsWithAWarning) {
  auto json = nlohmann::json::parse(ReplayText(SampleReplay()));
  // Just the number changes; the rest of the text is already what the older format is expected to
  // read as.
  json["format"] = Replay::kSharedDecorationFormat;
  Replay read;
  std::string error;
  ASSERT_TRUE(ParseReplay(json.dump(), read, error)) << error;
  EXPECT_EQ(read.format, Replay::kSharedDecorationFormat);
  EXPECT_EQ(read.seed, -7);
  EXPECT_EQ(read.inputs, SampleReplay().inputs);
  const std::string warning = ReplayFormatWarning(read);
  EXPECT_NE(warning.find("replay, field 'format': recorded in replay format 1"), std::string::npos) << warning;
  EXPECT_NE(warning.find("expected to diverge"), std::string::npos) << warning;
  EXPECT_EQ(nlohmann::json::parse(ReplayText(read))["format"], Replay::kSharedDecorationFormat);
}

// `text` is a function, so the input is built when the test runs, not when the cases are
// registered. `error` is a part of the message, not all of it.
struct Broken {
  const char* name;
  std::string (*text)();
  const char* error;
};

// `pointer` is a JSON pointer with indexes from zero, whereas the error messages count from one:
// an edit at /inputs/1 is reported as input 2. A member that is not there yet is added.
std::string Edited(const char* pointer, const nlohmann::json& value) {
  auto json = nlohmann::json::parse(ReplayText(SampleReplay()));
  json[nlohmann::json::json_pointer(pointer)] = value;
  return json.dump();
}

// The sample with its level file's Moves nested `depth` arrays deep.
std::string DeepLevelFile(int depth) {
  // The marker is found with its quotes and replaced in the finished text, so no deeply nested
  // json value is built here. A depth of 3 turns "deep" into [[[]]].
  const std::string marker = "\"deep\"";
  std::string text = Edited("/level_file", nlohmann::json{{"name", "L"}, {"rows", {"F"}}, {"handler", {{"Moves", "deep"}}}});
  return text.replace(text.find(marker), marker.size(), std::string(depth, '[') + std::string(depth, ']'));
}

class BrokenReplayTest : public ::testing::TestWithParam<Broken> {};

TEST_P(BrokenReplayTest, IsRefusedSayingWhere) {
  Replay read;
  std::string error;
  EXPECT_FALSE(ParseReplay(GetParam().text(), read, error));
  EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

// Columns count from one: the NotJson text has 13 characters, so its end is met at column 14, and
// 1e400 starts at column 8 of its second line. 4294967296 is 2^32, and 5.6e58 fits a double but
// not a float, which ends near 3.4e38. A checkpoint at frame 9 after one at 9 is refused, as equal
// frames are not a rise. NewerFormat spells out 3 and "1 to 2", so its text has to change together
// with kFormat.
INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenReplayTest,
    ::testing::Values(
        Broken{"NotJson", [] { return std::string("{\"format\": 1,"); }, "not valid JSON at line 1, column 14"},
        Broken{"NumberBeyondADouble", [] { return std::string("{\"format\": 1,\n \"dt\": 1e400}"); },
               "number out of range at line 2, column 8"},
        // A copy of it used to overflow the stack.
        Broken{"LevelFileNestedTooDeep", [] { return DeepLevelFile(200000); }, "nested deeper than 64 levels at line 1"},
        Broken{"NotAnObject", [] { return std::string("[1, 2]"); }, "replay: expected an object"},
        Broken{"NewerFormat", [] { return Edited("/format", Replay::kFormat + 1); },
               "replay, field 'format': replay format 3 is not one this game reads (1 to 2)"},
        Broken{"FormatZero", [] { return Edited("/format", 0); }, "field 'format': replay format 0"},
        Broken{"SeedTooBig", [] { return Edited("/seed", 4294967296LL); }, "field 'seed': 4294967296 outside"},
        Broken{"StepZero", [] { return Edited("/dt", 0.0); }, "field 'dt': outside"},
        Broken{"FramesBackwards", [] { return Edited("/inputs/1/frame", 1); }, "input 2, field 'frame'"},
        Broken{"UnknownKey", [] { return Edited("/inputs/2/key", "Tab"); }, "unknown key 'Tab'"},
        Broken{"NoKindOfInput",
               [] { return Edited("/inputs/0", nlohmann::json{{"frame", 3}, {"x", 1}, {"y", 1}}); },
               "input 1: expected one of"},
        Broken{"PositionNotNumber", [] { return Edited("/inputs/1/x", "left"); }, "input 2, field 'x'"},
        Broken{"CheckpointsOutOfOrder", [] { return Edited("/checkpoints/1/frame", 9); }, "checkpoint 2, field 'frame'"},
        Broken{"RecordNotScalar", [] { return Edited("/records/Sound", nlohmann::json::array()); }, "key 'Sound'"},
        // It was taken, and stored as -1.
        Broken{"RecordBeyondTheSignedRange", [] { return Edited("/records/Sound", 18446744073709551615ULL); },
               "key 'Sound'"},
        Broken{"DeviceTooWide", [] { return Edited("/device/width", 0); }, "device, field 'width'"},
        Broken{"InsetBeyondAFloat", [] { return Edited("/device/insets/1", 5.6e58); }, "device, field 'insets'"},
        Broken{"InsetNegative", [] { return Edited("/device/insets/0", -1.0); }, "device, field 'insets'"},
        Broken{"LevelFileNotObject", [] { return Edited("/level_file", 3); }, "field 'level_file'"}),
    [](const ::testing::TestParamInfo<Broken>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace curbside
