#pragma once
#include <glm/vec3.hpp>

#include "platform/scene/Component.h"

namespace curbside {

template <class T>
class FieldTable;

// A walkable rectangle of floor: Size.x by Size.z world units, centred on the object, at the
// object's world height (Size.y is ignored). The level's navmesh is built from all of them.
class NavMeshSurface : public Component {
 public:
  glm::vec3 Size{10.0f, 0.0f, 10.0f};

  static void Describe(FieldTable<NavMeshSurface>& t);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
};

}  // namespace curbside
