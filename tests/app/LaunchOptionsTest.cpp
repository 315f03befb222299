/*
 * Feeds argument lists to ParseCommandLine and checks both kinds of answer: an exit code with a
 * message for a bad option, or no exit code and the options filled in. The bad numbers form a
 * table run through one parameterized test that compares the whole message. The accepted limits
 * and the empty save folder have tests of their own. No game is started here.
 */
#include "app/LaunchOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/BadNumberCase.h"

namespace curbside {
namespace {

using BadNumber = testing::BadNumberCase;

class BadNumberOption : public ::testing::TestWithParam<BadNumber> {};

// nan passed the old range checks, and --dt nan --bot never ended.
TEST_P(BadNumberOption, IsRefusedSayingWhatIsWrongInPlainNumbers) {
  const std::vector<const char*> argv = testing::CommandLineOf({"curbside", "--headless"}, GetParam());
  const ParsedCommandLine parsed = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
  // Stops the test when there is no exit code, since the next line dereferences the optional.
  ASSERT_TRUE(parsed.exitCode.has_value());
  EXPECT_EQ(*parsed.exitCode, 2);
  EXPECT_EQ(parsed.message, std::string("curbside: ") + GetParam().message + "\nRun with --help for the options.");
}

// The text has to be a number to its last character, then finite, then in range. 1e-400 is too
// small for a double yet is reported as out of range, quoted as typed, while 1e400 counts as not
// finite.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadNumberOption,
    ::testing::Values(BadNumber{"StepNotANumber", {"--dt", "nan", "--bot"}, "--dt: not a number: 'nan'"},
                      BadNumber{"SecondsNotANumber", {"--seconds", "nan"}, "--seconds: not a number: 'nan'"},
                      BadNumber{"StepOfLetters", {"--dt", "abc"}, "--dt: not a number: 'abc'"},
                      BadNumber{"StepWithTrailingText", {"--dt", "0.1s"}, "--dt: not a number: '0.1s'"},
                      BadNumber{"EndlessSeconds", {"--seconds", "inf"}, "--seconds: not a finite number: 'inf'"},
                      BadNumber{"StepTooLong", {"--dt", "2"}, "--dt: 2 is outside 0.0001 to 1"},
                      BadNumber{"StepTooShort", {"--dt", "0.00001"}, "--dt: 0.00001 is outside 0.0001 to 1"},
                      BadNumber{"StepBelowADouble", {"--dt", "1e-400"}, "--dt: 1e-400 is outside 0.0001 to 1"},
                      BadNumber{"SecondsBeyondADouble", {"--seconds", "1e400"}, "--seconds: not a finite number: '1e400'"},
                      BadNumber{"NegativeSeconds", {"--seconds", "-1"}, "--seconds: -1 is below 0"},
                      BadNumber{"QualityOfLetters", {"--quality", "low"}, "--quality: not a number: 'low'"},
                      BadNumber{"QualityNotWhole", {"--quality", "0.5"}, "--quality: not a whole number: '0.5'"}),
    testing::BadNumberCaseName);

TEST(LaunchOptionsTest, NumbersInRangeAreTaken) {
  const char* argv[] = {"curbside", "--headless", "--dt", "0.0001", "--seconds", "0", "--quality", "1"};
  // The count is passed by hand and must match the eight entries above. 0.0001 and 0 are the
  // lowest values taken, so both limits are inclusive.
  const ParsedCommandLine parsed = ParseCommandLine(8, argv);
  ASSERT_FALSE(parsed.exitCode.has_value()) << parsed.message;
  EXPECT_EQ(parsed.options.dt, 0.0001);
  EXPECT_EQ(parsed.options.seconds, 0.0);
  EXPECT_EQ(parsed.options.quality, 1);
}

// It fell back to the player's own save folder.
TEST(LaunchOptionsTest, EmptySaveFolderIsRefused) {
  const char* argv[] = {"curbside", "--headless", "--save-dir", ""};
  const ParsedCommandLine parsed = ParseCommandLine(4, argv);
  ASSERT_TRUE(parsed.exitCode.has_value());
  EXPECT_EQ(*parsed.exitCode, 2);
  EXPECT_NE(parsed.message.find("--save-dir: an empty path names no folder"), std::string::npos) << parsed.message;
}

}  // namespace
}  // namespace curbside
