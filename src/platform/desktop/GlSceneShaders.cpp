/*
 * Supplies the GLSL text from which the scene's passes are linked. The vertex stage poses and
 * places each corner, then hands world position, normal, light-space position and part colour to
 * whichever fragment stage follows. The lit stage uses them all, while the outline and depth
 * stages ignore them. No string has a #version line, so one must be put in front, ahead of the
 * define as well.
 */
#include "platform/desktop/GlSceneShaders.h"

namespace curbside {

// aJoint and aSlot are floats holding whole numbers from 0 to 7; adding 0.5 before the cast
// rounds, so 2.9999 picks entry 3. Inflation is added after uModel, which makes uInflate a
// world-space distance whatever the object's scale.
const char* const GlSceneShaders::kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aBlendDelta;
layout(location = 3) in float aJoint;
layout(location = 4) in float aSlot;
uniform mat4 uModel;
uniform mat4 uJoints[8];
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform float uBlend;
uniform float uInflate;
uniform vec4 uSlotColors[8];
out vec3 vWorld;
out vec3 vNormal;
out vec4 vLightClip;
flat out vec4 vColor;
void main() {
  // Joints only turn (legs, arms, wheels), so their upper 3 x 3 also turns the normal.
  mat4 joint = uJoints[int(aJoint + 0.5)];
  vec4 world = uModel * joint * vec4(aPosition + aBlendDelta * uBlend, 1.0);
  vec3 normal = normalize(uNormalMatrix * (mat3(joint) * aNormal));
  world.xyz += normal * uInflate;
  vWorld = world.xyz;
  vNormal = normal;
  vLightClip = uLightViewProjection * world;
  vColor = uSlotColors[int(aSlot + 0.5)];
  gl_Position = uViewProjection * world;
}
)";

// uTowardLight must have unit length. Lit averages nine compared samples, so a point hidden in
// three of them gets 0.667. The bias grows from 0.0003 facing the light to 0.0015 at a grazing
// angle, where one texel spans more depth. Fog is mixed in last, so highlights fade with distance
// too.
const char* const GlSceneShaders::kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vLightClip;
flat in vec4 vColor;
uniform float uHighlight;
uniform vec3 uTowardLight;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
out vec4 fragColor;

#ifdef NO_SHADOWS
float Lit(vec3 n) { return 1.0; }
#else
float Lit(vec3 n) {
  vec3 p = vLightClip.xyz / vLightClip.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float bias = mix(0.0015, 0.0003, clamp(dot(n, uTowardLight), 0.0, 1.0));
  vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
  float lit = 0.0;
  for (int x = -1; x <= 1; ++x)
    for (int y = -1; y <= 1; ++y)
      lit += texture(uShadowMap, vec3(p.xy + vec2(x, y) * texel, p.z - bias));
  return lit / 9.0;
}
#endif

void main() {
  vec3 n = normalize(vNormal);
  vec3 base = vColor.rgb;
  vec3 toCamera = normalize(uCameraPosition - vWorld);
  float diffuse = max(dot(n, uTowardLight), 0.0);
  float lit = diffuse > 0.0 ? mix(1.0, Lit(n), uShadowStrength) : 1.0;
  vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
  vec3 color = base * (ambient + uLightColor * diffuse * lit);
  vec3 halfway = normalize(toCamera + uTowardLight);
  color += vec3(0.07) * pow(max(dot(n, halfway), 0.0), 24.0) * lit;
  // A pickable stack's base glows, bright even in shadow. Figures are never highlighted here:
  // their colour is what the player matches, so it stays the same in every state.
  color = mix(color, vec3(1.0), uHighlight * 0.55);
  float fog = smoothstep(uFogRange.x, uFogRange.y, length(vWorld - uCameraPosition));
  fragColor = vec4(mix(color, uFogColor, fog), vColor.a);
}
)";

// The newline ends the directive whatever text is joined after it.
const char* const GlSceneShaders::kNoShadowsDefine = "#define NO_SHADOWS\n";

// The outline's width comes from uInflate in the vertex stage.
const char* const GlSceneShaders::kOutlineFragment = R"(
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

// The rasteriser writes depth by itself, so main has nothing to do.
const char* const GlSceneShaders::kDepthFragment = R"(
void main() {}
)";

}  // namespace curbside
