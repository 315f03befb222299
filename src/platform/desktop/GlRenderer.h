#pragma once
#include "platform/desktop/GlApi.h"

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/desktop/GlMesh.h"
#include "platform/desktop/GlOverlayRenderer.h"
#include "platform/desktop/GlShaderProgram.h"
#include "platform/desktop/GlShadowMap.h"
#include "platform/desktop/SceneDrawList.h"

namespace curbside {

class Engine;
class CameraProjection;

// Draws the 3D scene: every visible mesh and skinned-mesh renderer of the loaded scenes as lit,
// coloured procedural meshes seen through the main camera, with a directional light, sky and
// ground ambient, shadows, outlines and the pickable-stack highlight; then the sprites and world
// labels over them, and last the world-space canvases' graphics (GlOverlayRenderer). Needs a current OpenGL 3.3
// core context from Initialise to destruction.
//
// GL state: each pass sets what it needs; Draw leaves depth test, culling, blending and polygon
// offset off, front faces counter-clockwise, depth writes on, no program, vertex array or
// texture bound, so the interface drawer and anything else start from the defaults.
class GlRenderer {
 public:
  static constexpr int kShadowMapSize = 2048;  // texels per side

  // The programs by the names a shader warm-up list gives them.
  // "lit", "outline", "shadow depth", "sprite", "lit without shadows"
  static const std::vector<std::string>& ProgramNames();

  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Compiles and links every program and uploads every procedural mesh, so the first frame
  // draws without a hitch. False with the driver's reason.
  bool Initialise(std::string& error);

  // Shadows cost a second pass over the scene; weak devices go without (QualityLevel's simple
  // lighting). On by default; a driver without a shadow map keeps them off.
  void SetShadows(bool on);
  bool Shadows() const { return shadows_; }
  // Where world labels get their letters; null (the default) leaves labels out.
  void SetGlyphSource(const GlyphSource* glyphs) { glyphs_ = glyphs; }

  // Draws into `framebuffer` (already sized width x height pixels): clears it to the main
  // camera's background colour, then draws the scene. Without a main camera only clears.
  void Draw(Engine& engine, GLuint framebuffer, int width, int height);

 private:
  // The colour of each part of an item's mesh this frame, and which kinds it has.
  struct PartColors {
    std::array<glm::vec4, kMaxSubMeshes> colors{};
    std::size_t count = 0;
    bool anyOpaque = false;
    bool anyClear = false;  // see-through, such as a bus's glass
  };
  // The frame's draw items with their colours, side by side.
  struct Surfaces {
    const std::vector<DrawItem>& items;
    const std::vector<PartColors>& colors;
  };

  const GlMesh& MeshFor(const std::string& name);
  static PartColors ColorsOf(const DrawItem& item, const GlMesh& mesh);
  // Draws the mesh's opaque parts, or its see-through parts when opaqueParts is false.
  static void DrawParts(const GlMesh& mesh, const PartColors& parts, bool opaqueParts);
  void DrawShadowMap(const std::vector<DrawItem>& items, const std::vector<PartColors>& colors,
                     const glm::mat4& lightViewProjection);
  // Draws the opaque or see-through parts of the items at `order` (indices into scene.items).
  void DrawSurfaces(const Surfaces& scene, const std::vector<std::size_t>& order, bool opaqueParts,
                    const CameraProjection& camera, const glm::mat4& lightViewProjection, glm::vec3 fogColor,
                    bool shadows);
  void DrawOutlines(const Surfaces& scene, const glm::mat4& viewProjection);
  void SetObjectUniforms(const GlShaderProgram& program, const DrawItem& item, const GlMesh& mesh,
                         const PartColors& parts, float inflate) const;
  static void RestoreDefaultState();

  GlShaderProgram lit_;
  GlShaderProgram litUnshadowed_;  // simple lighting: the same surfaces, the shadow map never read
  GlShaderProgram outline_;
  GlShaderProgram depth_;
  GlShadowMap shadowMap_;
  GlOverlayRenderer overlay_;
  const GlyphSource* glyphs_ = nullptr;
  bool shadows_ = true;
  bool shadowMapRefused_ = false;
  std::map<std::string, std::unique_ptr<GlMesh>, std::less<>> meshes_;
  std::set<std::string, std::less<>> unknownMeshes_;  // warned about once each
  // What casts the shadow of a mesh, by the mesh's name, where a coarser stand-in exists.
  std::map<std::string, const GlMesh*, std::less<>> shadowProxies_;
};

}  // namespace curbside
