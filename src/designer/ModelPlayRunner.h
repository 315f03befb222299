#pragma once
#include <map>
#include <memory>
#include <string>

#include "designer/ModelLevel.h"
#include "designer/PlayResult.h"
#include "designer/SimulatedBot.h"

namespace curbside {

// Plays one task of `simulate` on the rules model instead of the scene: the scene's bots (with
// --engine rules) and the players that think (planner, solver). Game seconds are not measured
// (0), nor fail-safes; no replay is kept, the model's play having no frames to replay.
class ModelPlayRunner {
 public:
  ModelPlayRunner(std::string dataDir, double mistakes, std::int32_t failures, std::int32_t streak)
      : dataDir_(std::move(dataDir)), mistakes_(mistakes), failures_(failures), streak_(streak) {}

  // `key`: the level's place in the run, for the cache of levels read.
  PlayResult Play(std::size_t key, const SimulatedLevel& level, const SimulatedBot& bot, std::int32_t seed,
                  std::int32_t botSeed);

 private:
  std::string dataDir_;
  double mistakes_;
  std::int32_t failures_;
  std::int32_t streak_;
  std::map<std::size_t, std::unique_ptr<ModelLevel>> levels_;
};

}  // namespace curbside
