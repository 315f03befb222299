/*
 * Runs tweens from creation to their end value, one Step per frame. A factory method fills a Tween
 * and hands it to Add, which stores it and returns a handle that finds it again by id. Step waits
 * out the delay, has Begin capture the start, then calls Apply with the progress until the
 * duration is used up. Ending or killing a tween just sets its dead flag; Step erases the flagged
 * ones after its loop, so callbacks can kill tweens without shifting the list under it.
 */
#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/engine/Time.h"
#include "platform/scene/GameObject.h"

namespace curbside {

namespace {

// a * (1 - k) + b * k lands on b exactly at k = 1, where a + (b - a) * k can miss it by a rounding.
float Lerp(float a, float b, float k) { return a * (1.0f - k) + b * k; }

}  // namespace

struct TweenManager::Tween {
  std::uint64_t id = 0;
  Kind kind = Kind::Value;
  Ref<GameObject> target;
  Ref<Object> owner;
  // Tells a tween that never had an owner from one whose owner is gone, as the owner reference
  // reads null in both cases.
  bool hasOwner = false;
  Axis axis = Axis::X;
  glm::vec3 startPosition{0.0f}, endPosition{0.0f};
  glm::quat startRotation{1, 0, 0, 0}, endRotation{1, 0, 0, 0};
  // Shared by the Axis and Value kinds. Begin reads the start from the target for Axis; for Value
  // it is the caller's number, set at creation.
  float startValue = 0.0f, endValue = 0.0f;
  std::function<void(float)> setter;
  float duration = 0.0f;
  float delay = 0.0f;
  Ease ease = Ease::OutQuad;
  bool unscaled = false;
  std::function<void()> onComplete;
  std::int64_t createdFrame = 0;
  // Both clocks are doubles, so adding many small frame times loses less than a float sum would.
  double delayElapsed = 0.0;
  double elapsed = 0.0;
  bool begun = false;
  // Hidden from Find and skipped by Step from the moment it is set, though the entry stays in the
  // list until the end of a Step.
  bool dead = false;
};

TweenManager::TweenManager(const Time& time) : time_(time) {}

TweenManager::~TweenManager() = default;

TweenHandle& TweenHandle::SetDelay(float seconds) {
  if (manager_)
    if (auto* t = manager_->Find(id_)) t->delay = std::max(0.0f, seconds);
  return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (manager_)
    if (auto* t = manager_->Find(id_)) t->ease = ease;
  return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
  if (manager_)
    if (auto* t = manager_->Find(id_)) t->onComplete = std::move(fn);
  return *this;
}

TweenHandle& TweenHandle::SetUnscaled(bool unscaled) {
  if (manager_)
    if (auto* t = manager_->Find(id_)) t->unscaled = unscaled;
  return *this;
}

void TweenHandle::Kill() {
  if (manager_)
    if (auto* t = manager_->Find(id_)) t->dead = true;
}

bool TweenHandle::IsActive() const { return manager_ && manager_->Find(id_) != nullptr; }

// Reserves room up front but drops no running tween; a negative capacity reserves nothing.
void TweenManager::Configure(const TweenSettings& settings) {
  settings_ = settings;
  tweens_.reserve(static_cast<std::size_t>(std::max(0, settings.capacity)));
}

// A linear search that passes over dead tweens, so a handle goes inactive at once, even inside the
// tween's own completion callback.
TweenManager::Tween* TweenManager::Find(std::uint64_t id) const {
  for (auto& t : tweens_)
    if (t->id == id && !t->dead) return t.get();
  return nullptr;
}

void TweenManager::Warn(const char* what) const { Debug::LogWarning(std::string("Tween: ") + what); }

// Takes ownership and gives out ids from 1 up, so the id 0 of a default handle matches no tween.
// The warnings never refuse a tween; it is added in every case.
TweenHandle TweenManager::Add(std::unique_ptr<Tween> tween) {
  tween->id = nextId_++;
  tween->createdFrame = time_.FrameCount();
  if (tween->duration <= 0.0f && settings_.warnOnZeroDuration) Warn("zero duration");
  if (GameObject* target = tween->target.Get(); target && !target->ActiveInHierarchy() &&
                                                settings_.warnOnInactiveTarget) {
    Warn("target is inactive");
  }
  // Capacity is a warning threshold, not a hard limit: with 200 live tweens, adding the 201st
  // raises it to 400. Dead tweens still in the list do not count.
  if (ActiveCount() >= static_cast<std::size_t>(settings_.capacity)) {
    settings_.capacity = std::max(1, settings_.capacity * 2);
    Debug::LogWarning("Tween capacity raised to " + std::to_string(settings_.capacity));
  }
  // Made before the move below, which leaves the tween pointer null.
  TweenHandle handle(this, tween->id);
  tweens_.push_back(std::move(tween));
  return handle;
}

TweenHandle TweenManager::MovePosition(GameObject& target, glm::vec3 end, float duration) {
  auto t = std::make_unique<Tween>();
  t->kind = Kind::Position;
  t->target = &target;
  t->endPosition = end;
  t->duration = duration;
  return Add(std::move(t));
}

TweenHandle TweenManager::MoveAxis(GameObject& target, Axis axis, float end, float duration) {
  auto t = std::make_unique<Tween>();
  t->kind = Kind::Axis;
  t->target = &target;
  t->axis = axis;
  t->endValue = end;
  t->duration = duration;
  return Add(std::move(t));
}

TweenHandle TweenManager::Rotate(GameObject& target, glm::quat end, float duration) {
  auto t = std::make_unique<Tween>();
  t->kind = Kind::Rotation;
  t->target = &target;
  t->endRotation = end;
  t->duration = duration;
  return Add(std::move(t));
}

TweenHandle TweenManager::Value(float from, float to, float duration, std::function<void(float)> setter,
                                Object* owner) {
  auto t = std::make_unique<Tween>();
  t->kind = Kind::Value;
  t->startValue = from;
  t->endValue = to;
  t->setter = std::move(setter);
  t->duration = duration;
  t->owner = owner;
  t->hasOwner = owner != nullptr;
  return Add(std::move(t));
}

// A Value tween has no target, so it depends on its owner, and without one it is never gone. The
// other kinds end with their target. Step checks this before Begin and Apply, which use the target
// without a null check.
bool TweenManager::TargetGone(const Tween& t) const {
  if (t.kind == Kind::Value) return t.hasOwner && !t.owner.Get();
  return !t.target.Get();
}

// Called once per tween, on the first frame after its delay, so a target that moved during the
// delay starts from where it then stands. An end equal to the start brings a warning, but the
// tween still runs its full time and completes.
void TweenManager::Begin(Tween& t) {
  t.begun = true;
  GameObject* target = t.target.Get();
  bool same = false;
  switch (t.kind) {
    case Kind::Position:
      t.startPosition = target->transform().Position();
      same = t.startPosition == t.endPosition;
      break;
    case Kind::Axis:
      t.startValue = target->transform().Position()[static_cast<int>(t.axis)];
      same = t.startValue == t.endValue;
      break;
    case Kind::Rotation:
      t.startRotation = target->transform().Rotation();
      same = t.startRotation == t.endRotation;
      break;
    case Kind::Value:
      same = t.startValue == t.endValue;
      break;
  }
  if (same && settings_.warnOnSameEndValue) Warn("end value equals the start value");
}

void TweenManager::Apply(Tween& t, float progress) {
  float k = Evaluate(t.ease, progress);
  // Null for a Value tween, whose case does not use it.
  GameObject* target = t.target.Get();
  switch (t.kind) {
    case Kind::Position:
      target->transform().SetPosition(glm::mix(t.startPosition, t.endPosition, k));
      break;
    case Kind::Axis: {
      // Reads the position afresh and replaces one component, so tweens on X and Y of the same
      // object can run together without undoing each other.
      glm::vec3 p = target->transform().Position();
      p[static_cast<int>(t.axis)] = Lerp(t.startValue, t.endValue, k);
      target->transform().SetPosition(p);
      break;
    }
    case Kind::Rotation:
      target->transform().SetRotation(glm::slerp(t.startRotation, t.endRotation, k));
      break;
    case Kind::Value:
      if (t.setter) t.setter(Lerp(t.startValue, t.endValue, k));
      break;
  }
}

void TweenManager::Step() {
  // Fixed before the loop: tweens that callbacks add land past this count and wait for a later
  // frame.
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Adding a tween in a callback may reallocate the vector, but each Tween has its own heap
    // block, so this pointer survives that.
    Tween* t = tweens_[i].get();
    if (t->dead || t->createdFrame >= time_.FrameCount()) continue;
    if (TargetGone(*t)) {
      t->dead = true;
      continue;
    }
    double dt = t->unscaled ? time_.UnscaledDeltaTime() : time_.DeltaTime();
    // The part of this frame that counts towards the tween itself. With a 0.5 s delay, 0.4 s
    // already waited and a 0.2 s frame, the wait reaches 0.6 s and 0.1 s is left for the motion,
    // so delays do not stretch to whole frames.
    double spare = dt;
    if (t->delayElapsed < t->delay) {
      t->delayElapsed += dt;
      if (t->delayElapsed + 1e-6 < t->delay) continue;
      spare = t->delayElapsed - t->delay;
    }
    if (!t->begun) Begin(*t);
    t->elapsed += spare;
    // The small tolerance ends a tween whose summed time rounds just below the duration now
    // instead of one frame later. Testing for zero duration first also keeps the division below
    // from being reached with it.
    bool finished = t->duration <= 0.0f || t->elapsed + 1e-6 >= t->duration;
    Apply(*t, finished ? 1.0f : static_cast<float>(t->elapsed / t->duration));
    if (finished) {
      // Marked before the callback, so the tween already reads as inactive there.
      t->dead = true;
      if (t->onComplete) {
        auto fn = std::move(t->onComplete);
        fn();  // may add tweens: t is not touched after this
      }
    }
  }
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](auto& t) { return t->dead; }), tweens_.end());
}

// Matches by target, so Value tweens are not reached through their owner. The entries are erased
// by the next Step.
void TweenManager::KillAllOf(const GameObject& target) {
  for (auto& t : tweens_)
    if (t->target.Get() == &target) t->dead = true;
}

void TweenManager::Clear() { tweens_.clear(); }

std::size_t TweenManager::ActiveCount() const {
  return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](auto& t) { return !t->dead; }));
}

}  // namespace curbside
