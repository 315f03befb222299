/*
 * Moves the camera between its data position and a nearer one as the screen turns. OnCreated
 * stores the two points that OnLateTick later places the camera from, and it does so only when the
 * orientation differs from the last one handled.
 */
#include "device/LandscapeCameraFit.h"

#include <cmath>

#include "platform/data/FieldCodec.h"
#include "platform/engine/Engine.h"
#include "platform/screen/Screen.h"

namespace curbside {

void LandscapeCameraFit::Describe(FieldTable<LandscapeCameraFit>& t) {
  t.Field("LandscapeDistance", &LandscapeCameraFit::LandscapeDistance)
      .Field("LandscapeRaise", &LandscapeCameraFit::LandscapeRaise);
}

void LandscapeCameraFit::OnCreated() {
  _upright = transform().Position();
  const glm::vec3 forward = transform().Forward();
  // A camera looking level or up never meets the ground: it keeps its place.
  const float along = forward.y < -1e-3f ? -_upright.y / forward.y : 0.0f;
  _ground = _upright + forward * along;
}

void LandscapeCameraFit::OnLateTick() {
  const glm::vec2 size = engine().screen().Size();
  const int wide = size.x > size.y ? 1 : 0;
  if (wide == _fitted) return;
  _fitted = wide;
  if (!wide) {
    transform().SetPosition(_upright);
    return;
  }
  const glm::vec3 ground = _ground + glm::vec3(0.0f, 0.0f, LandscapeRaise);
  transform().SetPosition(ground + (_upright - _ground) * LandscapeDistance);
}

}  // namespace curbside
