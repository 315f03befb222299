#include "platform/scene/Transform.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/GameObject.h"

namespace curbside {

namespace {

const Transform* ParentOf(const Transform& t) {
  GameObject* parent = t.Owner().Parent();
  return parent ? &parent->transform() : nullptr;
}

}  // namespace

glm::vec3 Transform::Position() const {
  const Transform* parent = ParentOf(*this);
  return parent ? parent->TransformPoint(localPosition_) : localPosition_;
}

glm::quat Transform::Rotation() const {
  const Transform* parent = ParentOf(*this);
  return parent ? parent->Rotation() * localRotation_ : localRotation_;
}

glm::vec3 Transform::LossyScale() const {
  const Transform* parent = ParentOf(*this);
  return parent ? parent->LossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
  glm::vec3 inParent = localPosition_ + localRotation_ * (localScale_ * local);
  const Transform* parent = ParentOf(*this);
  return parent ? parent->TransformPoint(inParent) : inParent;
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
  const Transform* parent = ParentOf(*this);
  glm::vec3 inParent = parent ? parent->InverseTransformPoint(world) : world;
  glm::vec3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
  return unrotated / localScale_;
}

void Transform::SetPosition(glm::vec3 world) {
  const Transform* parent = ParentOf(*this);
  localPosition_ = parent ? parent->InverseTransformPoint(world) : world;
}

void Transform::SetRotation(glm::quat world) {
  const Transform* parent = ParentOf(*this);
  localRotation_ = parent ? glm::inverse(parent->Rotation()) * world : world;
}

glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0.0f, 0.0f, 1.0f); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0.0f, 1.0f, 0.0f); }
glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1.0f, 0.0f, 0.0f); }

void Transform::SetForward(glm::vec3 direction) {
  if (glm::length(direction) < 1e-6f) return;
  glm::vec3 forward = glm::normalize(direction);
  glm::vec3 up(0.0f, 1.0f, 0.0f);
  if (std::abs(glm::dot(forward, up)) > 0.999f) up = glm::vec3(0.0f, 0.0f, 1.0f);
  SetRotation(glm::quatLookAtLH(forward, up));
}

}  // namespace curbside
