/*
 * Checks that a touch which begins and ends before one BeginFrame is spread over three frames, as
 * a press, then an end, then no touch, so that a quick tap still registers as a press.
 */
#include <gtest/gtest.h>

#include "platform/input/Input.h"

namespace curbside {
namespace {

TEST(SingleFrameTap, TouchThatBeginsAndEndsInOneFrameIsSeenAsAPressThenEnds) {
  Input input;
  input.QueueTouch(7, TouchPhase::Began, {10, 20});
  input.QueueTouch(7, TouchPhase::Ended, {10, 20});
  input.BeginFrame();
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_TRUE(input.PrimaryPointerDown());
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);

  input.BeginFrame();
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_FALSE(input.PrimaryPointerDown());
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);

  input.BeginFrame();
  EXPECT_EQ(input.TouchCount(), 0);
}

}  // namespace
}  // namespace curbside
