#include "platform/navigation/NavCrowd.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <DetourNavMeshQuery.h>
#include <DetourObstacleAvoidance.h>
#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "platform/core/Log.h"
#include "platform/navigation/NavMeshTiles.h"
#include "platform/navigation/NavPolyFlagsProcess.h"

namespace curbside {

namespace {

// The one avoidance configuration of the crowd: the finest adaptive sampling Detour offers.
constexpr unsigned char kHighQualityAvoidance = 0;
// An agent without avoidance must not see its neighbours (or collision resolution pushes it
// around), but Detour needs some range.
constexpr float kBlindQueryRange = 0.01f;
// Passengers are small; steering still has to look this far ahead to avoid each other in time.
constexpr float kMinQueryRange = 1.0f;
constexpr float kMinPathOptimizationRange = 3.0f;
// A fast-forwarded update is split into at most this many crowd steps.
constexpr int kMaxSubsteps = 64;
constexpr int kMaxStraightPath = 256;

glm::vec3 ToVec(const float* v) { return {v[0], v[1], v[2]}; }

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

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

}  // namespace

void NavCrowd::CrowdDeleter::operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }

NavCrowd::NavCrowd(const NavMeshSettings& settings) : settings_(settings) {
  const int size = settings.maxAgents > 0 ? settings.maxAgents : 0;
  slots_.reserve(size);
  enabled_.reserve(size);
}

NavCrowd::~NavCrowd() = default;

NavStatus NavCrowd::Attach(NavMeshTiles& mesh) {
  Detach();
  crowd_.reset(dtAllocCrowd());
  if (!crowd_ || !crowd_->init(settings_.maxAgents, settings_.maxAgentRadius, mesh.Mesh())) {
    crowd_.reset();
    return NavStatus::Error("navigation build: could not create the crowd");
  }
  mesh_ = &mesh;
  const dtObstacleAvoidanceParams avoidance = HighQualityAvoidance();
  crowd_->setObstacleAvoidanceParams(kHighQualityAvoidance, &avoidance);
  crowd_->getEditableFilter(0)->setIncludeFlags(NavPolyFlagsProcess::kWalkFlag);
  for (const std::uint32_t index : enabled_) Admit(index);
  return NavStatus::Ok();
}

void NavCrowd::Detach() {
  for (const std::uint32_t index : enabled_) {
    Slot& slot = slots_[index];
    if (crowd_ && slot.crowdIndex >= 0) slot.position = ToVec(CrowdAgent(slot)->npos);
    slot.crowdIndex = -1;
    slot.waiting = false;
  }
  waiting_.clear();
  inCrowd_ = 0;
  crowd_.reset();
  mesh_ = nullptr;
}

AgentId NavCrowd::Add(const glm::vec3& position, const AgentParams& params) {
  if (!Finite(position) || !params.Validate(settings_.maxAgentRadius)) return {};
  if (free_.empty()) {
    free_.push_back(static_cast<std::uint32_t>(slots_.size()));
    slots_.emplace_back();
  }
  const std::uint32_t index = free_.back();
  free_.pop_back();
  Slot& slot = slots_[index];
  // Pooled slots keep nothing of their last tenant but the generation.
  const std::uint32_t generation = slot.generation;
  slot = Slot{};
  slot.generation = generation;
  slot.alive = true;
  slot.params = params;
  slot.position = position;
  ++count_;
  const AgentId id{index, generation};
  SetEnabled(id, true);
  return id;
}

bool NavCrowd::Remove(AgentId id) {
  Slot* slot = Find(id);
  if (slot == nullptr) return false;
  SetEnabled(id, false);
  slot->alive = false;
  slot->generation = slot->generation + 1 == 0 ? 1 : slot->generation + 1;
  free_.push_back(id.index);
  --count_;
  return true;
}

