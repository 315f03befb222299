#include "platform/navigation/NavWorld.h"

namespace curbside {

namespace {

// Enough rounds to drain any backlog: each round takes up to the cache's request limit.
constexpr int kMaxFlushRounds = 1024;

}  // namespace

NavWorld::NavWorld(const NavMeshSettings& settings)
    : settings_(settings), obstacles_(settings_), agents_(settings_) {}

NavStatus NavWorld::Build(const NavFloor& floor) {
  agents_.Detach();
  obstacles_.Attach(nullptr);
  if (NavStatus status = mesh_.Build(floor, settings_); !status) return status;
  // Cut every obstacle in before anyone walks, then put the agents down.
  obstacles_.Attach(mesh_.Cache());
  FlushObstacles();
  return agents_.Attach(mesh_);
}

void NavWorld::Update(float dt) {
  if (!mesh_.IsBuilt()) return;
  obstacles_.Sync();
  mesh_.RebuildTiles(settings_.tileRebuildsPerUpdate);
  agents_.Update(dt);
}

void NavWorld::FlushObstacles() {
  if (!mesh_.IsBuilt()) return;
  for (int round = 0; round < kMaxFlushRounds; ++round) {
    obstacles_.Sync();
    const bool upToDate = mesh_.RebuildTiles(0);
    if (upToDate && !obstacles_.HasPending()) return;
  }
}

bool NavWorld::ObstaclesPending() const {
  return obstacles_.HasPending() || (mesh_.IsBuilt() && !mesh_.IsUpToDate());
}

std::optional<glm::vec3> NavWorld::NearestPointOnMesh(const glm::vec3& position,
                                                     const glm::vec3& halfExtents) const {
  const std::optional<NavPoint> point = mesh_.FindNearest(position, halfExtents);
  if (!point) return std::nullopt;
  return point->position;
}

ObstacleId NavWorld::AddBoxObstacle(const glm::vec3& center, const glm::vec3& halfExtents, float yRotationRadians) {
  mesh_.MarkChanged();
  return obstacles_.Add(center, halfExtents, yRotationRadians);
}

bool NavWorld::SetObstacleEnabled(ObstacleId id, bool enabled) {
  mesh_.MarkChanged();
  return obstacles_.SetEnabled(id, enabled);
}

bool NavWorld::RemoveObstacle(ObstacleId id) {
  mesh_.MarkChanged();
  return obstacles_.Remove(id);
}

AgentId NavWorld::AddAgent(const glm::vec3& position, const AgentParams& params) {
  return agents_.Add(position, params);
}

bool NavWorld::SetRadius(AgentId id, float radius) {
  std::optional<AgentParams> params = agents_.Params(id);
  if (!params) return false;
  params->radius = radius;
  return agents_.SetParams(id, *params);
}

bool NavWorld::SetAvoidance(AgentId id, AgentAvoidance avoidance) {
  std::optional<AgentParams> params = agents_.Params(id);
  if (!params) return false;
  params->avoidance = avoidance;
  return agents_.SetParams(id, *params);
}

}  // namespace curbside
