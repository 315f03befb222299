#include "platform/navigation/NavTileGrid.h"

#include <cmath>
#include <string>

#include "platform/navigation/NavFloor.h"

namespace curbside {

NavStatus NavTileGrid::Plan(const NavFloor& floor, const NavMeshSettings& settings, NavTileGrid& grid) {
  if (floor.Empty()) return NavStatus::Error("navigation build: the floor has no triangles");
  // A voxel of margin below keeps the floor inside the heightfield. Recast rounds a surface up
  // to the next voxel top, so the origin sits a hair above a whole number of voxels: a floor at
  // a multiple of cellHeight (y = 0) then lands on the mesh at its own height, not one voxel up.
  const float ch = settings.cellHeight;
  grid.origin = floor.BoundsMin();
  grid.origin.y = (std::floor(grid.origin.y / ch) - 1.0f) * ch + 0.01f * ch;
  grid.top = floor.BoundsMax();
  grid.top.y += ch;
  const glm::vec3 size = floor.BoundsMax() - floor.BoundsMin();
  const int cellsX = static_cast<int>(std::ceil(size.x / settings.cellSize));
  const int cellsZ = static_cast<int>(std::ceil(size.z / settings.cellSize));
  if (cellsX <= 0 || cellsZ <= 0) return NavStatus::Error("navigation build: the floor has no area");
  grid.tilesX = (cellsX + settings.tileSizeCells - 1) / settings.tileSizeCells;
  grid.tilesZ = (cellsZ + settings.tileSizeCells - 1) / settings.tileSizeCells;
  const long long layerSlots = static_cast<long long>(grid.tilesX) * grid.tilesZ * settings.maxLayersPerTile;
  if (layerSlots > (1LL << kMaxTileBits)) {
    return NavStatus::Error("navigation build: the floor needs " + std::to_string(layerSlots) +
                            " tile layers, more than " + std::to_string(1 << kMaxTileBits) +
                            "; raise cellSize or tileSizeCells");
  }
  grid.layerSlots = static_cast<int>(layerSlots);
  return NavStatus::Ok();
}

}  // namespace curbside
