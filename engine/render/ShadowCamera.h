// The sun's shadow camera: an orthographic box along the light, fitted each frame to the shadow casters that
// can darken what the viewer sees, and snapped to whole texels so that shadow edges hold still.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Bounds.h"

namespace engine {

struct ShadowCamera {
    glm::mat4 viewProjection{1.0f};  // world to the shadow map's clip space
    glm::vec2 texelSize{0.0f};       // world units per map texel across the light (its x and y)

    // `viewVolume`: what the viewer sees within the shadow distance (Camera::GetViewVolumeCorners); `scene`:
    // the box around everything drawn; `casters`: the world boxes of the shadow casters; `lightDirection`:
    // where the light shines. Every box must be finite. Empty when no caster can shadow anything the viewer
    // sees.
    [[nodiscard]] static std::optional<ShadowCamera> Fit(const std::array<glm::vec3, 8>& viewVolume, const Bounds& scene,
                                                         const std::vector<Bounds>& casters,
                                                         const glm::vec3& lightDirection, int mapSize);

    // The light's orientation the box is measured in: it depends on the light alone, so the texel grid stays
    // fixed in the world while the viewer moves.
    [[nodiscard]] static glm::mat4 LightOrientation(const glm::vec3& lightDirection);
};

}  // namespace engine
