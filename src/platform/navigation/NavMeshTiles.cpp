/*
 * Turns a floor into a tiled Detour navmesh and keeps it current as obstacles change. Build plans
 * the tile grid, creates the cache, mesh and query, then feeds compressed floor layers to the
 * cache, which builds the mesh tiles from them. Those layers are kept between builds, so the same
 * floor with the same settings skips voxelising. After a build, RebuildTiles applies waiting
 * obstacle changes in steps, and FindNearest answers position queries against the result.
 */
#include "platform/navigation/NavMeshTiles.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include <DetourAlloc.h>
#include <glm/common.hpp>

#include "platform/navigation/NavFloor.h"
#include "platform/navigation/NavTileGrid.h"
#include "platform/navigation/NavTileRasterizer.h"

namespace curbside {

namespace {

// Detour's 32-bit polygon refs share 22 bits between the tile index and the polygon index.
constexpr int kTileAndPolyBits = 22;

}  // namespace

void NavMeshTiles::MeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
void NavMeshTiles::CacheDeleter::operator()(dtTileCache* cache) const { dtFreeTileCache(cache); }
void NavMeshTiles::QueryDeleter::operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }

NavMeshTiles::NavMeshTiles() = default;

NavMeshTiles::~NavMeshTiles() { Clear(); }

void NavMeshTiles::Clear() {
  // The query reads the mesh and the cache writes into it, so the mesh goes last.
  query_.reset();
  cache_.reset();
  mesh_.reset();
}

NavStatus NavMeshTiles::Build(const NavFloor& floor, const NavMeshSettings& settings) {
  // Drops the Detour objects but keeps layers_, which AddFloorTiles may reuse below.
  Clear();
  settings_ = &settings;
  if (NavStatus valid = settings.Validate(); !valid) return valid;
  NavTileGrid grid;
  if (NavStatus planned = NavTileGrid::Plan(floor, settings, grid); !planned) return planned;
  // Both must be set before the next steps: InitDetour places the cache and mesh at origin_, and
  // the rasterizer and the layer comparison read both values.
  origin_ = grid.origin;
  topY_ = grid.top.y;
  NavStatus status = InitDetour(grid.layerSlots);
  if (status) status = AddFloorTiles(floor, grid.tilesX, grid.tilesZ);
  // Every step can succeed and still yield no polygons, which counts as a failure here.
  if (status && PolygonCount() == 0) status = NavStatus::Error("navigation build: the floor has no walkable area");
  // IsBuilt() looks only at the query, which already exists when adding tiles fails, so a
  // half-built mesh has to be dropped to read as not built.
  if (!status) Clear();
  return status;
}

NavStatus NavMeshTiles::InitDetour(int layerSlots) {
  const NavMeshSettings& s = *settings_;
  dtTileCacheParams cacheParams{};
  cacheParams.orig[0] = origin_.x;
  cacheParams.orig[1] = origin_.y;
  cacheParams.orig[2] = origin_.z;
  cacheParams.cs = s.cellSize;
  cacheParams.ch = s.cellHeight;
  cacheParams.width = s.tileSizeCells;
  cacheParams.height = s.tileSizeCells;
  cacheParams.walkableHeight = s.agentHeight;
  cacheParams.walkableRadius = s.agentRadius;
  cacheParams.walkableClimb = s.agentMaxClimb;
  cacheParams.maxSimplificationError = s.maxEdgeErrorCells;
  cacheParams.maxTiles = layerSlots;
  // A switched-off obstacle keeps its cache slot until its tiles are rebuilt, so switching it
  // back on in between needs a second one.
  cacheParams.maxObstacles = 2 * s.maxObstacles;

  cache_.reset(dtAllocTileCache());
  // The cache keeps these three pointers, so the members behind them must outlive it; the
  // destructor's Clear() frees the cache before they go.
  if (!cache_ || dtStatusFailed(cache_->init(&cacheParams, &alloc_, &compressor_, &process_))) {
    return NavStatus::Error("navigation build: could not create the tile cache");
  }

  // Rounds the slot count up to a power of two and takes its exponent. 100 slots become 128, so
  // tileBits is 7, leaving 15 bits or 32768 polygons per tile.
  const int tileBits = static_cast<int>(std::bit_width(std::bit_ceil(static_cast<unsigned>(layerSlots)))) - 1;
  dtNavMeshParams meshParams{};
  meshParams.orig[0] = origin_.x;
  meshParams.orig[1] = origin_.y;
  meshParams.orig[2] = origin_.z;
  meshParams.tileWidth = s.tileSizeCells * s.cellSize;
  meshParams.tileHeight = s.tileSizeCells * s.cellSize;
  meshParams.maxTiles = 1 << tileBits;
  meshParams.maxPolys = 1 << (kTileAndPolyBits - tileBits);
  mesh_.reset(dtAllocNavMesh());
  if (!mesh_ || dtStatusFailed(mesh_->init(&meshParams))) {
    return NavStatus::Error("navigation build: could not create the navmesh");
  }

  query_.reset(dtAllocNavMeshQuery());
  if (!query_ || dtStatusFailed(query_->init(mesh_.get(), s.maxSearchNodes))) {
    return NavStatus::Error("navigation build: could not create the navmesh query");
  }
  filter_.setIncludeFlags(NavPolyFlagsProcess::kWalkFlag);
  filter_.setExcludeFlags(0);
  return NavStatus::Ok();
}

