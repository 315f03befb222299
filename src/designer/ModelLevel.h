#pragma once
#include <memory>
#include <string>

#include "designer/SimulatedLevel.h"
#include "rules/Rules.h"

namespace curbside {

// A level of the designer's tools as the rules model plays it: its file read into the model's
// values, and the saved records it starts from.
class ModelLevel {
 public:
  // Reads the level's file (its content for a file given, else the data's file of its name).
  // Null, with `error`, when the model cannot play it.
  static std::unique_ptr<ModelLevel> Of(const SimulatedLevel& level, const std::string& dataDir, std::string& error);

  const rules::RulesLevel& Level() const { return level_; }
  // The state a play with this seed starts from, with these saved failures and streak.
  rules::RulesState Start(std::int32_t seed, std::int32_t failures, std::int32_t streak) const;
  // The seed a player of the level gets (saved level + 1).
  std::int32_t PlayerSeed() const;

 private:
  rules::RulesLevel level_;
  std::int32_t savedLevel_ = 0;
};

}  // namespace curbside
