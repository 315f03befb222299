/*
 * Compares two pixel rects number by number, x, y, width and height, and gives a gtest result
 * whose failure text prints both rects in full.
 */
#pragma once
#include <gtest/gtest.h>

#include <cmath>

#include "platform/screen/PixelRect.h"

namespace curbside::test {

// Two pixel rects agree on every side within `tolerance` pixels.
inline ::testing::AssertionResult RectNear(const PixelRect& actual, const PixelRect& expected, float tolerance = 1e-3f) {
  const float got[] = {actual.x, actual.y, actual.width, actual.height};
  const float want[] = {expected.x, expected.y, expected.width, expected.height};
  // The check is a negated <=, so a NaN on either side fails; written with > it would pass
  // unnoticed.
  for (int i = 0; i < 4; ++i)
    if (!(std::abs(got[i] - want[i]) <= tolerance))
      return ::testing::AssertionFailure() << "got (" << got[0] << ", " << got[1] << ", " << got[2] << ", " << got[3]
                                           << "), expected (" << want[0] << ", " << want[1] << ", " << want[2]
                                           << ", " << want[3] << ")";
  return ::testing::AssertionSuccess();
}

}  // namespace curbside::test
