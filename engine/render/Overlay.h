// Drawers of screen-space content (the interface) that the renderer calls after the 3D cameras each frame.
#pragma once

#include <functional>

namespace engine {

class SpriteBatch;

class Overlay {
public:
    // Called once per rendered frame, before the cameras draw, with the frame's batch and the target's size in
    // pixels; the batch is drawn over every camera. It may add quads and read component state; it must not
    // create or destroy objects.
    using Drawer = std::function<void(SpriteBatch& batch, int width, int height)>;

    // Returns an id for Remove. Drawers run in the order they were added (quads sort by their own order).
    static int Add(Drawer drawer);
    static void Remove(int id);
    // Runs every drawer; the renderer calls this.
    static void DrawAll(SpriteBatch& batch, int width, int height);
    [[nodiscard]] static int Count();
};

}  // namespace engine
