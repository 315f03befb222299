/*
 * Adapts the NavBackend calls to Detour: mesh and obstacle work goes to mesh_, agent work to a
 * dtCrowd that walks on that mesh. BuildMesh must succeed before CreateCrowd can, and the crowd is
 * dropped before the mesh is replaced or cleared because it keeps pointers into it. Calls that
 * take an agent index go through Agent(), so an index out of range or no longer active is skipped
 * or answered with an empty result. Obstacle requests are queued in the tile cache and mark the
 * mesh changed, and RebuildTiles works them off later.
 */
#include "platform/navigation/DetourNavBackend.h"

#include <array>

#include <DetourNavMeshQuery.h>
#include <DetourObstacleAvoidance.h>
#include <glm/geometric.hpp>

#include "platform/navigation/NavPolyFlagsProcess.h"

namespace curbside {

namespace {

// The one avoidance configuration of the crowd: the finest adaptive sampling Detour offers.
constexpr unsigned char kHighQualityAvoidance = 0;
// Counts points, not floats: RemainingDistance's stack buffer holds three floats for each. On a
// path with more corners Detour stops filling at this number.
constexpr int kMaxStraightPath = 256;

glm::vec3 ToVec(const float* v) { return {v[0], v[1], v[2]}; }

// The weights score each sampled velocity: how far it strays from the desired and the current one,
// which side it passes on, and how soon it would hit something within horizTime (2.5 seconds). The
// adaptive fields set the sampling pattern, refined over three passes here.
dtObstacleAvoidanceParams HighQualityAvoidance() {
  dtObstacleAvoidanceParams params{};
  params.velBias = 0.5f;
  params.weightDesVel = 2.0f;
  params.weightCurVel = 0.75f;
  params.weightSide = 0.75f;
  params.weightToi = 2.5f;
  params.horizTime = 2.5f;
  params.gridSize = 33;
  params.adaptiveDivs = 7;
  params.adaptiveRings = 3;
  params.adaptiveDepth = 3;
  return params;
}

// Value-initialised, so that fields not set here, such as the user data pointer, are zero. Both
// AddAgent and SetAgentSettings build the full set, so an update replaces every parameter rather
// than patching one.
dtCrowdAgentParams CrowdParams(const NavAgentSettings& s) {
  dtCrowdAgentParams params{};
  params.radius = s.radius;
  params.height = s.height;
  params.maxAcceleration = s.maxAcceleration;
  params.maxSpeed = s.maxSpeed;
  params.collisionQueryRange = s.collisionQueryRange;
  params.pathOptimizationRange = s.pathOptimizationRange;
  // The separation flag is left out below as well, so agents keep apart by avoidance and collision
  // handling alone.
  params.separationWeight = 0.0f;
  params.updateFlags = DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  if (s.anticipateTurns) params.updateFlags |= DT_CROWD_ANTICIPATE_TURNS;
  if (s.avoidOthers) params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
  params.obstacleAvoidanceType = kHighQualityAvoidance;
  // Selects the filter that CreateCrowd restricts to walkable polygons; the two indices must stay
  // equal.
  params.queryFilterType = 0;
  return params;
}

NavTargetState TargetState(unsigned char state) {
  switch (state) {
    case DT_CROWDAGENT_TARGET_NONE: return NavTargetState::None;
    case DT_CROWDAGENT_TARGET_FAILED: return NavTargetState::Failed;
    case DT_CROWDAGENT_TARGET_VALID: return NavTargetState::Valid;
    default: return NavTargetState::Pending;  // requesting, waiting for the queue or the path
  }
}

// The tile cache flags a full request queue with DT_BUFFER_TOO_SMALL on top of the failure bit.
// That becomes Full, which the caller can retry after a rebuild; other failures become Failed.
NavCacheResult CacheResult(dtStatus status) {
  if (dtStatusSucceed(status)) return NavCacheResult::Done;
  return dtStatusDetail(status, DT_BUFFER_TOO_SMALL) ? NavCacheResult::Full : NavCacheResult::Failed;
}

}  // namespace

// dtAllocCrowd takes its memory from Detour's allocator, so it has to go back through dtFreeCrowd
// and not through delete.
void DetourNavBackend::CrowdDeleter::operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }

