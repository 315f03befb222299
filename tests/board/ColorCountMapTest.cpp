/*
 * Checks a per-colour count table: which keys it starts with, where a key added later goes, and
 * what an absent key reads as.
 */
#include <gtest/gtest.h>

#include "board/ColorCountMap.h"

namespace curbside {
namespace {

using enum ItemTypesEnum;

TEST(ColorCountMap, StartsWithTheColoursInPlayInAscendingOrderAndAppendsNewOnes) {
  ColorCountMap map = ColorCountMap::ForColors(3);
  map.Add(Color2_Blue, 4);
  map.Add(None, 1);
  map.Set(Color1_Pink, 2);
  EXPECT_EQ(map.Keys(), (std::vector<ItemTypesEnum>{Color1_Pink, Color2_Blue, Color3_Yellow, None}));
  EXPECT_EQ(map.Values(), (std::vector<float>{2, 4, 0, 1}));
  EXPECT_EQ(map.Get(Color6_X), 0.0f);
  EXPECT_FALSE(map.Contains(Color6_X));
  // Nine colours are asked for, but the map stops at six.
  EXPECT_EQ(ColorCountMap::ForColors(9).Size(), 6u);
}

}  // namespace
}  // namespace curbside
