#pragma once
#include <glm/vec3.hpp>

#include "platform/scene/Component.h"

namespace curbside {

template <class Owner>
class FieldTable;

// Frames the scene for a screen held sideways. The camera's data place frames board, dock and
// stop on an upright screen; on a wide one the same view would leave them a small patch in the
// middle, so the camera comes closer along its line of sight (the point it looks at on the
// ground stays) and the scene fills the screen's height below the top bar. Upright, it goes
// back to its place. Only the camera moves: taps are cast through it, so they still land where
// the player sees them.
class LandscapeCameraFit : public Component {
 public:
  float LandscapeDistance = 0.74f;  // share of its upright distance to the ground point
  float LandscapeRaise = -0.9f;     // world units the ground point moves back (+z): negative keeps the road in view

  static void Describe(FieldTable<LandscapeCameraFit>& t);

 protected:
  void OnCreated() override;
  void OnLateTick() override;

 private:
  glm::vec3 _upright{0.0f};  // the data position
  glm::vec3 _ground{0.0f};   // where the line of sight meets the ground (y = 0)
  int _fitted = -1;          // 1 landscape, 0 upright, -1 not yet placed
};

}  // namespace curbside
