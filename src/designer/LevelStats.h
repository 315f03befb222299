#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "designer/PlayResult.h"

namespace curbside {

// The summary of one level's plays.
struct LevelStats {
  // The failure causes in the order the reports list them; a timeout counts as a loss too.
  static const std::vector<std::string>& Causes();

  std::string level;
  std::string bot;
  std::int64_t plays = 0;  // finished plays (crashed ones are reported apart)
  std::int64_t wins = 0;
  double winRate = 0.0;
  double winRateLow = 0.0;   // 95 % Wilson score interval
  double winRateHigh = 0.0;
  std::optional<std::int32_t> movesLeftP5, movesLeftP50, movesLeftP95;  // over the wins
  std::int32_t tapsP50 = 0;
  double gameSecondsP50 = 0.0;
  std::map<std::string, std::int64_t> failures;  // cause -> losses; every cause present
  double failSafesPerPlay = 0.0;
  bool timed = true;  // false when the plays have no game seconds and fail-safes (the rules model's)
  // Design measures: distinct groups open per tap (1.0: the player never has a choice), the
  // share of taps that carried nobody usefully, the share of plays whose dock filled.
  double choicesPerTap = 0.0;
  double wastedTapShare = 0.0;
  double dockFilledShare = 0.0;
  std::vector<std::int32_t> movesLeft;  // at each win, sorted (the report draws their spread)

  // Summarises the finished plays of one level, in any order.
  static LevelStats Of(const std::string& level, const std::vector<const PlayResult*>& plays);

  // The summary's JSON form (as simulate --json writes it per level), and back: false when
  // `json` is not one. The moves left at each win are not kept, only their percentiles.
  nlohmann::ordered_json Json() const;
  static bool FromJson(const nlohmann::json& json, LevelStats& out);
};

// Nearest-rank percentile of sorted values. [Limit: values not empty, 0 <= p <= 100]
template <class T>
T Percentile(const std::vector<T>& sorted, double p);

// The 95 % Wilson score interval of `wins` out of `plays` (0, 0 with no plays).
std::pair<double, double> WilsonInterval(std::int64_t wins, std::int64_t plays);

}  // namespace curbside
