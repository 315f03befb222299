#pragma once
#include <memory>
#include <optional>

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

  NavStatus InitDetour(int layerSlots);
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
};

}  // namespace curbside
