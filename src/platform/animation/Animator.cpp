/*
 * Holds the timers and placements from which a figure is drawn apart from its object. Shake,
 * Squash, Rock and Glide only store start times on the scaled level clock, and the getters compare
 * these with the clock when asked, so nothing counts down. Only the late tick advances state: it
 * eases the draw placement and adds up the ground covered.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "platform/data/FieldCodec.h"
#include "platform/engine/Time.h"
#include "platform/scene/Transform.h"

namespace curbside {

void Animator::Describe(FieldTable<Animator>& t) {
  t.Field("KeepStateOnDisable", &Animator::KeepStateOnDisable);
}

void Animator::SetBool(const std::string& name, bool value) { _bools[name] = value; }

bool Animator::GetBool(const std::string& name) const {
  auto it = _bools.find(name);
  return it != _bools.end() && it->second;
}

void Animator::OnDisabled() {
  if (!KeepStateOnDisable) _bools.clear();
  // Ground covered while disabled is not counted: the first tick afterwards only records a
  // position.
  _hasLastPosition = false;
}

void Animator::Shake() { _shakeStart = time().TimeSinceLevelLoad(); }

float Animator::ShakeAge() const {
  if (_shakeStart < 0.0f) return -1.0f;
  const float age = time().TimeSinceLevelLoad() - _shakeStart;
  return age >= 0.0f && age < kShakeSeconds ? age : -1.0f;
}

void Animator::Squash(float delay, float strength, float seconds) {
  // A negative delay counts as zero, since a negative start would mean no squash.
  _squashStart = time().TimeSinceLevelLoad() + std::max(delay, 0.0f);
  _squashStrength = strength;
  _squashSeconds = seconds;
}

float Animator::SquashAge() const {
  if (_squashStart < 0.0f) return -1.0f;
  const float age = time().TimeSinceLevelLoad() - _squashStart;
  // Still negative during the delay: a squash asked for at 5.0 with delay 0.2 gives -1 at 5.1 and
  // about 0.1 at 5.3.
  return age >= 0.0f && age < _squashSeconds ? age : -1.0f;
}

void Animator::Rock(float delay, float degrees) {
  _rockStart = time().TimeSinceLevelLoad() + std::max(delay, 0.0f);
  _rockDegrees = degrees;
}

float Animator::RockAge() const {
  if (_rockStart < 0.0f) return -1.0f;
  const float age = time().TimeSinceLevelLoad() - _rockStart;
  return age >= 0.0f && age < kRockSeconds ? age : -1.0f;
}

void Animator::Glide(DrawnGlide glide) {
  const float now = time().TimeSinceLevelLoad();
  if (_glide && _glide->start > now) {
    // The waiting glide never moved the figure, so the new one departs from the hand-over glide's
    // position, or from the waiting glide's own origin.
    glide.from = _handOver ? _handOver->At(glide.start) : _glide->from;
    glide.hiddenBefore = glide.hiddenBefore || (_handOver ? _handOver->Hidden(glide.start) : _glide->hiddenBefore);
  } else if (_glide && _glide->Places(now) && glide.start > now) {
    // With a linear glide from x = 0 to 10 over seconds 0 to 2, a new one given at 1.0 to start at
    // 1.5 sets off from x = 7.5, and the old one draws until then.
    _handOver = _glide;
    glide.from = _handOver->At(glide.start);
    glide.hiddenBefore = glide.hiddenBefore || _handOver->Hidden(glide.start);
  } else {
    _handOver.reset();
  }
  _glide = glide;
}

const DrawnGlide* Animator::CurrentGlide() const {
  if (!_glide) return nullptr;
  const float now = time().TimeSinceLevelLoad();
  // Places is not asked here: a hand-over glide that has ended keeps the figure at its `to` until
  // the new one starts, rather than letting it jump to its object.
  if (_handOver && now < _glide->start) return &*_handOver;
  return _glide->Places(now) ? &*_glide : nullptr;
}

glm::vec3 Animator::GlideOffset() const {
  const DrawnGlide* glide = CurrentGlide();
  if (!glide) return glm::vec3(0.0f);
  return glide->At(time().TimeSinceLevelLoad()) - transform().Position();
}

float Animator::GlideScale() const {
  const DrawnGlide* glide = CurrentGlide();
  return glide && glide->Hidden(time().TimeSinceLevelLoad()) ? 0.0f : 1.0f;
}

void Animator::SetDrawPlacement(glm::vec3 offset, float scale) {
  _drawOffsetTarget = offset;
  _drawScaleTarget = scale;
}

void Animator::OnLateTick() {
  // Ease the drawn placement (unscaled: a paused game still settles its figures).
  if (_drawOffset != _drawOffsetTarget || _drawScale != _drawScaleTarget) {
    // At 60 frames a second this closes 0.2 of the gap per frame; the cap keeps a long frame from
    // overshooting.
    const float step = std::min(1.0f, time().UnscaledDeltaTime() * 12.0f);
    _drawOffset += (_drawOffsetTarget - _drawOffset) * step;
    _drawScale += (_drawScaleTarget - _drawScale) * step;
    // Easing by fractions only nears the target, so snap once both parts are close, which ends the
    // easing.
    if (glm::length(_drawOffset - _drawOffsetTarget) < 1e-3f && std::abs(_drawScale - _drawScaleTarget) < 1e-3f) {
      _drawOffset = _drawOffsetTarget;
      _drawScale = _drawScaleTarget;
    }
  }
  const glm::vec3 position = transform().Position();
  if (_hasLastPosition) {
    const float moved = glm::length(glm::vec2(position.x - _lastPosition.x, position.z - _lastPosition.z));
    if (moved <= kMaxStepPerFrame) _travelled += moved;
  }
  // Updated even after a skipped jump, so the next frame measures from the new place.
  _lastPosition = position;
  _hasLastPosition = true;
}

}  // namespace curbside
