// Draws every root canvas over the 3D view through the renderer's overlay batch: canvases in sorting order,
// each graphic's quads in draw order, glyph atlases copied into textures when they change.
#pragma once

namespace engine {

class SpriteBatch;

class UiOverlay {
public:
    // Adds the interface to the renderer's overlays once; later calls do nothing.
    static void Install();
    // Lays out every root canvas for a target of width × height pixels and adds its quads to the batch.
    static void Draw(SpriteBatch& batch, int width, int height);
    // Quads added by the last Draw (for measurements and tests).
    [[nodiscard]] static int GetLastQuadCount();
};

}  // namespace engine
