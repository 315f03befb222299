#pragma once
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/navigation/AgentParams.h"
#include "platform/navigation/AgentPose.h"
#include "platform/navigation/NavBackend.h"
#include "platform/navigation/NavCrowd.h"
#include "platform/navigation/NavFloor.h"
#include "platform/navigation/NavHandle.h"
#include "platform/navigation/NavMeshSettings.h"
#include "platform/navigation/NavObstacles.h"
#include "platform/navigation/NavStatus.h"

namespace curbside {

// The navigation of one level: a tiled navmesh built from the floor, box obstacles that cut it
// and can be switched off and on, and a crowd of agents walking on it. World units (y up),
// seconds, radians. Nothing here throws; calls with a stale id return false or nothing.
//
// Agents and obstacles may be added before Build and survive a rebuild: Build places them on the
// new mesh. Agents move only inside Update, which also applies obstacle changes (see the end of
// this header).
class NavWorld {
 public:
  // Pools are sized from the settings here; Build reports settings out of their limits. The
  // back end is this build's own unless one is given.
  explicit NavWorld(const NavMeshSettings& settings = {}, std::unique_ptr<NavBackend> backend = MakeNavBackend());
  // The pools point at this world's own settings.
  NavWorld(const NavWorld&) = delete;
  NavWorld& operator=(const NavWorld&) = delete;

  // Builds the navmesh from `floor` (copied), replacing any earlier one, with every switched-on
  // obstacle already cut in. On error the world has no mesh and agents stay where they are.
  NavStatus Build(const NavFloor& floor);
  bool IsBuilt() const { return backend_->IsBuilt(); }
  const NavMeshSettings& Settings() const { return settings_; }

  // One frame: applies obstacle changes (settings.tileRebuildsPerUpdate tiles), then moves the
  // enabled agents by `dt` seconds (scaled time; 0 or less moves nothing).
  void Update(float dt);
  // Applies every pending obstacle change to the mesh now, whatever it costs.
  void FlushObstacles();
  // True while obstacle changes still wait for tile rebuilds.
  bool ObstaclesPending() const;

  // Nearest point on the mesh within the search box (half extents), if any.
  std::optional<glm::vec3> NearestPointOnMesh(const glm::vec3& position, const glm::vec3& halfExtents) const;

  // --- Obstacles (pool of settings.maxObstacles) ---
  // A switched-on box, centre and half extents in world units, turned `yRotationRadians` about
  // +y (counter-clockwise seen from above). Its footprint grows by settings.agentRadius, and its
  // height must span the floor to cut it. Null id when the pool is full or the box is degenerate.
  ObstacleId AddBoxObstacle(const glm::vec3& center, const glm::vec3& halfExtents, float yRotationRadians = 0.0f);
  // Off: agents walk through it; on: they path around it. Takes effect over the next Updates.
  bool SetObstacleEnabled(ObstacleId id, bool enabled);
  bool IsObstacleEnabled(ObstacleId id) const { return obstacles_.IsEnabled(id); }
  bool RemoveObstacle(ObstacleId id);
  bool HasObstacle(ObstacleId id) const { return obstacles_.Contains(id); }

  // --- Agents (any number; settings.maxAgents of them walk at once) ---
  // An enabled agent at `position`, placed on the nearest point of the mesh once there is one.
  // Null id only when the parameters are out of their limits.
  AgentId AddAgent(const glm::vec3& position, const AgentParams& params);
  bool RemoveAgent(AgentId id) { return agents_.Remove(id); }
  bool HasAgent(AgentId id) const { return agents_.Contains(id); }
  // A disabled agent leaves the crowd: it costs nothing, does not move and forgets its
  // destination. Enabling places it on the mesh near its position; while settings.maxAgents
  // agents are enabled already, it waits (standing, logged as an error) for one of them to be
  // disabled, and a destination given meanwhile is walked once it has its place.
  bool SetAgentEnabled(AgentId id, bool enabled) { return agents_.SetEnabled(id, enabled); }
  bool IsAgentEnabled(AgentId id) const { return agents_.IsEnabled(id); }
  // Enabled and standing on the mesh. False when no mesh point was within placementSearchExtents
  // as it was placed, or when an obstacle switched on over it left no polygon nearby; it then
  // stays where it is until warped.
  bool IsAgentOnMesh(AgentId id) const { return agents_.IsOnMesh(id); }
  // Walks to the nearest mesh point within settings.destinationSearchExtents. False, and the
  // walk unchanged, when the agent is disabled or off the mesh, or the point is off the mesh.
  bool SetDestination(AgentId id, const glm::vec3& destination) { return agents_.SetDestination(id, destination); }
  bool ClearDestination(AgentId id) { return agents_.ClearDestination(id); }
  // A stopped agent brakes to a stand (maxAcceleration) and keeps its path for when it goes on.
  bool SetStopped(AgentId id, bool stopped) { return agents_.SetStopped(id, stopped); }
  bool IsStopped(AgentId id) const { return agents_.IsStopped(id); }
  // Moves the agent at once, dropping its destination; an enabled agent lands on the mesh.
  bool Warp(AgentId id, const glm::vec3& position) { return agents_.Warp(id, position); }
  bool SetRadius(AgentId id, float radius);
  bool SetAvoidance(AgentId id, AgentAvoidance avoidance);
  bool SetAgentParams(AgentId id, const AgentParams& params) { return agents_.SetParams(id, params); }
  std::optional<AgentParams> GetAgentParams(AgentId id) const { return agents_.Params(id); }

  std::optional<glm::vec3> AgentPosition(AgentId id) const { return agents_.Position(id); }
  std::optional<glm::vec3> AgentVelocity(AgentId id) const { return agents_.Velocity(id); }
  // Where the agent walks to, snapped to the mesh; none without a destination.
  std::optional<glm::vec3> AgentDestination(AgentId id) const { return agents_.Destination(id); }
  // Length of the path still ahead (world units); none while no path is known.
  std::optional<float> RemainingDistance(AgentId id) const { return agents_.RemainingDistance(id); }
  bool HasPath(AgentId id) const { return agents_.HasPath(id); }
  bool PathPending(AgentId id) const { return agents_.PathPending(id); }

  // Replaces `out` with id, position and velocity of every enabled agent, reusing its storage:
  // the cheap way to copy all walkers into their transforms after Update.
  void ReadEnabledAgents(std::vector<AgentPose>& out) const { agents_.ReadEnabled(out); }
  int AgentCount() const { return agents_.Count(); }
  int EnabledAgentCount() const { return agents_.EnabledCount(); }
  // Enabled agents that hold a place in the crowd, and those still waiting for one.
  int CrowdAgentCount() const { return agents_.InCrowdCount(); }
  int WaitingAgentCount() const { return agents_.WaitingCount(); }
  bool IsAgentInCrowd(AgentId id) const { return agents_.IsInCrowd(id); }

 private:
  NavMeshSettings settings_;
  std::unique_ptr<NavBackend> backend_;  // outlives the obstacles and agents bound to it
  bool meshUpToDate_ = true;             // the last rebuild left no obstacle change waiting
  NavObstacles obstacles_;
  NavCrowd agents_;
};

// Obstacle changes. The tile cache rebuilds the tiles an obstacle touches; each Update rebuilds
// a few of them, so a switched-off obstacle opens a frame or so later (FlushObstacles opens it at
// once). The cache also takes only so many requests between rebuilds; requests beyond that wait
// in NavObstacles and go in on later Updates, so any number of switches in one frame is safe.
// Agents whose path crosses a rebuilt tile replan by themselves.

}  // namespace curbside
