#include "rules/RulesRandom.h"

#include <gtest/gtest.h>

#include "platform/core/Random.h"

namespace curbside::rules {
namespace {

// The model follows the game's draws only while its generator is the game's, draw for draw.
TEST(RulesRandomTest, DrawsWhatTheGamesGeneratorDraws) {
  for (std::int32_t seed : {0, 1, 7, -3, 2147483647}) {
    Random game(seed);
    RulesRandom model(seed);
    for (int i = 0; i < 2000; ++i) {
      switch (i % 4) {
        case 0: ASSERT_EQ(game.Range(0, 7 + i % 5), model.Range(0, 7 + i % 5)) << seed << " draw " << i; break;
        case 1: ASSERT_EQ(game.Range(-2.5f, 40.0f), model.Range(-2.5f, 40.0f)) << seed << " draw " << i; break;
        case 2: ASSERT_EQ(game.Value(), model.Value()) << seed << " draw " << i; break;
        default: ASSERT_EQ(game.NextUInt(), model.NextUInt()) << seed << " draw " << i; break;
      }
    }
  }
}

}  // namespace
}  // namespace curbside::rules
