/*
 * Keeps routines and delayed calls in two lists and moves them on once per Step: first the
 * routines whose wait is over, then the calls that are due. Stopping or cancelling sets a flag and
 * leaves the entry in place, because it can happen from inside a running routine or call; the end
 * of each pass sweeps flagged entries out. Start runs a routine at once to its first wait, and
 * RecordWait then notes the frame and clock that WaitIsOver measures against.
 */
#include "platform/routines/RoutineScheduler.h"

#include <algorithm>

#include "platform/engine/Time.h"
#include "platform/scene/Component.h"

namespace curbside {

namespace {
constexpr double kTimeEpsilon = 1e-6;  // absorbs the rounding of summed frame steps
}

void RoutineScheduler::Start(Component* owner, Routine routine) {
  if (!routine.Valid()) return;
  auto entry = std::make_unique<Entry>();
  entry->owner = owner;
  // The flag is needed because a null owner alone could also mean that the component is gone.
  entry->ownerless = owner == nullptr;
  entry->routine = std::move(routine);
  // This pointer stays good if the routine starts others while it runs: entries_ may reallocate,
  // but each Entry has its own heap block.
  Entry* raw = entry.get();
  entries_.push_back(std::move(entry));
  raw->routine.Resume();
  if (raw->routine.Done()) {
    raw->stopped = true;
  } else {
    RecordWait(*raw);
  }
}

void RoutineScheduler::StopAllOf(const Component* owner) {
  for (auto& e : entries_)
    if (!e->ownerless && e->owner.Get() == owner) e->stopped = true;
  CancelInvokes(owner);
}

void RoutineScheduler::Invoke(Component* owner, std::function<void()> fn, float seconds) {
  auto call = std::make_unique<DelayedCall>();
  call->owner = owner;
  call->ownerless = owner == nullptr;
  call->fn = std::move(fn);
  call->frame = time_.FrameCount();
  // Negative delays count as 0, and the frame check in RunDelayedCalls still holds the call back
  // until a later frame.
  call->fireAt = time_.PreciseTime() + std::max(0.0f, seconds);
  calls_.push_back(std::move(call));
}

void RoutineScheduler::CancelInvokes(const Component* owner) {
  for (auto& c : calls_)
    if (!c->ownerless && c->owner.Get() == owner) c->cancelled = true;
}

// Switching off just the component does not end its routines; destroying it or deactivating its
// object does.
bool RoutineScheduler::OwnerGone(const Entry& e) const {
  if (e.ownerless) return false;
  Component* owner = e.owner.Get();
  return !owner || owner->IsDestroyRequested() || !owner->gameObject().ActiveInHierarchy();
}

void RoutineScheduler::RecordWait(Entry& e) const {
  e.frame = time_.FrameCount();
  e.waitStart = e.routine.Wait().kind == RoutineWait::Kind::RealSeconds ? time_.PreciseUnscaledTime()
                                                                        : time_.PreciseTime();
}

bool RoutineScheduler::WaitIsOver(Entry& e) const {
  if (time_.FrameCount() <= e.frame) return false;
  RoutineWait& wait = e.routine.Wait();
  switch (wait.kind) {
    case RoutineWait::Kind::None:
    case RoutineWait::Kind::NextFrame:
      return true;
    case RoutineWait::Kind::ScaledSeconds:
      // A 0.5 s wait begun at 2.0 ends at clock 2.4999995, since adding 1e-6 passes 2.5; without
      // that it would cost one more frame.
      return time_.PreciseTime() + kTimeEpsilon >= e.waitStart + wait.seconds;
    case RoutineWait::Kind::RealSeconds:
      return time_.PreciseUnscaledTime() + kTimeEpsilon >= e.waitStart + wait.seconds;
    case RoutineWait::Kind::Until:
      return !wait.condition || wait.condition();
  }
  return true;
}

void RoutineScheduler::Step() {
  // Routines started during this step are appended and wait for a later frame anyway.
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Entry* e = entries_[i].get();
    if (e->stopped) continue;
    if (OwnerGone(*e)) {
      e->stopped = true;
      continue;
    }
    if (!WaitIsOver(*e)) continue;
    e->routine.Resume();
    e = entries_[i].get();
    if (e->routine.Done()) {
      e->stopped = true;
    } else if (!e->stopped) {
      // A routine that stopped its own component's routines while running stays flagged and gets
      // no new wait.
      RecordWait(*e);
    }
  }
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](auto& e) { return e->stopped; }),
                 entries_.end());
  RunDelayedCalls();
}

void RoutineScheduler::RunDelayedCalls() {
  const std::size_t count = calls_.size();
  // Calls added by a running fn lie past count and wait for a later Step.
  for (std::size_t i = 0; i < count; ++i) {
    DelayedCall* c = calls_[i].get();
    if (c->cancelled) continue;
    if (!c->ownerless) {
      Component* owner = c->owner.Get();
      if (!owner || owner->IsDestroyRequested()) {
        c->cancelled = true;
        continue;
      }
    }
    if (time_.FrameCount() <= c->frame || time_.PreciseTime() + kTimeEpsilon < c->fireAt) continue;
    c->cancelled = true;
    auto fn = std::move(c->fn);
    fn();
  }
  calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](auto& c) { return c->cancelled; }), calls_.end());
}

std::size_t RoutineScheduler::RunningCount() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](auto& e) { return !e->stopped; }));
}

void RoutineScheduler::Clear() {
  entries_.clear();
  calls_.clear();
}

}  // namespace curbside
