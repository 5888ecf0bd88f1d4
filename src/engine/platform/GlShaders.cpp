#include "engine/platform/GlShaders.h"

namespace engine::platform::glsl {

const char* kMeshVertex = R"(#version 330 core
invariant gl_Position;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
// One instance per renderer: its matrix and its resolved properties.
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iBase;
layout(location = 8) in vec4 iEmission;
layout(location = 9) in vec4 iFlowColor;
layout(location = 10) in vec4 iFlowParams;   // direction, speed, frequency, width
layout(location = 11) in vec4 iFlowParams2;  // intensity, use world axis, world scale, offset
layout(location = 12) in vec4 iObjectAxis;   // xyz: object flow axis, w: blend of the two textures
layout(location = 13) in vec4 iWorldAxis;    // xyz: world flow axis, w: 1 when it receives the decal
uniform mat4 uViewProj;
out vec3 vNormal;
out vec2 vUv;
flat out vec4 vBase;
flat out vec4 vEmission;  // w: 1 when it receives the decal
#if MODE == 2
// The rings, in as few inputs as they need: measured along one axis, in world space or in
// the object's own (whose scale and offset are then 1 and 0), and scrolled by the time.
uniform float uTime;
out vec3 vFlowPoint;       // the world or the object position
flat out vec4 vFlowColor;  // rgb; w: intensity
flat out vec4 vFlowAxis;   // xyz: the axis; w: rings per unit
flat out vec4 vFlowRing;   // x: how far the rings have run, y: width, z: scale, w: offset
#elif MODE == 3
flat out float vBlend;     // of the two textures
#endif
void main() {
  vec4 world = iModel * vec4(aPosition, 1.0);
  // The cofactor matrix turns normals right under any scale (up to length) and costs three
  // cross products instead of an inverse.
  mat3 m = mat3(iModel);
  vNormal = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1])) * aNormal;
  Project(world.xyz, vNormal);
  vUv = aUv;
  vBase = iBase;
  vEmission = vec4(iEmission.rgb, iWorldAxis.w);
#if MODE == 2
  bool inWorld = iFlowParams2.y > 0.5;
  vFlowPoint = inWorld ? world.xyz : aPosition;
  vFlowColor = vec4(iFlowColor.rgb, iFlowParams2.x);
  vFlowAxis = vec4(inWorld ? iWorldAxis.xyz : iObjectAxis.xyz, iFlowParams.z);
  vFlowRing = vec4(uTime * iFlowParams.y * iFlowParams.x, iFlowParams.w, inWorld ? iFlowParams2.z : 1.0,
                   inWorld ? iFlowParams2.w : 0.0);
#elif MODE == 3
  vBlend = iObjectAxis.w;
#endif
  gl_Position = uViewProj * world;
}
)";

// The member table of a merged mesh: two vectors per member, its base colour, then its
// emission with its flags in w (0: not shown, 1: shown, 2: shown and may glow). The renderer
// defines TABLE_ROWS (vectors the block holds) from the driver's largest uniform block; a
// batch with more members than half of that is split. A uniform read per vertex costs the
// software vertex stage much less than a texel fetch.
const char* kMemberTable = R"(
layout(std140) uniform Members { vec4 uMembers[TABLE_ROWS]; };
)";

const char* kBatchVertex = R"(#version 330 core
invariant gl_Position;
layout(location = 0) in vec3 aPosition;  // world space
layout(location = 1) in vec3 aNormal;    // world space
layout(location = 2) in vec2 aUv;
layout(location = 3) in float aMember;   // the member's row in the table
uniform mat4 uViewProj;
uniform int uGlowPass;
uniform float uBatchDecal;  // 1 when the batch's layer receives the decal
// Merged surfaces are lit or unlit (MODE 0 or 1): no rings, no second texture.
out vec3 vNormal;
out vec2 vUv;
flat out vec4 vBase;
flat out vec4 vEmission;  // w: 1 when it receives the decal
void main() {
  int row = 2 * int(aMember + 0.5);
  vec4 emission = uMembers[row + 1];
  vNormal = aNormal;
  Project(aPosition, aNormal);
  vUv = aUv;
  vBase = uMembers[row];
  vEmission = vec4(emission.rgb, uBatchDecal);
  gl_Position = uViewProj * vec4(aPosition, 1.0);
  // A member not shown (or not glowing, in the glow pass): beyond the far plane, so its
  // triangles are dropped before they are rasterised.
  if (emission.w < 0.5 || (uGlowPass == 1 && emission.w < 1.5)) gl_Position = vec4(0.0, 0.0, 2.0, 1.0);
}
)";

