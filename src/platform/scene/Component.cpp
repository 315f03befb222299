/*
 * Runs the hooks through a small state machine of created, live and started. UpdateLiveState
 * compares what the component should be with live_ and runs the enabled or disabled hook only on a
 * change, so repeated calls do no harm; going live also queues the start hook until it has run
 * once. Routines and delayed calls are handed to the engine's scheduler with this component as
 * owner.
 */
#include "platform/scene/Component.h"

#include <unordered_map>

#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"

namespace curbside {

Engine& Component::engine() const { return owner_->scene().engine(); }

int Component::IndexOfType(const std::type_info& type) {
  // type_info objects are unique within the program, so their addresses are the keys.
  static std::unordered_map<const std::type_info*, int> indices;
  // The size is read before the insert, so the first type gets 0 and the second 1; a known type
  // keeps its number.
  return indices.emplace(&type, static_cast<int>(indices.size())).first->second;
}

Time& Component::time() const { return engine().time(); }

void Component::Mark(std::vector<unsigned char>& types) const {
  const auto type = static_cast<std::size_t>(DynamicTypeIndex());
  if (type >= types.size()) types.resize(type + 1, 0);
  if (types[type]) return;
  types[type] = 1;
  ++ticklessVersion_;
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  UpdateLiveState();
}

void Component::StartRoutine(Routine routine) { engine().routines().Start(this, std::move(routine)); }

void Component::StopAllRoutines() { engine().routines().StopAllOf(this); }

void Component::Invoke(std::function<void()> fn, float seconds) {
  engine().routines().Invoke(this, std::move(fn), seconds);
}

void Component::RunCreated() {
  if (created_) return;
  created_ = true;
  OnCreated();
}

void Component::UpdateLiveState() {
  bool shouldBeLive = created_ && !IsDestroyRequested() && IsActiveAndEnabled();
  if (shouldBeLive == live_) return;
  if (shouldBeLive) {
    RunEnabled();
  } else {
    RunDisabled();
  }
}

void Component::RunEnabled() {
  // Set before the hook, so that a SetEnabled(false) inside OnEnabled sees a live component and
  // runs the disabled hook.
  live_ = true;
  owner_->scene().NoteStructureChange({});  // tick lists only: searches ignore it
  if (!started_) owner_->scene().QueueStart(this);
  OnEnabled();
}

void Component::RunDisabled() {
  live_ = false;
  owner_->scene().NoteStructureChange({});  // tick lists only: searches ignore it
  OnDisabled();
}

void Component::RunStart() {
  // If it was disabled while queued, started_ stays false and RunEnabled queues it again.
  if (started_ || !live_) return;
  started_ = true;
  owner_->scene().NoteStructureChange({});  // tick lists only: searches ignore it
  OnStart();
}

void Component::RunDestroyed() {
  if (live_) RunDisabled();
  StopAllRoutines();
  if (created_) OnDestroyed();
}

}  // namespace curbside
