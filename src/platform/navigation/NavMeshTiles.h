#pragma once
#include <memory>
#include <optional>
#include <vector>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <glm/vec3.hpp>

#include "platform/navigation/Lz4TileCompressor.h"
#include "platform/navigation/NavBackend.h"
#include "platform/navigation/NavMeshSettings.h"
#include "platform/navigation/NavPolyFlagsProcess.h"
#include "platform/navigation/NavStatus.h"

namespace curbside {

class NavFloor;

// The tiled navmesh and its tile cache: built once from a floor, then patched tile by tile as
// obstacles come and go. Owns every Detour object of the mesh.
class NavMeshTiles {
 public:
  NavMeshTiles();
  ~NavMeshTiles();
  NavMeshTiles(const NavMeshTiles&) = delete;
  NavMeshTiles& operator=(const NavMeshTiles&) = delete;

  // Replaces any previous mesh. On failure nothing is built. The settings must be valid and
  // outlive this object.
  NavStatus Build(const NavFloor& floor, const NavMeshSettings& settings);
  void Clear();
  bool IsBuilt() const { return query_ != nullptr; }

  // Rebuilds up to `maxTiles` tiles waiting for obstacle changes (0: all of them).
  // Returns true once the mesh matches every obstacle request.
  bool RebuildTiles(int maxTiles);
  // Obstacle requests went to the cache since the last rebuild.
  void MarkChanged() { upToDate_ = false; }
  // The last rebuild left nothing waiting, and nothing changed since.
  bool IsUpToDate() const { return upToDate_; }

  // Nearest walkable point inside the search box (half extents, world units), if any.
  std::optional<NavPoint> FindNearest(const glm::vec3& position, const glm::vec3& halfExtents) const;

  // Valid only while built.
  dtNavMesh* Mesh() { return mesh_.get(); }
  dtTileCache* Cache() { return cache_.get(); }
  const dtNavMeshQuery* Query() const { return query_.get(); }
  const dtQueryFilter& Filter() const { return filter_; }
  int PolygonCount() const;

 private:
  struct MeshDeleter { void operator()(dtNavMesh* mesh) const; };
  struct CacheDeleter { void operator()(dtTileCache* cache) const; };
  struct QueryDeleter { void operator()(dtNavMeshQuery* query) const; };

  // The compressed layers of every tile of a floor (row by row), with what they were made from.
  struct FloorLayers {
    std::vector<float> vertices;
    std::vector<int> indices;
    NavMeshSettings settings;
    glm::vec3 origin{0.0f};
    float topY = 0.0f;
    int tilesX = 0;
    int tilesZ = 0;
    std::vector<std::vector<std::vector<unsigned char>>> tiles;
    bool valid = false;
  };

  NavStatus InitDetour(int layerSlots);
  bool LayersMatch(const NavFloor& floor, int tilesX, int tilesZ) const;
  NavStatus RasterizeFloor(const NavFloor& floor, int tilesX, int tilesZ);
  NavStatus AddFloorTiles(const NavFloor& floor, int tilesX, int tilesZ);

  const NavMeshSettings* settings_ = nullptr;
  dtTileCacheAlloc alloc_;
  Lz4TileCompressor compressor_;
  NavPolyFlagsProcess process_;
  std::unique_ptr<dtNavMesh, MeshDeleter> mesh_;
  std::unique_ptr<dtTileCache, CacheDeleter> cache_;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
  dtQueryFilter filter_;
  glm::vec3 origin_{0.0f};
  float topY_ = 0.0f;
  bool upToDate_ = true;
  // The last floor voxelised: every level is built on the same floor, and voxelising is most
  // of a build, so a build on an unchanged floor only hands its layers to the new cache.
  FloorLayers layers_;
};

}  // namespace curbside
