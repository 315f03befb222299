/*
 * Gives tests a tolerance check for glm vectors of any length that stops at the first component
 * too far off and prints both vectors in full.
 */
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace curbside::test {

// Component-wise closeness with a readable failure message.
template <int N>
::testing::AssertionResult VecNear(const glm::vec<N, float>& actual, const glm::vec<N, float>& expected,
                                   float tolerance) {
  for (int i = 0; i < N; ++i) {
    // Written as a negated <= so that a NaN component fails; a plain > would be false for NaN and
    // let it pass.
    if (!(std::abs(actual[i] - expected[i]) <= tolerance)) {
      ::testing::AssertionResult failure = ::testing::AssertionFailure();
      failure << "component " << i << ": got (";
      for (int j = 0; j < N; ++j) failure << (j ? ", " : "") << actual[j];
      failure << "), expected (";
      for (int j = 0; j < N; ++j) failure << (j ? ", " : "") << expected[j];
      return failure << ") within " << tolerance;
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace curbside::test
