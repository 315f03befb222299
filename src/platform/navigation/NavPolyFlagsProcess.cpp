#include "platform/navigation/NavPolyFlagsProcess.h"

#include <DetourNavMeshBuilder.h>
#include <DetourTileCacheBuilder.h>

namespace curbside {

void NavPolyFlagsProcess::process(dtNavMeshCreateParams* params, unsigned char* polyAreas,
                                  unsigned short* polyFlags) {
  for (int i = 0; i < params->polyCount; ++i) {
    // Obstacles cut their polygons out entirely, so whatever is left is walkable ground.
    if (polyAreas[i] == DT_TILECACHE_WALKABLE_AREA) polyAreas[i] = kGroundArea;
    polyFlags[i] = kWalkFlag;
  }
}

}  // namespace curbside
