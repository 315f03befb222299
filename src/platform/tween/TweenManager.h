#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/Object.h"
#include "platform/tween/Ease.h"

namespace curbside {

class GameObject;
class Time;
class TweenManager;

enum class Axis { X = 0, Y = 1, Z = 2 };

// Handle to a running tween; every call is a no-op once the tween has ended or been killed.
class TweenHandle {
 public:
  TweenHandle() = default;
  TweenHandle(TweenManager* manager, std::uint64_t id) : manager_(manager), id_(id) {}

  TweenHandle& SetDelay(float seconds);
  TweenHandle& SetEase(Ease ease);
  TweenHandle& OnComplete(std::function<void()> fn);
  TweenHandle& SetUnscaled(bool unscaled = true);  // runs on unscaled time
  // Stops without completing: no completion callback.
  void Kill();
  bool IsActive() const;

 private:
  TweenManager* manager_ = nullptr;
  std::uint64_t id_ = 0;
};

struct TweenSettings {
  int capacity = 200;  // simultaneous tweens before the pool grows (with a warning)
  bool warnOnSameEndValue = true;
  bool warnOnInactiveTarget = true;
  bool warnOnZeroDuration = true;
};

// Position, one-axis position, rotation and float-value tweens. Times are in seconds. A tween
// created in frame F advances from frame F + 1, so a 0.5 s tween ends at the first frame whose
// clock is 0.5 s past its creation (plus its delay). The start value is read when the delay ends.
class TweenManager {
 public:
  explicit TweenManager(const Time& time);
  ~TweenManager();

  void Configure(const TweenSettings& settings);
  const TweenSettings& Settings() const { return settings_; }

  TweenHandle MovePosition(GameObject& target, glm::vec3 end, float duration);
  TweenHandle MoveAxis(GameObject& target, Axis axis, float end, float duration);
  TweenHandle Rotate(GameObject& target, glm::quat end, float duration);
  // owner, when given, ends the tween silently once it is destroyed.
  TweenHandle Value(float from, float to, float duration, std::function<void(float)> setter,
                    Object* owner = nullptr);

  // Frame stage 6.
  void Step();

  void KillAllOf(const GameObject& target);
  void Clear();
  std::size_t ActiveCount() const;

 private:
  friend class TweenHandle;
  enum class Kind { Position, Axis, Rotation, Value };
  struct Tween;

  Tween* Find(std::uint64_t id) const;
  TweenHandle Add(std::unique_ptr<Tween> tween);
  bool TargetGone(const Tween& t) const;
  void Begin(Tween& t);
  void Apply(Tween& t, float progress);
  void Warn(const char* what) const;

  const Time& time_;
  TweenSettings settings_;
  std::vector<std::unique_ptr<Tween>> tweens_;
  std::uint64_t nextId_ = 1;
};

}  // namespace curbside
