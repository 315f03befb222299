#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Bot.h"
#include "designer/LevelStats.h"
#include "designer/PlayResult.h"

namespace curbside {

// What a simulation measured, and its forms: the table on the terminal, the JSON summary and the
// CSV of every play. Everything here follows from the plays alone, never from how they were run.
struct SimulationReport {
  std::string bot;
  std::int32_t seed = 1;
  std::int32_t playsPerLevel = 0;
  std::vector<LevelStats> levels;     // in play order
  std::vector<PlayResult> plays;      // finished plays in play order
  std::vector<PlayResult> crashes;    // plays whose worker died or hung

  // Builds the summary from finished plays, grouped by level in `levelOrder`.
  static SimulationReport From(const std::string& bot, std::int32_t seed, std::int32_t playsPerLevel,
                               const std::vector<std::string>& levelOrder, std::vector<PlayResult> finished,
                               std::vector<PlayResult> crashes);

  std::string Table() const;
  nlohmann::ordered_json Json() const;
  std::string Csv() const;
};

}  // namespace curbside
