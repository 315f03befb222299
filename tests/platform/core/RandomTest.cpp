/*
 * Pins down the behaviour of the seeded generator: its exact output for seed 1, how reseeding
 * restarts it, and the bounds of its integer and float ranges. The tests build their own
 * generators from fixed seeds, so a failure repeats on each run. Integer ranges exclude their
 * maximum, while float ranges can return both ends.
 */
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>
#include <vector>

namespace curbside {
namespace {

TEST(SharedRandom, FirstDrawsForSeedOneArePinned) {
  // xoshiro128** seeded through splitmix32; recorded replays depend on these exact numbers.
  Random r(1);
  EXPECT_EQ(r.NextUInt(), 0x9190299eu);
  EXPECT_EQ(r.NextUInt(), 0xc1017b27u);
  EXPECT_EQ(r.NextUInt(), 0xe3af522fu);
  EXPECT_EQ(r.NextUInt(), 0x7d71fb05u);

  // Reseeding rewinds the stream, so the first four range draws come from the raw numbers above.
  // 0x9190299e is about 0.568 of 2^32, and 0.568 of 100 rounds down to 56; 0xc1017b27 is about
  // 0.754 and gives 75. A remainder by 100 would give other numbers.
  r.InitState(1);
  std::vector<std::int32_t> draws;
  for (int i = 0; i < 6; ++i) draws.push_back(r.Range(0, 100));
  EXPECT_EQ(draws, (std::vector<std::int32_t>{56, 75, 88, 49, 47, 98}));
}

TEST(SharedRandom, SameSeedGivesTheSameSequenceAndReseedingRestartsIt) {
  Random a(12345), b(12345), other(12346);
  bool differs = false;
  std::vector<std::int32_t> firstRun;
  for (int i = 0; i < 200; ++i) {
    const std::int32_t x = a.Range(0, 1000);
    EXPECT_EQ(x, b.Range(0, 1000));
    EXPECT_EQ(a.Range(-1.0f, 1.0f), b.Range(-1.0f, 1.0f));
    differs = differs || x != other.Range(0, 1000);
    firstRun.push_back(x);
    // The result is dropped, but the call keeps this generator in step with the other two, so x is
    // compared with the draw at the same position.
    other.Range(-1.0f, 1.0f);
  }
  EXPECT_TRUE(differs);

  a.InitState(12345);
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(a.Range(0, 1000), firstRun[static_cast<std::size_t>(i)]);
    // Uses up the float draw that followed each integer in the first run; without it the integers
    // would no longer line up with firstRun.
    a.Range(-1.0f, 1.0f);
  }
}

TEST(SharedRandom, IntegerRangeStaysInHalfOpenRangeAndCoversIt) {
  struct Case {
    std::int32_t min, max;
  };
  Random r(7);
  for (Case c : {Case{-3, 4}, Case{0, 1}, Case{10, 12}, Case{-100, -90}}) {
    std::set<std::int32_t> seen;
    for (int i = 0; i < 2000; ++i) {
      const std::int32_t x = r.Range(c.min, c.max);
      ASSERT_GE(x, c.min);
      ASSERT_LT(x, c.max);
      seen.insert(x);
    }
    // Every value already lies in the range, so a set as large as the width means none was missed:
    // -3..4 must yield the 7 values -3 to 3.
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.max - c.min)) << c.min << ".." << c.max;
  }
}

TEST(SharedRandom, IntegerRangeHandlesTheWholeInt32Span) {
  Random r(3);
  bool negative = false, positive = false;
  for (int i = 0; i < 200; ++i) {
    // The width here is 2^32 - 1, which does not fit in a signed 32-bit integer, so computing max
    // - min in that type would overflow.
    const std::int32_t x = r.Range(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    ASSERT_LT(x, std::numeric_limits<std::int32_t>::max());
    negative = negative || x < 0;
    positive = positive || x > 0;
  }
  EXPECT_TRUE(negative && positive);
}

TEST(SharedRandom, EmptyOrReversedIntegerRangeReturnsMin) {
  Random r(1);
  EXPECT_EQ(r.Range(5, 5), 5);
  // Reversed bounds are not swapped: the first argument comes back, here 5 and not 2.
  EXPECT_EQ(r.Range(5, 2), 5);
  EXPECT_EQ(r.Range(-1, -8), -1);
  EXPECT_EQ(r.Range(2.5f, 2.5f), 2.5f);
}

TEST(SharedRandom, FloatRangeStaysInClosedRange) {
  Random r(11);
  float low = 1.0f, high = 0.0f;
  for (int i = 0; i < 5000; ++i) {
    const float x = r.Range(0.25f, 0.75f);
    ASSERT_GE(x, 0.25f);
    ASSERT_LE(x, 0.75f);
    low = std::min(low, x);
    high = std::max(high, x);
  }
  EXPECT_LT(low, 0.26f);
  EXPECT_GT(high, 0.74f);
}

TEST(SharedRandom, FloatRangeReachesBothEndsExactlyAndNeverPassesThem) {
  // These seeds make the first unit draw exactly 1 and exactly 0 (the top and bottom 24-bit values).
  Random top(2168589), bottom(7343654);
  // Fresh generators are used for these checks because a draw from top or bottom would use up the
  // very value the range calls below need.
  ASSERT_EQ(Random(2168589).Value(), 1.0f);
  ASSERT_EQ(Random(7343654).Value(), 0.0f);
  // -0.35 + (0.2 - -0.35) rounds above 0.2 in float arithmetic.
  EXPECT_EQ(top.Range(-0.35f, 0.2f), 0.2f);
  EXPECT_EQ(bottom.Range(-0.35f, 0.2f), -0.35f);
}

}  // namespace
}  // namespace curbside