// Compiled once per kind of surface: the renderer puts after the first line of
// the vertex and the fragment shader
//   #define MODE m          0 lit, 1 unlit, 2 flow, 3 blend of two textures
//   #define HAS_MAP b       the base map is read
//   #define COOKIE b        the sun casts its cookie
//   #define DECAL b         the view's first decal is laid over the receivers
//   #define VERTEX_LIGHT b  flat faces: the sun's angle is the same over each triangle
// so that each program carries only its own work and inputs. A software rasteriser runs
// both sides of a branch it cannot prove uniform, so a switch by uniform would cost every
// pixel the work of every kind. The glow pass is the exception: it draws with the scene's
// programs (uGlowPass), as each program a software driver keeps costs it about a megabyte;
// what the scene pixels pay for it is the glow's three operations.
//
// Each input a triangle hands the fragment shader costs the software rasteriser memory and
// set-up work per triangle, so the inputs are packed: the decal flag rides in the
// emission's unused alpha, and flat faces hand on one signed diffuse term.
//
// Then, into the vertex shader, what both surface vertex shaders hand on: the cookie's and
// the decal's coordinates are affine in the world position, so working them out per vertex
// and interpolating gives each pixel what it would work out itself, for less.
const char* kSurfaceProjection = R"(
#if COOKIE
uniform vec3 uCookieRight;
uniform vec3 uCookieUp;
uniform vec4 uCookieTransform;  // 1/size.x, 1/size.y, offset.x, offset.y
out vec2 vCookieUv;
#endif
#if DECAL
uniform mat4 uWorldToDecal;  // to the unit box: -0.5..0.5 on each axis
uniform vec4 uDecalUv;       // scale.xy, offset.xy
out vec3 vDecalBox;
out vec2 vDecalUv;
#endif
#if VERTEX_LIGHT && MODE != 1
uniform vec3 uLightDir;  // towards the light
out float vDiffuse;      // the sun's cosine on the front face (the back face's is its negative)
#endif
void Project(vec3 world, vec3 normal) {
#if COOKIE
  vCookieUv = vec2(dot(world, uCookieRight), dot(world, uCookieUp)) * uCookieTransform.xy + uCookieTransform.zw;
#endif
#if DECAL
  vDecalBox = (uWorldToDecal * vec4(world, 1.0)).xyz;
  vec2 uv = (vDecalBox.xy + 0.5) * uDecalUv.xy + uDecalUv.zw;
  vDecalUv = vec2(uv.x, 1.0 - uv.y);
#endif
#if VERTEX_LIGHT && MODE != 1
  float d = dot(normalize(normal), uLightDir);
  vDiffuse = d;
#endif
}
)";

const char* kMeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
flat in vec4 vBase;
flat in vec4 vEmission;  // w: 1 when it receives the decal
#if MODE == 2
in vec3 vFlowPoint;
flat in vec4 vFlowColor;
flat in vec4 vFlowAxis;
flat in vec4 vFlowRing;
#elif MODE == 3
flat in float vBlend;
#endif
uniform sampler2D uBaseMap;
uniform sampler2D uTextureB;
uniform vec3 uLightDir;       // towards the light
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform sampler2D uCookie;
uniform float uAlpha;         // 0 opaque; 1: transparent materials keep the colour's alpha
uniform float uGlowThreshold;
uniform int uGlowPass;  // 1: the glow pass, only what is brighter than the threshold
// The decal is laid over its receivers here rather than in a pass of its own: the same
// blend over the clamped colour, without drawing the receivers again.
uniform sampler2D uDecalMap;
uniform vec4 uDecalColor;
uniform float uDecalFade;
#if COOKIE
in vec2 vCookieUv;
#endif
#if DECAL
in vec3 vDecalBox;
in vec2 vDecalUv;
#endif
#if VERTEX_LIGHT && MODE != 1
in float vDiffuse;
#endif
out vec4 oColor;

vec2 Flip(vec2 uv) { return vec2(uv.x, 1.0 - uv.y); }

