// The quads interface graphics build each frame, in screen pixels (origin bottom left), before the renderer
// turns them into its sprite batch.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Color.h"

namespace engine {

class Texture;
class GlyphAtlas;

struct UiVertex {
    glm::vec2 position{0.0f};  // screen pixels, origin bottom left
    // Texture coordinates, v = 0 at the image's top row; for atlas quads, atlas pixels (the atlas may still grow
    // while the frame's labels are built, so fractions are taken when drawing).
    glm::vec2 uv{0.0f};
    Color color = Color::White();
};

// Vertices in the order bottom-left, top-left, top-right, bottom-right; drawn as two triangles (0,1,2), (2,3,0).
// A triangle repeats its last vertex. Textured by `texture`, by `atlas` (text), or plain when both are null.
struct UiQuad {
    std::array<UiVertex, 4> vertices;
    std::shared_ptr<Texture> texture;
    const GlyphAtlas* atlas = nullptr;
    glm::vec4 clip{0.0f};  // x, y, width, height in screen pixels that the quad is cut to; width 0: uncut
};

struct UiMesh {
    std::vector<UiQuad> quads;
};

}  // namespace engine
