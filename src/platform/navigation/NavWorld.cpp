/*
 * Ties the back end's mesh, the obstacle pool and the agent crowd together and keeps their order:
 * obstacle requests go in first, tiles are rebuilt next, and agents move last, on the result.
 * Between calls, meshUpToDate_ carries the state: obstacle edits clear it, and each rebuild sets
 * it from the back end's answer.
 */
#include "platform/navigation/NavWorld.h"

namespace curbside {

namespace {

// Enough rounds to drain any backlog: each round takes up to the cache's request limit.
constexpr int kMaxFlushRounds = 1024;

}  // namespace

// settings_ is declared before the pools, so it is ready when they bind to it.
NavWorld::NavWorld(const NavMeshSettings& settings, std::unique_ptr<NavBackend> backend)
    : settings_(settings), backend_(std::move(backend)), obstacles_(settings_), agents_(settings_) {}

NavStatus NavWorld::Build(const NavFloor& floor) {
  // Both pools let go of the back end before its mesh is replaced; after a failed build they stay
  // detached.
  agents_.Detach();
  obstacles_.Attach(nullptr);
  meshUpToDate_ = true;
  if (NavStatus status = backend_->BuildMesh(floor, settings_); !status) return status;
  // Cut every obstacle in before anyone walks, then put the agents down.
  obstacles_.Attach(backend_.get());
  FlushObstacles();
  return agents_.Attach(*backend_);
}

void NavWorld::Update(float dt) {
  if (!backend_->IsBuilt()) return;
  obstacles_.Sync();
  meshUpToDate_ = backend_->RebuildTiles(settings_.tileRebuildsPerUpdate);
  agents_.Update(dt);
}

void NavWorld::FlushObstacles() {
  if (!backend_->IsBuilt()) return;
  // Sync and rebuild alternate because a rebuild makes room in the cache for requests still
  // waiting.
  for (int round = 0; round < kMaxFlushRounds; ++round) {
    obstacles_.Sync();
    meshUpToDate_ = backend_->RebuildTiles(0);
    if (meshUpToDate_ && !obstacles_.HasPending()) return;
  }
}

// Requests the cache has accepted no longer show in HasPending, so the flag covers those; without
// a mesh it is ignored.
bool NavWorld::ObstaclesPending() const {
  return obstacles_.HasPending() || (backend_->IsBuilt() && !meshUpToDate_);
}

std::optional<glm::vec3> NavWorld::NearestPointOnMesh(const glm::vec3& position,
                                                     const glm::vec3& halfExtents) const {
  const std::optional<NavPoint> point = backend_->FindNearest(position, halfExtents);
  if (!point) return std::nullopt;
  return point->position;
}

ObstacleId NavWorld::AddBoxObstacle(const glm::vec3& center, const glm::vec3& halfExtents, float yRotationRadians) {
  meshUpToDate_ = false;
  return obstacles_.Add(center, halfExtents, yRotationRadians);
}

bool NavWorld::SetObstacleEnabled(ObstacleId id, bool enabled) {
  meshUpToDate_ = false;
  return obstacles_.SetEnabled(id, enabled);
}

bool NavWorld::RemoveObstacle(ObstacleId id) {
  meshUpToDate_ = false;
  return obstacles_.Remove(id);
}

AgentId NavWorld::AddAgent(const glm::vec3& position, const AgentParams& params) {
  return agents_.Add(position, params);
}

// SetParams takes a whole set, so the current one is read, changed in one field and written back.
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
