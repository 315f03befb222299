#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/desktop/MeshPose.h"
#include "platform/render/Material.h"
#include "platform/ui/DepthCompare.h"

namespace curbside {

class Animator;
class Engine;
class Renderer;

// What the draw pass needs of one visible renderer this frame, read from the scene in one go so
// drawing itself never touches components.
struct DrawItem {
  std::string mesh;               // procedural mesh name as the renderer gives it
  glm::mat4 model{1.0f};          // mesh space to world, animation included
  std::vector<Material> slots;    // material per sub-mesh slot
  float blend = 0.0f;             // blend shape 0 [Units: 0..1]
  bool highlighted = false;       // any slot's material is Highlighted, on an object without an Animator
  bool outlined = false;          // an enabled OutlineEffect on its object or a parent
  PoseInput pose;                 // what a rigged mesh's joints follow (MeshPose)
};

// A flat thing drawn over the meshes, blended: a SpriteRenderer's quad or a WorldText's label,
// or a graphic of a world-space canvas. All lie in their model's x-y plane.
struct OverlayItem {
  enum class Kind { Sprite, Text };
  Kind kind = Kind::Sprite;
  glm::mat4 model{1.0f};  // object space to world (lossy scale included)
  glm::vec4 color{1.0f};
  glm::vec2 size{1.0f};   // sprite: world units of the quad
  std::string sprite;     // sprite: picture name
  std::string text;       // text: UTF-8 content
  float fontSize = 0.5f;  // text: glyph height, world units
  std::int32_t order = 0;
  DepthCompare depth = DepthCompare::LessEqual;  // against the meshes' depth
};

// Collects the draw items of every active, enabled MeshRenderer and SkinnedMeshRenderer of the
// loaded scenes, in scene order. The model matrix is the object's world position, rotation and
// lossy scale, with the motion of the nearest Animator (on the object or a parent) applied in
// that animator's space; the walk follows the ground that animator has covered. A highlighted
// figure (an Animator above it) is marked by its motion, a lift and a bob, never by its colour:
// a colour must look like itself whether its stack is pickable or not. Anything else
// highlighted (a stack's base) glows.
class SceneDrawList {
 public:
  static std::vector<DrawItem> Collect(Engine& engine);
  // Every active, enabled SpriteRenderer and WorldText, in drawing order: ascending
  // SortingOrder, equal orders in scene order.
  static std::vector<OverlayItem> CollectOverlays(Engine& engine);
  // The images and labels of every world-space canvas (InterfaceWalk::WorldCanvases and
  // Elements order, back to front): an image as a quad filling its rect ("Circle" a disc), a
  // label centred in its rect reading along the canvas's x, each with the depth test its
  // rendering material sets (LessEqual when the material leaves it to the canvas). Empty
  // labels and fully transparent graphics are left out.
  static std::vector<OverlayItem> CollectInterface(Engine& engine);

  // The colour of sub-mesh `index`: its slot's material, else the part's own colour, else the
  // last slot's material (white without any slot).
  static glm::vec4 SlotColor(const std::vector<Material>& slots, std::size_t index,
                             const std::optional<glm::vec4>& partColor);

 private:
  // seconds: scaled time since the level loaded, which paces the pickable figures' bob.
  static std::optional<DrawItem> ItemOf(Renderer& renderer, float seconds);
  // animator: the renderer's nearest Animator (on its object or a parent), or null.
  static PoseInput PoseOf(const Animator* animator);
  static glm::mat4 Animated(const Animator* animator, const glm::mat4& model, bool pickable, float seconds);
};

}  // namespace curbside
