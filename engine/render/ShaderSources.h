// GLSL ES 3.00 sources of the renderer's programs (internal to the render module).
#pragma once

namespace engine::shaders {

// Meshes are drawn instanced: per instance a model matrix (locations 3-6) and a tint (location 7).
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
uniform mat4 uShadowMatrix;
uniform vec3 uCameraPosition;
uniform vec4 uUvTransform;
out vec3 vNormal;
out vec2 vUv;
out vec4 vTint;
out vec3 vShadowCoord;
out vec3 vWorld;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    mat3 m = mat3(model);
    // The cofactor matrix is the inverse transpose up to scale: right for non-uniformly scaled boxes.
    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    vNormal = cofactor * aNormal;
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    vTint = aTint;
    vShadowCoord = (uShadowMatrix * world).xyz;
    vWorld = world.xyz - uCameraPosition;
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kLitFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 vNormal;
in vec2 vUv;
in vec4 vTint;
in vec3 vShadowCoord;
in vec3 vWorld;
uniform sampler2D uMainTex;
uniform sampler2DShadow uShadowMap;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform float uShadowStrength;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;
void main() {
    vec4 albedo = texture(uMainTex, vUv) * vTint;
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float ndl = max(dot(n, uLightDirection), 0.0);
    float lit = 1.0;
    if (ndl > 0.0 && all(greaterThan(vShadowCoord, vec3(0.0))) && all(lessThan(vShadowCoord, vec3(1.0)))) {
        // One tap of the hardware 2x2 comparison filter: soft enough at this resolution, and cheap.
        lit = texture(uShadowMap, vShadowCoord);
    }
    lit = mix(1.0, lit, uShadowStrength);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 color = albedo.rgb * (ambient + uLightColor * (ndl * lit));
    float fog = clamp((length(vWorld) - uFogRange.x) * uFogRange.y, 0.0, 1.0);
    fragColor = vec4(mix(color, uFogColor, fog), albedo.a);
}
)";

inline constexpr const char* kUnlitFragment = R"(#version 300 es
precision mediump float;
in vec3 vNormal;
in vec2 vUv;
in vec4 vTint;
in vec3 vShadowCoord;
in vec3 vWorld;
uniform sampler2D uMainTex;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;
void main() {
    vec4 albedo = texture(uMainTex, vUv) * vTint;
    float fog = clamp((length(vWorld) - uFogRange.x) * uFogRange.y, 0.0, 1.0);
    fragColor = vec4(mix(albedo.rgb, uFogColor, fog), albedo.a);
}
)";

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

inline constexpr const char* kShadowFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// The sky: a full-screen triangle at the far plane, drawn after opaque geometry so only uncovered pixels pay.
inline constexpr const char* kSkyVertex = R"(#version 300 es
uniform mat4 uInverseViewProjection;
out vec3 vDirection;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vec4 near = uInverseViewProjection * vec4(p, -1.0, 1.0);
    vDirection = far.xyz / far.w - near.xyz / near.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(#version 300 es
precision mediump float;
in vec3 vDirection;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyGround;
out vec4 fragColor;
void main() {
    float y = normalize(vDirection).y;
    vec3 color = y > 0.0 ? mix(uSkyHorizon, uSkyTop, sqrt(y)) : mix(uSkyHorizon, uSkyGround, sqrt(-y));
    fragColor = vec4(color, 1.0);
}
)";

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

}  // namespace engine::shaders
