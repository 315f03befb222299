#pragma once
#include "board/GridPosition.h"
#include "platform/scene/Component.h"

namespace curbside {

// Marks a blocked cell of the board; its grid record holds no stack, is not free and has no colour.
class GridBlockComponent : public Component {
 public:
  // The cell of the object's current world position (see WorldToGrid).
  GridPosition GetGridPos() const;
};

}  // namespace curbside
