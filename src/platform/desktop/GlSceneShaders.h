#pragma once

namespace curbside {

// GLSL 3.30 sources of the scene's programs. One vertex stage serves all three: it applies the
// blend shape, pushes corners out along their normals for outlines, and passes the light-space
// position on for shadows.
struct GlSceneShaders {
  static const char* const kVertex;
  static const char* const kLitFragment;      // lit, shadowed, highlighted, fogged surfaces
  // Put before kLitFragment, leaves the shadow map unread: simple lighting pays nothing for it.
  static const char* const kNoShadowsDefine;
  static const char* const kOutlineFragment;  // flat colour
  static const char* const kDepthFragment;    // depth only, for the shadow map
};

}  // namespace curbside
