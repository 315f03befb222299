#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace curbside {

class Engine;

// Where a play stands, part by part, so a replay that goes another way can say what went:
// the level's moves and objective counter and its end, the waiting bus, and short fingerprints
// of the board (every stack's cell, colour and size), the dock (every slot) and the walkers
// (every active passenger's position). A replay keeps one at each checkpoint beside the digest.
struct StateSummary {
  std::int64_t moves = 0;
  std::int64_t counter = 0;
  std::string outcome;  // "Completed", "Failed" or "Unfinished"
  std::string bus;      // "Color2_Blue 3" (colour and passengers in), or "none"
  std::string board;
  std::string dock;
  std::string walkers;

  static StateSummary Of(Engine& engine);
  nlohmann::ordered_json Json() const;
  // Empty when `json` is not a summary.
  static std::optional<StateSummary> FromJson(const nlohmann::json& json);
  // What differs from `recorded`, each named: "moves 11 (recorded 12)", "the board", ...
  std::vector<std::string> Differences(const StateSummary& recorded) const;
};

}  // namespace curbside
