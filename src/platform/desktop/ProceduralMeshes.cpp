#include "platform/desktop/ProceduralMeshes.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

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
const glm::vec4 kHair{0.27f, 0.17f, 0.11f, 1.0f};
const glm::vec4 kShoe{0.15f, 0.13f, 0.12f, 1.0f};
const glm::vec4 kTailLamp{0.85f, 0.12f, 0.1f, 1.0f};
const glm::vec4 kRim{0.5f, 0.53f, 0.6f, 1.0f};
const glm::vec4 kHazard{0.98f, 0.8f, 0.12f, 1.0f};
const glm::vec4 kWindscreen{0.1f, 0.14f, 0.2f, 1.0f};

constexpr float kBusLength = 3.0f;
constexpr float kBusWidth = 1.2f;
constexpr float kBusBodyBottom = 0.21f;
constexpr float kBusSkirtTop = 0.48f;   // the painted lower body; windows above
constexpr float kBusRoofBottom = 1.1f;
constexpr float kBusRoofTop = 1.23f;
constexpr float kBusBodyTop = kBusRoofTop;
constexpr float kBusWheelRadius = 0.2f;
constexpr float kBusDoorFront = 0.5f;  // along the bus, nose +z before the turn
constexpr float kBusDoorBack = -0.2f;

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
                                              "Sphere", "Passenger", "PassengerShadow", "Bus", "BusSign", "Seat",
                                              "StackBase", "ExitTile", "Barrier", "DockPad", "BusBay"};
  return names;
}

