#include "engine/platform/GlShaders.h"

namespace engine::platform::glsl {

const char* kMeshVertex = R"(#version 330 core
invariant gl_Position;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
out vec3 vWorld;
out vec3 vObject;
out vec3 vNormal;
out vec2 vUv;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vObject = aPosition;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv;
  gl_Position = uViewProj * world;
}
)";

const char* kMeshFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vObject;
in vec3 vNormal;
in vec2 vUv;
uniform int uMode;            // 0 lit, 1 unlit, 2 flow, 3 blend of two textures
uniform vec4 uBaseColor;
uniform vec4 uEmission;
uniform sampler2D uBaseMap;
uniform sampler2D uTextureB;
uniform float uBlend;
uniform vec3 uLightDir;       // towards the light
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uHasCookie;
uniform sampler2D uCookie;
uniform vec3 uCookieRight;
uniform vec3 uCookieUp;
uniform vec4 uCookieTransform;  // 1/size.x, 1/size.y, offset.x, offset.y
uniform float uTime;
uniform vec4 uFlowColor;
uniform vec4 uFlowParams;     // direction, speed, frequency, width
uniform vec4 uFlowParams2;    // intensity, use world axis, world scale, offset
uniform vec3 uObjectFlowAxis;
uniform vec3 uWorldFlowAxis;
uniform float uAlpha;         // 1 opaque; transparent materials use the colour's alpha
out vec4 oColor;

vec2 Flip(vec2 uv) { return vec2(uv.x, 1.0 - uv.y); }

void main() {
  vec4 base = uBaseColor;
  if (uMode == 3) {
    base *= mix(texture(uBaseMap, Flip(vUv)), texture(uTextureB, Flip(vUv)), clamp(uBlend, 0.0, 1.0));
  } else {
    base *= texture(uBaseMap, Flip(vUv));
  }
  vec3 color = base.rgb;
  if (uMode != 1) {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float diffuse = max(dot(n, uLightDir), 0.0);
    float cookie = 1.0;
    if (uHasCookie == 1) {
      vec2 cuv = vec2(dot(vWorld, uCookieRight), dot(vWorld, uCookieUp)) * uCookieTransform.xy + uCookieTransform.zw;
      vec4 c = texture(uCookie, cuv);
      cookie = c.r * c.a;
    }
    color = base.rgb * (uAmbient + uLightColor * diffuse * cookie);
  }
  color += uEmission.rgb;
  if (uMode == 2) {
    float s = uFlowParams2.y > 0.5 ? dot(vWorld, uWorldFlowAxis) * uFlowParams2.z - uFlowParams2.w
                                   : dot(vObject, uObjectFlowAxis);
    float phase = fract(s * uFlowParams.z - uTime * uFlowParams.y * uFlowParams.x);
    float d = min(phase, 1.0 - phase);
    float ring = 1.0 - smoothstep(0.0, max(uFlowParams.w, 1e-3), d);
    color += uFlowColor.rgb * ring * uFlowParams2.x;
  }
  oColor = vec4(color, mix(1.0, base.a, uAlpha));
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

const char* kOverlayVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;  // bytes of 0xRRGGBBAA, little-endian: a, b, g, r
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor.wzyx;
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

const char* kOverlayFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 oColor;
void main() { oColor = texture(uTexture, vUv) * vColor; }
)";

const char* kFullscreenVertex = R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Keeps what is brighter than the threshold, averaging a 4x4 block of the source.
const char* kBrightFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uTexel;  // one source texel
uniform float uThreshold;
out vec4 oColor;
void main() {
  vec3 sum = vec3(0.0);
  for (int y = -1; y <= 1; y += 2)
    for (int x = -1; x <= 1; x += 2) {
      vec3 c = texture(uSource, vUv + vec2(x, y) * uTexel).rgb;
      float b = max(c.r, max(c.g, c.b));
      sum += c * (max(b - uThreshold, 0.0) / max(b, 1e-4));
    }
  oColor = vec4(sum * 0.25, 1.0);
}
)";

const char* kBlurFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uStep;  // texel step along the blur direction
out vec4 oColor;
void main() {
  // 9 taps folded into 5 bilinear reads.
  vec3 c = texture(uSource, vUv).rgb * 0.2270270270;
  c += texture(uSource, vUv + uStep * 1.3846153846).rgb * 0.3162162162;
  c += texture(uSource, vUv - uStep * 1.3846153846).rgb * 0.3162162162;
  c += texture(uSource, vUv + uStep * 3.2307692308).rgb * 0.0702702703;
  c += texture(uSource, vUv - uStep * 3.2307692308).rgb * 0.0702702703;
  oColor = vec4(c, 1.0);
}
)";

const char* kCompositeFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
uniform sampler2D uBloom;
uniform sampler2D uBloomWide;
uniform float uBloomIntensity;
out vec4 oColor;
void main() {
  vec3 c = texture(uScene, vUv).rgb;
  vec3 glow = texture(uBloom, vUv).rgb + texture(uBloomWide, vUv).rgb;
  c += glow * uBloomIntensity;
  oColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

}  // namespace engine::platform::glsl
