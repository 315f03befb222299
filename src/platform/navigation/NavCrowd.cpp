/*
 * Keeps registered agents in a pool of slots and mirrors the enabled ones into the back end's
 * crowd while one is attached. Enabling goes through Admit, which either puts the agent on the
 * mesh with Place or queues it, and whatever frees a place calls AdmitWaiting to refill it. A slot
 * is the lasting record: its position is refreshed from the crowd when the agent leaves, so
 * detaching and attaching again resumes where the agent stood. A crowdIndex of 0 or more and a set
 * waiting flag exist only while a back end is attached, so code that has checked either one uses
 * backend_ without a null check.
 */
#include "platform/navigation/NavCrowd.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/navigation/NavFinite.h"

namespace curbside {

namespace {

// An agent without avoidance must not see its neighbours (or collision resolution pushes it
// around), but Detour needs some range.
constexpr float kBlindQueryRange = 0.01f;
// Passengers are small; steering still has to look this far ahead to avoid each other in time.
constexpr float kMinQueryRange = 1.0f;
// Overrides thirty radii for agents with a radius below 0.1.
constexpr float kMinPathOptimizationRange = 3.0f;
// A fast-forwarded update is split into at most this many crowd steps.
constexpr int kMaxSubsteps = 64;

}  // namespace

// The reserve is only a starting size, as both vectors may grow past maxAgents. A negative
// maxAgents is taken as 0, because converted to an unsigned size it would ask for an enormous
// reservation.
NavCrowd::NavCrowd(const NavMeshSettings& settings) : settings_(settings) {
  const int size = settings.maxAgents > 0 ? settings.maxAgents : 0;
  slots_.reserve(size);
  enabled_.reserve(size);
}

NavCrowd::~NavCrowd() = default;

// Detaches first, so agents leave an earlier crowd with their positions saved. If the crowd cannot
// be created, backend_ stays null and the agents remain registered outside it. It must be set
// before the loop, since Admit reaches the back end through it.
NavStatus NavCrowd::Attach(NavBackend& backend) {
  Detach();
  if (NavStatus status = backend.CreateCrowd(settings_.maxAgents, settings_.maxAgentRadius); !status) return status;
  backend_ = &backend;
  for (const std::uint32_t index : enabled_) Admit(index);
  return NavStatus::Ok();
}

void NavCrowd::Detach() {
  for (const std::uint32_t index : enabled_) {
    Slot& slot = slots_[index];
    // Positions have to be read here, before DestroyCrowd below drops the crowd that holds them.
    // Agents outside the crowd already have theirs in the slot.
    if (backend_ && slot.crowdIndex >= 0) slot.position = CrowdState(slot).position;
    slot.crowdIndex = -1;
    slot.waiting = false;
  }
  waiting_.clear();
  inCrowd_ = 0;
  if (backend_) backend_->DestroyCrowd();
  backend_ = nullptr;
}

AgentId NavCrowd::Add(const glm::vec3& position, const AgentParams& params) {
  if (!Finite(position) || !params.Validate(settings_.maxAgentRadius)) return {};
  // With no free slot, a new one is appended and its index passed through the free list, so both
  // cases continue with the same pop.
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
  // The slot must already be alive with its generation set, because SetEnabled looks the agent up
  // again by id.
  SetEnabled(id, true);
  return id;
}

bool NavCrowd::Remove(AgentId id) {
  Slot* slot = Find(id);
  if (slot == nullptr) return false;
  // Must run while the id still resolves: it takes the agent out of the crowd, the queue and
  // enabled_, and may hand its place to a waiting agent.
  SetEnabled(id, false);
  slot->alive = false;
  // The new generation makes every id handed out for this tenant stale. On overflow it skips 0:
  // 4294967295 is followed by 1.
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
    if (backend_) Admit(id.index);
  } else {
    // Noted before TakeOut resets crowdIndex. An agent that was only queued, or that found no
    // mesh, frees no place, so nobody is admitted for it.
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
    const std::optional<NavPoint> point = backend_->FindNearest(destination, settings_.destinationSearchExtents);
    if (!point) return false;
    slot->hasDestination = true;
    slot->destination = point->position;
    return true;
  }
  // Also refuses agents that are disabled, detached or could not be placed, since none of them has
  // a crowd index.
  if (!OnMesh(*slot)) return false;
  return RequestTarget(*slot, destination, settings_.destinationSearchExtents);
}

bool NavCrowd::ClearDestination(AgentId id) {
  Slot* slot = Find(id);
  if (slot == nullptr) return false;
  if (slot->crowdIndex >= 0) backend_->ResetMoveTarget(slot->crowdIndex);
  slot->hasDestination = false;
  return true;
}