std::optional<MeshData> ProceduralMeshes::Build(std::string_view name) {
  if (name == "Cube") return Cube();
  if (name == "Plane" || name == "Ground") return Plane(std::string(name));
  if (name == "Road") return Road();
  if (name == "Cylinder") return Cylinder();
  if (name == "Sphere") return Sphere();
  if (name == "Passenger") return Passenger();
  if (name == "PassengerShadow") return PassengerShadow();
  if (name == "Bus") return Bus();
  if (name == "BusSign") return BusSign();
  if (name == "Seat") return Seat();
  if (name == "StackBase") return StackBase();
  if (name == "ExitTile") return ExitTile();
  if (name == "Barrier") return Barrier();
  if (name == "DockPad") return DockPad();
  if (name == "BusBay") return BusBay();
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

namespace {
constexpr float kHip = 0.31f, kShoulder = 0.6f, kLegX = 0.085f, kArmX = 0.215f;
}  // namespace

void ProceduralMeshes::SetFigurePivots(MeshBuilder& b) {
  // Joints: legs about the hips, arms about the shoulders (MeshRig::Figure).
  for (int side = 0; side < 2; ++side) {
    const float x = side == 0 ? -1.0f : 1.0f;
    b.SetPivot(MeshRig::Figure, 1 + side, {x * kLegX, kHip, 0});
    b.SetPivot(MeshRig::Figure, 3 + side, {x * kArmX, kShoulder, 0});
  }
}

MeshData ProceduralMeshes::PassengerShadow() {
  MeshBuilder b("PassengerShadow");
  SetFigurePivots(b);
  // The figure's shapes coarsened to what a blurred shadow a few texels across can show, no
  // hair, eyes, hands or neck. Every shape lies inside the figure's own: a stand-in bulging
  // out of the figure would shade the figure's lit sides.
  b.BeginSubMesh();
  b.AddRoundedBox({0, 0.47f, 0}, {0.34f, 0.35f, 0.25f}, 0.1f, {1, 1, 1}, 1);
  b.AddSphere({0, 0.765f, 0.01f}, 0.145f, 4, 8);
  for (int side = 0; side < 2; ++side) {
    const float x = side == 0 ? -1.0f : 1.0f;
    b.SetJoint(3 + side);
    b.AddCylinder({x * kArmX, 0.36f, 0}, 0.055f, 0.065f, 0.27f, 4, false);
    b.SetJoint(1 + side);
    b.AddCylinder({x * kLegX, 0.04f, 0}, 0.065f, 0.075f, 0.29f, 4, false);
    b.AddBox({x * kLegX, 0.03f, 0.03f}, {0.11f, 0.06f, 0.18f});
  }
  b.SetJoint(0);
  return b.Finish();
}

MeshData ProceduralMeshes::Passenger() {
  MeshBuilder b("Passenger");
  SetFigurePivots(b);
  // A board holds a few hundred figures, each a couple of dozen pixels tall on a phone: their
  // corners are few, since each one costs every figure in every pass.
  // 0: clothes, the colour the player matches: the torso and the sleeves.
  b.BeginSubMesh();
  b.AddRoundedBox({0, 0.47f, 0}, {0.34f, 0.35f, 0.25f}, 0.1f, {1, 1, 1}, 1);
  for (int side = 0; side < 2; ++side) {
    b.SetJoint(3 + side);
    b.AddCylinder({(side == 0 ? -1.0f : 1.0f) * kArmX, 0.36f, 0}, 0.055f, 0.065f, 0.27f, 6);
  }
  b.SetJoint(0);
  // 1: skin: neck, head and hands.
  b.BeginSubMesh(kSkin);
  b.AddCylinder({0, 0.6f, 0}, 0.055f, 0.055f, 0.08f, 6, false);
  b.AddSphere({0, 0.765f, 0.01f}, 0.145f, 6, 10);
  for (int side = 0; side < 2; ++side) {
    b.SetJoint(3 + side);
    b.AddSphere({(side == 0 ? -1.0f : 1.0f) * kArmX, 0.34f, 0}, 0.05f, 2, 5);
  }
  // 2: trousers.
  b.BeginSubMesh(kTrousers);
  for (int side = 0; side < 2; ++side) {
    b.SetJoint(1 + side);
    b.AddCylinder({(side == 0 ? -1.0f : 1.0f) * kLegX, 0.04f, 0}, 0.065f, 0.075f, 0.29f, 6);
  }
  b.SetJoint(0);
  // 3: hair and eyes.
  b.BeginSubMesh(kHair);
  b.AddSphere({0, 0.775f, -0.025f}, 0.145f, 5, 10);
  for (float side : {-1.0f, 1.0f}) b.AddSphere({side * 0.05f, 0.78f, 0.147f}, 0.022f, 2, 4);
  // 4: shoes.
  b.BeginSubMesh(kShoe);
  for (int side = 0; side < 2; ++side) {
    b.SetJoint(1 + side);
    b.AddBox({(side == 0 ? -1.0f : 1.0f) * kLegX, 0.03f, 0.03f}, {0.11f, 0.06f, 0.18f});
  }
  b.SetJoint(0);
  return b.Finish();
}

MeshData ProceduralMeshes::Bus() {
  MeshBuilder b("Bus");
  b.SetBlend(BusBulge);
  // Laid out nose along +z, then turned a quarter so it faces +x, the way buses drive. Its
  // left (-x here) ends up on the kerb side, where the stop is: the door is there.
  const glm::mat4 turn = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), {0, 1, 0});
  b.SetTransform(turn);
  const float halfLength = kBusLength * 0.5f, halfWidth = kBusWidth * 0.5f;
  const float windowLow = kBusSkirtTop - 0.02f, windowHigh = kBusRoofBottom + 0.02f;
  const float windowMiddle = (windowLow + windowHigh) * 0.5f, windowHeight = windowHigh - windowLow;
  // 0: glass, a band of side windows, windscreen, rear window and the long roof light through
  // which the seated and standing passengers show from above.
  b.BeginSubMesh();
  for (float side : {-1.0f, 1.0f})
    b.AddBox({side * (halfWidth - 0.03f), windowMiddle, -0.02f}, {0.02f, windowHeight, kBusLength - 0.16f}, {1, 2, 8});
  b.AddBox({0, windowMiddle + 0.06f, -halfLength + 0.05f}, {kBusWidth - 0.3f, windowHeight - 0.2f, 0.02f}, {2, 1, 1});
  b.AddBox({0, kBusRoofTop - 0.02f, -0.1f}, {kBusWidth - 0.44f, 0.02f, 2.0f}, {2, 1, 6});
  // 1: paint: the rounded lower body, the pillars between the windows and the roof around its
  // light. Divided so the bulge bends them smoothly.
  b.BeginSubMesh();
  b.AddRoundedBox({0, (kBusBodyBottom + kBusSkirtTop) * 0.5f, 0}, {kBusWidth, kBusSkirtTop - kBusBodyBottom, kBusLength},
                  0.12f, {2, 1, 8});
  const float roofMiddle = (kBusRoofBottom + kBusRoofTop) * 0.5f, roofHeight = kBusRoofTop - kBusRoofBottom;
  for (float side : {-1.0f, 1.0f})
    b.AddRoundedBox({side * (halfWidth - 0.11f), roofMiddle, 0}, {0.22f, roofHeight, kBusLength}, 0.06f, {1, 1, 8});
  b.AddRoundedBox({0, roofMiddle, halfLength - 0.27f}, {kBusWidth, roofHeight, 0.54f}, 0.06f, {2, 1, 1});
  b.AddRoundedBox({0, roofMiddle, -halfLength + 0.21f}, {kBusWidth, roofHeight, 0.42f}, 0.06f, {2, 1, 1});
  for (float side : {-1.0f, 1.0f}) {
    for (float end : {-1.0f, 1.0f})
      b.AddCylinder({side * (halfWidth - 0.06f), windowLow, end * (halfLength - 0.07f)}, 0.06f, 0.06f, windowHeight, 10,
                    false);
    for (float z : {-0.75f, 0.0f, 0.75f})
      b.AddBox({side * (halfWidth - 0.03f), windowMiddle, z}, {0.05f, windowHeight, 0.07f}, {1, 2, 1});
  }
  // 2: white trim: bumpers, the door's frame and step, and the hubcaps, which turn with their wheels.
  b.BeginSubMesh(kWhite);
  b.AddRoundedBox({0, 0.27f, halfLength + 0.01f}, {kBusWidth + 0.04f, 0.13f, 0.1f}, 0.04f, {2, 1, 1});
  b.AddRoundedBox({0, 0.27f, -halfLength - 0.01f}, {kBusWidth + 0.04f, 0.13f, 0.1f}, 0.04f, {2, 1, 1});
  AddDoorFrame(b);
  AddWheels(b, turn, true);
  // 3: tyres.
  b.BeginSubMesh(kTyre);
  AddWheels(b, turn, false);
  // 4: headlamps; 5: tail lamps.
  b.BeginSubMesh(kLamp);
  for (float side : {-1.0f, 1.0f}) b.AddBox({side * 0.42f, 0.4f, halfLength + 0.005f}, {0.2f, 0.09f, 0.03f});
  b.BeginSubMesh(kTailLamp);
  for (float side : {-1.0f, 1.0f}) b.AddBox({side * 0.45f, 0.4f, -halfLength - 0.005f}, {0.14f, 0.1f, 0.03f});
  // 6: rubber and steel: the folding door on the stop's side, its step, and a destination
  // display over the windscreen.
  b.BeginSubMesh(kSteel);
  const float doorSide = -(halfWidth + 0.004f);
  for (float z : {kBusDoorFront, (kBusDoorFront + kBusDoorBack) * 0.5f, kBusDoorBack})
    b.AddBox({doorSide, (kBusBodyBottom + kBusRoofBottom) * 0.5f, z}, {0.012f, kBusRoofBottom - kBusBodyBottom, 0.035f});
  b.AddBox({doorSide, kBusRoofBottom - 0.01f, (kBusDoorFront + kBusDoorBack) * 0.5f},
           {0.012f, 0.035f, kBusDoorBack - kBusDoorFront});
  b.AddBox({doorSide, kBusBodyBottom + 0.13f, (kBusDoorFront + kBusDoorBack) * 0.5f},
           {0.012f, 0.05f, kBusDoorBack - kBusDoorFront});
  b.AddBox({0, kBusRoofBottom - 0.06f, halfLength + 0.012f}, {kBusWidth - 0.3f, 0.1f, 0.02f});
  AddWindscreenAndDoorway(b);
  return b.Finish();
}

