/*
 * Works out a blocker's cell from its transform at each call.
 */
#include "board/GridBlockComponent.h"

namespace curbside {

GridPosition GridBlockComponent::GetGridPos() const { return GridPosOf(transform()); }

}  // namespace curbside
