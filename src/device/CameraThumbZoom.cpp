/*
 * Narrows the camera's field of view a little each tick towards a target zoom. The target comes
 * from the game state, the screen's shape and the stack spacing in points. That spacing is
 * measured with the field of view stored at creation, not the current one, so the zoom does not
 * feed back into its own measurement.
 */
#include "device/CameraThumbZoom.h"

#include <algorithm>
#include <cmath>

#include "framework/GameManager.h"
#include "platform/data/FieldCodec.h"
#include "platform/engine/Engine.h"
#include "platform/physics/CameraProjection.h"
#include "platform/render/Camera.h"

namespace curbside {

namespace {

constexpr float kThumbZoomDegreesPerRadian = 57.2957795f;
constexpr float kThumbZoomPointsPerInch = 160.0f;

}  // namespace

void CameraThumbZoom::Describe(FieldTable<CameraThumbZoom>& t) {
  t.Field("MinStackSpacing", &CameraThumbZoom::MinStackSpacing)
      .Field("MaxZoom", &CameraThumbZoom::MaxZoom)
      .Field("StackSpacing", &CameraThumbZoom::StackSpacing)
      .Field("MaxScreenWidth", &CameraThumbZoom::MaxScreenWidth)
      .Field("EaseSeconds", &CameraThumbZoom::EaseSeconds);
}

float CameraThumbZoom::ZoomFor(float spacingPoints, float minSpacing, float maxZoom) {
  // Written as a negation so that NaN also means no zoom, as does the 0 that UnzoomedSpacing
  // returns for a camera not looking down.
  if (!(spacingPoints > 0.0f) || spacingPoints >= minSpacing) return 1.0f;
  // With a minimum of 44 and a limit of 1.25, a spacing of 36 gives 1.22, while 30 would need 1.47
  // and gets 1.25.
  return std::clamp(minSpacing / spacingPoints, 1.0f, std::max(1.0f, maxZoom));
}

void CameraThumbZoom::OnCreated() {
  Camera* camera = gameObject().GetComponent<Camera>();
  _camera = camera;
  if (camera) _framedFov = camera->FieldOfView;
}

void CameraThumbZoom::OnStart() { _game = engine().scenes().FindObjectOfType<GameManager>(); }

float CameraThumbZoom::UnzoomedSpacing(const Camera& camera) const {
  CameraProjection projection = camera.Projection();
  projection.SetPerspective(_framedFov, projection.NearPlane(), projection.FarPlane());
  const glm::vec3 forward = projection.Forward();
  if (forward.y >= -1e-3f) return 0.0f;  // not looking down at the board
  // Follows the view direction down to the plane y = 0: from height 10 with forward.y at -0.5,
  // that is 20 units along.
  const glm::vec3 ground = projection.Position() + forward * (-projection.Position().y / forward.y);
  const glm::vec3 half(StackSpacing * 0.5f, 0.0f, 0.0f);
  const glm::vec3 left = projection.WorldToScreenPoint(ground - half);
  const glm::vec3 right = projection.WorldToScreenPoint(ground + half);
  const float pixels = std::hypot(right.x - left.x, right.y - left.y);
  // 120 pixels at 480 dpi are 40 points.
  return pixels * kThumbZoomPointsPerInch / engine().screen().Dpi();
}

float CameraThumbZoom::TargetZoom(const Camera& camera) const {
  const GameManager* game = _game.Get();
  if (!game || game->GetState() != GameStateEnum::Playing) return 1.0f;
  // Upright only: a screen held sideways is framed by LandscapeCameraFit.
  const Screen& screen = engine().screen();
  if (screen.Width() >= screen.Height()) return 1.0f;
  const float widthPoints = static_cast<float>(screen.Width()) * kThumbZoomPointsPerInch / screen.Dpi();
  return widthPoints < MaxScreenWidth ? ZoomFor(UnzoomedSpacing(camera), MinStackSpacing, MaxZoom) : 1.0f;
}

void CameraThumbZoom::OnTick() {
  Camera* camera = _camera.Get();
  if (!camera) return;
  // Eased towards the target; a thousandth away counts as there.
  const float target = TargetZoom(*camera);
  // Exponential easing, so the pace does not depend on the frame rate: about 63% of the gap closes
  // in EaseSeconds. Zero or less jumps straight to the target.
  const float step = EaseSeconds > 0.0f ? 1.0f - std::exp(-engine().time().UnscaledDeltaTime() / EaseSeconds) : 1.0f;
  _zoom += (target - _zoom) * step;
  if (std::abs(target - _zoom) < 1e-3f) _zoom = target;
  // Size on screen goes with one over the tangent of the half angle, so the tangent is divided,
  // not the angle: 60 degrees at zoom 1.25 becomes about 49.6.
  const float halfTan = std::tan(_framedFov * 0.5f / kThumbZoomDegreesPerRadian) / _zoom;
  camera->FieldOfView = 2.0f * std::atan(halfTan) * kThumbZoomDegreesPerRadian;
}

}  // namespace curbside
