/*
 * Ties a camera's lens and background settings to their data keys, finds the main camera, and
 * builds a new projection from pose, lens and current screen size at each request, so the header's
 * pixel and world conversions follow a moved camera at once.
 */
#include "platform/render/Camera.h"

#include "platform/data/FieldCodec.h"
#include "platform/engine/Engine.h"

namespace curbside {

void Camera::Describe(FieldTable<Camera>& t) {
  t.Field("FieldOfView", &Camera::FieldOfView)
      .Field("NearClipPlane", &Camera::NearClipPlane)
      .Field("FarClipPlane", &Camera::FarClipPlane)
      .Field("BackgroundColor", &Camera::BackgroundColor);
}

Camera* Camera::Main(Engine& engine) { return Main(engine.scenes()); }

Camera* Camera::Main(const SceneManager& scenes) {
  // With several enabled, tagged cameras the first one in search order wins.
  for (Camera* camera : scenes.FindObjectsOfType<Camera>())
    if (camera->Enabled() && camera->gameObject().CompareTag("MainCamera")) return camera;
  return nullptr;
}

int Camera::PixelWidth() const { return engine().screen().Width(); }

int Camera::PixelHeight() const { return engine().screen().Height(); }

CameraProjection Camera::Projection() const {
  CameraProjection projection;
  projection.SetPose(transform().Position(), transform().Rotation());
  projection.SetPerspective(FieldOfView, NearClipPlane, FarClipPlane);
  projection.SetPixelSize(PixelWidth(), PixelHeight());
  return projection;
}

}  // namespace curbside