bool NavCrowd::SetEnabled(AgentId id, bool enabled) {
  Slot* slot = Find(id);
  if (slot == nullptr) return false;
  if (slot->enabled == enabled) return true;
  slot->enabled = enabled;
  if (enabled) {
    slot->enabledIndex = static_cast<int>(enabled_.size());
    enabled_.push_back(id.index);
    if (crowd_) Admit(id.index);
  } else {
    const bool heldPlace = slot->crowdIndex >= 0;
    TakeOut(*slot);
    LeaveQueue(id.index);
    // A disabled agent forgets its walk, so enabling it again leaves it standing.
    slot->hasDestination = false;
    RemoveFromEnabled(id.index);
    if (heldPlace) AdmitWaiting();
  }
  return true;
}

bool NavCrowd::IsInCrowd(AgentId id) const {
  const Slot* slot = Find(id);
  return slot != nullptr && slot->crowdIndex >= 0;
}

bool NavCrowd::IsEnabled(AgentId id) const {
  const Slot* slot = Find(id);
  return slot != nullptr && slot->enabled;
}

bool NavCrowd::IsOnMesh(AgentId id) const {
  const Slot* slot = Find(id);
  return slot != nullptr && OnMesh(*slot);
}

bool NavCrowd::SetDestination(AgentId id, const glm::vec3& destination) {
  Slot* slot = Find(id);
  if (slot == nullptr || !Finite(destination)) return false;
  if (slot->waiting) {
    // Requested as soon as the agent gets its place.
    const std::optional<NavPoint> point = mesh_->FindNearest(destination, settings_.destinationSearchExtents);
    if (!point) return false;
    slot->hasDestination = true;
    slot->destination = point->position;
    return true;
  }
  if (!OnMesh(*slot)) return false;
  return RequestTarget(*slot, destination, settings_.destinationSearchExtents);
}

bool NavCrowd::ClearDestination(AgentId id) {
  Slot* slot = Find(id);
  if (slot == nullptr) return false;
  if (slot->crowdIndex >= 0) crowd_->resetMoveTarget(slot->crowdIndex);
  slot->hasDestination = false;
  return true;
}

bool NavCrowd::SetStopped(AgentId id, bool stopped) {
  Slot* slot = Find(id);
  if (slot == nullptr) return false;
  slot->stopped = stopped;
  if (slot->crowdIndex >= 0) {
    const dtCrowdAgentParams params = CrowdParams(*slot);
    crowd_->updateAgentParameters(slot->crowdIndex, &params);
  }
  return true;
}

bool NavCrowd::IsStopped(AgentId id) const {
  const Slot* slot = Find(id);
  return slot != nullptr && slot->stopped;
}

bool NavCrowd::Warp(AgentId id, const glm::vec3& position) {
  Slot* slot = Find(id);
  if (slot == nullptr || !Finite(position)) return false;
  const bool heldPlace = slot->crowdIndex >= 0;
  TakeOut(*slot);
  slot->position = position;
  slot->hasDestination = false;
  if (!slot->enabled || !crowd_ || slot->waiting) return true;
  // An agent keeps its place in the crowd across a warp; it gives it up only when it lands off the mesh.
  if (heldPlace) {
    if (!Place(*slot)) AdmitWaiting();
  } else {
    Admit(id.index);
  }
  return true;
}

bool NavCrowd::SetParams(AgentId id, const AgentParams& params) {
  Slot* slot = Find(id);
  if (slot == nullptr || !params.Validate(settings_.maxAgentRadius)) return false;
  slot->params = params;
  if (slot->crowdIndex >= 0) {
    const dtCrowdAgentParams crowdParams = CrowdParams(*slot);
    crowd_->updateAgentParameters(slot->crowdIndex, &crowdParams);
  }
  return true;
}

std::optional<AgentParams> NavCrowd::Params(AgentId id) const {
  const Slot* slot = Find(id);
  if (slot == nullptr) return std::nullopt;
  return slot->params;
}

std::optional<glm::vec3> NavCrowd::Position(AgentId id) const {
  const Slot* slot = Find(id);
  if (slot == nullptr) return std::nullopt;
  return slot->crowdIndex >= 0 ? ToVec(CrowdAgent(*slot)->npos) : slot->position;
}

