#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include <glm/vec3.hpp>

#include "platform/navigation/NavMeshSettings.h"
#include "platform/navigation/NavStatus.h"

namespace curbside {

class NavFloor;

// A point on the navmesh and the polygon it lies on (the back end's own polygon reference).
struct NavPoint {
  std::uint64_t poly = 0;
  glm::vec3 position{0.0f};
};

// What the crowd is told about one agent. World units, seconds.
struct NavAgentSettings {
  float radius = 0.2f;
  float height = 1.0f;
  float maxAcceleration = 8.0f;
  float maxSpeed = 3.5f;
  float collisionQueryRange = 1.0f;    // how far it looks for neighbours
  float pathOptimizationRange = 3.0f;  // how far ahead it shortcuts its path
  bool anticipateTurns = true;
  bool avoidOthers = true;             // samples velocities to steer clear of other agents
};

// Where a crowd agent's walk stands.
enum class NavTargetState { None, Pending, Valid, Failed };

// A crowd agent as the last update left it.
struct NavAgentState {
  glm::vec3 position{0.0f};
  glm::vec3 velocity{0.0f};
  bool onMesh = false;  // the crowd found a polygon under it (it gives up on one it cannot)
  NavTargetState target = NavTargetState::None;
};

// The outcome of a request to the tile cache: done, no room until the next rebuild, or refused.
enum class NavCacheResult { Done, Full, Failed };

// The navigation library under NavWorld: one tiled navmesh with its tile cache and one crowd
// on it. Everything above it (pools, handles, queues, the rules of enabling, stopping and
// placing agents) lives in NavWorld, NavObstacles and NavCrowd, so both back ends behave the
// same where those rules are concerned. Two back ends: Detour linked in (desktop, headless),
// and the browser's recast-navigation module (web), which builds Detour itself to WebAssembly.
//
// Crowd agents are addressed by the crowd's own index, obstacles by the cache's reference.
// Nothing here throws; calls with a stale index or reference are ignored.
class NavBackend {
 public:
  virtual ~NavBackend() = default;

  // --- The mesh ---
  // Replaces any mesh (and drops the crowd and every obstacle reference). The settings must be
  // valid and outlive the mesh. On failure nothing is built.
  virtual NavStatus BuildMesh(const NavFloor& floor, const NavMeshSettings& settings) = 0;
  virtual void ClearMesh() = 0;
  virtual bool IsBuilt() const = 0;
  virtual int PolygonCount() const = 0;
  // Rebuilds up to `maxTiles` tiles waiting for obstacle changes (0: all of them). True once
  // the mesh matches every obstacle request.
  virtual bool RebuildTiles(int maxTiles) = 0;
  // Nearest walkable point inside the search box (half extents), if any.
  virtual std::optional<NavPoint> FindNearest(const glm::vec3& position, const glm::vec3& halfExtents) const = 0;

  // --- Obstacles in the tile cache ---
  // A box turned `yRotation` radians about +y; `ref` receives the cache's reference on Done.
  virtual NavCacheResult AddBoxObstacle(const glm::vec3& center, const glm::vec3& halfExtents, float yRotation,
                                        std::uint64_t& ref) = 0;
  virtual NavCacheResult RemoveObstacle(std::uint64_t ref) = 0;

  // --- The crowd (needs a built mesh) ---
  virtual NavStatus CreateCrowd(int maxAgents, float maxAgentRadius) = 0;
  virtual void DestroyCrowd() = 0;
  // The crowd index, or -1 when the crowd is full.
  virtual int AddAgent(const glm::vec3& position, const NavAgentSettings& settings) = 0;
  virtual void RemoveAgent(int index) = 0;
  virtual void SetAgentSettings(int index, const NavAgentSettings& settings) = 0;
  virtual bool RequestMoveTarget(int index, const NavPoint& target) = 0;
  virtual void ResetMoveTarget(int index) = 0;
  // One crowd step of `dt` seconds.
  virtual void UpdateCrowd(float dt) = 0;
  virtual NavAgentState AgentState(int index) const = 0;
  // Position and velocity of each agent in `indices`, six floats an agent, into `out`.
  virtual void ReadAgents(std::span<const int> indices, std::span<float> out) const = 0;
  // Length of the way still ahead to the agent's target, along the mesh; none without a path.
  virtual std::optional<float> RemainingDistance(int index) const = 0;
};

// The back end of this build.
std::unique_ptr<NavBackend> MakeNavBackend();

}  // namespace curbside
