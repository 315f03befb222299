#pragma once
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "board/GridPosition.h"
#include "board/ItemTypesEnum.h"
#include "platform/scene/Object.h"

namespace curbside {

class Engine;
class Controls;
class GameManager;
class ItemContainer;
class LevelHandler;

// What a player sees of the board: the stacks by cell, which may be tapped, their screen points,
// and whether the board is quiet (nobody walking, no dispatch running, taps accepted).
class BoardView {
 public:
  explicit BoardView(Engine& engine) : engine_(engine) {}

  LevelHandler* Level() const;
  // The game's state machine (menu, playing, ...); null while there is none.
  GameManager* Manager() const;
  ItemContainer* StackAt(GridPosition cell) const;
  // The stack's screen point (pixels, bottom-left origin) through the main camera.
  std::optional<glm::vec2> ScreenPointOf(const ItemContainer& stack) const;
  // Stacks that hold passengers and may be picked, in the scene's order.
  std::vector<ItemContainer*> PickableStacks() const;
  // Taps would be taken and nothing on the board is still moving.
  bool IsQuiet() const;
  bool LevelOver() const;

 private:
  Engine& engine_;
  mutable Ref<LevelHandler> level_;
  mutable Ref<Controls> controls_;
  mutable Ref<GameManager> manager_;
};

}  // namespace curbside
