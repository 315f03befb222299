/*
 * Asks the engine for 60 frames per second when the component starts; the fields listed in
 * Describe are bound by name but have no effect here.
 */
#include "device/CameraFOV.h"

#include "platform/data/FieldCodec.h"
#include "platform/engine/Engine.h"

namespace curbside {

void CameraFOV::Describe(FieldTable<CameraFOV>& t) {
  t.Field("DisableAutoZooming", &CameraFOV::DisableAutoZooming)
      .Field("UseFOV", &CameraFOV::UseFOV)
      .Field("NarrowScreenFOV", &CameraFOV::NarrowScreenFOV)
      .Field("NarrowScreenThreshold", &CameraFOV::NarrowScreenThreshold);
}

void CameraFOV::OnStart() { engine().quality().SetTargetFrameRate(kTargetFrameRate); }

}  // namespace curbside
