/*
 * Turns world points into grid cells and adds steps to cells without leaving the int32 range.
 * WorldToGrid divides by the cell size, adds a small bias and rounds down; GridPosOf feeds it an
 * object's position and the current size. Conversion clamps at the range ends, whereas OffsetCell
 * answers with no cell.
 */
#include "board/GridPosition.h"

#include <cmath>
#include <fmt/format.h>

#include "board/ResourceManager.h"
#include "platform/scene/Transform.h"

namespace curbside {

namespace {

// With 2-unit cells, x = 3.9999 gives 1.99995 + 0.0001 = 2.00005, hence cell 2 instead of 1.
constexpr float kBorderBias = 0.0001f;

std::int32_t FloorToCell(float value) {
  const float cell = std::floor(value);
  // Must come before the range checks: comparisons with NaN are false, and casting NaN to an
  // integer is undefined.
  if (std::isnan(cell)) return 0;
  // Compare in double: float(INT32_MAX) rounds up to 2^31, which int32 cannot hold.
  if (static_cast<double>(cell) >= static_cast<double>(INT32_MAX)) return INT32_MAX;
  if (static_cast<double>(cell) <= static_cast<double>(INT32_MIN)) return INT32_MIN;
  return static_cast<std::int32_t>(cell);
}

float UsableSize(float size) { return std::isfinite(size) && size != 0.0f ? size : 1.0f; }

}  // namespace

GridPosition WorldToGrid(glm::vec3 world, glm::vec2 offset) {
  return {FloorToCell(world.x / offset.x + kBorderBias), FloorToCell(world.z / offset.y + kBorderBias)};
}

glm::vec2 CurrentGridOffset() {
  const ResourceManager* manager = ResourceManager::Instance.Get();
  if (!manager) return {1.0f, 1.0f};
  return {UsableSize(manager->GridOffset.x), UsableSize(manager->GridOffset.y)};
}

GridPosition GridPosOf(const Transform& transform) { return WorldToGrid(transform.Position(), CurrentGridOffset()); }

std::optional<GridPosition> OffsetCell(GridPosition pos, GridPosition step) {
  // Added in 64 bits because signed 32-bit overflow is undefined; INT32_MAX + 1 becomes 2147483648
  // and is refused below.
  const std::int64_t x = static_cast<std::int64_t>(pos.x) + step.x;
  const std::int64_t y = static_cast<std::int64_t>(pos.y) + step.y;
  if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX) return std::nullopt;
  return GridPosition{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
}

std::string FormatCell(GridPosition pos) { return fmt::format("({}, {})", pos.x, pos.y); }

}  // namespace curbside
