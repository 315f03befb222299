#include "platform/desktop/ShadowFrustum.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

namespace curbside {

namespace {

// A half-plane of a horizontal layer: points p (x, z) with dot(p, normal) >= offset are kept.
struct HalfPlane {
  glm::vec2 normal;
  float offset;
};

// Keeps the part of a convex polygon (x, z corners) inside the half-plane.
std::vector<glm::vec2> Clip(const std::vector<glm::vec2>& polygon, const HalfPlane& h) {
  std::vector<glm::vec2> kept;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const glm::vec2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
    const float da = glm::dot(a, h.normal) - h.offset, db = glm::dot(b, h.normal) - h.offset;
    if (da >= 0.0f) kept.push_back(a);
    if ((da >= 0.0f) != (db >= 0.0f)) kept.push_back(a + (b - a) * (da / (da - db)));
  }
  return kept;
}

// What the camera sees of the horizontal layer at `height`, no farther than maxDistance: a disc
// around the camera (as a polygon that encloses it) cut by the sides and near plane of the view.
std::vector<glm::vec2> VisibleLayer(const CameraProjection& camera, float height, float maxDistance) {
  const glm::vec3 eye = camera.Position();
  const float drop = std::abs(eye.y - height);
  if (drop >= maxDistance) return {};
  const float radius = std::sqrt(maxDistance * maxDistance - drop * drop);
  constexpr int kSides = 16;
  const float corner = radius / std::cos(glm::pi<float>() / kSides);
  std::vector<glm::vec2> polygon;
  for (int i = 0; i < kSides; ++i) {
    const float a = glm::two_pi<float>() * static_cast<float>(i) / kSides;
    polygon.push_back(glm::vec2(eye.x, eye.z) + corner * glm::vec2(std::cos(a), std::sin(a)));
  }

  // Inside the view: dot(point - eye, n) >= limit for each of these planes.
  const float tanV = std::tan(glm::radians(camera.VerticalFovDegrees()) * 0.5f);
  const float tanH = tanV * camera.Aspect();
  const glm::vec3 f = camera.Forward(), r = camera.Right(), u = camera.Up();
  struct Plane {
    glm::vec3 n;
    float limit;
  };
  const Plane planes[] = {{f * tanH - r, 0}, {f * tanH + r, 0}, {f * tanV - u, 0}, {f * tanV + u, 0},
                          {f, camera.NearPlane()}};
  for (const Plane& p : planes) {
    // On the layer y = height the plane's test becomes one on (x, z) alone.
    const glm::vec2 n(p.n.x, p.n.z);
    const float offset = p.limit + glm::dot(eye, p.n) - height * p.n.y;
    if (glm::length(n) < 1e-6f) {
      if (offset > 0.0f) return {};  // the layer lies wholly outside this plane
      continue;
    }
    polygon = Clip(polygon, {n, offset});
    if (polygon.empty()) return {};
  }
  return polygon;
}

}  // namespace

glm::mat4 ShadowFrustum::Fit(const CameraProjection& camera, glm::vec3 towardLight, float maxDistance) {
  const glm::vec3 light = glm::normalize(towardLight);
  // The visible ground and the visible top of the caster layer, each as a prism down to the
  // ground and up to the top, so anything standing on visible ground and anything visible
  // above the ground both land in the map.
  std::vector<glm::vec3> points;
  for (float height : {0.0f, kCasterHeight})
    for (glm::vec2 p : VisibleLayer(camera, height, maxDistance)) {
      points.emplace_back(p.x, 0.0f, p.y);
      points.emplace_back(p.x, kCasterHeight, p.y);
    }
  if (points.empty()) {
    // Looking away from the ground: a box under the camera keeps the maths finite.
    const glm::vec3 eye = camera.Position();
    for (float dx : {-1.0f, 1.0f})
      for (float dz : {-1.0f, 1.0f}) points.emplace_back(eye.x + dx, 0.0f, eye.z + dz);
  }
  glm::vec3 centre(0.0f);
  for (const glm::vec3& p : points) centre += p;
  centre /= static_cast<float>(points.size());

  const glm::vec3 up = std::abs(light.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  const glm::mat4 view = glm::lookAt(centre + light * 50.0f, centre, up);
  glm::vec3 low(1e30f), high(-1e30f);
  for (const glm::vec3& p : points) {
    const glm::vec3 v = glm::vec3(view * glm::vec4(p, 1.0f));
    low = glm::min(low, v);
    high = glm::max(high, v);
  }
  low -= glm::vec3(kMargin);
  high += glm::vec3(kMargin);
  // View space looks down -z: the nearest point has the largest z. Casters between the light
  // and the visible box still need to land in the map, so the near plane moves towards the light.
  const float nearPlane = -high.z - 20.0f;
  const float farPlane = -low.z;
  return glm::ortho(low.x, high.x, low.y, high.y, nearPlane, farPlane) * view;
}

}  // namespace curbside
