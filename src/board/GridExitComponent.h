#pragma once
#include "board/GridPosition.h"
#include "platform/scene/Component.h"

namespace curbside {

// Marks an exit cell of the board; its grid record is free and has no colour.
class GridExitComponent : public Component {
 public:
  // The cell of the object's current world position (see WorldToGrid).
  GridPosition GetGridPos() const;
};

}  // namespace curbside
