// Which GL context the GPU copies of shared assets (textures, meshes) belong to.
#pragma once

namespace engine {

// Shared assets outlive contexts (tests and tools open several in turn), so each GPU copy remembers the
// generation it was made in and is re-made, never deleted, when a newer context is current.
class GpuGeneration {
public:
    [[nodiscard]] static unsigned long long Current();
    // Called by the renderer when it starts on a fresh context.
    static void Advance();
};

}  // namespace engine
