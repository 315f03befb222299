#include "app/GameScriptTargets.h"

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"

namespace curbside {

std::optional<glm::vec2> GameScriptTargets::ScreenPointOfCell(int, int) {
  Debug::LogWarning("tap: not available yet (the board comes with the level handler)");
  return std::nullopt;
}

bool GameScriptTargets::PressButton(const std::string& operation) {
  return engine_.eventSystem().PressOperation(operation);
}

bool GameScriptTargets::Screenshot(const std::string&) { return false; }

}  // namespace curbside
