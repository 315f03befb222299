#pragma once
#include <glm/vec4.hpp>

#include "platform/physics/CameraProjection.h"
#include "platform/scene/Component.h"

namespace curbside {

class Engine;
class SceneManager;
template <class T>
class FieldTable;

// A perspective camera looking along its object's forward (+z), drawing into the whole screen.
class Camera : public Component {
 public:
  float FieldOfView = 60.0f;  // vertical, degrees
  float NearClipPlane = 0.3f;  // world units
  float FarClipPlane = 1000.0f;
  glm::vec4 BackgroundColor{0.55f, 0.78f, 0.95f, 1.0f};

  static void Describe(FieldTable<Camera>& t);

  // The first active camera whose object is tagged "MainCamera"; null when there is none.
  static Camera* Main(Engine& engine);
  static Camera* Main(const SceneManager& scenes);

  // The projection for the current pose and screen size.
  CameraProjection Projection() const;
  // Pixels from the bottom-left corner of the screen.
  Ray ScreenPointToRay(glm::vec2 pixel) const { return Projection().ScreenPointToRay(pixel); }
  glm::vec3 WorldToScreenPoint(glm::vec3 world) const { return Projection().WorldToScreenPoint(world); }
  int PixelWidth() const;
  int PixelHeight() const;
};

}  // namespace curbside