void main() {
  vec4 base = vBase;
#if MODE == 3
  base *= mix(texture(uBaseMap, Flip(vUv)), texture(uTextureB, Flip(vUv)), clamp(vBlend, 0.0, 1.0));
#elif HAS_MAP
  base *= texture(uBaseMap, Flip(vUv));
#endif
  vec3 color = base.rgb;
#if MODE != 1
#if VERTEX_LIGHT
  float diffuse = max(gl_FrontFacing ? vDiffuse : -vDiffuse, 0.0);
#else
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  float diffuse = max(dot(n, uLightDir), 0.0);
#endif
  float cookie = 1.0;
#if COOKIE
  vec4 shade = texture(uCookie, vCookieUv);
  cookie = shade.r * shade.a;
#endif
  color = base.rgb * (uAmbient + uLightColor * diffuse * cookie);
#endif
  color += vEmission.rgb;
#if MODE == 2
  float s = dot(vFlowPoint, vFlowAxis.xyz) * vFlowRing.z - vFlowRing.w;
  float phase = fract(s * vFlowAxis.w - vFlowRing.x);
  float d = min(phase, 1.0 - phase);
  float ring = 1.0 - smoothstep(0.0, max(vFlowRing.y, 1e-3), d);
  color += vFlowColor.rgb * ring * vFlowColor.w;
#endif
  // 8-bit glow target: a quarter of the excess, so up to 4 above fits.
  vec4 glow = vec4(max(color - vec3(uGlowThreshold), vec3(0.0)) * 0.25, 1.0);
#if DECAL
  vec4 c = texture(uDecalMap, vDecalUv) * uDecalColor;
  c.a *= clamp(uDecalFade, 0.0, 1.0);
  if (vEmission.w > 0.5 && all(lessThanEqual(abs(vDecalBox), vec3(0.5))) && c.a > 0.002)
    color = mix(clamp(color, 0.0, 1.0), c.rgb, c.a);
#endif
  oColor = uGlowPass == 1 ? glow : vec4(color, mix(1.0, base.a, uAlpha));
}
)";

const char* kOutlineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec2 uPixel;   // 2 / viewport size: one pixel in clip units
uniform float uWidth;  // pixels
void main() {
  vec4 clip = uViewProj * (uModel * vec4(aPosition, 1.0));
  vec3 n = normalize(uNormalMatrix * aNormal);
  vec4 clipN = uViewProj * vec4(n, 0.0);
  vec2 dir = clipN.xy;
  float len = length(dir);
  if (len > 1e-5) clip.xy += dir / len * uPixel * uWidth * clip.w;
  gl_Position = clip;
}
)";

const char* kFlatFragment = R"(#version 330 core
uniform vec4 uColor;
out vec4 oColor;
void main() { oColor = uColor; }
)";

const char* kDecalVertex = R"(#version 330 core
invariant gl_Position;
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProj;
out vec3 vWorld;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  gl_Position = uViewProj * world;
}
)";

// A static batch receiving a decal: the batch's own world-space positions, so that every
// fragment lies at exactly the depth the opaque pass wrote; members not shown are dropped.
const char* kDecalBatchVertex = R"(#version 330 core
invariant gl_Position;
layout(location = 0) in vec3 aPosition;  // world space
layout(location = 3) in float aMember;
uniform mat4 uViewProj;
out vec3 vWorld;
void main() {
  vWorld = aPosition;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
  if (uMembers[2 * int(aMember + 0.5) + 1].w < 0.5) gl_Position = vec4(0.0, 0.0, 2.0, 1.0);
}
)";

const char* kDecalFragment = R"(#version 330 core
in vec3 vWorld;
uniform mat4 uWorldToDecal;  // to the unit box: -0.5..0.5 on each axis
uniform sampler2D uBaseMap;
uniform vec4 uBaseColor;
uniform vec4 uUvTransform;   // scale.xy, offset.xy
uniform float uFade;
out vec4 oColor;
void main() {
  vec3 p = (uWorldToDecal * vec4(vWorld, 1.0)).xyz;
  if (any(greaterThan(abs(p), vec3(0.5)))) discard;
  vec2 uv = (p.xy + 0.5) * uUvTransform.xy + uUvTransform.zw;
  vec4 c = texture(uBaseMap, vec2(uv.x, 1.0 - uv.y)) * uBaseColor;
  c.a *= clamp(uFade, 0.0, 1.0);
  if (c.a <= 0.002) discard;
  oColor = c;
}
)";

