#pragma once
#include "app/ScriptRunner.h"

namespace curbside {

class Engine;
class GameSession;

// The script's view of the running game: stacks by grid cell, buttons by operation, and the
// device of the session, when one is given, to turn.
class GameScriptTargets final : public ScriptTargets {
 public:
  // session: not owned, may be null (then nothing rotates); must outlive these targets.
  explicit GameScriptTargets(Engine& engine, GameSession* session = nullptr) : engine_(engine), session_(session) {}

  std::optional<glm::vec2> ScreenPointOfCell(int x, int y) override;
  bool PressButton(const std::string& operation) override;
  bool Screenshot(const std::string& file) override;
  bool RotateDevice() override;
  bool BoardQuiet() override;

 private:
  Engine& engine_;
  GameSession* session_;
};

}  // namespace curbside
