#pragma once
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/navigation/NavMeshSettings.h"
#include "platform/navigation/NavStatus.h"

struct dtTileCacheCompressor;

namespace curbside {

class NavFloor;

// Frees memory that Detour allocated.
struct DetourFree {
  void operator()(unsigned char* data) const;
};

// One compressed tile-cache layer. The tile cache takes the data over when the tile is added.
struct NavTileLayer {
  std::unique_ptr<unsigned char, DetourFree> data;
  int size = 0;
};

// Voxelises the floor inside one tile (plus a border) with Recast and packs its walkable layers
// for the tile cache. Obstacles are not part of this: the cache stamps them in on every rebuild.
class NavTileRasterizer {
 public:
  // `origin` is the grid's minimum corner and `topY` the highest floor point (world units).
  // The floor, settings and compressor must outlive the rasterizer.
  NavTileRasterizer(const NavFloor& floor, const NavMeshSettings& settings, const glm::vec3& origin,
                    float topY, dtTileCacheCompressor& compressor);

  // Appends the layers of tile (tx, ty) to `out`; a tile with no walkable ground adds none.
  NavStatus Rasterize(int tx, int ty, std::vector<NavTileLayer>& out);

 private:
  const NavFloor& floor_;
  const NavMeshSettings& settings_;
  glm::vec3 origin_;
  float topY_;
  dtTileCacheCompressor& compressor_;
  std::vector<unsigned char> triangleAreas_;  // walkable or not, per floor triangle
};

}  // namespace curbside
