/*
 * Turns one tile of the floor into compressed tile-cache layers through a chain of Recast stages,
 * each consuming the one before it: solid voxels, filtered spans, open space, eroded space,
 * layers, packed buffers. The constructor classifies the triangles by slope once and every
 * Rasterize call reads that result, so the floor must not change in between. The first stage to
 * fail ends the call with an error naming the tile, and the owning pointers release whatever was
 * built.
 */
#include "platform/navigation/NavTileRasterizer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include "platform/navigation/NavFloor.h"

namespace curbside {

namespace {

using Heightfield = std::unique_ptr<rcHeightfield, decltype(&rcFreeHeightField)>;
using CompactHeightfield = std::unique_ptr<rcCompactHeightfield, decltype(&rcFreeCompactHeightfield)>;
using LayerSet = std::unique_ptr<rcHeightfieldLayerSet, decltype(&rcFreeHeightfieldLayerSet)>;

NavStatus TileError(int tx, int ty, const char* what) {
  return NavStatus::Error("navigation build: tile " + std::to_string(tx) + "," + std::to_string(ty) +
                          ": " + what);
}

}  // namespace

// The buffers come from Detour's allocator, so they must go back through dtFree, not delete.
void DetourFree::operator()(unsigned char* data) const { dtFree(data); }

NavTileRasterizer::NavTileRasterizer(const NavFloor& floor, const NavMeshSettings& settings,
                                     const glm::vec3& origin, float topY, dtTileCacheCompressor& compressor)
    : floor_(floor), settings_(settings), origin_(origin), topY_(topY), compressor_(compressor) {
  // Walkability depends on the slope alone, so it is worked out once for every tile.
  triangleAreas_.assign(floor.TriangleCount(), RC_NULL_AREA);
  rcContext ctx(false);
  // Steeper triangles keep RC_NULL_AREA: they still become solid voxels, just not walkable ones.
  rcMarkWalkableTriangles(&ctx, settings.agentMaxSlopeDegrees, floor.Vertices().data(), floor.VertexCount(),
                          floor.Indices().data(), floor.TriangleCount(), triangleAreas_.data());
}

NavStatus NavTileRasterizer::Rasterize(int tx, int ty, std::vector<NavTileLayer>& out) {
  rcContext ctx(false);
  rcConfig cfg{};
  cfg.cs = settings_.cellSize;
  cfg.ch = settings_.cellHeight;
  cfg.walkableSlopeAngle = settings_.agentMaxSlopeDegrees;
  // Each rounding goes to the strict side: height and radius up, climb down. With a cell height of
  // 0.3, an agent 2.0 tall needs 7 free voxels, and a climb of 0.5 allows a step of 1.
  cfg.walkableHeight = static_cast<int>(std::ceil(settings_.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(settings_.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(settings_.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(settings_.maxEdgeLength / cfg.cs);
  cfg.maxSimplificationError = settings_.maxEdgeErrorCells;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.tileSize = settings_.tileSizeCells;
  // The border lets erosion see walls of the neighbouring tiles.
  cfg.borderSize = cfg.walkableRadius + 3;
  // The border lies on both sides: a radius of 2 cells gives a border of 5, so a 48-cell tile is
  // voxelised 58 cells wide.
  cfg.width = cfg.tileSize + 2 * cfg.borderSize;
  cfg.height = cfg.width;

  const float tileWorld = cfg.tileSize * cfg.cs;
  const float border = cfg.borderSize * cfg.cs;
  // Grown outwards by the border, so neighbouring boxes overlap while the tiles proper still meet
  // at multiples of tileWorld.
  cfg.bmin[0] = origin_.x + tx * tileWorld - border;
  cfg.bmin[1] = origin_.y;
  cfg.bmin[2] = origin_.z + ty * tileWorld - border;
  cfg.bmax[0] = origin_.x + (tx + 1) * tileWorld + border;
  cfg.bmax[1] = topY_;
  cfg.bmax[2] = origin_.z + (ty + 1) * tileWorld + border;

  // Solid voxels from the floor triangles; those outside this tile are skipped by Recast.
  Heightfield solid(rcAllocHeightfield(), rcFreeHeightField);
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    return TileError(tx, ty, "out of memory for the heightfield");
  }
  if (!rcRasterizeTriangles(&ctx, floor_.Vertices().data(), floor_.VertexCount(), floor_.Indices().data(),
                            triangleAreas_.data(), floor_.TriangleCount(), *solid, cfg.walkableClimb)) {
    return TileError(tx, ty, "could not rasterize the floor");
  }

  // Keep only ground an agent can stand on: no ledges, enough head room.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  // Must follow the low-hanging filter, which can turn spans walkable again and would undo what
  // this one and the next reject.
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  // Open space, shrunk by the agent radius, split into non-overlapping layers.
  CompactHeightfield open(rcAllocCompactHeightfield(), rcFreeCompactHeightfield);
  if (!open || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *open)) {
    return TileError(tx, ty, "could not build the compact heightfield");
  }
  solid.reset();
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *open)) return TileError(tx, ty, "could not erode");
  LayerSet layers(rcAllocHeightfieldLayerSet(), rcFreeHeightfieldLayerSet);
  // Given borderSize, Recast leaves the border out of the layers, so they cover the tile alone.
  if (!layers || !rcBuildHeightfieldLayers(&ctx, *open, cfg.borderSize, cfg.walkableHeight, *layers)) {
    return TileError(tx, ty, "could not build the layers");
  }

  // Pack each layer for the tile cache.
  const int count = std::min(layers->nlayers, settings_.maxLayersPerTile);
  // Layers past the limit are dropped without an error: with a limit of 4, a tile with 6 keeps
  // indices 0 to 3. With no layers the loop is skipped and the result is still ok.
  for (int i = 0; i < count; ++i) {
    const rcHeightfieldLayer& layer = layers->layers[i];
    dtTileCacheLayerHeader header{};
    header.magic = DT_TILECACHE_MAGIC;
    header.version = DT_TILECACHE_VERSION;
    header.tx = tx;
    header.ty = ty;
    header.tlayer = i;
    std::copy(layer.bmin, layer.bmin + 3, header.bmin);
    std::copy(layer.bmax, layer.bmax + 3, header.bmax);
    // The header stores these in one byte each, so a tile must not be more than 255 cells wide.
    header.width = static_cast<unsigned char>(layer.width);
    header.height = static_cast<unsigned char>(layer.height);
    header.minx = static_cast<unsigned char>(layer.minx);
    header.maxx = static_cast<unsigned char>(layer.maxx);
    header.miny = static_cast<unsigned char>(layer.miny);
    header.maxy = static_cast<unsigned char>(layer.maxy);
    header.hmin = static_cast<unsigned short>(layer.hmin);
    header.hmax = static_cast<unsigned short>(layer.hmax);

    unsigned char* data = nullptr;
    int size = 0;
    if (dtStatusFailed(dtBuildTileCacheLayer(&compressor_, &header, layer.heights, layer.areas, layer.cons,
                                             &data, &size))) {
      return TileError(tx, ty, "could not compress a layer");
    }
    // Ownership passes to the layer here. If a later layer fails, those already appended stay in
    // `out`.
    out.push_back(NavTileLayer{std::unique_ptr<unsigned char, DetourFree>(data), size});
  }
  return NavStatus::Ok();
}

}  // namespace curbside
