#pragma once
#include <filesystem>
#include <vector>

#include "designer/CheckFinding.h"
#include "designer/SimulatedLevel.h"

namespace curbside {

// `check --solve`: whether a level can be won at all, searched on the rules model over a few
// seeds (the seed a player of the level gets, then 1, 2, ...). A level that no seed tried can
// win, each proved by the solver, is an error; one that only a search wins (the built-in bot
// loses on every seed) is a warning.
class SolveCheck {
 public:
  SolveCheck(std::filesystem::path dataDir, int seeds, double secondsPerSeed)
      : dataDir_(std::move(dataDir)), seeds_(seeds), secondsPerSeed_(secondsPerSeed) {}

  // `file`: the path findings name.
  std::vector<CheckFinding> Check(const SimulatedLevel& level, const std::string& file) const;

 private:
  std::filesystem::path dataDir_;
  int seeds_;
  double secondsPerSeed_;
};

}  // namespace curbside
