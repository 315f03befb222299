/*
 * Registers the surface with the engine's navigation while the component is enabled and takes it
 * out again on disable.
 */
#include "platform/navigation/NavMeshSurface.h"

#include "platform/data/FieldCodec.h"
#include "platform/engine/Engine.h"

namespace curbside {

void NavMeshSurface::Describe(FieldTable<NavMeshSurface>& t) { t.Field("Size", &NavMeshSurface::Size); }

void NavMeshSurface::OnEnabled() { engine().navigation().AddSurface(*this); }

void NavMeshSurface::OnDisabled() { engine().navigation().RemoveSurface(*this); }

}  // namespace curbside
