/*
 * Stores local values and derives world values by recursing up the parent chain. Only the world
 * position is cached; each setter that changes a local value drops that cache for the whole
 * subtree. World setters convert into the parent's space and then go through the local setters, so
 * they follow the same path.
 */
#include "platform/scene/Transform.h"

#include <cmath>
#include <cstring>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/GameObject.h"

namespace curbside {

namespace {

const Transform* ParentOf(const Transform& t) {
  GameObject* parent = t.Owner().Parent();
  return parent ? &parent->transform() : nullptr;
}

// Bit for bit: 0 and -0 differ, and a NaN equals itself. Writing the same bits changes nothing,
// so nothing derived needs forgetting.
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

void Transform::SetLocalPosition(glm::vec3 p) {
  if (SameBits(p, localPosition_)) return;
  localPosition_ = p;
  ForgetPositions();
}

void Transform::SetLocalRotation(glm::quat r) {
  if (SameBits(r, localRotation_)) return;
  localRotation_ = r;
  ForgetPositions();
}

void Transform::SetLocalScale(glm::vec3 s) {
  if (SameBits(s, localScale_)) return;
  localScale_ = s;
  ForgetPositions();
}

// Must not stop at a transform already marked unknown: Position() fills only its own cache, so a
// child can hold a position while its parent holds none.
void Transform::ForgetPositions() {
  positionKnown_ = false;
  for (GameObject* child : owner_.Children()) child->transform().ForgetPositions();
}

glm::vec3 Transform::Position() const {
  if (!positionKnown_) {
    const Transform* parent = ParentOf(*this);
    position_ = parent ? parent->TransformPoint(localPosition_) : localPosition_;
    positionKnown_ = true;
  }
  return position_;
}

glm::quat Transform::Rotation() const {
  const Transform* parent = ParentOf(*this);
  return parent ? parent->Rotation() * localRotation_ : localRotation_;
}

glm::vec3 Transform::LossyScale() const {
  const Transform* parent = ParentOf(*this);
  // Multiplied per axis, ignoring any rotation between the levels.
  return parent ? parent->LossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
  // Scale, then rotation, then offset: with scale 2, no rotation and position (5, 0, 0), point (1,
  // 0, 0) becomes (7, 0, 0).
  glm::vec3 inParent = localPosition_ + localRotation_ * (localScale_ * local);
  const Transform* parent = ParentOf(*this);
  return parent ? parent->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint from the outermost parent inwards. Every scale axis on the chain must be
// non-zero.
glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
  const Transform* parent = ParentOf(*this);
  glm::vec3 inParent = parent ? parent->InverseTransformPoint(world) : world;
  glm::vec3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
  return unrotated / localScale_;
}

void Transform::SetPosition(glm::vec3 world) {
  const Transform* parent = ParentOf(*this);
  SetLocalPosition(parent ? parent->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(glm::quat world) {
  const Transform* parent = ParentOf(*this);
  SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * world : world);
}

glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0.0f, 0.0f, 1.0f); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0.0f, 1.0f, 0.0f); }
glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1.0f, 0.0f, 0.0f); }

void Transform::SetForward(glm::vec3 direction) {
  // Too short to normalize, so the rotation is left as it is.
  if (glm::length(direction) < 1e-6f) return;
  glm::vec3 forward = glm::normalize(direction);
  glm::vec3 up(0.0f, 1.0f, 0.0f);
  // Within about 2.6 degrees of vertical, +y is nearly parallel to forward and can't fix the roll,
  // so +z serves as up.
  if (std::abs(glm::dot(forward, up)) > 0.999f) up = glm::vec3(0.0f, 0.0f, 1.0f);
  SetRotation(glm::quatLookAtLH(forward, up));
}

}  // namespace curbside
