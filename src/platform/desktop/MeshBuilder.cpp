/*
 * Turns simple shapes into one list of vertices and indices, split into sub-meshes. Each shape
 * works out its points and outward normals, passes them to AddVertex, which applies the transform,
 * blend, joint and slot in force, and joins the returned indices through AddTriangle. That state
 * is baked into a corner as it is added, so it has to be set before the shape and later changes
 * leave earlier corners alone. Finish moves the mesh out and comes last.
 */
#include "platform/desktop/MeshBuilder.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

namespace curbside {

// The new slot starts at the current end of the index list with a count of 0. AddTriangle grows
// only the last slot, so each slot is one contiguous run of indices and an earlier one cannot be
// resumed.
void MeshBuilder::BeginSubMesh(std::optional<glm::vec4> defaultColor) {
  assert(mesh_.subMeshes.size() < static_cast<std::size_t>(kMaxSubMeshes));
  mesh_.subMeshes.push_back({static_cast<std::uint32_t>(mesh_.indices.size()), 0, defaultColor});
}

// Opens slot 0 at index 0 when a shape arrives before any BeginSubMesh, so that back() in
// AddTriangle has a slot to count in.
void MeshBuilder::EnsureSubMesh() {
  if (mesh_.subMeshes.empty()) mesh_.subMeshes.push_back({0, 0, std::nullopt});
}

std::uint32_t MeshBuilder::AddVertex(glm::vec3 position, glm::vec3 normal) {
  // The inverse transpose keeps normals perpendicular under uneven scale: scaling x by 2 turns
  // (0.71, 0.71, 0) into about (0.45, 0.89, 0) after normalising. The transform must be
  // invertible.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform_)));
  MeshVertex v;
  v.position = glm::vec3(transform_ * glm::vec4(position, 1.0f));
  v.normal = glm::normalize(normalMatrix * normal);
  if (blend_) v.blendDelta = blend_(v.position);
  v.joint = joint_;
  // With no slot open yet this gives 0, the slot that the first AddTriangle will then create.
  v.slot = mesh_.subMeshes.empty() ? 0.0f : static_cast<float>(mesh_.subMeshes.size() - 1);
  mesh_.vertices.push_back(v);
  return static_cast<std::uint32_t>(mesh_.vertices.size() - 1);
}

void MeshBuilder::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  EnsureSubMesh();
  // A mirroring transform turns the winding inside out; swap two corners to keep it outward.
  if (glm::determinant(glm::mat3(transform_)) < 0.0f) std::swap(b, c);
  mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
  mesh_.subMeshes.back().indexCount += 3;
}

void MeshBuilder::AddFace(glm::vec3 origin, glm::vec3 u, glm::vec3 v, int uSteps, int vSteps) {
  uSteps = std::max(uSteps, 1);
  vSteps = std::max(vSteps, 1);
  const glm::vec3 normal = glm::normalize(glm::cross(u, v));
  // Taken before any corner is added: the indices below count from here.
  const auto first = static_cast<std::uint32_t>(mesh_.vertices.size());
  for (int j = 0; j <= vSteps; ++j)
    for (int i = 0; i <= uSteps; ++i)
      AddVertex(origin + u * (static_cast<float>(i) / uSteps) + v * (static_cast<float>(j) / vSteps), normal);
  // A row holds one more corner than it has steps. With uSteps 2 and first 0 the stride is 3, so
  // the quad at i = 1, j = 0 uses corners 1, 2, 4 and 5, as triangles 1-2-5 and 1-5-4.
  const auto row = static_cast<std::uint32_t>(uSteps + 1);
  for (int j = 0; j < vSteps; ++j) {
    for (int i = 0; i < uSteps; ++i) {
      const std::uint32_t p00 = first + static_cast<std::uint32_t>(j) * row + static_cast<std::uint32_t>(i);
      const std::uint32_t p10 = p00 + 1, p01 = p00 + row, p11 = p01 + 1;
      AddTriangle(p00, p10, p11);
      AddTriangle(p00, p11, p01);
    }
  }
}

// The edge vectors are passed in the order whose cross product points out of the box, and the step
// counts must swap along with them. Faces share no corners, which keeps the shading flat across
// edges.
void MeshBuilder::AddBox(glm::vec3 center, glm::vec3 size, glm::ivec3 divisions) {
  const glm::vec3 h = size * 0.5f;
  const glm::vec3 x(size.x, 0, 0), y(0, size.y, 0), z(0, 0, size.z);
  const glm::vec3 low = center - h;
  const int dx = divisions.x, dy = divisions.y, dz = divisions.z;
  AddFace(low + x, y, z, dy, dz);  // +x
  AddFace(low, z, y, dz, dy);      // -x
  AddFace(low + y, z, x, dz, dx);  // +y
  AddFace(low, x, z, dx, dz);      // -y
  AddFace(low + z, x, y, dx, dy);  // +z
  AddFace(low, y, x, dy, dx);      // -z
}

