#include "app/GameScriptTargets.h"

#include "app/BoardView.h"
#include "board/ItemContainer.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"

namespace curbside {

std::optional<glm::vec2> GameScriptTargets::ScreenPointOfCell(int x, int y) {
  BoardView board(engine_);
  ItemContainer* stack = board.StackAt({x, y});
  return stack ? board.ScreenPointOf(*stack) : std::nullopt;
}

bool GameScriptTargets::PressButton(const std::string& operation) {
  return engine_.eventSystem().PressOperation(operation);
}

bool GameScriptTargets::Screenshot(const std::string&) { return false; }

}  // namespace curbside
