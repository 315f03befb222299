/*
 * Pins down weighted random picking and weight reversal through fixed cases and seeded draws. The
 * pure step, ItemAtDraw, is checked first with explicit draws; GetRandomItem is then compared
 * against it, so the random path inherits those boundary rules. Tests that draw share one
 * process-wide generator, so each seeds it before use and does not depend on test order. The
 * closing tests cover ReverseWeights, whose output order matters as much as its values.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/core/Random.h"
#include "transport/WeightedRandomSelector.h"

namespace curbside {
namespace {

using enum ItemTypesEnum;
using Selector = WeightedRandomSelector;

const std::vector<char> kABC = {'A', 'B', 'C'};

TEST(WeightedRandomSelector, ADrawSelectsTheFirstItemWhoseShareItReaches) {
  struct Case {
    std::vector<float> weights;
    float draw;
    char expected;
  };
  // The weights act as running totals, and the first total at or above the draw wins. For {1, 0,
  // 1} the totals are 1, 1, 2: a draw of 1.0001 passes both A and B and lands on C, so B's empty
  // share cannot be hit.
  const Case cases[] = {
      {{1, 0, 1}, 0.0f, 'A'},
      {{1, 0, 1}, 1.0f, 'A'},  // exactly on a boundary: the earlier item
      {{1, 0, 1}, 1.0001f, 'C'},
      {{1, 0, 1}, 2.0f, 'C'},
      {{0, 0, 0}, 0.0f, 'A'},  // all zero: the first item
      {{0, 2, 1}, 0.0f, 'A'},  // a zero first weight still takes a draw of exactly 0
      {{0, 2, 1}, 0.0001f, 'B'},
      {{1, 2, 3}, 3.0f, 'B'},
      {{1, 2, 3}, 3.5f, 'C'},
      {{1, 2, 3}, 6.5f, 'C'},  // past the total (rounding): the last item
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Selector::ItemAtDraw(kABC, c.weights, c.draw), c.expected)
        << ::testing::PrintToString(c.weights) << " draw " << c.draw;
  }
}

TEST(WeightedRandomSelector, GetRandomItemWalksTheSharedGeneratorsDrawOverTheTotal) {
  // The total is 5, matching the upper bound of the Range call below; changing a weight means
  // changing that bound too.
  const std::vector<float> weights = {0.5f, 3.0f, 1.5f};
  for (int seed = 0; seed < 50; ++seed) {
    Random::Shared().InitState(seed);
    const float draw = Random::Shared().Range(0.0f, 5.0f);
    // Seeding again rewinds the generator, so GetRandomItem consumes the same value that was just
    // read into draw.
    Random::Shared().InitState(seed);
    EXPECT_EQ(Selector::GetRandomItem(kABC, weights), Selector::ItemAtDraw(kABC, weights, draw)) << "seed " << seed;
  }
}

TEST(WeightedRandomSelector, AZeroWeightInTheMiddleIsNeverDrawn) {
  Random::Shared().InitState(7);
  std::map<char, int> counts;
  for (int i = 0; i < 2000; ++i) ++counts[Selector::GetRandomItem(kABC, {1, 0, 1})];
  EXPECT_EQ(counts.count('B'), 0u);
  // Equal weights give about 1000 picks each out of 2000, so 800 leaves a wide margin.
  EXPECT_GT(counts['A'], 800);
  EXPECT_GT(counts['C'], 800);

  // With a zero total the draw can only be 0, which the first item already reaches.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Selector::GetRandomItem(std::vector<char>{'A', 'B'}, {0, 0}), 'A');
}

TEST(WeightedRandomSelector, ASingleItemIsReturnedWithoutADrawWhateverItsWeight) {
  Random::Shared().InitState(3);
  // A separate generator with the same seed supplies the first output; the shared one matches it
  // afterwards only if the call consumed nothing.
  const std::uint32_t expectedNext = Random(3).NextUInt();
  // The negative weight is accepted here because a lone item returns before weights are checked
  // for sign.
  EXPECT_EQ(Selector::GetRandomItem(std::vector<ItemTypesEnum>{Color4_Red}, {-5.0f}), Color4_Red);
  EXPECT_EQ(Random::Shared().NextUInt(), expectedNext);
}

TEST(WeightedRandomSelector, BadArgumentsThrowInvalidArgumentWithTheirMessage) {
  struct Case {
    std::vector<char> items;
    std::vector<float> weights;
    std::string message;
  };
  // Some cases break two rules and so fix the order of the checks: {'A'} with no weights reports
  // emptiness, not a count mismatch, and {'A'} with two weights fails despite the single-item
  // shortcut.
  const Case cases[] = {
      {{}, {}, "List of items or weights is empty."},
      {{'A'}, {}, "List of items or weights is empty."},
      {{}, {1}, "List of items or weights is empty."},
      {{'A', 'B'}, {1}, "Number of items and weights must be equal."},
      {{'A'}, {1, 2}, "Number of items and weights must be equal."},
      {{'A', 'B'}, {1, -0.5f}, "Weights cannot be negative."},
      {{'A', 'B', 'C'}, {-1, 2, 3}, "Weights cannot be negative."},
  };
  for (const auto& c : cases) {
    Random::Shared().InitState(11);
    try {
      Selector::GetRandomItem(c.items, c.weights);
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    EXPECT_EQ(Random::Shared().NextUInt(), Random(11).NextUInt()) << "a failed call drew: " << c.message;
  }
}

std::vector<ColorCountMap::Entry> Reversed(std::vector<ColorCountMap::Entry> entries) {
  ColorCountMap map;
  for (const auto& [color, value] : entries) map.Set(color, value);
  return Selector::ReverseWeights(map).Entries();
}

TEST(WeightedRandomSelector, ReverseWeightsHandsTheLightestColourTheHeaviestWeight) {
  using Entries = std::vector<ColorCountMap::Entry>;
  // {A: 1, B: 5, C: 3} -> {A: 5, C: 3, B: 1}
  EXPECT_EQ(Reversed({{Color1_Pink, 1}, {Color2_Blue, 5}, {Color3_Yellow, 3}}),
            (Entries{{Color1_Pink, 5}, {Color3_Yellow, 3}, {Color2_Blue, 1}}));
  // Ties keep map order, and the later of two equals gets the smaller partner.
  EXPECT_EQ(Reversed({{Color1_Pink, 2}, {Color2_Blue, 2}, {Color3_Yellow, 0}}),
            (Entries{{Color3_Yellow, 2}, {Color1_Pink, 2}, {Color2_Blue, 0}}));
  EXPECT_EQ(Reversed({}), Entries{});
  EXPECT_EQ(Reversed({{Color6_X, 4}}), (Entries{{Color6_X, 4}}));
}

TEST(WeightedRandomSelector, ReverseWeightsKeepsTheMultisetOfAnyItemType) {
  // Sorted by weight with ties in input order, the items run d, e, b, a, c; the weights from
  // heaviest down run 7, 7, 1, 0, 0. Pairing the two gives the expected list.
  const std::vector<std::pair<std::string, float>> weights = {{"d", 0}, {"a", 7}, {"c", 7}, {"b", 1}, {"e", 0}};
  const auto reversed = Selector::ReverseWeights(weights);
  EXPECT_EQ(reversed, (std::vector<std::pair<std::string, float>>{{"d", 7}, {"e", 7}, {"b", 1}, {"a", 0}, {"c", 0}}));
}

}  // namespace
}  // namespace curbside
