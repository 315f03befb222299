#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/Ray.h"

namespace curbside {

// Perspective camera maths: screen pixels to world rays and back, and the matrices for drawing.
// The camera's frame matches Transform: forward = rotation * (0, 0, 1), up = rotation * (0, 1, 0),
// and screen right = rotation * (1, 0, 0). So a camera in front of the board looking along +z
// shows world +x to the right, and the level rows read on screen as they are written.
//
// Screen points are pixels from the bottom-left corner, y up: (0, 0) is that corner, (width,
// height) the top-right one, the centre of pixel (i, j) is (i + 0.5, j + 0.5).
//
// Values out of range are clamped, never rejected: pixel size >= 1, field of view 1..179 degrees,
// near > 0, near < far <= 1e7. A minimised window reporting 0 x 0 therefore still gives finite maths.
class CameraProjection {
 public:
  // At the origin looking along +z; 60 degrees, near 0.3, far 1000, 540 x 960 pixels.
  CameraProjection() = default;

  // position: world units. rotation: normalised here.
  void SetPose(glm::vec3 position, glm::quat rotation);
  // verticalFovDegrees: full vertical angle. nearPlane, farPlane: world units along forward.
  void SetPerspective(float verticalFovDegrees, float nearPlane, float farPlane);
  // Pixels of the view the camera draws into.
  void SetPixelSize(int width, int height);

  glm::vec3 Position() const { return position_; }
  glm::quat Rotation() const { return rotation_; }
  glm::vec3 Forward() const { return rotation_ * glm::vec3(0.0f, 0.0f, 1.0f); }
  glm::vec3 Up() const { return rotation_ * glm::vec3(0.0f, 1.0f, 0.0f); }
  glm::vec3 Right() const { return rotation_ * glm::vec3(1.0f, 0.0f, 0.0f); }
  float VerticalFovDegrees() const { return fovDegrees_; }
  float NearPlane() const { return near_; }
  float FarPlane() const { return far_; }
  int PixelWidth() const { return width_; }
  int PixelHeight() const { return height_; }
  float Aspect() const { return static_cast<float>(width_) / static_cast<float>(height_); }

  // The ray from the near plane through `pixel` (any pixel, on screen or off), pointing away
  // from the camera. Distances along it count from the near plane.
  Ray ScreenPointToRay(glm::vec2 pixel) const;

  // (pixel x, pixel y, depth): depth is world units along forward from the camera position.
  // Depth <= 0 means the point is not in front of the camera; its x and y are then meaningless.
  glm::vec3 WorldToScreenPoint(glm::vec3 world) const;

  // OpenGL conventions: eye space looks down -z with +x right and +y up, clip depth -1..1.
  // The view matrix mirrors (its determinant is -1), because the camera's frame above is
  // left-handed seen from glm: a triangle wound counter-clockwise in world space by the right-hand
  // rule shows clockwise on screen, so draw with glFrontFace(GL_CW) or cull accordingly.
  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix() const;

 private:
  // Camera-frame coordinates (right, up, forward) of the point where `pixel` meets the plane one
  // unit in front of the camera.
  glm::vec3 PixelOnUnitPlane(glm::vec2 pixel) const;
  float TanHalfFov() const;

  glm::vec3 position_{0.0f};
  glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  float fovDegrees_ = 60.0f;
  float near_ = 0.3f;
  float far_ = 1000.0f;
  int width_ = 540;
  int height_ = 960;
};

}  // namespace curbside