bool NavCrowd::SetStopped(AgentId id, bool stopped) {
  Slot* slot = Find(id);
  if (slot == nullptr) return false;
  slot->stopped = stopped;
  // Outside the crowd only the flag changes; Place passes it on later through CrowdParams. The
  // flag also outlasts disabling and warping.
  if (slot->crowdIndex >= 0) {
    backend_->SetAgentSettings(slot->crowdIndex, CrowdParams(*slot));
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
  // A waiting agent keeps its turn in the queue and will be placed from the new position.
  if (!slot->enabled || !backend_ || slot->waiting) return true;
  // An agent keeps its place in the crowd across a warp; it gives it up only when it lands off the mesh.
  if (heldPlace) {
    if (!Place(*slot)) AdmitWaiting();
  } else {
    // Reached by an enabled agent whose earlier placement failed. It holds no place, so it may
    // have to queue if the crowd is full.
    Admit(id.index);
  }
  return true;
}

bool NavCrowd::SetParams(AgentId id, const AgentParams& params) {
  Slot* slot = Find(id);
  if (slot == nullptr || !params.Validate(settings_.maxAgentRadius)) return false;
  slot->params = params;
  if (slot->crowdIndex >= 0) {
    backend_->SetAgentSettings(slot->crowdIndex, CrowdParams(*slot));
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
  return slot->crowdIndex >= 0 ? CrowdState(*slot).position : slot->position;
}

std::optional<glm::vec3> NavCrowd::Velocity(AgentId id) const {
  const Slot* slot = Find(id);
  if (slot == nullptr) return std::nullopt;
  return slot->crowdIndex >= 0 ? CrowdState(*slot).velocity : glm::vec3(0.0f);
}

std::optional<glm::vec3> NavCrowd::Destination(AgentId id) const {
  const Slot* slot = Find(id);
  if (slot == nullptr || !slot->hasDestination) return std::nullopt;
  return slot->destination;
}

bool NavCrowd::HasPath(AgentId id) const {
  const Slot* slot = Find(id);
  if (slot == nullptr || slot->crowdIndex < 0 || !slot->hasDestination) return false;
  return CrowdState(*slot).target == NavTargetState::Valid;
}

bool NavCrowd::PathPending(AgentId id) const {
  const Slot* slot = Find(id);
  if (slot == nullptr || slot->crowdIndex < 0 || !slot->hasDestination) return false;
  return CrowdState(*slot).target == NavTargetState::Pending;
}

std::optional<float> NavCrowd::RemainingDistance(AgentId id) const {
  // A path implies a live slot with a crowd index, so the lookup below cannot yield null.
  if (!HasPath(id)) return std::nullopt;
  return backend_->RemainingDistance(Find(id)->crowdIndex);
}

void NavCrowd::Update(float dt) {
  if (!backend_ || !std::isfinite(dt) || dt <= 0.0f || enabled_.empty()) return;
  // Splits dt into equal steps no longer than maxCrowdStepSeconds until the cap is hit. With a
  // maximum of 0.05, a dt of 0.12 gives ceil(2.4) = 3 steps of 0.04, while a dt of 6.4 would need
  // 128 and runs as 64 steps of 0.1.
  const int steps = std::clamp(static_cast<int>(std::ceil(dt / settings_.maxCrowdStepSeconds)), 1, kMaxSubsteps);
  const float step = dt / static_cast<float>(steps);
  for (int i = 0; i < steps; ++i) backend_->UpdateCrowd(step);
}

void NavCrowd::ReadEnabled(std::vector<AgentPose>& out) const {
  out.clear();
  readIndices_.clear();
  for (const std::uint32_t index : enabled_) {
    const Slot& slot = slots_[index];
    AgentPose pose;
    pose.id = AgentId{index, slot.generation};
    pose.position = slot.position;
    out.push_back(pose);
    if (slot.crowdIndex >= 0) readIndices_.push_back(slot.crowdIndex);
  }
  if (readIndices_.empty()) return;
  // One read of every walker from the back end, then the poses in the same order.
  readPoses_.assign(readIndices_.size() * 6, 0.0f);
  backend_->ReadAgents(readIndices_, readPoses_);
  // Counts only agents in the crowd. The loop skips the same slots that were left out of
  // readIndices_, which keeps poses and floats aligned; skipped agents keep their stored position
  // and zero velocity.
  std::size_t next = 0;
  for (AgentPose& pose : out) {
    if (slots_[pose.id.index].crowdIndex < 0) continue;
    const float* p = &readPoses_[next++ * 6];
    pose.position = {p[0], p[1], p[2]};
    pose.velocity = {p[3], p[4], p[5]};
  }
}

const NavCrowd::Slot* NavCrowd::Find(AgentId id) const {
  if (id.IsNull() || id.index >= slots_.size()) return nullptr;
  const Slot& slot = slots_[id.index];
  return slot.alive && slot.generation == id.generation ? &slot : nullptr;
}

NavCrowd::Slot* NavCrowd::Find(AgentId id) {
  // Casting const away is sound because this overload runs only on a non-const NavCrowd, whose
  // slots are not const.
  return const_cast<Slot*>(static_cast<const NavCrowd*>(this)->Find(id));
}

bool NavCrowd::OnMesh(const Slot& slot) const {
  // The crowd gives up on an agent it cannot find a polygon for (an obstacle switched on over
  // it, say) and never moves it again; a Warp puts it back.
  return slot.crowdIndex >= 0 && CrowdState(slot).onMesh;
}

NavAgentState NavCrowd::CrowdState(const Slot& slot) const { return backend_->AgentState(slot.crowdIndex); }

NavAgentSettings NavCrowd::CrowdParams(const Slot& slot) const {
  const AgentParams& p = slot.params;
  // A stopped agent keeps its path but has no speed; it does not steer around anyone either.
  const bool avoids = p.avoidance == AgentAvoidance::HighQuality;
  NavAgentSettings settings;
  settings.radius = p.radius;
  settings.height = p.height;
  settings.maxAcceleration = p.maxAcceleration;
  settings.maxSpeed = slot.stopped ? 0.0f : p.maxSpeed;
  // A radius of 0.2 gives a range of 2.4; a radius of 0.05 would give 0.6 and is raised to 1. A
  // stopped agent keeps the range it has when walking.
  settings.collisionQueryRange = avoids ? std::max(p.radius * 12.0f, kMinQueryRange) : kBlindQueryRange;
  settings.pathOptimizationRange = std::max(p.radius * 30.0f, kMinPathOptimizationRange);
  settings.anticipateTurns = true;
  settings.avoidOthers = avoids && !slot.stopped;
  return settings;
}

// Snaps the agent to the nearest mesh point and enters it into the crowd. On false it holds no
// place and is not queued, so callers may offer the place to another agent.
bool NavCrowd::Place(Slot& slot) {
  const std::optional<NavPoint> point = backend_->FindNearest(slot.position, settings_.placementSearchExtents);
  if (!point) return false;  // stays enabled but off the mesh until warped or rebuilt
  const int index = backend_->AddAgent(point->position, CrowdParams(slot));
  if (index < 0) {
    Debug::LogError("Navigation crowd refused an agent it had room for");
    return false;
  }
  slot.crowdIndex = index;
  slot.position = point->position;
  ++inCrowd_;
  // Needs crowdIndex, set above. A destination that can no longer be reached is forgotten, yet the
  // placement still counts as a success.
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
  // Logs only when the queue goes from empty to occupied, so later arrivals add no further errors.
  if (waiting_.empty()) {
    Debug::LogError(fmt::format("Navigation crowd full: {} agents walk, more wait for a place", inCrowd_));
  }
  slot.waiting = true;
  waiting_.push_back(index);
}

void NavCrowd::TakeOut(Slot& slot) {
  // Makes the call harmless for agents outside the crowd, so inCrowd_ drops only for a place
  // really held.
  if (slot.crowdIndex < 0) return;
  slot.position = CrowdState(slot).position;
  backend_->RemoveAgent(slot.crowdIndex);
  slot.crowdIndex = -1;
  --inCrowd_;
}

void NavCrowd::LeaveQueue(std::uint32_t index) {
  Slot& slot = slots_[index];
  if (!slot.waiting) return;
  slot.waiting = false;
  // Erasing from the middle keeps the order of those still waiting.
  std::erase(waiting_, index);
}

void NavCrowd::AdmitWaiting() {
  // A failed Place leaves inCrowd_ unchanged, so the next in line gets the chance. Each turn
  // removes one entry, so the loop ends.
  while (backend_ && inCrowd_ < settings_.maxAgents && !waiting_.empty()) {
    const std::uint32_t index = waiting_.front();
    waiting_.pop_front();
    slots_[index].waiting = false;
    Place(slots_[index]);
  }
}

bool NavCrowd::RequestTarget(Slot& slot, const glm::vec3& destination, const glm::vec3& searchExtents) {
  const std::optional<NavPoint> point = backend_->FindNearest(destination, searchExtents);
  if (!point) return false;
  if (!backend_->RequestMoveTarget(slot.crowdIndex, *point)) return false;
  slot.hasDestination = true;
  // Stores the snapped point rather than the requested one, so Destination may differ from what
  // the caller passed.
  slot.destination = point->position;
  return true;
}

// Fills the gap with the last entry instead of shifting the rest, so the order of enabled_ is not
// kept. Removing 7 from [4, 7, 9] gives [4, 9], and slot 9 now records position 1.
void NavCrowd::RemoveFromEnabled(std::uint32_t index) {
  Slot& slot = slots_[index];
  const int at = slot.enabledIndex;
  const std::uint32_t last = enabled_.back();
  enabled_[at] = last;
  slots_[last].enabledIndex = at;
  enabled_.pop_back();
  // Has to come last: when the agent is itself the final entry, the lines above have just written
  // its old position back.
  slot.enabledIndex = -1;
}

}  // namespace curbside
