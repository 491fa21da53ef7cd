// Screen-space textured quads drawn over the 3D cameras: the drawing seam of the interface widgets.
//
// How to use it: register an overlay with `Overlay::Add([](SpriteBatch& batch, int w, int h) { ... })` (see
// Overlay.h); each frame the renderer calls each overlay with its batch and, after every camera has drawn,
// draws what was added, sorted by `order` (lower first; equal orders keep the order they were added in; quads
// that do not overlap may be drawn in another order, which changes no pixel, so that those sharing a texture
// share a draw call).
// Coordinates are pixels of the render target with (0, 0) at the bottom left and y growing upwards, the same
// screen space touches are reported in (Input). A quad is an axis-aligned rectangle (`SpriteQuad::rect`: x, y
// of its bottom-left corner, width, height) or four free corners (`SpriteQuad::SetCorners`, for rotated images
// such as the steering wheel) or four full vertices with their own uv and colour (`SpriteQuad::SetVertices`,
// for radial fills and gradients; drawn as the triangles 0-1-2 and 2-3-0); `uv` picks part of the texture (u0, v0, u1, v1; v = 0 is the top row of the
// image, shown at the top of the quad); `color` multiplies the texture; a null texture draws the plain colour;
// `clip` (x, y, width, height in the same pixels, width 0 = none) cuts the quad to a rectangle. Text is quads
// on a glyph atlas Texture the caller fills with Texture::WriteRegion. Nothing is drawn until the renderer
// flushes. A quad that is fully transparent (alpha 0 in every corner) is not kept: drawn, it would change nothing.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Color.h"

namespace engine {

class Texture;

struct SpriteVertex {
    glm::vec2 position{0.0f};  // pixels, origin bottom left
    glm::vec2 uv{0.0f};        // v = 0 is the image's top row
    Color color = Color::White();
};

struct SpriteQuad {
    glm::vec4 rect{0, 0, 0, 0};   // x, y (bottom-left corner), width, height in pixels; ignored when corners are set
    glm::vec4 uv{0, 0, 1, 1};     // u0, v0, u1, v1
    Color color = Color::White();
    std::shared_ptr<Texture> texture;  // null: untextured
    int order = 0;
    glm::vec4 clip{0, 0, 0, 0};   // x, y, width, height; width 0 means unclipped

    // Free corners as seen on screen: top-left, top-right, bottom-right, bottom-left (of the uv rectangle).
    void SetCorners(const glm::vec2& topLeft, const glm::vec2& topRight, const glm::vec2& bottomRight,
                    const glm::vec2& bottomLeft);
    [[nodiscard]] bool HasCorners() const { return hasCorners; }
    [[nodiscard]] const std::array<glm::vec2, 4>& GetCorners() const { return corners; }
    // Full vertices in any order around the quad; `rect`, `uv` and `color` are then ignored.
    void SetVertices(const std::array<SpriteVertex, 4>& quadVertices);
    [[nodiscard]] bool HasVertices() const { return hasVertices; }
    [[nodiscard]] const std::array<SpriteVertex, 4>& GetVertices() const { return vertices; }

private:
    std::array<glm::vec2, 4> corners{};
    std::array<SpriteVertex, 4> vertices{};
    bool hasCorners = false;
    bool hasVertices = false;
};

class SpriteBatch {
public:
    SpriteBatch();
    ~SpriteBatch();
    SpriteBatch(const SpriteBatch&) = delete;
    SpriteBatch& operator=(const SpriteBatch&) = delete;

    // Keeps the quad for the next flush, unless it is fully transparent.
    void Add(const SpriteQuad& quad);
    // The plain rectangle most widgets need.
    void AddRect(const glm::vec4& rect, const Color& color, std::shared_ptr<Texture> texture = nullptr, int order = 0,
                 const glm::vec4& uv = {0, 0, 1, 1});

    [[nodiscard]] int GetQuadCount() const { return static_cast<int>(quads.size()); }
    [[nodiscard]] const std::vector<SpriteQuad>& GetQuads() const { return quads; }
    void Clear();

    // Writes the nearest depth, and no colour, under every unclipped quad that will cover its pixels at full
    // opacity (opaque colour in every corner, no texture or one opaque wherever the quad samples it), within
    // the bound framebuffer's scissor. 3D drawn after it with a depth test then skips the pixels the batch will
    // paint over anyway. Returns the number of such quads. The batch keeps its quads for Flush.
    int DrawOccluders(int width, int height);

    // Draws every quad into the bound framebuffer of `width` × `height` pixels and clears the batch. Returns the
    // number of draw calls (one per run of quads sharing texture, clip and whether they are opaque). Needs a
    // current GL context.
    int Flush(int width, int height);

private:
    void CreateGpuObjects();
    // Puts the quads in drawing order, makes their vertices and uploads them, once between changes.
    void Prepare();
    [[nodiscard]] static bool CoversOpaquely(const SpriteQuad& quad);

    std::vector<SpriteQuad> quads;
    std::vector<size_t> sorted;  // quad indices in drawing order
    std::vector<bool> opaque;    // in drawing order: the quad covers its pixels at full opacity
    bool prepared = false;
    struct Vertex {
        float x, y, u, v;
        unsigned char r, g, b, a;
    };
    std::vector<Vertex> vertices;
    unsigned program = 0, occluderProgram = 0, vao = 0, vbo = 0, ibo = 0;
    int projectionLocation = -1, samplerLocation = -1, occluderProjectionLocation = -1;
    unsigned long long generation = 0;
    int indexCapacity = 0;
    std::shared_ptr<Texture> white;
};

}  // namespace engine