DetourNavBackend::DetourNavBackend() = default;

DetourNavBackend::~DetourNavBackend() { ClearMesh(); }

NavStatus DetourNavBackend::BuildMesh(const NavFloor& floor, const NavMeshSettings& settings) {
  // The crowd holds a pointer to the old mesh, which Build is about to replace. It stays gone even
  // if the build fails, so the caller must create a new one.
  crowd_.reset();
  return mesh_.Build(floor, settings);
}

void DetourNavBackend::ClearMesh() {
  crowd_.reset();  // the crowd reads the mesh
  mesh_.Clear();
}

NavCacheResult DetourNavBackend::AddBoxObstacle(const glm::vec3& center, const glm::vec3& halfExtents,
                                                float yRotation, std::uint64_t& ref) {
  if (!mesh_.IsBuilt()) return NavCacheResult::Failed;
  dtObstacleRef added = 0;
  dtStatus status;
  // An unrotated box is passed as two corners, a turned one as centre, half extents and angle.
  // Centre (2, 0, 3) with half extents (1, 1, 0.5) gives the corners (1, -1, 2.5) and (3, 1, 3.5).
  if (yRotation == 0.0f) {
    const glm::vec3 min = center - halfExtents;
    const glm::vec3 max = center + halfExtents;
    const float bmin[3] = {min.x, min.y, min.z};
    const float bmax[3] = {max.x, max.y, max.z};
    status = mesh_.Cache()->addBoxObstacle(bmin, bmax, &added);
  } else {
    const float c[3] = {center.x, center.y, center.z};
    const float half[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    status = mesh_.Cache()->addBoxObstacle(c, half, yRotation, &added);
  }
  // On failure the caller's `ref` keeps its old value.
  if (dtStatusSucceed(status)) ref = added;
  mesh_.MarkChanged();
  return CacheResult(status);
}

NavCacheResult DetourNavBackend::RemoveObstacle(std::uint64_t ref) {
  if (!mesh_.IsBuilt()) return NavCacheResult::Failed;
  mesh_.MarkChanged();
  return CacheResult(mesh_.Cache()->removeObstacle(static_cast<dtObstacleRef>(ref)));
}

NavStatus DetourNavBackend::CreateCrowd(int maxAgents, float maxAgentRadius) {
  // Assigning first frees any earlier crowd, so each call starts without agents and old indices no
  // longer count.
  crowd_.reset(dtAllocCrowd());
  if (!mesh_.IsBuilt() || !crowd_ || !crowd_->init(maxAgents, maxAgentRadius, mesh_.Mesh())) {
    crowd_.reset();
    return NavStatus::Error("navigation build: could not create the crowd");
  }
  const dtObstacleAvoidanceParams avoidance = HighQualityAvoidance();
  crowd_->setObstacleAvoidanceParams(kHighQualityAvoidance, &avoidance);
  // Polygons without the walk flag are left out of the agents' path searches.
  crowd_->getEditableFilter(0)->setIncludeFlags(NavPolyFlagsProcess::kWalkFlag);
  return NavStatus::Ok();
}

int DetourNavBackend::AddAgent(const glm::vec3& position, const NavAgentSettings& settings) {
  if (!crowd_) return -1;
  const float p[3] = {position.x, position.y, position.z};
  const dtCrowdAgentParams params = CrowdParams(settings);
  return crowd_->addAgent(p, &params);
}

void DetourNavBackend::RemoveAgent(int index) {
  if (Agent(index)) crowd_->removeAgent(index);
}

void DetourNavBackend::SetAgentSettings(int index, const NavAgentSettings& settings) {
  if (!Agent(index)) return;
  const dtCrowdAgentParams params = CrowdParams(settings);
  crowd_->updateAgentParameters(index, &params);
}

// True means only that the crowd took the request. The path is searched during later updates, and
// AgentState reports Pending until then.
bool DetourNavBackend::RequestMoveTarget(int index, const NavPoint& target) {
  if (!Agent(index)) return false;
  const float p[3] = {target.position.x, target.position.y, target.position.z};
  return crowd_->requestMoveTarget(index, static_cast<dtPolyRef>(target.poly), p);
}

void DetourNavBackend::ResetMoveTarget(int index) {
  if (Agent(index)) crowd_->resetMoveTarget(index);
}

void DetourNavBackend::UpdateCrowd(float dt) {
  if (crowd_) crowd_->update(dt, nullptr);
}

NavAgentState DetourNavBackend::AgentState(int index) const {
  const dtCrowdAgent* agent = Agent(index);
  if (!agent) return {};
  NavAgentState state;
  state.position = ToVec(agent->npos);
  state.velocity = ToVec(agent->vel);
  state.onMesh = agent->state != DT_CROWDAGENT_STATE_INVALID;
  state.target = TargetState(agent->targetState);
  // A valid target with an empty corridor leaves nothing to walk along, so it is reported as a
  // failure and callers do not wait for an arrival.
  if (state.target == NavTargetState::Valid && agent->corridor.getPathCount() == 0) state.target = NavTargetState::Failed;
  return state;
}

void DetourNavBackend::ReadAgents(std::span<const int> indices, std::span<float> out) const {
  // Agent i owns floats i*6 to i*6+5: for i = 2 the position goes to 12..14 and the velocity to
  // 15..17, so `out` needs at least 18. Entries that no longer fit are dropped. An inactive agent
  // is skipped and its six floats stay as the caller set them, which keeps the later ones aligned.
  for (std::size_t i = 0; i < indices.size() && i * 6 + 5 < out.size(); ++i) {
    const dtCrowdAgent* agent = Agent(indices[i]);
    if (!agent) continue;
    std::copy(agent->npos, agent->npos + 3, out.begin() + static_cast<std::ptrdiff_t>(i * 6));
    std::copy(agent->vel, agent->vel + 3, out.begin() + static_cast<std::ptrdiff_t>(i * 6 + 3));
  }
}

std::optional<float> DetourNavBackend::RemainingDistance(int index) const {
  const dtCrowdAgent* agent = Agent(index);
  if (!agent || agent->targetState != DT_CROWDAGENT_TARGET_VALID || agent->corridor.getPathCount() == 0) {
    return std::nullopt;
  }
  // The corners the crowd keeps cover only the next few turns, so walk the whole corridor.
  std::array<float, kMaxStraightPath * 3> points;
  int count = 0;
  // The points come back as the start, then the turns, then the target.
  const dtStatus status = mesh_.Query()->findStraightPath(
      agent->npos, agent->corridor.getTarget(), agent->corridor.getPath(), agent->corridor.getPathCount(),
      points.data(), nullptr, nullptr, &count, kMaxStraightPath);
  if (dtStatusFailed(status) || count == 0) return std::nullopt;
  float distance = 0.0f;
  glm::vec3 from = ToVec(agent->npos);
  // The first point is the start itself, so its leg is about zero. An agent at (0, 0, 0) with
  // points (0, 0, 0), (3, 0, 0) and (3, 0, 4) gets 0 + 3 + 4 = 7.
  for (int i = 0; i < count; ++i) {
    const glm::vec3 to = ToVec(&points[i * 3]);
    distance += glm::length(to - from);
    from = to;
  }
  return distance;
}

// getAgentCount is the size of the crowd's pool, not the number of agents walking, so an index in
// range may still name a free entry; the active flag tells them apart.
const dtCrowdAgent* DetourNavBackend::Agent(int index) const {
  if (!crowd_ || index < 0 || index >= crowd_->getAgentCount()) return nullptr;
  const dtCrowdAgent* agent = crowd_->getAgent(index);
  return agent && agent->active ? agent : nullptr;
}

std::unique_ptr<NavBackend> MakeNavBackend() { return std::make_unique<DetourNavBackend>(); }

}  // namespace curbside
