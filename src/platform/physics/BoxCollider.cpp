/*
 * Mirrors a scene box into the physics world by holding an id and pushing its state there on each
 * Sync. Register replaces the world's box, and Sync must follow to give it a pose, layer and
 * enabled state.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/data/FieldCodec.h"
#include "platform/engine/Engine.h"

namespace curbside {

void BoxCollider::Describe(FieldTable<BoxCollider>& t) {
  t.Field("Center", &BoxCollider::Center).Field("Size", &BoxCollider::Size);
}

void BoxCollider::OnCreated() {
  // Bounds may have been asked for before this hook ran (a collider listed after its reader).
  if (!engine().physics().World().IsAlive(id_)) Register();
}

void BoxCollider::Register() {
  engine().physics().Unregister(id_);
  id_ = engine().physics().Register(*this);
  registeredSize_ = Size;
}

void BoxCollider::OnDestroyed() { engine().physics().Unregister(id_); }

void BoxCollider::Sync() {
  PhysicsWorld& world = engine().physics().World();
  // The world takes the size only when a box is added, so a changed Size means a new box and a new
  // id_.
  if (Size != registeredSize_ || !world.IsAlive(id_)) Register();
  const Transform& t = transform();
  world.SetTransform(id_, t.TransformPoint(Center), t.Rotation(), t.LossyScale());
  world.SetLayer(id_, gameObject().Layer());
  world.SetEnabled(id_, IsActiveAndEnabled() && !IsDestroyRequested());
}

Bounds BoxCollider::WorldBounds() const {
  const_cast<BoxCollider*>(this)->Sync();
  auto bounds = engine().physics().World().WorldBounds(id_);
  return bounds ? *bounds : Bounds{};
}

}  // namespace curbside
