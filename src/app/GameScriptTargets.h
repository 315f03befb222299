#pragma once
#include "app/ScriptRunner.h"

namespace curbside {

class Engine;

// The script's view of the running game: stacks by grid cell, buttons by operation.
class GameScriptTargets final : public ScriptTargets {
 public:
  explicit GameScriptTargets(Engine& engine) : engine_(engine) {}

  std::optional<glm::vec2> ScreenPointOfCell(int x, int y) override;
  bool PressButton(const std::string& operation) override;
  bool Screenshot(const std::string& file) override;

 private:
  Engine& engine_;
};

}  // namespace curbside
