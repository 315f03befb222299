#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "designer/CurveBands.h"
#include "designer/LevelStats.h"
#include "designer/PlayResult.h"

namespace curbside {

// What a simulation measured, and its forms: the table on the terminal, the JSON summary and the
// CSV of every play. Everything here follows from the plays alone, never from how they were run.
// A run of several bots is a ladder: one series per bot, over the same levels and seeds.
struct SimulationReport {
  struct Level {
    std::string name;         // as simulate names it
    std::string dataName;     // its name in the data, when it is a level of the data
    std::string contentHash;  // of its file
    std::string band;         // its band in curve.bands, if any
    std::optional<std::pair<double, double>> noviceTarget;  // the band's novice win rates
  };
  struct Series {
    std::string bot;                 // or, in a comparison, the run's label
    std::vector<LevelStats> levels;  // one per level, in play order
  };
  struct Verdict {
    bool judged = false;              // some target applied
    std::vector<std::string> misses;  // empty: met
  };

  std::int32_t seed = 1;
  std::int32_t playsPerLevel = 0;
  std::string build;  // the program's build, and the date of the run (UTC)
  std::string date;
  std::vector<Level> levels;
  std::vector<Series> series;
  std::vector<Verdict> verdicts;  // per level
  std::vector<PlayResult> plays;    // finished plays in task order
  std::vector<PlayResult> crashes;  // plays whose worker died or hung

  // Builds the summary from finished plays: task t played bot t / (levels * plays), level
  // (t / plays) % levels. Judged against `bands`.
  static SimulationReport From(const std::vector<std::string>& bots, std::int32_t seed, std::int32_t playsPerLevel,
                               std::vector<Level> levels, std::vector<PlayResult> finished,
                               std::vector<PlayResult> crashes, const CurveBands& bands);
  // Two runs read back from their JSON, each series labelled with `labels` and the bot, for a
  // side-by-side report; the levels are paired by place. False, with `error`, on a file that is
  // not simulate's JSON.
  static bool Compare(const std::vector<nlohmann::json>& runs, const std::vector<std::string>& labels,
                      SimulationReport& out, std::string& error);

  // The series of a bot, or null.
  const Series* Of(const std::string& bot) const;
  // Whether the bots of the ladder, in their order, win ever less often on level i (a later bot
  // ahead of an earlier one by more than their intervals allow breaks it).
  bool LadderHolds(std::size_t level) const;

  std::string Table() const;
  nlohmann::ordered_json Json() const;
  std::string Csv() const;
};

}  // namespace curbside
