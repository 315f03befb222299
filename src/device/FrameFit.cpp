#include "device/FrameFit.h"

#include <algorithm>
#include <cmath>

namespace curbside {

namespace {

constexpr int kFitRounds = 40;

glm::vec3 Centroid(std::span<const glm::vec3> points) {
  glm::vec3 sum(0.0f);
  for (const glm::vec3& p : points) sum += p;
  return points.empty() ? sum : sum / static_cast<float>(points.size());
}

}  // namespace

PixelRect FrameFit::ScreenBounds(const CameraProjection& projection, std::span<const glm::vec3> points) {
  glm::vec2 low(1e30f), high(-1e30f);
  for (const glm::vec3& world : points) {
    const glm::vec3 p = projection.WorldToScreenPoint(world);
    if (p.z <= 0.0f) continue;
    low = glm::min(low, glm::vec2(p));
    high = glm::max(high, glm::vec2(p));
  }
  if (low.x > high.x) return {};
  return {low.x, low.y, high.x - low.x, high.y - low.y};
}

glm::vec3 FrameFit::PositionFor(CameraProjection projection, std::span<const glm::vec3> points, const PixelRect& target,
                                 glm::vec2 align) {
  if (points.empty() || !(target.width > 1.0f) || !(target.height > 1.0f)) return projection.Position();
  const glm::vec3 centre = Centroid(points);
  // Start where the camera looks at the points' middle from its given distance.
  const float start = std::max(glm::length(projection.Position() - centre), 1.0f);
  glm::vec3 position = centre - projection.Forward() * start;
  const float pixelsPerUnitAtOne = projection.PixelHeight() / (2.0f * std::tan(glm::radians(projection.VerticalFovDegrees()) * 0.5f));
  for (int round = 0; round < kFitRounds; ++round) {
    projection.SetPose(position, projection.Rotation());
    const PixelRect shown = ScreenBounds(projection, points);
    if (!(shown.width > 0.0f) && !(shown.height > 0.0f)) break;
    const float depth = std::max(glm::dot(centre - position, projection.Forward()), 0.1f);
    // Slide sideways so the points sit where `align` puts them, at the depth of their centre.
    const glm::vec2 slack = target.Size() - shown.Size();
    const glm::vec2 off = shown.Min() - (target.Min() + glm::max(slack, glm::vec2(0.0f)) * align);
    const float unitsPerPixel = depth / pixelsPerUnitAtOne;
    position += (projection.Right() * off.x + projection.Up() * off.y) * unitsPerPixel;
    // Then come closer or back off by how much they over- or under-fill it.
    const float fill = std::max(shown.width / target.width, shown.height / target.height);
    if (fill > 0.0f) position += projection.Forward() * (depth * (1.0f - fill));
  }
  return position;
}

}  // namespace curbside
