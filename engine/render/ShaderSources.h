// GLSL ES 3.00 sources of the renderer's programs (internal to the render module).
#pragma once

namespace engine::shaders {

// Meshes are drawn instanced: per instance a model matrix (locations 3-6) and a tint (location 7). Lighting
// and fog are worked out per vertex (the low-poly look has flat faces; the ground is a grid), so the
// per-pixel work that software GL pays for stays at one texture read, one shadow test and a few multiplies.
inline constexpr const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aTint;
uniform mat4 uViewProjection;
uniform mat4 uShadowNear;  // world to the near and far shadow cascades: -1..1 where a cascade covers a point
uniform mat4 uShadowFar;
uniform vec3 uCameraPosition;
uniform vec4 uUvTransform;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec2 uFogRange;
uniform float uLit;
out vec4 vAmbient;  // tint × ambient light, and the tint's alpha
out vec4 vDirect;   // tint × sunlight on this surface, and the fog amount
out vec2 vUv;
out vec3 vShadowNear;
out vec3 vShadowFar;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    mat3 m = mat3(model);
    // The cofactor matrix is the inverse transpose up to scale: right for non-uniformly scaled boxes.
    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    vec3 n = normalize(cofactor * aNormal);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    float ndl = max(dot(n, uLightDirection), 0.0);
    // Unlit surfaces keep their colour: ambient 1, no sunlight.
    vAmbient = vec4(aTint.rgb * mix(vec3(1.0), ambient, uLit), aTint.a);
    float fog = clamp((distance(world.xyz, uCameraPosition) - uFogRange.x) * uFogRange.y, 0.0, 1.0);
    vDirect = vec4(aTint.rgb * uLightColor * (ndl * uLit), fog);
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    vShadowNear = (uShadowNear * world).xyz;
    vShadowFar = (uShadowFar * world).xyz;
    gl_Position = uViewProjection * world;
}
)";

// The shadow scales only the sunlight, so ambient light remains in full shadow, and fog goes on
// last. `near` is 1 when the largest absolute near coordinate is at most 1: (0.5, -0.2, 0.1) picks
// the near cascade, centred at x 0.25 of the map, while 1.5 on any axis picks the far one, centred
// at 0.75. With an x scale of 0.25, a cascade x of 0.5 lands at 0.375 or 0.875. Outside both,
// `inside` is 0 and cancels the lookup's result. GLSL ES gives sampler2DShadow no default
// precision, so the shader must declare one.
inline constexpr const char* kLitFragment = R"(#version 300 es
precision mediump float;
precision highp sampler2DShadow;
in vec4 vAmbient;
in vec4 vDirect;
in vec2 vUv;
in highp vec3 vShadowNear;
in highp vec3 vShadowFar;
uniform sampler2D uMainTex;
uniform sampler2DShadow uShadowMap;  // the near cascade on its left half, the far one on its right
uniform highp vec3 uShadowScale;     // from a cascade's -1..1 to its half of the map
uniform float uShadowStrength;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
#ifdef TEXTURED
    vec4 albedo = texture(uMainTex, vUv);
#else
    vec4 albedo = vec4(1.0);  // untextured materials skip the texture read, the costliest step on software GL
#endif
    // Branch-free, as software GL runs both sides of a branch anyway, and one lookup: the near cascade where it
    // covers the point, else the far one; outside both nothing is shadowed.
#ifdef UNSHADOWED
    float lit = 1.0;  // a wide surface that nothing casts on saves its per-pixel shadow test
#else
    highp vec3 n = abs(vShadowNear);
    float near = step(max(max(n.x, n.y), n.z), 1.0);
    highp vec3 cascade = mix(vShadowFar, vShadowNear, near);
    highp vec3 a = abs(cascade);
    float inside = step(max(max(a.x, a.y), a.z), 1.0);
    highp vec3 coord = cascade * uShadowScale + vec3(0.75 - 0.5 * near, 0.5, 0.5);
    float lit = mix(1.0, texture(uShadowMap, coord), uShadowStrength * inside);
