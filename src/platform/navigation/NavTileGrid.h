#pragma once
#include <glm/vec3.hpp>

#include "platform/navigation/NavMeshSettings.h"
#include "platform/navigation/NavStatus.h"

namespace curbside {

class NavFloor;

// The voxel box and the tile grid a floor's navmesh is built in. Both navigation back ends build
// in the same one, so their meshes cut the same tiles at the same heights.
struct NavTileGrid {
  // Detour's 32-bit polygon refs share 22 bits between the tile index and the polygon index, and
  // tiles take at most this many of them.
  static constexpr int kMaxTileBits = 14;

  glm::vec3 origin{0.0f};     // the voxel box's lowest corner, world units
  glm::vec3 top{0.0f};        // its highest corner
  int tilesX = 0;
  int tilesZ = 0;
  int layerSlots = 0;         // tiles times the layers each may have

  // The grid for `floor`, or the reason there is none: no triangles, no area, or more tile
  // layers than a polygon ref can tell apart. The settings must be valid.
  static NavStatus Plan(const NavFloor& floor, const NavMeshSettings& settings, NavTileGrid& grid);
};

}  // namespace curbside
