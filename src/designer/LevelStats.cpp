/*
 * Condenses the finished plays of one level into win rate, percentiles and loss counts.
 * LevelStats::Of makes one pass that collects the values, then sorts them, because Percentile
 * reads its result by position. The win rate gets a Wilson interval, which stays meaningful for
 * few plays and for rates of 0 or 1.
 */
#include "designer/LevelStats.h"

#include <algorithm>
#include <cmath>

namespace curbside {

namespace {

constexpr double kZ95 = 1.959963984540054;

// Rounds away the digits a summary does not need, so the reports read cleanly.
double Rounded(double value, double step) { return std::round(value / step) * step; }

}  // namespace

const std::vector<std::string>& LevelStats::Causes() {
  static const std::vector<std::string> causes{"not_to_bus", "bus_not_full", "no_bus", "out_of_moves_bus",
                                               "timeout"};
  return causes;
}

template <class T>
T Percentile(const std::vector<T>& sorted, double p) {
  const auto n = static_cast<double>(sorted.size());
  // Ten values at p = 50 give rank 5, so sorted[4]. At p = 0 the rank would be 0, which the clamp
  // lifts to 1; an empty vector would reverse the clamp's bounds, so callers test for that first.
  auto rank = static_cast<std::size_t>(std::ceil(p / 100.0 * n));
  rank = std::clamp<std::size_t>(rank, 1, sorted.size());
  return sorted[rank - 1];
}

// The template's body is in this source file, so other files can link just the element types
// instantiated here.
template std::int32_t Percentile(const std::vector<std::int32_t>&, double);
template double Percentile(const std::vector<double>&, double);

std::pair<double, double> WilsonInterval(std::int64_t wins, std::int64_t plays) {
  if (plays <= 0) return {0.0, 0.0};
  const auto n = static_cast<double>(plays);
  const double p = static_cast<double>(wins) / n;
  const double z2 = kZ95 * kZ95;
  // Ten wins in ten plays give a centre near 0.861 and a half width near 0.139, so the interval is
  // about 0.722 to 1.
  const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
  const double half = kZ95 * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n)) / (1 + z2 / n);
  return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

LevelStats LevelStats::Of(const std::string& level, const std::vector<const PlayResult*>& plays) {
  LevelStats s;
  s.level = level;
  // Starting each cause at 0 makes it appear in the reports even when no play was lost to it.
  for (const std::string& cause : Causes()) s.failures[cause] = 0;
  std::vector<std::int32_t> taps;
  std::vector<double> seconds;
  std::int64_t failSafes = 0;
  for (const PlayResult* play : plays) {
    ++s.plays;
    taps.push_back(play->taps);
    seconds.push_back(play->gameSeconds);
    failSafes += play->failSafes;
    if (play->Won()) {
      ++s.wins;
      s.movesLeft.push_back(play->movesLeft);
    } else if (play->outcome == PlayResult::Outcome::Timeout) {
      ++s.failures["timeout"];
    } else {
      ++s.failures[play->failureCause];
    }
  }
  // Leaves before the divisions by the play count and before Percentile would meet empty vectors.
  if (s.plays == 0) return s;
  s.winRate = Rounded(static_cast<double>(s.wins) / static_cast<double>(s.plays), 1e-4);
  auto [low, high] = WilsonInterval(s.wins, s.plays);
  s.winRateLow = Rounded(low, 1e-4);
  s.winRateHigh = Rounded(high, 1e-4);
  std::sort(s.movesLeft.begin(), s.movesLeft.end());
  // With no win the three optionals stay unset, which keeps "no data" apart from zero moves left.
  if (!s.movesLeft.empty()) {
    s.movesLeftP5 = Percentile(s.movesLeft, 5);
    s.movesLeftP50 = Percentile(s.movesLeft, 50);
    s.movesLeftP95 = Percentile(s.movesLeft, 95);
  }
  std::sort(taps.begin(), taps.end());
  std::sort(seconds.begin(), seconds.end());
  s.tapsP50 = Percentile(taps, 50);
  s.gameSecondsP50 = Rounded(Percentile(seconds, 50), 1e-3);
  s.failSafesPerPlay = Rounded(static_cast<double>(failSafes) / static_cast<double>(s.plays), 1e-4);
  return s;
}

}  // namespace curbside
