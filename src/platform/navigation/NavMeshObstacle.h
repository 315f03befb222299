#pragma once
#include <glm/vec3.hpp>

#include "platform/navigation/NavHandle.h"
#include "platform/scene/Component.h"

namespace curbside {

template <class T>
class FieldTable;

// A box that cuts a hole in the navmesh while the component is enabled: agents path around it.
// Center and Size are local to the object (before its scale); the box is placed where the object
// stands when the obstacle is switched on.
class NavMeshObstacle : public Component {
 public:
  glm::vec3 Center{0.0f, 0.5f, 0.0f};  // a unit box standing on the floor
  glm::vec3 Size{1.0f};

  static void Describe(FieldTable<NavMeshObstacle>& t);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  ObstacleId id_;
};

}  // namespace curbside
