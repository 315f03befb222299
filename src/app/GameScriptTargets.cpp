#include "app/GameScriptTargets.h"

#include "platform/core/Log.h"

namespace curbside {

std::optional<glm::vec2> GameScriptTargets::ScreenPointOfCell(int, int) {
  Debug::LogWarning("tap: not available yet (the board comes with the level handler)");
  return std::nullopt;
}

bool GameScriptTargets::PressButton(const std::string& operation) {
  Debug::LogWarning("press " + operation + ": not available yet (the screens come with the interface)");
  return true;
}

bool GameScriptTargets::Screenshot(const std::string&) { return false; }

}  // namespace curbside