void MeshBuilder::AddCylinder(glm::vec3 baseCenter, float bottomRadius, float topRadius, float height,
                              int segments, bool caps) {
  segments = std::max(segments, 3);
  // Tilts the side normals up when the body narrows: radii 1 and 0 over height 1 give slope 1, a
  // normal 45 degrees above horizontal. A height of 0 avoids the division.
  const float slope = height > 0.0f ? (bottomRadius - topRadius) / height : 0.0f;
  auto ring = [&](int i, float radius, float y) {
    const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
    return baseCenter + glm::vec3(std::cos(a) * radius, y, std::sin(a) * radius);
  };
  auto side = [&](int i) {
    const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
    return glm::normalize(glm::vec3(std::cos(a), slope, std::sin(a)));
  };
  const auto first = static_cast<std::uint32_t>(mesh_.vertices.size());
  // The last pair repeats the first one's position, so the final segment can use the next pair
  // without wrapping round. Bottom and top alternate: segment 1 uses offsets 2 to 5.
  for (int i = 0; i <= segments; ++i) {
    AddVertex(ring(i, bottomRadius, 0.0f), side(i));
    AddVertex(ring(i, topRadius, height), side(i));
  }
  for (int i = 0; i < segments; ++i) {
    const std::uint32_t b0 = first + static_cast<std::uint32_t>(2 * i), t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
    AddTriangle(b0, t0, t1);
    AddTriangle(b0, t1, b1);
  }
  if (!caps) return;
  // Caps get their own rim corners because their normals point along y, not outwards as on the
  // sides. The top and bottom fans wind in opposite directions so that both face out.
  auto cap = [&](float radius, float y, glm::vec3 normal, bool top) {
    // A cone's tip has no disc to close.
    if (radius <= 0.0f) return;
    const std::uint32_t centre = AddVertex(baseCenter + glm::vec3(0.0f, y, 0.0f), normal);
    const auto rim = static_cast<std::uint32_t>(mesh_.vertices.size());
    for (int i = 0; i <= segments; ++i) AddVertex(ring(i, radius, y), normal);
    for (int i = 0; i < segments; ++i) {
      const std::uint32_t a = rim + static_cast<std::uint32_t>(i), b = a + 1;
      if (top) AddTriangle(centre, b, a); else AddTriangle(centre, a, b);
    }
  };
  cap(bottomRadius, 0.0f, {0, -1, 0}, false);
  cap(topRadius, height, {0, 1, 0}, true);
}

// The rig belongs to the whole mesh, so the last call decides it. The joint is used as an unsigned
// index and must not be negative; skipped lower joints get default entries.
void MeshBuilder::SetPivot(MeshRig rig, int joint, glm::vec3 pivot) {
  mesh_.rig = rig;
  if (mesh_.pivots.size() <= static_cast<std::size_t>(joint)) mesh_.pivots.resize(static_cast<std::size_t>(joint) + 1);
  mesh_.pivots[static_cast<std::size_t>(joint)] = glm::vec3(transform_ * glm::vec4(pivot, 1.0f));
}

namespace {

// Sample positions across one side of a rounded box, from -half to +half: `bandSteps` inside
// each rounded band (smooth normals do the rest; a software renderer shades every corner), and
// `divisions` steps over the flat middle.
std::vector<float> RoundedSamples(float half, float radius, int divisions, int bandSteps) {
  // For half 1, radius 0.2, one division and two band steps, the samples are -1, -0.91, -0.8, 0.8,
  // 0.91, 1.
  std::vector<float> samples;
  const float flat = half - radius;
  const int steps = std::max(bandSteps, 1);
  // The band's samples from the edge inwards, stopping short of the flat part, which comes next.
  auto band = [&](int k) { return 0.9f * static_cast<float>(k) / static_cast<float>(steps); };
  for (int k = 0; k < steps; ++k) samples.push_back(-half + radius * band(k));
  for (int i = 0; i <= std::max(divisions, 1); ++i)
    samples.push_back(-flat + 2.0f * flat * static_cast<float>(i) / static_cast<float>(std::max(divisions, 1)));
  for (int k = steps - 1; k >= 0; --k) samples.push_back(half - radius * band(k));
  // A radius of half the side leaves no flat middle: drop the repeated centre.
  samples.erase(std::unique(samples.begin(), samples.end(), [](float a, float b) { return std::abs(a - b) < 1e-6f; }),
                samples.end());
  return samples;
}

}  // namespace

