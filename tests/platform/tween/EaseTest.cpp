/*
 * Checks the easing curves through Evaluate alone, without an engine or a scene. A table pins each
 * curve at its ends and at points between, a second test feeds in progress from outside 0 to 1,
 * and a third samples OutBack along its length to measure the overshoot.
 */
#include "platform/tween/Ease.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace curbside {
namespace {

struct EaseCase {
  Ease ease;
  float t;
  float expected;
};

TEST(EaseCurves, CurvesStartAtZeroEndAtOneAndMatchTheirShapeAtHalfTime) {
  // InOutCubic has rows at the quarters too, because its halves are separate cubics: 4 * 0.25^3 =
  // 0.0625 in the first, and the mirrored 1 - 0.0625 = 0.9375 in the second.
  const EaseCase cases[] = {
      {Ease::Linear, 0.0f, 0.0f},     {Ease::Linear, 0.5f, 0.5f},     {Ease::Linear, 1.0f, 1.0f},
      {Ease::InCubic, 0.0f, 0.0f},    {Ease::InCubic, 0.5f, 0.125f},  {Ease::InCubic, 1.0f, 1.0f},
      {Ease::OutCubic, 0.0f, 0.0f},   {Ease::OutCubic, 0.5f, 0.875f}, {Ease::OutCubic, 1.0f, 1.0f},
      {Ease::InOutCubic, 0.0f, 0.0f}, {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InOutCubic, 0.5f, 0.5f}, {Ease::InOutCubic, 0.75f, 0.9375f}, {Ease::InOutCubic, 1.0f, 1.0f},
      {Ease::OutQuad, 0.0f, 0.0f},    {Ease::OutQuad, 0.5f, 0.75f},   {Ease::OutQuad, 1.0f, 1.0f},
      {Ease::OutBack, 0.0f, 0.0f},    {Ease::OutBack, 0.5f, 1.0876975f}, {Ease::OutBack, 1.0f, 1.0f},
      {Ease::InQuad, 0.0f, 0.0f},     {Ease::InQuad, 0.5f, 0.25f},    {Ease::InQuad, 1.0f, 1.0f},
  };
  for (const EaseCase& c : cases)
    EXPECT_FLOAT_EQ(Evaluate(c.ease, c.t), c.expected) << "ease " << static_cast<int>(c.ease) << " at " << c.t;
}

TEST(EaseCurves, ProgressOutsideTheUnitRangeIsClamped) {
  for (Ease ease : {Ease::Linear, Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, Ease::OutQuad, Ease::OutBack,
                    Ease::InQuad}) {
    // Unclamped, InQuad would turn -0.5 into 0.25, and Linear would return 1.5 for 1.5.
    EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f);
    EXPECT_EQ(Evaluate(ease, 1.5f), 1.0f);
  }
}

// A close-up's overshoot: past the end by about a tenth, then back onto it.
TEST(EaseCurves, OutBackPassesTheEndOnceAndSettlesOnIt) {
  float highest = 0.0f;
  // Steps of 0.01 come close enough to the peak for the narrow band checked below.
  for (int i = 0; i <= 100; ++i) highest = std::max(highest, Evaluate(Ease::OutBack, static_cast<float>(i) / 100.0f));
  EXPECT_GT(highest, 1.08f);
  EXPECT_LT(highest, 1.11f);
  EXPECT_GT(Evaluate(Ease::OutBack, 0.95f), 1.0f) << "still coming back just before the end";
}

}  // namespace
}  // namespace curbside