std::optional<glm::vec3> NavCrowd::Velocity(AgentId id) const {
  const Slot* slot = Find(id);
  if (slot == nullptr) return std::nullopt;
  return slot->crowdIndex >= 0 ? ToVec(CrowdAgent(*slot)->vel) : glm::vec3(0.0f);
}

std::optional<glm::vec3> NavCrowd::Destination(AgentId id) const {
  const Slot* slot = Find(id);
  if (slot == nullptr || !slot->hasDestination) return std::nullopt;
  return slot->destination;
}

bool NavCrowd::HasPath(AgentId id) const {
  const Slot* slot = Find(id);
  if (slot == nullptr || slot->crowdIndex < 0 || !slot->hasDestination) return false;
  const dtCrowdAgent* agent = CrowdAgent(*slot);
  return agent->targetState == DT_CROWDAGENT_TARGET_VALID && agent->corridor.getPathCount() > 0;
}

bool NavCrowd::PathPending(AgentId id) const {
  const Slot* slot = Find(id);
  if (slot == nullptr || slot->crowdIndex < 0 || !slot->hasDestination) return false;
  const unsigned char state = CrowdAgent(*slot)->targetState;
  return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

std::optional<float> NavCrowd::RemainingDistance(AgentId id) const {
  if (!HasPath(id)) return std::nullopt;
  const dtCrowdAgent* agent = CrowdAgent(*Find(id));
  // The corners the crowd keeps cover only the next few turns, so walk the whole corridor.
  std::array<float, kMaxStraightPath * 3> points;
  int count = 0;
  const dtStatus status = mesh_->Query()->findStraightPath(
      agent->npos, agent->corridor.getTarget(), agent->corridor.getPath(), agent->corridor.getPathCount(),
      points.data(), nullptr, nullptr, &count, kMaxStraightPath);
  if (dtStatusFailed(status) || count == 0) return std::nullopt;
  float distance = 0.0f;
  glm::vec3 from = ToVec(agent->npos);
  for (int i = 0; i < count; ++i) {
    const glm::vec3 to = ToVec(&points[i * 3]);
    distance += glm::length(to - from);
    from = to;
  }
  return distance;
}

void NavCrowd::Update(float dt) {
  if (!crowd_ || !std::isfinite(dt) || dt <= 0.0f || enabled_.empty()) return;
  const int steps = std::clamp(static_cast<int>(std::ceil(dt / settings_.maxCrowdStepSeconds)), 1, kMaxSubsteps);
  const float step = dt / static_cast<float>(steps);
  for (int i = 0; i < steps; ++i) crowd_->update(step, nullptr);
}

void NavCrowd::ReadEnabled(std::vector<AgentPose>& out) const {
  out.clear();
  for (const std::uint32_t index : enabled_) {
    const Slot& slot = slots_[index];
    AgentPose pose;
    pose.id = AgentId{index, slot.generation};
    if (slot.crowdIndex >= 0) {
      const dtCrowdAgent* agent = CrowdAgent(slot);
      pose.position = ToVec(agent->npos);
      pose.velocity = ToVec(agent->vel);
    } else {
      pose.position = slot.position;
    }
    out.push_back(pose);
  }
}

const NavCrowd::Slot* NavCrowd::Find(AgentId id) const {
  if (id.IsNull() || id.index >= slots_.size()) return nullptr;
  const Slot& slot = slots_[id.index];
  return slot.alive && slot.generation == id.generation ? &slot : nullptr;
}

NavCrowd::Slot* NavCrowd::Find(AgentId id) {
  return const_cast<Slot*>(static_cast<const NavCrowd*>(this)->Find(id));
}

bool NavCrowd::OnMesh(const Slot& slot) const {
  // The crowd gives up on an agent it cannot find a polygon for (an obstacle switched on over
  // it, say) and never moves it again; a Warp puts it back.
  return slot.crowdIndex >= 0 && CrowdAgent(slot)->state != DT_CROWDAGENT_STATE_INVALID;
}

const dtCrowdAgent* NavCrowd::CrowdAgent(const Slot& slot) const {
  return crowd_->getAgent(slot.crowdIndex);
}

dtCrowdAgentParams NavCrowd::CrowdParams(const Slot& slot) const {
  const AgentParams& p = slot.params;
  // A stopped agent keeps its path but has no speed; it does not steer around anyone either.
  const bool avoids = p.avoidance == AgentAvoidance::HighQuality;
  dtCrowdAgentParams params{};
  params.radius = p.radius;
  params.height = p.height;
  params.maxAcceleration = p.maxAcceleration;
  params.maxSpeed = slot.stopped ? 0.0f : p.maxSpeed;
  params.collisionQueryRange = avoids ? std::max(p.radius * 12.0f, kMinQueryRange) : kBlindQueryRange;
  params.pathOptimizationRange = std::max(p.radius * 30.0f, kMinPathOptimizationRange);
  params.separationWeight = 0.0f;
  params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  if (avoids && !slot.stopped) params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
  params.obstacleAvoidanceType = kHighQualityAvoidance;
  params.queryFilterType = 0;
  return params;
}

bool NavCrowd::Place(Slot& slot) {
  const std::optional<NavPoint> point = mesh_->FindNearest(slot.position, settings_.placementSearchExtents);
  if (!point) return false;  // stays enabled but off the mesh until warped or rebuilt
  const dtCrowdAgentParams params = CrowdParams(slot);
  const float position[3] = {point->position.x, point->position.y, point->position.z};
  const int index = crowd_->addAgent(position, &params);
  if (index < 0) {
    Debug::LogError("Navigation crowd refused an agent it had room for");
    return false;
  }
  slot.crowdIndex = index;
  slot.position = point->position;
  ++inCrowd_;
  if (slot.hasDestination && !RequestTarget(slot, slot.destination, settings_.placementSearchExtents)) {
    slot.hasDestination = false;
  }
  return true;
}

void NavCrowd::Admit(std::uint32_t index) {
  Slot& slot = slots_[index];
  if (inCrowd_ < settings_.maxAgents) {
    Place(slot);
    return;
  }
  if (waiting_.empty()) {
    Debug::LogError(fmt::format("Navigation crowd full: {} agents walk, more wait for a place", inCrowd_));
  }
  slot.waiting = true;
  waiting_.push_back(index);
}

void NavCrowd::TakeOut(Slot& slot) {
  if (slot.crowdIndex < 0) return;
  slot.position = ToVec(CrowdAgent(slot)->npos);
  crowd_->removeAgent(slot.crowdIndex);
  slot.crowdIndex = -1;
  --inCrowd_;
}

void NavCrowd::LeaveQueue(std::uint32_t index) {
  Slot& slot = slots_[index];
  if (!slot.waiting) return;
  slot.waiting = false;
  std::erase(waiting_, index);
}

void NavCrowd::AdmitWaiting() {
  while (crowd_ && inCrowd_ < settings_.maxAgents && !waiting_.empty()) {
    const std::uint32_t index = waiting_.front();
    waiting_.pop_front();
    slots_[index].waiting = false;
    Place(slots_[index]);
  }
}

bool NavCrowd::RequestTarget(Slot& slot, const glm::vec3& destination, const glm::vec3& searchExtents) {
  const std::optional<NavPoint> point = mesh_->FindNearest(destination, searchExtents);
  if (!point) return false;
  const float position[3] = {point->position.x, point->position.y, point->position.z};
  if (!crowd_->requestMoveTarget(slot.crowdIndex, point->poly, position)) return false;
  slot.hasDestination = true;
  slot.destination = point->position;
  return true;
}

void NavCrowd::RemoveFromEnabled(std::uint32_t index) {
  Slot& slot = slots_[index];
  const int at = slot.enabledIndex;
  const std::uint32_t last = enabled_.back();
  enabled_[at] = last;
  slots_[last].enabledIndex = at;
  enabled_.pop_back();
  slot.enabledIndex = -1;
}

}  // namespace curbside