void ProceduralMeshes::AddDoorFrame(MeshBuilder& b) {
  // A white frame round the door on the stop's side whose posts stand out of the side and over
  // the roof's edge, and a step below it: the door reads from above.
  const float halfWidth = kBusWidth * 0.5f;
  const float middle = (kBusDoorFront + kBusDoorBack) * 0.5f, length = kBusDoorFront - kBusDoorBack;
  for (float end : {kBusDoorBack - 0.03f, kBusDoorFront + 0.03f})
    b.AddBox({-(halfWidth + 0.02f), (kBusBodyBottom + kBusRoofTop) * 0.5f + 0.01f, end},
             {0.2f, kBusRoofTop - kBusBodyBottom + 0.02f, 0.06f});
  b.AddBox({-(halfWidth - 0.23f), kBusRoofTop + 0.01f, middle}, {0.04f, 0.02f, length + 0.12f});
  // Its canopy over the doorway, standing out of the side at the roof's edge.
  b.AddBox({-(halfWidth + 0.06f), kBusRoofTop - 0.02f, middle}, {0.12f, 0.04f, length + 0.12f});
  b.AddBox({-(halfWidth + 0.07f), kBusBodyBottom + 0.02f, middle}, {0.16f, 0.04f, length});
}

void ProceduralMeshes::AddWindscreenAndDoorway(MeshBuilder& b) {
  // 7: dark: the windscreen across the nose, from the lower body up over the roof's front edge
  // (so the front reads from above as well as from ahead), and the doorway, an opening cut into
  // the roof's edge over the door and the door's dark glass.
  b.BeginSubMesh(kWindscreen);
  const float halfLength = kBusLength * 0.5f, halfWidth = kBusWidth * 0.5f;
  const float low = kBusSkirtTop - 0.02f;
  b.AddBox({0, (low + kBusRoofTop) * 0.5f, halfLength + 0.004f}, {kBusWidth - 0.1f, kBusRoofTop - low, 0.02f}, {2, 2, 1});
  b.AddBox({0, kBusRoofTop + 0.006f, halfLength - 0.09f}, {kBusWidth - 0.1f, 0.012f, 0.18f}, {2, 1, 1});
  const float middle = (kBusDoorFront + kBusDoorBack) * 0.5f, length = kBusDoorFront - kBusDoorBack;
  b.AddBox({-(halfWidth - 0.11f), kBusRoofTop + 0.006f, middle}, {0.24f, 0.012f, length}, {1, 1, 2});
  b.AddBox({-(halfWidth + 0.004f), (kBusBodyBottom + kBusRoofBottom) * 0.5f, middle},
           {0.006f, kBusRoofBottom - kBusBodyBottom - 0.06f, length - 0.06f});
}

