/*
 * Fetches the main camera once, at creation; while there is no camera to follow, the object keeps
 * its rotation.
 */
#include "device/LookAtCamera.h"

#include "platform/render/Camera.h"

namespace curbside {

void LookAtCamera::OnCreated() { _cam = Camera::Main(engine()); }

void LookAtCamera::OnLateTick() {
  if (Camera* camera = _cam.Get()) transform().SetForward(-camera->transform().Forward());
}

}  // namespace curbside