const char* kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* kSpriteFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uBaseMap;
uniform vec4 uTint;
out vec4 oColor;
void main() {
  vec4 c = texture(uBaseMap, vec2(vUv.x, 1.0 - vUv.y)) * vColor * uTint;
  if (c.a <= 0.002) discard;
  oColor = c;
}
)";

// Lines and sprites without a texture.
const char* kPlainSpriteFragment = R"(#version 330 core
in vec4 vColor;
uniform vec4 uTint;
out vec4 oColor;
void main() {
  vec4 c = vColor * uTint;
  if (c.a <= 0.002) discard;
  oColor = c;
}
)";

const char* kOverlayVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;  // bytes of 0xRRGGBBAA, little-endian: a, b, g, r
uniform vec2 uScreen;
out vec2 vUv;
COLOUR out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor.wzyx;
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// One program per kind of 2D run, so that no pixel pays for what its run does not do (a
// software rasteriser runs both sides of a branch): plain colour, a texture, and a texture
// printed as newspaper halftone. The renderer defines COLOUR as `flat` for runs whose
// triangles each have one colour (nothing to interpolate), else as nothing.
const char* kOverlayPlainFragment = R"(#version 330 core
COLOUR in vec4 vColor;
out vec4 oColor;
void main() {
  oColor = vColor;
}
)";

const char* kOverlayTextureFragment = R"(#version 330 core
in vec2 vUv;
COLOUR in vec4 vColor;
uniform sampler2D uTex0;
out vec4 oColor;
void main() {
  oColor = texture(uTex0, vUv) * vColor;
}
)";

// The coloured picture as it would show, printed in grey: dots on a 45-degree screen of
// 5-pixel cells, each dot as large as the picture is dark there, on a paper tone.
const char* kOverlayHalftoneFragment = R"(#version 330 core
in vec2 vUv;
COLOUR in vec4 vColor;
uniform sampler2D uTex0;
out vec4 oColor;
void main() {
  vec4 c = texture(uTex0, vUv) * vColor;
  float ink = 1.0 - dot(c.rgb, vec3(0.299, 0.587, 0.114));
  vec2 p = mat2(0.7071, -0.7071, 0.7071, 0.7071) * gl_FragCoord.xy / 5.0;
  float d = length(fract(p) - 0.5);
  float spot = 1.0 - smoothstep(-0.08, 0.08, d - 0.62 * sqrt(ink));
  vec3 grey = mix(vec3(0.86, 0.84, 0.79), vec3(0.16, 0.15, 0.14), spot);
  oColor = vec4(grey, c.a);
}
)";

// Screen tiles given in clip space (the glow is blurred and added only where something glows).
const char* kTileVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
out vec2 vUv;
void main() {
  vUv = aPosition * 0.5 + 0.5;
  gl_Position = vec4(aPosition, 0.0, 1.0);
}
)";

// A 2D blur in one pass: 13 bilinear taps on two rings, the outer one wide for a soft halo.
const char* kBlurFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uStep;  // one texel
out vec4 oColor;
const vec2 kInner[6] = vec2[6](vec2(1.5, 0.0), vec2(0.75, 1.299), vec2(-0.75, 1.299),
                               vec2(-1.5, 0.0), vec2(-0.75, -1.299), vec2(0.75, -1.299));
const vec2 kOuter[6] = vec2[6](vec2(0.0, -4.5), vec2(3.897, -2.25), vec2(3.897, 2.25),
                               vec2(0.0, 4.5), vec2(-3.897, 2.25), vec2(-3.897, -2.25));
void main() {
  vec3 c = texture(uSource, vUv).rgb * 0.16;
  for (int i = 0; i < 6; ++i) {
    c += texture(uSource, vUv + kInner[i] * uStep).rgb * 0.09;
    c += texture(uSource, vUv + kOuter[i] * uStep).rgb * 0.05;
  }
  oColor = vec4(c, 1.0);
}
)";

// The glow, added onto the finished scene.
const char* kCompositeFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uBloom;
uniform float uBloomIntensity;
out vec4 oColor;
void main() { oColor = vec4(texture(uBloom, vUv).rgb * (4.0 * uBloomIntensity), 1.0); }
)";

}  // namespace engine::platform::glsl