// True only if the kept layers came from identical input. The settings are compared whole, so a
// change in any field, even one about the crowd, voxelises the floor again. The long vertex and
// index arrays are compared last, after the cheap tests had their chance to fail.
bool NavMeshTiles::LayersMatch(const NavFloor& floor, int tilesX, int tilesZ) const {
  const FloorLayers& l = layers_;
  return l.valid && l.tilesX == tilesX && l.tilesZ == tilesZ && l.origin == origin_ && l.topY == topY_ &&
         l.settings == *settings_ && l.vertices == floor.Vertices() && l.indices == floor.Indices();
}

NavStatus NavMeshTiles::RasterizeFloor(const NavFloor& floor, int tilesX, int tilesZ) {
  // Reset first, so that an early return below leaves valid false and no later build picks up
  // partial layers.
  layers_ = FloorLayers{};
  NavTileRasterizer rasterizer(floor, *settings_, origin_, topY_, compressor_);
  std::vector<NavTileLayer> layers;
  std::vector<std::vector<std::vector<unsigned char>>> tiles;
  for (int tz = 0; tz < tilesZ; ++tz) {
    for (int tx = 0; tx < tilesX; ++tx) {
      layers.clear();
      if (NavStatus status = rasterizer.Rasterize(tx, tz, layers); !status) return status;
      // Added even for a tile without layers, because AddFloorTiles finds tiles by position: with
      // tilesX = 3, tile (1, 2) is entry 2 * 3 + 1 = 7.
      std::vector<std::vector<unsigned char>>& tile = tiles.emplace_back();
      for (const NavTileLayer& layer : layers) tile.emplace_back(layer.data.get(), layer.data.get() + layer.size);
    }
  }
  layers_ = FloorLayers{floor.Vertices(), floor.Indices(), *settings_, origin_, topY_, tilesX, tilesZ,
                        std::move(tiles), true};
  return NavStatus::Ok();
}

NavStatus NavMeshTiles::AddFloorTiles(const NavFloor& floor, int tilesX, int tilesZ) {
  if (!LayersMatch(floor, tilesX, tilesZ)) {
    if (NavStatus status = RasterizeFloor(floor, tilesX, tilesZ); !status) return status;
  }
  for (int tz = 0; tz < tilesZ; ++tz) {
    for (int tx = 0; tx < tilesX; ++tx) {
      for (const std::vector<unsigned char>& layer : layers_.tiles[static_cast<std::size_t>(tz * tilesX + tx)]) {
        // The cache frees what it is given, so it gets a copy of its own.
        const int size = static_cast<int>(layer.size());
        auto* data = static_cast<unsigned char*>(dtAlloc(layer.size(), DT_ALLOC_PERM));
        if (data == nullptr) return NavStatus::Error("navigation build: out of memory for a tile");
        std::copy(layer.begin(), layer.end(), data);
        if (dtStatusFailed(cache_->addTile(data, size, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
          // A failed addTile has not taken ownership, so the buffer is still ours to free.
          dtFree(data);
          return NavStatus::Error("navigation build: the tile cache is full");
        }
      }
      // Runs once all layers of this column are in the cache, as it builds a mesh tile from each
      // layer stored at (tx, tz).
      if (dtStatusFailed(cache_->buildNavMeshTilesAt(tx, tz, mesh_.get()))) {
        return NavStatus::Error("navigation build: could not build the navmesh tile " + std::to_string(tx) +
                                "," + std::to_string(tz));
      }
    }
  }
  return NavStatus::Ok();
}

bool NavMeshTiles::RebuildTiles(int maxTiles) {
  // Without a mesh nothing can be waiting, so callers see it as up to date.
  if (!IsBuilt()) return true;
  bool upToDate = false;
  // The cache takes new obstacle requests only once every queued tile is rebuilt, so "all"
  // needs a bound: each call rebuilds one tile, and a request touches at most a few.
  const int limit = maxTiles > 0 ? maxTiles : cache_->getTileCount() + 64;
  for (int i = 0; i < limit; ++i) {
    cache_->update(0.0f, mesh_.get(), &upToDate);
    if (upToDate) break;
  }
  // Stays false if the limit ran out first, so a later call carries on with the remaining tiles.
  upToDate_ = upToDate;
  return upToDate;
}

std::optional<NavPoint> NavMeshTiles::FindNearest(const glm::vec3& position, const glm::vec3& halfExtents) const {
  if (!IsBuilt()) return std::nullopt;
  const float center[3] = {position.x, position.y, position.z};
  const float extents[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
  dtPolyRef poly = 0;
  float nearest[3] = {0.0f, 0.0f, 0.0f};
  // The search also succeeds when it finds nothing and then leaves the ref at 0, so both tests are
  // needed.
  if (dtStatusFailed(query_->findNearestPoly(center, extents, &filter_, &poly, nearest)) || poly == 0) {
    return std::nullopt;
  }
  NavPoint point;
  point.poly = poly;
  point.position = {nearest[0], nearest[1], nearest[2]};
  // Detour answers with any polygon whose bounds touch the box, and the bounds of the polygons
  // around a hole cover the hole: keep only points really inside the box.
  const glm::vec3 offset = glm::abs(point.position - position);
  // With a half extent of 0.5, a nearest point 0.7 away along x is refused even though Detour
  // returned it.
  if (offset.x > halfExtents.x || offset.y > halfExtents.y || offset.z > halfExtents.z) return std::nullopt;
  return point;
}

int NavMeshTiles::PolygonCount() const {
  if (!mesh_) return 0;
  const dtNavMesh& mesh = *mesh_;
  int count = 0;
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    // getMaxTiles() is the capacity, not the number in use; an unused slot has no header and is
    // skipped.
    if (tile != nullptr && tile->header != nullptr) count += tile->header->polyCount;
  }
  return count;
}

}  // namespace curbside
