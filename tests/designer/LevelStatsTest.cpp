/*
 * Checks the figures drawn from finished plays: win rate and its interval, percentiles, and losses
 * by cause. The plays are built by hand, so no game runs. The interval and the percentile are
 * tested alone, then the summary that brings such figures together for one level.
 */
#include "designer/LevelStats.h"

#include <gtest/gtest.h>

namespace curbside {
namespace {

// Each play gets one fail-safe, so the average per play is 1 for a set of any size.
PlayResult Play(PlayResult::Outcome outcome, int movesLeft, int taps, double seconds, const char* cause = "") {
  PlayResult p;
  p.outcome = outcome;
  p.movesLeft = movesLeft;
  p.taps = taps;
  p.gameSeconds = seconds;
  p.failureCause = cause;
  p.failSafes = 1;
  return p;
}

struct WilsonCase {
  std::int64_t wins, plays;
  double low, high;
};

// Reference values of the 95 % Wilson score interval.
TEST(LevelStatsTest, WilsonIntervalMatchesReferenceValues) {
  // No wins in 10 still leaves an upper end of 0.2775, and 10 of 10 mirrors it: 1 - 0.2775 =
  // 0.7225.
  for (const WilsonCase& c : {WilsonCase{0, 10, 0.0, 0.2775}, WilsonCase{10, 10, 0.7225, 1.0},
                              WilsonCase{5, 10, 0.2366, 0.7634}, WilsonCase{81, 263, 0.2553, 0.3662}}) {
    auto [low, high] = WilsonInterval(c.wins, c.plays);
    EXPECT_NEAR(low, c.low, 1e-4) << c.wins << "/" << c.plays;
    EXPECT_NEAR(high, c.high, 1e-4) << c.wins << "/" << c.plays;
  }
}

TEST(LevelStatsTest, PercentilesUseTheNearestRank) {
  const std::vector<std::int32_t> values{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  // The rank is rounded up: 5 % of 10 values is 0.5, so rank 1; 95 % is 9.5, so rank 10.
  EXPECT_EQ(Percentile(values, 5), 1);
  EXPECT_EQ(Percentile(values, 50), 5);
  EXPECT_EQ(Percentile(values, 95), 10);
  EXPECT_EQ(Percentile(std::vector<std::int32_t>{7}, 5), 7);
}

// Losses are counted by cause, timeouts among them; moves left are taken over the wins only.
TEST(LevelStatsTest, SummaryCountsLossesByCauseAndMovesLeftOverWins) {
  const std::vector<PlayResult> plays{Play(PlayResult::Outcome::Completed, 3, 10, 20.0),
                                      Play(PlayResult::Outcome::Completed, 9, 12, 30.0),
                                      Play(PlayResult::Outcome::Failed, 0, 20, 40.0, "bus_not_full"),
                                      Play(PlayResult::Outcome::Failed, 0, 21, 50.0, "out_of_moves_bus"),
                                      Play(PlayResult::Outcome::Timeout, 4, 5, 600.0)};
  // These point into plays, which must stay alive and unchanged in size while they are used.
  std::vector<const PlayResult*> pointers;
  for (const auto& p : plays) pointers.push_back(&p);
  const LevelStats s = LevelStats::Of("first/01", pointers);
  EXPECT_EQ(s.plays, 5);
  EXPECT_EQ(s.wins, 2);
  EXPECT_DOUBLE_EQ(s.winRate, 0.4);
  EXPECT_EQ(s.movesLeftP5, 3);
  EXPECT_EQ(s.movesLeftP95, 9);
  // Taps and time cover all five plays: the taps sorted are 5, 10, 12, 20, 21, and the middle one
  // is 12.
  EXPECT_EQ(s.tapsP50, 12);
  EXPECT_DOUBLE_EQ(s.gameSecondsP50, 40.0);
  EXPECT_EQ(s.failures.at("bus_not_full"), 1);
  EXPECT_EQ(s.failures.at("out_of_moves_bus"), 1);
  EXPECT_EQ(s.failures.at("timeout"), 1);
  // at() throws for an absent key, so a cause without losses must still be listed, with 0.
  EXPECT_EQ(s.failures.at("no_bus"), 0);
  EXPECT_DOUBLE_EQ(s.failSafesPerPlay, 1.0);
}

TEST(LevelStatsTest, LevelWithoutWinsHasNoMovesLeft) {
  const PlayResult loss = Play(PlayResult::Outcome::Failed, 0, 3, 9.0, "no_bus");
  const LevelStats s = LevelStats::Of("x", {&loss});
  EXPECT_EQ(s.wins, 0);
  EXPECT_FALSE(s.movesLeftP50.has_value());
  EXPECT_DOUBLE_EQ(s.winRateLow, 0.0);
}

}  // namespace
}  // namespace curbside
