#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>

namespace curbside {

class Transform;

// A grid cell: x follows world x, y follows world z. Unbounded; cells may be negative.
using GridPosition = glm::ivec2;

// The cell of a world point for cells of `offset` world units:
// floor(world.x / offset.x + 0.0001), floor(world.z / offset.y + 0.0001), in 32-bit floats; the
// small bias keeps a point a hair below a cell border in the upper cell. Height is ignored.
// [Limit: results clamp to the int32 range (a zero offset gives an end of it); NaN gives 0]
GridPosition WorldToGrid(glm::vec3 world, glm::vec2 offset);

// GridOffset of the live resource manager, (1, 1) when there is none; a zero or non-finite
// component reads as 1 (the manager reports it when created).
glm::vec2 CurrentGridOffset();

// The cell of an object's current world position with CurrentGridOffset(); computed at each call.
GridPosition GridPosOf(const Transform& transform);

// pos + step, or none when that leaves the int32 range (no cell can be there).
std::optional<GridPosition> OffsetCell(GridPosition pos, GridPosition step);

// "(x, y)", as the grid's log lines write a cell.
std::string FormatCell(GridPosition pos);

}  // namespace curbside
