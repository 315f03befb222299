/*
 * Condenses the plays of one level into win rate, percentiles, loss causes and design measures,
 * and carries that summary to JSON and back. Of adds up totals in one pass over the plays, then
 * sorts the collected values, because Percentile reads ranks from sorted input. Json and FromJson
 * share the key names and the use of null for what was not measured, so a change to one needs the
 * same change in the other. The list from Causes ties the three together: it fixes which causes
 * are counted from zero, written and read.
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
  // The rank counts from 1. For 10 values, p = 50 gives rank 5, the fifth smallest, and p = 5
  // gives 0.5, rounded up to rank 1. The result is an element of the input, never a value between
  // two.
  auto rank = static_cast<std::size_t>(std::ceil(p / 100.0 * n));
  // p = 0 gives rank 0, which would make the index below wrap around.
  rank = std::clamp<std::size_t>(rank, 1, sorted.size());
  return sorted[rank - 1];
}

// The template's body is in this source file, so other files can link only to the element types
// instantiated here; a new type needs its own line.
template std::int32_t Percentile(const std::vector<std::int32_t>&, double);
template double Percentile(const std::vector<double>&, double);

std::pair<double, double> WilsonInterval(std::int64_t wins, std::int64_t plays) {
  if (plays <= 0) return {0.0, 0.0};
  const auto n = static_cast<double>(plays);
  const double p = static_cast<double>(wins) / n;
  const double z2 = kZ95 * kZ95;
  const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
  // The interval stays useful at the extremes: 10 wins of 10 give a centre of about 0.861 and a
  // half width of about 0.139, so 0.722 to 1, where the plain normal formula would give no width
  // at all.
  const double half = kZ95 * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n)) / (1 + z2 / n);
  // Rounding in the arithmetic can push an end slightly past 0 or 1, hence the limits.
  return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

LevelStats LevelStats::Of(const std::string& level, const std::vector<const PlayResult*>& plays) {
  LevelStats s;
  s.level = level;
  // Starts each listed cause at zero, since Json reads them with at(), which throws on a missing
  // key.
  for (const std::string& cause : Causes()) s.failures[cause] = 0;
  std::vector<std::int32_t> taps;
  std::vector<double> seconds;
  std::int64_t failSafes = 0;
  std::int64_t choices = 0, allTaps = 0, wasted = 0, dockFilled = 0;
  for (const PlayResult* play : plays) {
    ++s.plays;
    if (s.bot.empty()) s.bot = play->bot;
    choices += play->choices;
    allTaps += play->taps;
    wasted += play->wastedTaps;
    dockFilled += play->dockFilled ? 1 : 0;
    taps.push_back(play->taps);
    // A single play without times makes the whole summary untimed, as its zero seconds would
    // distort the median.
    s.timed = s.timed && play->timed;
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
  // Leaves before the divisions by the play count and before Percentile, which needs at least one
  // value.
  if (s.plays == 0) return s;
  // Steps of 1e-4 keep four decimals: 2 wins of 3 become 0.6667.
  s.winRate = Rounded(static_cast<double>(s.wins) / static_cast<double>(s.plays), 1e-4);
  auto [low, high] = WilsonInterval(s.wins, s.plays);
  s.winRateLow = Rounded(low, 1e-4);
  s.winRateHigh = Rounded(high, 1e-4);
  std::sort(s.movesLeft.begin(), s.movesLeft.end());
  // With no wins the percentiles stay unset and are written as null, which differs from winning
  // with 0 moves left.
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
  // These are ratios of totals, so long plays weigh more: 5 wasted of 10 taps and 3 of 30 give 8 /
  // 40 = 0.2, not the 0.3 that averaging the two plays would give.
  if (allTaps > 0) {
    s.choicesPerTap = Rounded(static_cast<double>(choices) / static_cast<double>(allTaps), 1e-4);
    s.wastedTapShare = Rounded(static_cast<double>(wasted) / static_cast<double>(allTaps), 1e-4);
  }
  s.dockFilledShare = Rounded(static_cast<double>(dockFilled) / static_cast<double>(s.plays), 1e-4);
  return s;
}

namespace {

nlohmann::ordered_json OrNull(const std::optional<std::int32_t>& value) {
  return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

std::optional<std::int32_t> NullOr(const nlohmann::json& value) {
  if (value.is_null()) return std::nullopt;
  return value.get<std::int32_t>();
}

}  // namespace

nlohmann::ordered_json LevelStats::Json() const {
  nlohmann::ordered_json level;
  level["level"] = this->level;
  level["plays"] = plays;
  level["wins"] = wins;
  level["win_rate"] = winRate;
  level["win_rate_low"] = winRateLow;
  level["win_rate_high"] = winRateHigh;
  level["moves_left"] = {{"p5", OrNull(movesLeftP5)}, {"p50", OrNull(movesLeftP50)}, {"p95", OrNull(movesLeftP95)}};
  level["taps_p50"] = tapsP50;
  // Null stands for not measured; FromJson restores `timed` from this very key.
  level["game_seconds_p50"] = timed ? nlohmann::ordered_json(gameSecondsP50) : nlohmann::ordered_json(nullptr);
  nlohmann::ordered_json causes = nlohmann::ordered_json::object();
  // Goes through Causes rather than the map, which would list the causes alphabetically.
  for (const std::string& cause : Causes()) causes[cause] = failures.at(cause);
  level["failures"] = std::move(causes);
  level["fail_safes_per_play"] = timed ? nlohmann::ordered_json(failSafesPerPlay) : nlohmann::ordered_json(nullptr);
  level["choices_per_tap"] = choicesPerTap;
  level["wasted_tap_share"] = wastedTapShare;
  level["dock_filled_share"] = dockFilledShare;
  return level;
}

bool LevelStats::FromJson(const nlohmann::json& json, LevelStats& out) {
  try {
    // Filled apart and moved to `out` at the end, so a failed read leaves the caller's summary as
    // it was.
    LevelStats s;
    s.level = json.at("level").get<std::string>();
    s.plays = json.at("plays").get<std::int64_t>();
    s.wins = json.at("wins").get<std::int64_t>();
    s.winRate = json.at("win_rate").get<double>();
    s.winRateLow = json.at("win_rate_low").get<double>();
    s.winRateHigh = json.at("win_rate_high").get<double>();
    const auto& left = json.at("moves_left");
    s.movesLeftP5 = NullOr(left.at("p5"));
    s.movesLeftP50 = NullOr(left.at("p50"));
    s.movesLeftP95 = NullOr(left.at("p95"));
    s.tapsP50 = json.at("taps_p50").get<std::int32_t>();
    s.timed = !json.at("game_seconds_p50").is_null();
    if (s.timed) s.gameSecondsP50 = json.at("game_seconds_p50").get<double>();
    // A cause the JSON lacks counts as 0, but the "failures" object itself must be there.
    for (const std::string& cause : Causes()) s.failures[cause] = json.at("failures").value(cause, std::int64_t{0});
    if (s.timed) s.failSafesPerPlay = json.at("fail_safes_per_play").get<double>();
    // The design measures may be absent and then read as 0, unlike the fields above, whose absence
    // makes the read fail.
    s.choicesPerTap = json.value("choices_per_tap", 0.0);
    s.wastedTapShare = json.value("wasted_tap_share", 0.0);
    s.dockFilledShare = json.value("dock_filled_share", 0.0);
    // The percentiles stand in for the single wins, so the list holds at most three values, put in
    // from low to high to keep it sorted.
    for (const auto p : {s.movesLeftP5, s.movesLeftP50, s.movesLeftP95})
      if (p) s.movesLeft.push_back(*p);
    out = std::move(s);
    return true;
  } catch (const nlohmann::json::exception&) {
    return false;
  }
}

}  // namespace curbside
