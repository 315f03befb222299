/*
 * Works out an exit's cell from its transform at each call.
 */
#include "board/GridExitComponent.h"

namespace curbside {

GridPosition GridExitComponent::GetGridPos() const { return GridPosOf(transform()); }

}  // namespace curbside
