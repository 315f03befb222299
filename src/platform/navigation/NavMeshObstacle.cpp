/*
 * Holds a box obstacle in the navigation world while the component is enabled, placing it afresh
 * from the transform on each enable.
 */
#include "platform/navigation/NavMeshObstacle.h"

#include <cmath>

#include "platform/data/FieldCodec.h"
#include "platform/engine/Engine.h"

namespace curbside {

void NavMeshObstacle::Describe(FieldTable<NavMeshObstacle>& t) {
  t.Field("Center", &NavMeshObstacle::Center).Field("Size", &NavMeshObstacle::Size);
}

void NavMeshObstacle::OnEnabled() {
  // Re-placed on every switch-on, so it covers the object as it stands now.
  NavWorld& world = engine().navigation().World();
  world.RemoveObstacle(id_);
  const Transform& t = transform();
  glm::vec3 forward = t.Forward();
  // Forward (0, 0, 1) gives yaw 0 and (1, 0, 0) gives a quarter turn, pi / 2.
  float yaw = std::atan2(forward.x, forward.z);
  // With Size 1 and scale 2 on an axis, the half extent there is 1.
  id_ = world.AddBoxObstacle(t.TransformPoint(Center), Size * 0.5f * t.LossyScale(), yaw);
}

void NavMeshObstacle::OnDisabled() { engine().navigation().World().RemoveObstacle(id_); }

void NavMeshObstacle::OnDestroyed() { engine().navigation().World().RemoveObstacle(id_); }

}  // namespace curbside