#endif
    vec3 color = albedo.rgb * (vAmbient.rgb + vDirect.rgb * lit);
    fragColor = vec4(mix(color, uFogColor, vDirect.a), albedo.a * vAmbient.a);
}
)";

// Pairs with kMeshVertex, whose uLit of 0 makes vAmbient the bare tint. Only the alpha of vDirect
// is read, for the fog amount. Fog changes the colour but not the alpha, so a transparent surface
// keeps its opacity at a distance.
inline constexpr const char* kUnlitFragment = R"(#version 300 es
precision mediump float;
in vec4 vAmbient;
in vec4 vDirect;
in vec2 vUv;
uniform sampler2D uMainTex;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
#ifdef TEXTURED
    vec4 albedo = texture(uMainTex, vUv);
#else
    vec4 albedo = vec4(1.0);
#endif
    fragColor = vec4(mix(albedo.rgb * vAmbient.rgb, uFogColor, vDirect.a), albedo.a * vAmbient.a);
}
)";

// The attribute locations match kMeshVertex (position at 0, model columns at 3 to 6), so one
// vertex and instance layout serves both passes. Normals, texture coordinates and tint are not
// read; changing a location here means changing it there too.
inline constexpr const char* kShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0));
}
)";

// The rasteriser writes depth by itself, so an empty main is enough for a depth-only pass.
inline constexpr const char* kShadowFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// The sky: a strip of kSkyRows bands across the viewport at the far plane, drawn after opaque geometry so only
// uncovered pixels pay. The gradient is worked out per vertex, leaving the pixels one interpolated colour.
inline constexpr int kSkyRows = 24;
// Needs no vertex buffer: even vertex numbers lie on the left edge, odd ones on the right, and
// each pair starts a new row. With 24 rows, vertex 5 is at x 1 and y 2 / 24 * 2 - 1, about -0.83;
// closing the last row takes 50 vertices, drawn as a strip. Each view direction runs from the near
// plane to the far plane, which also holds for an orthographic camera. The square root makes the
// gradient change fastest at the horizon: a y of 0.25 is already halfway to the top colour. z = w
// puts the sky at depth 1, so the depth test must let equal values pass over a buffer cleared to
// 1.
inline constexpr const char* kSkyVertex = R"(#version 300 es
uniform mat4 uInverseViewProjection;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyGround;
uniform float uRows;
out vec3 vColor;
void main() {
    vec2 p = vec2(float(gl_VertexID & 1) * 2.0 - 1.0, float(gl_VertexID >> 1) / uRows * 2.0 - 1.0);
    vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vec4 near = uInverseViewProjection * vec4(p, -1.0, 1.0);
    float y = normalize(far.xyz / far.w - near.xyz / near.w).y;
    vColor = y > 0.0 ? mix(uSkyHorizon, uSkyTop, sqrt(y)) : mix(uSkyHorizon, uSkyGround, sqrt(-y));
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Alpha is fixed at 1, so the sky stays opaque even where blending is on.
inline constexpr const char* kSkyFragment = R"(#version 300 es
precision mediump float;
in vec3 vColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor, 1.0);
}
)";

// Positions are in the units of uScreen with the origin at the bottom left, as y is not flipped:
// on an 800 by 600 screen, (400, 150) becomes (0, -0.5). The constant z of 0 puts all sprites at
// one depth, so their order on screen comes from draw order.
inline constexpr const char* kSpriteVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The vertex colour multiplies alpha as well as colour: 0.5 on a texel of alpha 0.5 gives 0.25.
// There is no untextured variant, so a plain coloured quad needs a white texel, which leaves the
// vertex colour unchanged.
inline constexpr const char* kSpriteFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

// Depth only: what the colour would be does not matter, so nothing is sampled.
inline constexpr const char* kSpriteOccluderFragment = R"(#version 300 es
precision mediump float;
out vec4 fragColor;
void main() {
    fragColor = vec4(0.0);
}
)";

}  // namespace engine::shaders
