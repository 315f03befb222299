#include "platform/physics/CameraProjection.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

namespace curbside {

namespace {

constexpr float kMinFovDegrees = 1.0f;
constexpr float kMaxFovDegrees = 179.0f;
constexpr float kMinNearPlane = 1e-4f;
// Keeps the far plane distinct from the near one, so the depth range never collapses.
constexpr float kMinDepthRange = 1e-3f;
// An infinite far plane would turn the depth terms of the projection into NaN.
constexpr float kMaxFarPlane = 1e7f;
// Stand-in for a zero depth, so a point in the camera plane projects far away, not to NaN.
constexpr float kMinProjectedDepth = 1e-6f;

}  // namespace

void CameraProjection::SetPose(glm::vec3 position, glm::quat rotation) {
  position_ = position;
  rotation_ = glm::normalize(rotation);
}

void CameraProjection::SetPerspective(float verticalFovDegrees, float nearPlane, float farPlane) {
  // std::clamp would pass a NaN through; these comparisons turn it into the lower limit.
  fovDegrees_ = verticalFovDegrees >= kMinFovDegrees ? std::min(verticalFovDegrees, kMaxFovDegrees)
                                                     : kMinFovDegrees;
  near_ = nearPlane >= kMinNearPlane ? std::min(nearPlane, kMaxFarPlane * 0.5f) : kMinNearPlane;
  far_ = farPlane >= near_ + kMinDepthRange ? std::min(farPlane, kMaxFarPlane) : near_ + kMinDepthRange;
}

void CameraProjection::SetPixelSize(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
}

float CameraProjection::TanHalfFov() const { return std::tan(glm::radians(fovDegrees_) * 0.5f); }

glm::vec3 CameraProjection::PixelOnUnitPlane(glm::vec2 pixel) const {
  // Pixels -> -1..1 across the view -> offsets on the plane at distance 1.
  float ndcX = 2.0f * pixel.x / static_cast<float>(width_) - 1.0f;
  float ndcY = 2.0f * pixel.y / static_cast<float>(height_) - 1.0f;
  float halfHeight = TanHalfFov();
  return glm::vec3(ndcX * halfHeight * Aspect(), ndcY * halfHeight, 1.0f);
}

Ray CameraProjection::ScreenPointToRay(glm::vec2 pixel) const {
  glm::vec3 local = PixelOnUnitPlane(pixel);
  glm::vec3 direction = rotation_ * local;
  return Ray(position_ + direction * near_, direction);
}

glm::vec3 CameraProjection::WorldToScreenPoint(glm::vec3 world) const {
  glm::vec3 local = glm::conjugate(rotation_) * (world - position_);
  float depth = local.z;
  float divisor = std::abs(depth) >= kMinProjectedDepth ? depth : std::copysign(kMinProjectedDepth, depth);
  float halfHeight = TanHalfFov();
  float ndcX = local.x / (divisor * halfHeight * Aspect());
  float ndcY = local.y / (divisor * halfHeight);
  return glm::vec3((ndcX + 1.0f) * 0.5f * static_cast<float>(width_),
                   (ndcY + 1.0f) * 0.5f * static_cast<float>(height_), depth);
}

glm::mat4 CameraProjection::ViewMatrix() const {
  // World -> camera frame (right, up, forward), then forward becomes -z for OpenGL.
  glm::mat4 toCamera = glm::mat4_cast(glm::conjugate(rotation_)) * glm::translate(glm::mat4(1.0f), -position_);
  return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * toCamera;
}

glm::mat4 CameraProjection::ProjectionMatrix() const {
  return glm::perspectiveRH_NO(glm::radians(fovDegrees_), Aspect(), near_, far_);
}

}  // namespace curbside