void ProceduralMeshes::AddWheels(MeshBuilder& b, const glm::mat4& turn, bool hubcaps) {
  int joint = 1;
  for (float side : {-1.0f, 1.0f}) {
    for (float end : {-1.0f, 1.0f}) {
      const glm::vec3 centre{side * 0.52f, 0.2f, end * 0.95f};
      b.SetTransform(turn);
      b.SetPivot(MeshRig::Wheels, joint, centre);
      b.SetJoint(joint++);
      // Cylinders along y, turned to lie across the bus.
      glm::mat4 t = glm::translate(turn, centre);
      t = glm::rotate(t, glm::radians(-90.0f) * side, {0, 0, 1});
      b.SetTransform(t);
      if (hubcaps) {
        // Seen from outside: a cap with five bolts, so the turning shows.
        b.AddCylinder({0, 0.08f, 0}, 0.1f, 0.1f, 0.012f, 14);
        for (int bolt = 0; bolt < 5; ++bolt) {
          const float a = glm::two_pi<float>() * static_cast<float>(bolt) / 5.0f;
          b.AddBox({std::cos(a) * 0.06f, 0.094f, std::sin(a) * 0.06f}, {0.025f, 0.01f, 0.025f});
        }
      } else {
        b.AddCylinder({0, -0.08f, 0}, kBusWheelRadius, kBusWheelRadius, 0.16f, 16);
      }
    }
  }
  b.SetJoint(0);
  b.SetTransform(turn);
}

MeshData ProceduralMeshes::BusSign() {
  MeshBuilder b("BusSign");
  // 0: the panel, in the bus's colour.
  b.BeginSubMesh();
  b.AddRoundedBox({0, 0.15f, 0}, {0.46f, 0.18f, 0.84f}, 0.05f);
  // 1: a white frame and its two posts.
  b.BeginSubMesh(kWhite);
  b.AddRoundedBox({0, 0.05f, 0}, {0.54f, 0.04f, 0.94f}, 0.02f);
  for (float z : {-0.3f, 0.3f}) b.AddBox({0, 0.03f, z}, {0.06f, 0.06f, 0.06f});
  return b.Finish();
}

