/*
 * Calls the parser of the simulate command line directly, without starting the program. A refused
 * command line comes back with an exit code and a message; an accepted one has no exit code, and
 * its options hold the values. Callers must therefore look at the exit code before they use the
 * options.
 */
#include "designer/SimulateOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/BadNumberCase.h"

namespace curbside {
namespace {

using BadNumber = testing::BadNumberCase;

class SimulateBadNumber : public ::testing::TestWithParam<BadNumber> {};

// nan passed the old range checks: --dt nan never finished a play, and a nan time limit or
// chance of a mistake was taken as given.
TEST_P(SimulateBadNumber, IsRefusedSayingWhatIsWrongInPlainNumbers) {
  const std::vector<const char*> argv = testing::CommandLineOf({"simulate"}, GetParam());
  const ParsedSimulateCommand parsed = ParseSimulateCommand(static_cast<int>(argv.size()), argv.data());
  // The code is read through the optional next, which is allowed only when it holds a value.
  ASSERT_TRUE(parsed.exitCode.has_value());
  EXPECT_EQ(*parsed.exitCode, 2);
  // The whole message is compared, so the way numbers are written counts: 1.5 must not turn into
  // 1.500000.
  EXPECT_EQ(parsed.message,
            std::string("curbside simulate: ") + GetParam().message + "\nRun with --help for the options.");
}

// The kind of number is judged before its range: 1.5 jobs lies above the minimum but is refused as
// not whole, and inf as not finite.
INSTANTIATE_TEST_SUITE_P(
    Cases, SimulateBadNumber,
    ::testing::Values(BadNumber{"StepNotANumber", {"--dt", "nan"}, "--dt: not a number: 'nan'"},
                      BadNumber{"TimeLimitNotANumber", {"--time-limit", "nan"}, "--time-limit: not a number: 'nan'"},
                      BadNumber{"MistakesNotANumber", {"--mistakes", "nan"}, "--mistakes: not a number: 'nan'"},
                      BadNumber{"EndlessTimeLimit", {"--time-limit", "inf"}, "--time-limit: not a finite number: 'inf'"},
                      BadNumber{"StepTooLong", {"--dt", "2"}, "--dt: 2 is outside 0.0001 to 1"},
                      BadNumber{"MistakesAboveOne", {"--mistakes", "1.5"}, "--mistakes: 1.5 is outside 0 to 1"},
                      BadNumber{"NoPlays", {"--plays", "0"}, "--plays: 0 is outside 1 to 10000000"},
                      BadNumber{"PlaysOfLetters", {"--plays", "many"}, "--plays: not a number: 'many'"},
                      BadNumber{"HalfAJob", {"--jobs", "1.5"}, "--jobs: not a whole number: '1.5'"},
                      BadNumber{"NegativeFailures", {"--failures", "-1"}, "--failures: -1 is outside 0 to 1000000"}),
    testing::BadNumberCaseName);

TEST(SimulateOptionsTest, NumbersInRangeAreTaken) {
  // 0.0001 is the lowest step and 1 the highest chance of a mistake, so both ends of a range
  // belong to it.
  const char* argv[] = {"simulate", "--dt", "0.0001", "--time-limit", "0.1", "--mistakes", "1",
                        "--plays",  "3",    "--jobs",  "2",            "--failures", "4", "--streak", "5"};
  // The array has no null at its end, so the parser must go by the count, here 15 with the
  // command's name.
  const ParsedSimulateCommand parsed = ParseSimulateCommand(static_cast<int>(std::size(argv)), argv);
  ASSERT_FALSE(parsed.exitCode.has_value()) << parsed.message;
  EXPECT_DOUBLE_EQ(parsed.options.dt, 0.0001);
  EXPECT_DOUBLE_EQ(parsed.options.timeLimit, 0.1);
  EXPECT_DOUBLE_EQ(parsed.options.mistakes, 1.0);
  EXPECT_EQ(parsed.options.plays, 3);
  EXPECT_EQ(parsed.options.jobs, 2);
  EXPECT_EQ(parsed.options.failures, 4);
  EXPECT_EQ(parsed.options.streak, 5);
}

}  // namespace
}  // namespace curbside
