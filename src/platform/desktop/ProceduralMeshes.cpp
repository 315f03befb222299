#include "platform/desktop/ProceduralMeshes.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/desktop/MeshBuilder.h"

namespace curbside {

namespace {

const glm::vec4 kSkin{0.96f, 0.78f, 0.62f, 1.0f};
const glm::vec4 kTrousers{0.22f, 0.24f, 0.32f, 1.0f};
const glm::vec4 kWhite{0.95f, 0.95f, 0.92f, 1.0f};
const glm::vec4 kKerb{0.78f, 0.78f, 0.74f, 1.0f};
const glm::vec4 kTyre{0.12f, 0.12f, 0.14f, 1.0f};
const glm::vec4 kLamp{1.0f, 0.95f, 0.7f, 1.0f};
const glm::vec4 kSteel{0.3f, 0.3f, 0.33f, 1.0f};

constexpr float kBusLength = 3.0f;
constexpr float kBusWidth = 1.2f;
constexpr float kBusBodyBottom = 0.22f;
constexpr float kBusBodyTop = 1.2f;

// The bulge: strongest at mid-length and mid-height, so a full bus looks stuffed, not stretched.
// The bus runs along x, so the bulge pushes along z.
glm::vec3 BusBulge(glm::vec3 p) {
  const float along = p.x / (kBusLength * 0.5f);
  const float mid = (kBusBodyBottom + kBusBodyTop) * 0.5f;
  const float up = (p.y - mid) / ((kBusBodyTop - kBusBodyBottom) * 0.5f);
  const float profile = (1.0f - 0.5f * along * along) * std::clamp(1.0f - 0.6f * up * up, 0.3f, 1.0f);
  return {0.0f, 0.0f, p.z * ProceduralMeshes::kBusBulge * profile};
}

}  // namespace

const std::vector<std::string>& ProceduralMeshes::Names() {
  static const std::vector<std::string> names{"Cube", "Plane", "Ground", "Road", "Cylinder",
                                              "Sphere", "Passenger", "Bus", "Seat"};
  return names;
}

std::optional<MeshData> ProceduralMeshes::Build(std::string_view name) {
  if (name == "Cube") return Cube();
  if (name == "Plane" || name == "Ground") return Plane(std::string(name));
  if (name == "Road") return Road();
  if (name == "Cylinder") return Cylinder();
  if (name == "Sphere") return Sphere();
  if (name == "Passenger") return Passenger();
  if (name == "Bus") return Bus();
  if (name == "Seat") return Seat();
  return std::nullopt;
}

MeshData ProceduralMeshes::Cube() {
  MeshBuilder b("Cube");
  b.BeginSubMesh();
  b.AddBox({0, 0, 0}, {1, 1, 1});
  return b.Finish();
}

MeshData ProceduralMeshes::Plane(std::string name) {
  MeshBuilder b(std::move(name));
  b.BeginSubMesh();
  b.AddPatchUp({0, 0, 0}, {10, 10}, {4, 4});
  return b.Finish();
}

MeshData ProceduralMeshes::Road() {
  MeshBuilder b("Road");
  b.BeginSubMesh();
  b.AddBox({0, 0, 0}, {40, 0.04f, 3.0f}, {20, 1, 1});
  b.BeginSubMesh(kWhite);
  for (float x = -19.7f; x < 20.0f; x += 1.2f) b.AddPatchUp({x + 0.3f, 0.021f, 0}, {0.6f, 0.08f});
  b.AddPatchUp({0, 0.021f, 1.32f}, {40, 0.06f}, {20, 1});
  b.AddPatchUp({0, 0.021f, -1.32f}, {40, 0.06f}, {20, 1});
  b.BeginSubMesh(kKerb);
  b.AddBox({0, 0.05f, 1.575f}, {40, 0.1f, 0.15f}, {20, 1, 1});
  b.AddBox({0, 0.05f, -1.575f}, {40, 0.1f, 0.15f}, {20, 1, 1});
  return b.Finish();
}

MeshData ProceduralMeshes::Cylinder() {
  MeshBuilder b("Cylinder");
  b.BeginSubMesh();
  b.AddCylinder({0, -1, 0}, 0.5f, 0.5f, 2.0f, 24);
  return b.Finish();
}

MeshData ProceduralMeshes::Sphere() {
  MeshBuilder b("Sphere");
  b.BeginSubMesh();
  b.AddSphere({0, 0, 0}, 0.5f, 10, 20);
  return b.Finish();
}

MeshData ProceduralMeshes::Passenger() {
  MeshBuilder b("Passenger");
  // 0: the coloured body, arms and shoulders carry the colour the player matches.
  b.BeginSubMesh();
  b.AddCylinder({0, 0.13f, 0}, 0.19f, 0.17f, 0.45f, 14);
  b.AddSphere({0, 0.58f, 0}, 0.17f, 6, 14);
  for (float side : {-1.0f, 1.0f}) b.AddCylinder({side * 0.2f, 0.27f, 0}, 0.05f, 0.06f, 0.28f, 8);
  // 1: head.
  b.BeginSubMesh(kSkin);
  b.AddSphere({0, 0.78f, 0.01f}, 0.14f, 8, 14);
  // 2: legs.
  b.BeginSubMesh(kTrousers);
  for (float side : {-1.0f, 1.0f}) b.AddCylinder({side * 0.08f, 0, 0}, 0.065f, 0.07f, 0.16f, 8);
  return b.Finish();
}

MeshData ProceduralMeshes::Bus() {
  MeshBuilder b("Bus");
  b.SetBlend(BusBulge);
  // Laid out nose along +z, then turned a quarter so it faces +x, the way buses drive.
  const glm::mat4 turn = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), {0, 1, 0});
  b.SetTransform(turn);
  const float halfLength = kBusLength * 0.5f, halfWidth = kBusWidth * 0.5f;
  // 0: windows, a row of panes along each side, the windscreen and the rear window.
  b.BeginSubMesh();
  for (float side : {-1.0f, 1.0f})
    for (int pane = 0; pane < 4; ++pane)
      b.AddBox({side * (halfWidth + 0.01f), 0.88f, -1.05f + 0.6f * static_cast<float>(pane)},
               {0.02f, 0.3f, 0.5f}, {1, 2, 2});
  b.AddBox({0, 0.84f, halfLength + 0.01f}, {1.0f, 0.42f, 0.02f}, {2, 2, 1});
  b.AddBox({0, 0.9f, -halfLength - 0.01f}, {0.9f, 0.26f, 0.02f}, {2, 1, 1});
  // 1: body and roof, divided so the bulge bends them smoothly. Seen from above the roof is
  // most of the bus, so it carries the colour too.
  b.BeginSubMesh();
  b.AddBox({0, (kBusBodyBottom + kBusBodyTop) * 0.5f, 0}, {kBusWidth, kBusBodyTop - kBusBodyBottom, kBusLength},
           {2, 4, 8});
  b.AddBox({0, 1.23f, 0}, {1.08f, 0.06f, 2.8f}, {2, 1, 6});
  // 2: bumpers, a band under the windows and the roof's vent.
  b.BeginSubMesh(kWhite);
  b.AddBox({0, 0.3f, halfLength + 0.03f}, {1.24f, 0.14f, 0.08f});
  b.AddBox({0, 0.3f, -halfLength - 0.03f}, {1.24f, 0.14f, 0.08f});
  for (float side : {-1.0f, 1.0f}) b.AddBox({side * (halfWidth + 0.01f), 0.64f, 0}, {0.02f, 0.06f, 2.9f}, {1, 1, 8});
  b.AddBox({0, 1.3f, -0.6f}, {0.6f, 0.08f, 0.8f});
  // 3: wheels, cylinders turned to roll along the bus.
  b.BeginSubMesh(kTyre);
  for (float side : {-1.0f, 1.0f}) {
    for (float end : {-1.0f, 1.0f}) {
      glm::mat4 t = glm::translate(turn, {side * 0.52f, 0.2f, end * 0.95f});
      t = glm::rotate(t, glm::radians(90.0f), {0, 0, 1});
      b.SetTransform(glm::translate(t, {0, -0.08f, 0}));
      b.AddCylinder({0, 0, 0}, 0.2f, 0.2f, 0.16f, 12);
    }
  }
  b.SetTransform(turn);
  // 4: lamps.
  b.BeginSubMesh(kLamp);
  for (float side : {-1.0f, 1.0f}) b.AddBox({side * 0.4f, 0.45f, halfLength + 0.01f}, {0.18f, 0.1f, 0.03f});
  return b.Finish();
}

MeshData ProceduralMeshes::Seat() {
  MeshBuilder b("Seat");
  b.BeginSubMesh();
  b.AddBox({0, 0.3f, 0.02f}, {0.42f, 0.08f, 0.4f});
  b.AddBox({0, 0.52f, -0.17f}, {0.42f, 0.36f, 0.07f});
  b.BeginSubMesh(kSteel);
  for (float x : {-0.18f, 0.18f})
    for (float z : {-0.15f, 0.18f}) b.AddBox({x, 0.13f, z}, {0.04f, 0.26f, 0.04f});
  return b.Finish();
}

}  // namespace curbside