MeshData ProceduralMeshes::StackBase() {
  MeshBuilder b("StackBase");
  // 0: the rounded base the stack stands on, top at y = 0; 1: its darker rim.
  b.BeginSubMesh();
  b.AddRoundedBox({0, -0.05f, 0}, {0.88f, 0.1f, 0.88f}, 0.04f, {1, 1, 1}, 1);
  b.BeginSubMesh(kRim);
  b.AddBox({0, -0.06f, 0}, {0.94f, 0.08f, 0.94f});
  return b.Finish();
}

MeshData ProceduralMeshes::ExitTile() {
  MeshBuilder b("ExitTile");
  b.BeginSubMesh();
  b.AddRoundedBox({0, -0.05f, 0}, {0.94f, 0.1f, 0.94f}, 0.04f, {1, 1, 1}, 1);
  // 1: a painted arrow pointing off the board (towards -z, the dock and the road).
  b.BeginSubMesh(kWhite);
  b.AddBox({0, 0.005f, 0.1f}, {0.14f, 0.01f, 0.42f});
  for (float side : {-1.0f, 1.0f}) {
    b.SetTransform(glm::rotate(glm::translate(glm::mat4(1.0f), {side * 0.1f, 0.005f, -0.17f}),
                               glm::radians(side * 45.0f), {0, 1, 0}));
    b.AddBox({0, 0, 0}, {0.14f, 0.01f, 0.36f});
  }
  b.ResetTransform();
  return b.Finish();
}

MeshData ProceduralMeshes::Barrier() {
  MeshBuilder b("Barrier");
  // 0: a concrete block, 0.7 tall on y = 0; 1: a yellow cross painted on it: no way through.
  b.BeginSubMesh();
  b.AddRoundedBox({0, 0.35f, 0}, {0.92f, 0.7f, 0.92f}, 0.07f);
  b.BeginSubMesh(kHazard);
  for (float side : {-1.0f, 1.0f}) {
    b.SetTransform(glm::rotate(glm::translate(glm::mat4(1.0f), {0, 0.705f, 0}), glm::radians(side * 45.0f), {0, 1, 0}));
    b.AddBox({0, 0, 0}, {0.16f, 0.01f, 0.95f});
  }
  b.ResetTransform();
  return b.Finish();
}

MeshData ProceduralMeshes::DockPad() {
  MeshBuilder b("DockPad");
  // 0: a waiting bay 1.22 square, top at y = 0; 1: its yellow dashed border.
  b.BeginSubMesh();
  b.AddRoundedBox({0, -0.03f, 0}, {1.22f, 0.06f, 1.22f}, 0.03f, {1, 1, 1}, 1);
  b.BeginSubMesh(kHazard);
  constexpr int kDashes = 4;
  constexpr float kSide = 1.06f, kDash = kSide / (2 * kDashes - 1);
  for (int i = 0; i < kDashes; ++i) {
    const float along = -kSide * 0.5f + kDash * (2.0f * static_cast<float>(i) + 0.5f);
    for (float edge : {-1.0f, 1.0f}) {
      b.AddBox({along, 0.004f, edge * kSide * 0.5f}, {kDash, 0.008f, 0.05f});
      b.AddBox({edge * kSide * 0.5f, 0.004f, along}, {0.05f, 0.008f, kDash});
    }
  }
  return b.Finish();
}

MeshData ProceduralMeshes::BusBay() {
  MeshBuilder b("BusBay");
  // Yellow lines on the road where the bus stops: a box 3.4 long and 1.5 wide, top at y = 0.
  b.BeginSubMesh(kHazard);
  for (float edge : {-1.0f, 1.0f}) {
    b.AddBox({0, -0.004f, edge * 0.72f}, {3.4f, 0.008f, 0.06f});
    b.AddBox({edge * 1.67f, -0.004f, 0}, {0.06f, 0.008f, 1.5f});
  }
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
