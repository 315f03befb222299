#pragma once
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "designer/LevelStats.h"

namespace curbside {

// The targets of levels/curve.bands: each level's band (the novice's win rate, the greedy bot's
// least, the moves the novice has left) and the design bands every level must meet (choices
// per tap, the greedy bot's lead over the random one, dock fills, wasted taps). Judges the
// measured stats of a level against them.
class CurveBands {
 public:
  // Reads DIR/curve.bands; a data folder without one judges nothing.
  static CurveBands Load(const std::filesystem::path& dataDir);

  // What a level measured by the bots of a run misses of its targets; empty when it meets them.
  // `dataName` is the level's name in the data (its band), empty for a file of its own (only the
  // design bands then). `byBot` holds the stats of each bot that played it, by bot name.
  std::vector<std::string> Misses(const std::string& dataName, const std::map<std::string, const LevelStats*>& byBot) const;
  // The same for a band named directly (a draft in the level editor has none of its own); a
  // name no band has judges the design bands only.
  std::vector<std::string> MissesOfBand(const std::string& band,
                                        const std::map<std::string, const LevelStats*>& byBot) const;
  // Whether anything could be judged for the level with these bots.
  bool Judges(const std::string& dataName, const std::map<std::string, const LevelStats*>& byBot) const;

  // The band of a level of the data, and its novice win-rate targets (for drawing).
  std::optional<std::string> BandOf(const std::string& dataName) const;
  std::optional<std::pair<double, double>> NoviceTarget(const std::string& dataName) const;

 private:
  nlohmann::json curve_ = nlohmann::json::object();
};

}  // namespace curbside
