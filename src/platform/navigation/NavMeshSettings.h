#pragma once
#include <glm/vec3.hpp>

#include "platform/navigation/NavStatus.h"

namespace curbside {

// How the navmesh is voxelised and how big the crowd and the obstacle pool are. World units
// (one board cell is 1 x 1), seconds, degrees. Defaults fit passengers of radius about 0.2.
struct NavMeshSettings {
  // Voxel size on the ground plane and vertically. Smaller is more exact and slower to build.
  float cellSize = 0.1f;
  float cellHeight = 0.05f;

  // The walkable area keeps this far from walls, floor edges and obstacles. The crowd agents
  // may be smaller; this only shapes the mesh.
  float agentRadius = 0.2f;
  float agentHeight = 1.0f;      // clearance needed under overhangs
  float agentMaxClimb = 0.2f;    // highest step walked up
  float agentMaxSlopeDegrees = 45.0f;

  // Tile edge in cells. An obstacle change rebuilds only the tiles it touches.
  int tileSizeCells = 32;
  // Floors stacked above each other within one tile. [Limit: 1..32]
  int maxLayersPerTile = 4;
  // Contour simplification, in cells, and longest polygon edge along walls, in world units.
  float maxEdgeErrorCells = 1.3f;
  float maxEdgeLength = 2.0f;

  // Agents walking at once (enabled agents; any number may stand disabled), and obstacles.
  // Fixed when the world is made.
  int maxAgents = 256;
  int maxObstacles = 256;
  // Largest radius an agent may be given; it sizes the crowd's neighbour grid.
  float maxAgentRadius = 0.5f;

  // Tiles rebuilt per Update after obstacle changes; 0 rebuilds until up to date. A tile of the
  // default size rebuilds in well under a millisecond.
  int tileRebuildsPerUpdate = 8;
  // Larger time steps are split so that fast-forwarded crowds still steer around corners.
  float maxCrowdStepSeconds = 0.1f;

  // Search box (half extents) around a destination: farther from the mesh is refused.
  glm::vec3 destinationSearchExtents{0.5f, 2.0f, 0.5f};
  // Search box around an agent being placed on the mesh (enabled, warped, or after a rebuild).
  glm::vec3 placementSearchExtents{1.0f, 2.0f, 1.0f};
  // Node pool of path searches; long winding paths need more.
  int maxSearchNodes = 2048;

  // Ok, or the first field that is out of its limits.
  NavStatus Validate() const;

  bool operator==(const NavMeshSettings&) const = default;
};

}  // namespace curbside
