#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace curbside {

class GameObject;

// Position, rotation and scale of a scene object relative to its parent. World values are derived
// on request from the parent chain; the world position is also kept until this transform, one of
// its ancestors or its parent changes, since most objects stand still in most frames. Units:
// world units; forward is local +z, up is local +y.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  glm::vec3 LocalPosition() const { return localPosition_; }
  glm::quat LocalRotation() const { return localRotation_; }
  glm::vec3 LocalScale() const { return localScale_; }
  void SetLocalPosition(glm::vec3 p);
  void SetLocalRotation(glm::quat r);
  void SetLocalScale(glm::vec3 s);

  glm::vec3 Position() const;
  glm::quat Rotation() const;
  glm::vec3 LossyScale() const;
  void SetPosition(glm::vec3 world);
  void SetRotation(glm::quat world);

  glm::vec3 Forward() const;
  glm::vec3 Up() const;
  glm::vec3 Right() const;
  void SetForward(glm::vec3 direction);  // turns so local +z points along direction

  glm::vec3 TransformPoint(glm::vec3 local) const;
  glm::vec3 InverseTransformPoint(glm::vec3 world) const;

  GameObject& Owner() const { return owner_; }
  // The object was given another parent: world values are derived afresh.
  void ParentChanged() { ForgetPositions(); }

 private:
  // Drops the kept world position of this transform and of every transform below it.
  void ForgetPositions();

  GameObject& owner_;
  mutable glm::vec3 position_{0.0f};
  mutable bool positionKnown_ = false;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
};

}  // namespace curbside
