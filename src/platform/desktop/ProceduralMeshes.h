#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/desktop/MeshData.h"

namespace curbside {

// The game's meshes, built in code by the names renderers give (MeshRenderer::Mesh,
// SkinnedMeshRenderer::Mesh). Mesh space: +y up, +z forward, world units; sub-meshes are the
// material slots, and a slot without a material falls back to the part's own colour.
//   Cube      1 x 1 x 1, centred.
//   Plane, Ground   10 x 10 facing +y at y = 0, centred.
//   Road      40 along x, 3 across z, top at y = 0.02: 0 asphalt, 1 lane marks, 2 kerbs.
//   Cylinder  diameter 1, height 2 along y, centred.
//   Sphere    diameter 1, centred.
//   Passenger a little figure 0.92 tall, feet at the origin, facing +z, rigged as a figure
//             (legs and arms turn): 0 clothes (torso and sleeves), 1 skin, 2 trousers, 3 hair
//             and eyes, 4 shoes.
//   PassengerShadow  what a figure casts: the same rig and outline, inside the figure, in
//             under half the triangles, one part. The renderer draws it into the shadow map in the figure's place.
//   Bus       3 long (x), 1.2 wide (z), 1.23 tall to its roof (1.25 with the door frame and
//             windscreen over it), wheels on y = 0, nose towards +x (the way
//             buses drive along the road), door on its +z side: 0 glass (side windows, rear
//             window, roof light), 1 paint (rounded lower body, pillars, roof), 2 bumpers, the
//             door's frame and step, and hubcaps, 3 tyres, 4 headlamps, 5 tail lamps, 6 door and
//             display, 7 dark: the windscreen over the nose and the roof's front, and the
//             doorway. Rigged with four wheels.
//             Blend shape 0 bulges the sides: at full weight the widest part is kBusBulge wider
//             (along z).
//   BusSign   the roof sign, 0.94 along z, 0.24 tall on y = 0: 0 panel, 1 frame.
//   Seat      0.42 wide, 0.7 tall, facing +z, on y = 0: 0 cushion and back, 1 legs.
//   StackBase the base a stack stands on, 0.94 square, top at y = 0: 0 base, 1 rim.
//   ExitTile  0.94 square, top at y = 0: 0 tile, 1 a painted arrow pointing -z (off the board).
//   Barrier   a blocked cell's concrete block, 0.92 square, 0.7 tall on y = 0: 0 block, 1 a cross.
//   DockPad   a dock slot's waiting bay, 1.22 square, top at y = 0: 0 bay, 1 dashed border.
//   BusBay    the yellow box where the bus stops, 3.4 along x, 1.5 across, top at y = 0.
class MeshBuilder;

class ProceduralMeshes {
 public:
  static constexpr float kBusBulge = 0.4f;  // fraction of the width added at weight 100

  // Every name Build knows, in a fixed order.
  static const std::vector<std::string>& Names();
  // The mesh of that name; nullopt for a name it does not know.
  static std::optional<MeshData> Build(std::string_view name);

 private:
  static MeshData Cube();
  static MeshData Plane(std::string name);
  static MeshData Road();
  static MeshData Cylinder();
  static MeshData Sphere();
  static MeshData Passenger();
  static MeshData PassengerShadow();
  static void SetFigurePivots(MeshBuilder& b);
  static MeshData Bus();
  static void AddWheels(MeshBuilder& b, const glm::mat4& turn, bool hubcaps);
  static void AddDoorFrame(MeshBuilder& b);
  static void AddWindscreenAndDoorway(MeshBuilder& b);
  static MeshData BusSign();
  static MeshData Seat();
  static MeshData StackBase();
  static MeshData ExitTile();
  static MeshData Barrier();
  static MeshData DockPad();
  static MeshData BusBay();
};

}  // namespace curbside
