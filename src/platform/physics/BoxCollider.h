#pragma once
#include <glm/vec3.hpp>

#include "platform/physics/Bounds.h"
#include "platform/physics/ColliderId.h"
#include "platform/scene/Component.h"

namespace curbside {

template <class T>
class FieldTable;

// A box that taps can hit. Center and Size are in the object's local space (world units before
// the object's scale); the collider takes the object's layer. It counts while it is enabled and
// its object is active.
class BoxCollider : public Component {
 public:
  glm::vec3 Center{0.0f};
  glm::vec3 Size{1.0f};

  static void Describe(FieldTable<BoxCollider>& t);

  // Axis-aligned world bounds of the box as it stands now.
  Bounds WorldBounds() const;
  ColliderId Id() const { return id_; }
  // Engine only: copies pose, layer and enabled state into the physics world.
  void Sync();

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  void Register();

  ColliderId id_;
  glm::vec3 registeredSize_{1.0f};
};

}  // namespace curbside
