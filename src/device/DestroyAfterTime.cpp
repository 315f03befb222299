/*
 * OnStart launches a coroutine that waits and then has the scene destroy the object; Time is read
 * once, so later changes don't move the deadline.
 */
#include "device/DestroyAfterTime.h"

#include "platform/data/FieldCodec.h"
#include "platform/scene/Scene.h"

namespace curbside {

void DestroyAfterTime::Describe(FieldTable<DestroyAfterTime>& t) { t.Field("Time", &DestroyAfterTime::Time); }

void DestroyAfterTime::OnStart() { StartRoutine(DestroyLater(Time)); }

Routine DestroyAfterTime::DestroyLater(float seconds) {
  co_await WaitSeconds{seconds};
  scene().Destroy(&gameObject());
}

}  // namespace curbside
