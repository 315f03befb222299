/*
 * Renders a frame as a series of passes over one list of draw items: depth from the light, opaque
 * surfaces, outlines, see-through surfaces, then sprites, labels and canvases. Draw collects the
 * items once and resolves their part colours into a parallel vector, so an index names the same
 * object in both throughout the frame. The passes share the mesh table and the per-object uniform
 * upload, and each sets the GL state it relies on, since the pass before may have changed culling,
 * winding or the depth test. Initialise has to succeed before Draw, because it builds the programs
 * and fills the mesh table.
 */
#include "platform/desktop/GlRenderer.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "platform/core/Log.h"
#include "platform/desktop/GlSceneShaders.h"
#include "platform/desktop/MeshPose.h"
#include "platform/desktop/ProceduralMeshes.h"
#include "platform/desktop/ShadowFrustum.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"

namespace curbside {

namespace {

// Late-morning sun from behind the camera's left shoulder: shadows fall back and to the right,
// away from the player's eye, and the fronts of the stacks stay lit.
const glm::vec3 kTowardLight = glm::normalize(glm::vec3(-0.45f, 1.0f, -0.6f));
// Tuned so a surface facing up shows about its material colour (data colours are picked by eye)
// and the sides facing the camera a third darker.
const glm::vec3 kLightColor{0.56f, 0.54f, 0.5f};
// The lit shader blends from the ground colour to this one by the normal's height: all sky facing
// up, half of each on a vertical side. The light direction's y is 1.0 / 1.25 = 0.8, so an
// unshadowed top gets 0.46 + 0.56 * 0.8 = 0.91 of its red.
const glm::vec3 kSkyAmbient{0.46f, 0.49f, 0.55f};
const glm::vec3 kGroundAmbient{0.3f, 0.28f, 0.27f};
const glm::vec4 kOutlineColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kOutlineWidth = 0.035f;  // world units
// Share of the sun a full shadow takes away; the remaining 0.15 still arrives, besides the ambient
// light.
constexpr float kShadowStrength = 0.85f;
constexpr float kFogStart = 40.0f;  // world units from the camera
constexpr float kFogEnd = 110.0f;
constexpr int kShadowUnit = 0;
const glm::vec4 kNoCameraColor{0.55f, 0.78f, 0.95f, 1.0f};

// The setters write to whichever program is in use, so Use must come first; p only supplies the
// location. GL ignores location -1, so one set of calls can serve programs that lack some of the
// uniforms.
void SetMat4(const GlShaderProgram& p, const char* name, const glm::mat4& m) {
  glUniformMatrix4fv(p.Uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}
void SetVec3(const GlShaderProgram& p, const char* name, glm::vec3 v) { glUniform3fv(p.Uniform(name), 1, glm::value_ptr(v)); }
void SetVec4(const GlShaderProgram& p, const char* name, glm::vec4 v) { glUniform4fv(p.Uniform(name), 1, glm::value_ptr(v)); }
void SetFloat(const GlShaderProgram& p, const char* name, float v) { glUniform1f(p.Uniform(name), v); }

// Decides which pass a part belongs to. ColorsOf and DrawParts must both use it, or a part could
// be drawn twice or not at all.
bool IsOpaqueColor(glm::vec4 color) { return color.a >= 0.999f; }

// A mirrored object (negative scale) turns its triangles over on screen.
bool Mirrors(const glm::mat4& model) { return glm::determinant(glm::mat3(model)) < 0.0f; }

}  // namespace

GlRenderer::GlRenderer() = default;
GlRenderer::~GlRenderer() = default;

// Initialise picks names by position (0, 1, 2 and 4), so the order matters. Position 3 belongs to
// the overlay renderer.
const std::vector<std::string>& GlRenderer::ProgramNames() {
  static const std::vector<std::string> names{"lit", "outline", "shadow depth", GlOverlayRenderer::kProgramName,
                                              "lit without shadows"};
  return names;
}

// Stops at the first program that fails, with the reason in error. A refused shadow map is no
// failure: SetShadows then just turns shadows off.
bool GlRenderer::Initialise(std::string& error) {
  const std::vector<std::string>& names = ProgramNames();
  if (!lit_.Build(names[0], GlSceneShaders::kVertex, GlSceneShaders::kLitFragment, error)) return false;
  if (!outline_.Build(names[1], GlSceneShaders::kVertex, GlSceneShaders::kOutlineFragment, error)) return false;
  if (!depth_.Build(names[2], GlSceneShaders::kVertex, GlSceneShaders::kDepthFragment, error)) return false;
  if (!overlay_.Initialise(error)) return false;
  // The define has to stand ahead of the #ifdef in the fragment source that tests for it.
  const std::string unshadowed = std::string(GlSceneShaders::kNoShadowsDefine) + GlSceneShaders::kLitFragment;
  if (!litUnshadowed_.Build(names[4], GlSceneShaders::kVertex, unshadowed.c_str(), error)) return false;
  for (const std::string& name : ProceduralMeshes::Names())
    meshes_.emplace(name, std::make_unique<GlMesh>(*ProceduralMeshes::Build(name)));
  // A mesh named NAME + "Shadow" stands in for NAME in the shadow map.
  for (const auto& [name, mesh] : meshes_)
    if (auto proxy = meshes_.find(name + "Shadow"); proxy != meshes_.end()) shadowProxies_.emplace(name, proxy->second.get());
  SetShadows(shadows_);
  RestoreDefaultState();
  return true;
}

// Needs the GL context when switching on, as the map may be created here. Switching off keeps the
// texture, so switching on again is cheap. After a refusal each later request tries again, but the
// warning is logged once.
void GlRenderer::SetShadows(bool on) {
  if (on && !shadowMap_.Prepare(kShadowMapSize)) {
    if (!shadowMapRefused_) Debug::LogWarning("Renderer: no shadow map on this driver; drawing without shadows");
    shadowMapRefused_ = true;
    on = false;
  }
  shadows_ = on;
}

// Falls back to the cube for an unknown name; at() throws if the table has no "Cube". The insert
// reports true only the first time a name is seen, which keeps the warning from repeating every
// frame.
const GlMesh& GlRenderer::MeshFor(const std::string& name) {
  if (auto it = meshes_.find(name); it != meshes_.end()) return *it->second;
  if (unknownMeshes_.insert(name).second)
    Debug::LogWarning("Renderer: no mesh named \"" + name + "\"; drawing a cube");
  return *meshes_.at("Cube");
}

// The count is capped at the size of the colour array. A mesh without parts leaves both flags
// false, so Draw puts it in neither surface list.
GlRenderer::PartColors GlRenderer::ColorsOf(const DrawItem& item, const GlMesh& mesh) {
  PartColors parts;
  parts.count = std::min(mesh.SubMeshCount(), parts.colors.size());
  for (std::size_t part = 0; part < parts.count; ++part) {
    parts.colors[part] = SceneDrawList::SlotColor(item.slots, part, mesh.Part(part).defaultColor);
    (IsOpaqueColor(parts.colors[part]) ? parts.anyOpaque : parts.anyClear) = true;
  }
  return parts;
}

void GlRenderer::DrawParts(const GlMesh& mesh, const PartColors& parts, bool opaqueParts) {
  // Most objects are opaque all over: one draw for every part, the colours picked per corner.
  if (opaqueParts ? !parts.anyClear : !parts.anyOpaque) {
    mesh.DrawAll();
    return;
  }
  // A mixed mesh is drawn part by part: with colours of alpha 1.0 and 0.4, the opaque call draws
  // the first part and the see-through call the second.
  for (std::size_t part = 0; part < parts.count; ++part)
    if (IsOpaqueColor(parts.colors[part]) == opaqueParts) mesh.Draw(part);
}

void GlRenderer::SetObjectUniforms(const GlShaderProgram& program, const DrawItem& item, const GlMesh& mesh,
                                   const PartColors& parts, float inflate) const {
  SetMat4(program, "uModel", item.model);
  // Sends the whole array, not just the first count entries, so no colour of the object drawn
  // before stays behind.
  glUniform4fv(program.Uniform("uSlotColors[0]"), static_cast<GLsizei>(parts.colors.size()),
               glm::value_ptr(parts.colors[0]));
  const MeshPose::Joints joints = MeshPose::Pose(mesh.Rig(), mesh.Pivots(), item.pose);
  glUniformMatrix4fv(program.Uniform("uJoints[0]"), kMaxJoints, GL_FALSE, glm::value_ptr(joints[0]));
  // Normals need the inverse transpose to stay perpendicular under uneven scale: with a scale of
  // (2, 1, 1) their x is halved, not doubled. The model needs a non-zero scale on each axis for
  // the inverse to exist.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
  glUniformMatrix3fv(program.Uniform("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normalMatrix));
  SetFloat(program, "uBlend", item.blend);
  SetFloat(program, "uInflate", inflate);
  // Set for each object, so a mirrored one does not pass its winding on to the next. A scale of
  // (-1, 1, 1) has determinant -1 and flips the winding; (-1, -1, 1) has +1 and does not.
  glFrontFace(Mirrors(item.model) ? GL_CCW : GL_CW);
}

void GlRenderer::Draw(Engine& engine, GLuint framebuffer, int width, int height) {
  Camera* camera = Camera::Main(engine);
  const glm::vec4 background = camera ? camera->BackgroundColor : kNoCameraColor;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, width, height);
  // glClear obeys the depth mask, so with writes left off the old depth values would survive the
  // clear.
  glDepthMask(GL_TRUE);
  glClearColor(background.r, background.g, background.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!camera) return;

  CameraProjection projection = camera->Projection();
  projection.SetPixelSize(width, height);
  const std::vector<DrawItem> items = SceneDrawList::Collect(engine);
  // Kept parallel to items: colors[i] belongs to items[i], and the passes index both with the same
  // number.
  std::vector<PartColors> colors;
  colors.reserve(items.size());
  for (const DrawItem& item : items) colors.push_back(ColorsOf(item, MeshFor(item.mesh)));

  // Step 1: shadow map from the light.
  const bool shadows = shadows_ && !items.empty();
  // Stays the identity without shadows. The vertex stage still multiplies by it, but the
  // unshadowed fragment stage does not use the result.
  glm::mat4 lightViewProjection(1.0f);
  if (shadows) {
    lightViewProjection = ShadowFrustum::Fit(projection, kTowardLight);
    DrawShadowMap(items, colors, lightViewProjection);
    // The shadow pass leaves its own framebuffer and viewport bound; without this the scene would
    // be drawn into the depth map.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
  }

  // Step 2: opaque surfaces, then outlines around them, then see-through surfaces far to near.
  // One object may have both (a bus's body and its glass): each pass draws its own parts.
  std::vector<std::size_t> opaque, clear;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (colors[i].anyOpaque) opaque.push_back(i);
    if (colors[i].anyClear) clear.push_back(i);
  }
  const glm::vec3 eye = projection.Position();
  // Blending needs the farthest first. The fourth column of the model matrix is the object's
  // position, so whole objects are ordered by their origins, not by single triangles.
  std::sort(clear.begin(), clear.end(), [&](std::size_t a, std::size_t b) {
    return glm::distance(glm::vec3(items[a].model[3]), eye) > glm::distance(glm::vec3(items[b].model[3]), eye);
  });
  // Distant surfaces fade into the same colour the frame was cleared to, so they melt into the
  // background.
  const glm::vec3 fog(background);
  // Holds references only, so items and colors must outlive it and stay unchanged.
  const Surfaces scene{items, colors};
  DrawSurfaces(scene, opaque, true, projection, lightViewProjection, fog, shadows);
  DrawOutlines(scene, projection.ProjectionMatrix() * projection.ViewMatrix());
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // See-through surfaces are still tested against opaque depth but write none, so they cannot hide
  // what is blended later. Writes stay off until RestoreDefaultState, which also keeps the next
  // frame's clear working.
  glDepthMask(GL_FALSE);
  DrawSurfaces(scene, clear, false, projection, lightViewProjection, fog, shadows);
  const glm::mat4 viewProjection = projection.ProjectionMatrix() * projection.ViewMatrix();
  overlay_.Draw(SceneDrawList::CollectOverlays(engine), viewProjection, glyphs_);
  // World-space canvases last, so one that asks to show over everything does.
  overlay_.Draw(SceneDrawList::CollectInterface(engine), viewProjection, glyphs_);
  RestoreDefaultState();
}

// Leaves the shadow framebuffer bound and culling off; Draw rebinds its target and the next pass
// sets culling again.
void GlRenderer::DrawShadowMap(const std::vector<DrawItem>& items, const std::vector<PartColors>& colors,
                               const glm::mat4& lightViewProjection) {
  shadowMap_.BeginWrite();
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // Both faces cast: flat ground patches and open parts would otherwise leak light.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes stored depth away from the light, more on steep slopes, so that a lit surface does not
  // shadow itself. The lit shader subtracts a small bias as well.
  glPolygonOffset(1.5f, 2.0f);
  depth_.Use();
  // The light takes the camera's place here: gl_Position comes from uViewProjection.
  SetMat4(depth_, "uViewProjection", lightViewProjection);
  SetMat4(depth_, "uLightViewProjection", lightViewProjection);
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Glass lets the light through.
    if (!colors[i].anyOpaque) continue;
    // An object opaque all over may cast the shadow of a coarser stand-in.
    const auto proxy = colors[i].anyClear ? shadowProxies_.end() : shadowProxies_.find(items[i].mesh);
    if (proxy != shadowProxies_.end()) {
      SetObjectUniforms(depth_, items[i], *proxy->second, colors[i], 0.0f);
      proxy->second->DrawAll();
      continue;
    }
    const GlMesh& mesh = MeshFor(items[i].mesh);
    SetObjectUniforms(depth_, items[i], mesh, colors[i], 0.0f);
    DrawParts(mesh, colors[i], true);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
}

// Draws in exactly the given order, which the see-through pass relies on. The caller sets blending
// and depth writes; the shadows flag must be true only when the map was drawn this frame.
void GlRenderer::DrawSurfaces(const Surfaces& scene, const std::vector<std::size_t>& order, bool opaqueParts,
                              const CameraProjection& camera, const glm::mat4& lightViewProjection, glm::vec3 fogColor,
                              bool shadows) {
  if (order.empty()) return;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // The camera's view matrix mirrors, so outward faces arrive clockwise on screen.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  const GlShaderProgram& lit = shadows ? lit_ : litUnshadowed_;
  lit.Use();
  SetMat4(lit, "uViewProjection", camera.ProjectionMatrix() * camera.ViewMatrix());
  SetMat4(lit, "uLightViewProjection", lightViewProjection);
  SetVec3(lit, "uTowardLight", kTowardLight);
  SetVec3(lit, "uLightColor", kLightColor);
  SetVec3(lit, "uSkyAmbient", kSkyAmbient);
  SetVec3(lit, "uGroundAmbient", kGroundAmbient);
  SetVec3(lit, "uCameraPosition", camera.Position());
  SetVec3(lit, "uFogColor", fogColor);
  glUniform2f(lit.Uniform("uFogRange"), kFogStart, kFogEnd);
  if (shadows) {
    SetFloat(lit, "uShadowStrength", kShadowStrength);
    glUniform1i(lit.Uniform("uShadowMap"), kShadowUnit);
    shadowMap_.Bind(kShadowUnit);
  }
  for (std::size_t i : order) {
    const DrawItem& item = scene.items[i];
    const GlMesh& mesh = MeshFor(item.mesh);
    SetObjectUniforms(lit, item, mesh, scene.colors[i], 0.0f);
    SetFloat(lit, "uHighlight", item.highlighted ? 1.0f : 0.0f);
    DrawParts(mesh, scene.colors[i], opaqueParts);
  }
}

// Runs after the opaque pass, so the depth of an object's own front hides the shell except where
// it sticks out past the silhouette.
void GlRenderer::DrawOutlines(const Surfaces& scene, const glm::mat4& viewProjection) {
  const std::vector<DrawItem>& items = scene.items;
  const bool any = std::any_of(items.begin(), items.end(), [](const DrawItem& i) { return i.outlined; });
  if (!any) return;
  // The shell's back faces, pushed out along the normals, show only around the silhouette.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_FRONT);
  outline_.Use();
  SetMat4(outline_, "uViewProjection", viewProjection);
  SetMat4(outline_, "uLightViewProjection", glm::mat4(1.0f));
  SetVec4(outline_, "uColor", kOutlineColor);
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (!items[i].outlined) continue;
    const GlMesh& mesh = MeshFor(items[i].mesh);
    SetObjectUniforms(outline_, items[i], mesh, scene.colors[i], kOutlineWidth);
    // Draws see-through parts too, so the outline runs around the whole object.
    mesh.DrawAll();
  }
  glCullFace(GL_BACK);
}

// Culling, blending and winding are global to the context, so what is not reset here leaks into
// the next drawer. The shadow unit must be made active before its texture can be unbound; unit 0
// is selected last.
void GlRenderer::RestoreDefaultState() {
  glDisable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  glDisable(GL_BLEND);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glUseProgram(0);
  glBindVertexArray(0);
  glActiveTexture(GL_TEXTURE0 + kShadowUnit);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
}

}  // namespace curbside
