#pragma once
#include <DetourTileCache.h>

namespace curbside {

// Polygon flags and areas given to every tile the cache (re)builds. Detour's query filters skip
// polygons whose flags are 0, so without this nothing is ever found on the mesh.
class NavPolyFlagsProcess final : public dtTileCacheMeshProcess {
 public:
  static constexpr unsigned short kWalkFlag = 0x01;
  static constexpr unsigned char kGroundArea = 0;

  void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override;
};

}  // namespace curbside
