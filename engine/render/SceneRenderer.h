// Draws the loaded scenes: two shadow cascades from the directional light (drawn again only when a caster, the
// light or the view moved), every camera in depth order into its viewport (frustum-culled, instanced batches by
// mesh and material, then sprites and transparent surfaces, then the sky; pixels that opaque overlay quads will
// cover are left out), and finally the screen-space overlays (the interface).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/render/Bounds.h"
#include "engine/render/SpriteBatch.h"

namespace engine {

class Camera;
class Light;
class Material;
class Mesh;
class Renderer;
class RenderSettings;
class Scene;
class Shader;

struct RenderTarget {
    unsigned framebuffer = 0;  // 0: the window
    int width = 0;
    int height = 0;
};

// What the last frame cost.
struct RenderStats {
    int drawCalls = 0;         // every draw call of the frame: shadow, cameras, sky, overlays
    int shadowDrawCalls = 0;
    int overlayDrawCalls = 0;
    int overlayOccluders = 0;  // opaque overlay quads the cameras left undrawn beneath (counted once)
    int triangles = 0;         // drawn by the cameras (not the shadow pass)
    int visibleRenderers = 0;  // drawn renderer slots (one per material slot), summed over cameras
    int culledRenderers = 0;   // slots outside a camera's view, summed over cameras
    int cameras = 0;
};

class SceneRenderer {
public:
    // Needs a current GL ES 3.0 context; GPU copies of shared assets made for an earlier context are re-made.
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // One frame into the target. Scenes are in frame order (persistent first, active last).
    void Render(const std::vector<Scene*>& scenes, const RenderTarget& target);
    [[nodiscard]] const RenderStats& GetStats() const { return stats; }

    // Resolution in texels of each of the two square shadow cascades; changes apply from the next frame. Fitted
    // to the casters in sight, 512 already gives the car sub-centimetre texels; the shadow pass clears and fills
    // every texel, which software GL pays for per frame.
    int shadowMapSize = 512;

    // The cameras skip the pixels that opaque overlay quads (an opaque panel, say) will cover: software GL then
    // shades none of the 3D a full-screen popup hides. Off draws everything, for comparison.
    bool occludeUnderOverlay = true;

private:
    struct Item;
    struct Batch;
    void CreateGpuObjects();
    void Gather(const std::vector<Scene*>& scenes);
    void CreateShadowTexture();
    // Fits and draws both cascades; sets shadowsOn false when no caster can shadow what the viewer sees.
    void RenderShadowMap(const Camera& viewer, const RenderTarget& target);
    void DrawShadowCasters(const glm::mat4& lightViewProjection);
    void RenderCamera(Camera& camera, const RenderTarget& target);
    void DrawBatches(const std::vector<Batch>& batches, bool shadowPass);
    void SetFrameUniforms(Shader& shader, bool textured, const Camera& camera, const RenderTarget& target);

    RenderStats stats;
    SpriteBatch overlayBatch;
    std::vector<Item> items;
    std::vector<Batch> batches;
    std::vector<float> instanceData;
    std::vector<unsigned> visible;
    std::vector<Bounds> casterBounds;
    Light* light = nullptr;
    RenderSettings* settings = nullptr;
    std::vector<Camera*> cameras;
    // World to each cascade's coordinates, -1..1 where it covers a point (the lit shader's uShadowNear, uShadowFar).
    static constexpr int kShadowCascades = 2;
    std::array<glm::mat4, kShadowCascades> shadowMatrices{};
    bool shadowsOn = false;
    // What the shadow map holds: each cascade's matrix and every caster's geometry and place. A frame that would
    // draw the same leaves the map as it is.
    std::vector<std::uint64_t> shadowContent, drawnShadowContent;

    unsigned long long generation = 0;
    unsigned shadowProgram = 0, skyProgram = 0;
    int shadowMatrixLocation = -1;
    unsigned shadowFramebuffer = 0, shadowTexture = 0;
    int shadowTextureSize = 0;
    unsigned instanceBuffer = 0;
    size_t instanceCapacity = 0;
    unsigned emptyVertexArray = 0;
    std::shared_ptr<class Texture> white;
};

}  // namespace engine
