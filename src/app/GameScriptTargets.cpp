/*
 * Lets a script act on the running game, looking the board up afresh on each call.
 */
#include "app/GameScriptTargets.h"

#include "app/BoardView.h"
#include "app/GameSession.h"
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

bool GameScriptTargets::BoardQuiet() {
  BoardView board(engine_);
  // No level, or one that is over, counts as quiet, so a script does not wait on a board that will
  // not settle.
  return !board.Level() || board.LevelOver() || board.IsQuiet();
}

// Takes no picture; every request is refused.
bool GameScriptTargets::Screenshot(const std::string&) { return false; }

bool GameScriptTargets::RotateDevice() {
  if (!session_) return false;
  session_->RotateDevice();
  return true;
}

}  // namespace curbside