void MeshBuilder::AddRoundedFace(glm::vec3 center, glm::vec3 inner, float radius, glm::vec3 normal, glm::vec3 uAxis,
                                 glm::vec3 vAxis, const std::vector<float>& us, const std::vector<float>& vs) {
  const auto first = static_cast<std::uint32_t>(mesh_.vertices.size());
  const glm::vec3 outer = inner + glm::vec3(radius);
  for (float v : vs) {
    for (float u : us) {
      // The point on the flat box face, then pulled onto the sphere swept around the inner box.
      const glm::vec3 onBox = normal * glm::dot(glm::abs(normal), outer) + uAxis * u + vAxis * v;
      // Over the flat middle the clamp changes only the normal's axis, so the point stays put. In
      // a band it also cuts u or v, and the offset leans towards the edge, reaching 45 degrees
      // where two faces meet. The offset is at least radius long, so a positive radius keeps
      // normalize valid.
      const glm::vec3 core = glm::clamp(onBox, -inner, inner);
      const glm::vec3 out = glm::normalize(onBox - core);
      AddVertex(center + core + out * radius, out);
    }
  }
  const auto row = static_cast<std::uint32_t>(us.size());
  for (std::uint32_t j = 0; j + 1 < vs.size(); ++j) {
    for (std::uint32_t i = 0; i + 1 < row; ++i) {
      const std::uint32_t p00 = first + j * row + i, p10 = p00 + 1, p01 = p00 + row, p11 = p01 + 1;
      AddTriangle(p00, p10, p11);
      AddTriangle(p00, p11, p01);
    }
  }
}

void MeshBuilder::AddRoundedBox(glm::vec3 center, glm::vec3 size, float radius, glm::ivec3 divisions,
                                int bandSteps) {
  const glm::vec3 half = size * 0.5f;
  // A larger radius is cut to half the shortest side: size (2, 1, 4) with radius 0.8 gives 0.5,
  // and an inner box of half-size (0.5, 0, 1.5).
  radius = std::min({radius, half.x, half.y, half.z});
  const glm::vec3 inner = half - glm::vec3(radius);
  // One list per axis serves all four faces that run along it, so neighbouring faces place their
  // shared edge corners at the same points and no gaps open.
  const std::vector<float> xs = RoundedSamples(half.x, radius, divisions.x, bandSteps);
  const std::vector<float> ys = RoundedSamples(half.y, radius, divisions.y, bandSteps);
  const std::vector<float> zs = RoundedSamples(half.z, radius, divisions.z, bandSteps);
  // Each face's (u, v) axes are ordered so cross(u, v) is its outward normal.
  AddRoundedFace(center, inner, radius, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, ys, zs);
  AddRoundedFace(center, inner, radius, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}, zs, ys);
  AddRoundedFace(center, inner, radius, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, zs, xs);
  AddRoundedFace(center, inner, radius, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}, xs, zs);
  AddRoundedFace(center, inner, radius, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, xs, ys);
  AddRoundedFace(center, inner, radius, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}, ys, xs);
}

void MeshBuilder::AddSphere(glm::vec3 center, float radius, int rings, int segments) {
  rings = std::max(rings, 2);
  segments = std::max(segments, 3);
  const auto first = static_cast<std::uint32_t>(mesh_.vertices.size());
  for (int r = 0; r <= rings; ++r) {
    const float phi = glm::pi<float>() * static_cast<float>(r) / static_cast<float>(rings);
    for (int s = 0; s <= segments; ++s) {
      const float theta = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
      const glm::vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
      AddVertex(center + n * radius, n);
    }
  }
  // Rows run from the +y pole down, each with a repeated seam corner at the end.
  const auto row = static_cast<std::uint32_t>(segments + 1);
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      const std::uint32_t p00 = first + static_cast<std::uint32_t>(r) * row + static_cast<std::uint32_t>(s);
      const std::uint32_t p01 = p00 + 1, p10 = p00 + row, p11 = p10 + 1;
      // The rows at the poles collapse to a point: one triangle per quad there.
      if (r > 0) AddTriangle(p00, p01, p11);
      if (r < rings - 1) AddTriangle(p00, p11, p10);
    }
  }
}

void MeshBuilder::AddPatchUp(glm::vec3 center, glm::vec2 size, glm::ivec2 divisions) {
  const glm::vec3 origin = center - glm::vec3(size.x * 0.5f, 0.0f, size.y * 0.5f);
  // The axes go z then x because cross(z, x) is +y; the divisions swap to match.
  AddFace(origin, {0, 0, size.y}, {size.x, 0, 0}, divisions.y, divisions.x);
}

MeshData MeshBuilder::Finish() {
  // Even an empty mesh leaves with one sub-mesh.
  EnsureSubMesh();
  return std::move(mesh_);
}

}  // namespace curbside
