#include "platform/desktop/FramePacer.h"

#include <gtest/gtest.h>

namespace curbside {
namespace {

using Clock = FramePacer::Clock;
using std::chrono::milliseconds;

TEST(FramePacerTest, DeadlinesStepByWholePeriodsAndRestartAfterAStall) {
  const Clock::time_point start{};
  const milliseconds period(16);
  struct Case {
    milliseconds now;  // since the previous deadline
    milliseconds expected;
  };
  const Case cases[] = {
      {milliseconds(3), milliseconds(16)},    // early: wait for the boundary
      {milliseconds(20), milliseconds(16)},   // a little late: keep the schedule, no drift
      {milliseconds(31), milliseconds(16)},   // still within a period of it
      {milliseconds(32), milliseconds(32)},   // a whole frame missed: start again from now
      {milliseconds(500), milliseconds(500)},  // a stall: no burst of catch-up frames
  };
  for (const Case& c : cases)
    EXPECT_EQ(FramePacer::NextDeadline(start, start + c.now, period), start + c.expected) << c.now.count() << " ms";
}

TEST(FramePacerTest, NegativeRatesMeanNoCapAndTheFirstFrameGetsANominalStep) {
  FramePacer pacer;
  pacer.SetTargetFrameRate(-5);
  EXPECT_EQ(pacer.TargetFrameRate(), 0);
  EXPECT_DOUBLE_EQ(pacer.WaitForNextFrame(), 1.0 / 60.0) << "the first frame gets a nominal step";
}

}  // namespace
}  // namespace curbside
