// The frame's passes: gather, shadow map, cameras, overlays.
#include "engine/render/SceneRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/GpuGeneration.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Overlay.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShadowCamera.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Draws a frame in a fixed order. Gather flattens the scenes into items, one per drawable
// sub-mesh; the shadow map is redrawn only when its content key changes; each camera then culls,
// sorts and batches the items for instanced drawing, and the overlay batch is flushed last. The
// items serve the whole frame, while visible, batches and instanceData are scratch that each pass
// refills, so one pass must finish drawing before the next begins. Items and batches borrow raw
// pointers, so the scene's objects must outlive the Render call.
constexpr int kFloatsPerInstance = 20;  // model matrix and tint

// The near shadow cascade covers this share of the shadow distance: there the car and what it parks beside
// fill the picture and want the finest texels.
constexpr float kNearCascadeShare = 0.25f;

// The lit shader reads a cascade as -1..1 across the part where its 2×2 filter stays on the cascade's own half
// of the map: all but half a texel at each edge. This is that part's share of the cascade's clip space.
float FilteredReach(int mapSize) { return 1.0f - 1.0f / static_cast<float>(std::max(1, mapSize)); }

// Sends every point outside a cascade's -1..1: the matrix of a cascade that is left out.
const glm::mat4 kNoCascade(glm::vec4(0.0f), glm::vec4(0.0f), glm::vec4(0.0f), glm::vec4(2.0f, 2.0f, 2.0f, 1.0f));

// Created on the first call and shared from then on. Gather uses it for an empty material slot,
// and its shader for a material that has none.
const std::shared_ptr<Material>& FallbackMaterial() {
    static const std::shared_ptr<Material> material = std::make_shared<Material>();
    return material;
}

glm::vec3 Rgb(const Color& c, float scale = 1.0f) { return glm::vec3(c.r, c.g, c.b) * scale; }

}  // namespace

// One renderer's drawable slot this frame: a sub-mesh with its material.
struct SceneRenderer::Item {
    // Borrowed, like the material and shader below: the item does not keep them alive.
    Mesh* mesh = nullptr;
    int subMesh = 0;
    Material* material = nullptr;
    Shader* shader = nullptr;
    bool textured = false;  // the material has a main texture: the shader's textured variant
    glm::mat4 matrix{1.0f};
    Color tint;
    // World box of the whole mesh, not of the sub-mesh, so all slots of one renderer pass or fail
    // culling together.
    Bounds bounds;
    bool castShadows = true;
    // Set for a sprite whatever its material's render mode says.
    bool transparent = false;
    int sortingOrder = 0;
};

// Consecutive items drawn with one instanced call.
struct SceneRenderer::Batch {
    Mesh* mesh;
    int subMesh;
    Material* material;
    Shader* shader;
    bool textured;
    bool transparent;
    // Counted in instances, not floats: with 60 floats already in instanceData, the next batch
    // starts at instance 3.
    size_t firstInstance;
    int instanceCount;
    float largest = 0.0f;  // the widest extent among its instances
};

// The generation advances first, so that CreateGpuObjects records the new value. A SceneRenderer
// still holding an older value rebuilds its objects on its next Render and deletes nothing when
// destroyed.
SceneRenderer::SceneRenderer() : white(Texture::Solid(255, 255, 255)) {
    GpuGeneration::Advance();
    CreateGpuObjects();
}

SceneRenderer::~SceneRenderer() {
    // Handles of an older generation are dropped without delete calls, since the same numbers may
    // name other objects by now.
    if (generation != GpuGeneration::Current()) return;
    glDeleteProgram(shadowProgram);
    glDeleteProgram(skyProgram);
    glDeleteFramebuffers(1, &shadowFramebuffer);
    glDeleteTextures(1, &shadowTexture);
    glDeleteBuffers(1, &instanceBuffer);
    glDeleteVertexArrays(1, &emptyVertexArray);
}

// Makes every handle afresh and overwrites the old ones without deleting them, because it runs
// only at construction or after the generation has moved on. The shadow texture gets just a name
// here; its storage comes from CreateShadowTexture.
void SceneRenderer::CreateGpuObjects() {
    generation = GpuGeneration::Current();
    shadowProgram = Shader::Build(shaders::kShadowVertex, shaders::kShadowFragment, "ShadowCaster");
    shadowMatrixLocation = glGetUniformLocation(shadowProgram, "uLightViewProjection");
    skyProgram = Shader::Build(shaders::kSkyVertex, shaders::kSkyFragment, "Sky");
    glGenBuffers(1, &instanceBuffer);
    glGenVertexArrays(1, &emptyVertexArray);
    glGenFramebuffers(1, &shadowFramebuffer);
    glGenTextures(1, &shadowTexture);
    // Zero never equals the wanted size, which is at least 64, so the next shadow pass allocates
    // the texture. The cleared key and zero capacity likewise forget what the old objects held.
    shadowTextureSize = 0;
    drawnShadowContent.clear();
    instanceCapacity = 0;
}

// Rebuilds the frame's lists from nothing. The order of the scenes matters, as a later scene's
// light and settings replace an earlier one's, while cameras and items add up over all scenes.
void SceneRenderer::Gather(const std::vector<Scene*>& scenes) {
    items.clear();
    cameras.clear();
    light = nullptr;
    settings = nullptr;
    for (Scene* scene : scenes) {
        for (Camera* camera : scene->FindObjectsOfType<Camera>()) cameras.push_back(camera);
        // The last enabled light and environment win: the active scene's (last) over the persistent one's, and
        // within a scene the latest made, so a level laid into a scene brings its own sun and sky.
        if (const std::vector<Light*> lights = scene->FindObjectsOfType<Light>(); !lights.empty()) light = lights.back();
        if (const std::vector<RenderSettings*> found = scene->FindObjectsOfType<RenderSettings>(); !found.empty()) {
            settings = found.back();
        }
        for (Renderer* renderer : scene->FindObjectsOfType<Renderer>()) {
            std::shared_ptr<Mesh> mesh = renderer->GetDrawMesh();
            if (!mesh || mesh->GetIndices().empty()) continue;
            auto* sprite = dynamic_cast<SpriteRenderer*>(renderer);
            const glm::mat4 matrix = renderer->GetDrawMatrix();
            const Bounds bounds = mesh->GetBounds().Transformed(matrix);
            const auto& subMeshes = mesh->GetSubMeshes();
            for (size_t slot = 0; slot < subMeshes.size(); ++slot) {
                if (subMeshes[slot].indexCount == 0) continue;
                std::shared_ptr<Material> material;
                // A sprite supplies its own material. Other renderers clamp the slot to their last
                // material, so three sub-meshes with two materials use 0, 1 and 1.
                if (sprite) material = sprite->GetSpriteMaterial();
                else if (!renderer->materials.empty()) material = renderer->materials[std::min(slot, renderer->materials.size() - 1)];
                if (!material) material = FallbackMaterial();
                Shader* shader = material->GetShader() ? material->GetShader().get() : FallbackMaterial()->GetShader().get();
                Item item;
                item.mesh = mesh.get();
                item.subMesh = static_cast<int>(slot);
                item.material = material.get();
                item.shader = shader;
                // Picks the shader variant, and with it the program, for the whole frame.
                item.textured = material->GetMainTexture() != nullptr;
                item.matrix = matrix;
                item.tint = renderer->GetEffectiveTint(static_cast<int>(slot));
                item.bounds = bounds;
                // Follows the material's mode, not the transparent flag below: a sprite with an
                // opaque material can cast a shadow although it is drawn in the transparent group.
                item.castShadows = renderer->castShadows && material->renderMode == Material::RenderMode::Opaque;
                item.transparent = sprite || material->renderMode == Material::RenderMode::Transparent;
                item.sortingOrder = sprite ? sprite->sortingOrder : 0;
                items.push_back(item);
            }
        }
    }
    // Lower depth draws first, so higher cameras paint over it. The stable sort keeps cameras of
    // equal depth in the order they were gathered.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
}

// Runs the passes in the order they depend on each other: GPU objects, items, shadow map, overlay
// quads, cameras, then the overlay on top.
void SceneRenderer::Render(const std::vector<Scene*>& scenes, const RenderTarget& target) {
    stats = {};
    if (generation != GpuGeneration::Current()) CreateGpuObjects();
    Gather(scenes);

    // Shadows follow the camera the player looks through.
    Camera* viewer = nullptr;
    // The cameras are already sorted, so among several tagged ones the lowest depth wins. Without
    // a tagged camera, the first in the list is the viewer.
    for (Camera* camera : cameras) {
        if (camera->GetGameObject().CompareTag("MainCamera")) {
            viewer = camera;
            break;
        }
    }
    if (!viewer && !cameras.empty()) viewer = cameras.front();
    // A first answer only: RenderShadowMap turns this off again when no cascade can be fitted. It
    // also guarantees the light and viewer that method uses.
    shadowsOn = light && light->shadows && viewer && light->shadowStrength > 0.0f;
    if (shadowsOn) RenderShadowMap(*viewer, target);

    // The overlays say what they will draw before the cameras draw, so each camera can leave out what they cover.
    Overlay::DrawAll(overlayBatch, target.width, target.height);

    // The shadow pass may have left its own framebuffer bound. The plain clear and the overlay
    // flush need the target even when no camera binds it, as with an empty pixel rectangle.
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    if (cameras.empty()) {
        // Nothing looks at the world: a plain background under the overlays.
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, target.width, target.height);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (Camera* camera : cameras) RenderCamera(*camera, target);

    glDisable(GL_SCISSOR_TEST);
    stats.overlayDrawCalls = overlayBatch.Flush(target.width, target.height);
    // The cameras have counted their own draws by now: 12 of those with 3 overlay and 5 shadow
    // draws are reported as 20.
    stats.drawCalls += stats.overlayDrawCalls + stats.shadowDrawCalls;
    stats.cameras = static_cast<int>(cameras.size());
}

// Allocates one depth texture with the cascades side by side: two cascades of 1024 texels make it
// 2048×1024. The new storage holds no shadows yet, so the key is cleared to force a redraw.
void SceneRenderer::CreateShadowTexture() {
    shadowTextureSize = std::max(64, shadowMapSize);
    drawnShadowContent.clear();
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowCascades * shadowTextureSize, shadowTextureSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // Linear filtering of a compared depth texture blends the four nearest comparisons: a 2×2 filter for the
    // cost of one lookup, so edges ramp over a texel instead of stepping.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, a lookup returns the result of testing a reference depth against the
    // stored one, passing where the reference is less or equal, instead of the depth itself.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    // Depth is the only attachment, so colour drawing and reading are both switched off for this
    // framebuffer.
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
}

// Boxes everything drawn, fits a light camera to each slice of the viewer's volume, and redraws
// the map only if the resulting key differs from the last one drawn. The matrices are refreshed on
// each call that finds something to box, even when the texture is kept.
void SceneRenderer::RenderShadowMap(const Camera& viewer, const RenderTarget& target) {
    if (shadowTextureSize != std::max(64, shadowMapSize)) CreateShadowTexture();
    std::optional<Bounds> drawn;
    casterBounds.clear();
    for (const Item& item : items) {
        if (!item.bounds.IsFinite()) continue;  // a broken transform must not blow the shadow box up
        if (!drawn) drawn = item.bounds;
        drawn->Encapsulate(item.bounds.min);
        drawn->Encapsulate(item.bounds.max);
        // The drawn box takes in every finite item because any of them may receive a shadow; this
        // list holds just those that cast one.
        if (item.castShadows) casterBounds.push_back(item.bounds);
    }
    if (!drawn) {
        shadowsOn = false;
        return;
    }
    const Bounds& scene = *drawn;

    // One map could not serve both the car a few metres away and the lot to the shadow distance: the near
    // cascade takes the first part of the view, the far one the rest, side by side in one texture.
    const float aspect = viewer.GetAspect(target.width, target.height);
    // A shadow distance of 80 gives a near slice of 0 to 20 and a far slice of 20 to 80.
    const float split = light->shadowDistance * kNearCascadeShare;
    const float ranges[kShadowCascades][2] = {{0.0f, split}, {split, light->shadowDistance}};
    // For a 1024 map the reach is 1 - 1/1024, about 0.999. Dividing x and y by it puts the last
    // safely filtered position at exactly 1, while depth stays as it is.
    const float reach = FilteredReach(shadowTextureSize);
    const glm::mat4 toCascade = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f / reach, 1.0f / reach, 1.0f));
    std::array<std::optional<ShadowCamera>, kShadowCascades> fits;
    // Starts again from false; a single fitted cascade is enough to turn shadows back on.
    shadowsOn = false;
    for (int cascade = 0; cascade < kShadowCascades; ++cascade) {
        auto& fitted = fits[static_cast<size_t>(cascade)];
        fitted = ShadowCamera::Fit(viewer.GetViewVolumeCorners(aspect, ranges[cascade][0], ranges[cascade][1]), scene,
                                   casterBounds, light->GetTransform().Forward(), shadowTextureSize);
        // A cascade over nothing that can be shadowed is left out.
        shadowMatrices[static_cast<size_t>(cascade)] = fitted ? toCascade * fitted->viewProjection : kNoCascade;
        shadowsOn = shadowsOn || fitted.has_value();
    }

    // The key lists all that shapes the map: its size, the cascade matrices, and each caster's
    // mesh, sub-mesh and matrix in item order. Materials and tints stay out, as the casters are
    // drawn without them.
    shadowContent.clear();
    // Floats go in as their raw bits, so the comparison is exact and even a NaN equals itself. At
    // worst, 0.0 turning into -0.0 costs one needless redraw.
    auto addMatrix = [&](const glm::mat4& matrix) {
        for (int i = 0; i < 16; ++i) {
            std::uint32_t bits = 0;
            std::memcpy(&bits, glm::value_ptr(matrix) + i, sizeof bits);
            shadowContent.push_back(bits);
        }
    };
    shadowContent.push_back(static_cast<std::uint64_t>(shadowTextureSize));
    for (const glm::mat4& matrix : shadowMatrices) addMatrix(matrix);
    for (const Item& item : items) {
        if (!item.castShadows) continue;
        // A serial rather than the mesh's address, because a new mesh can be given the address of
        // a destroyed one.
        shadowContent.push_back(item.mesh->GetGeometrySerial());
        shadowContent.push_back(static_cast<std::uint64_t>(item.subMesh));
        addMatrix(item.matrix);
    }
    if (shadowContent == drawnShadowContent) return;  // nothing that casts, nor the view, moved
    // From here on the map has to be drawn in full, since the next frame with an equal key trusts
    // the texture.
    drawnShadowContent = shadowContent;

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // glClear obeys both the scissor and the depth mask, so these are set before it. The single
    // clear covers all cascades.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);  // thin boxes and open meshes cast from either side
    glUseProgram(shadowProgram);
    for (int cascade = 0; cascade < kShadowCascades; ++cascade) {
        const auto& fitted = fits[static_cast<size_t>(cascade)];
        if (!fitted) continue;
        // Selects the cascade's own square: with 1024 texels, cascade 1 starts at x = 1024.
        glViewport(cascade * shadowTextureSize, 0, shadowTextureSize, shadowTextureSize);
        // Drawing uses the fitted matrix without the toCascade scale, which is meant only for
        // reading the map.
        DrawShadowCasters(fitted->viewProjection);
    }
}

// Draws into whatever viewport and framebuffer the caller has set. Casters outside this cascade's
// light frustum are culled, and equal meshes are gathered into one instanced call.
void SceneRenderer::DrawShadowCasters(const glm::mat4& lightViewProjection) {
    const Frustum frustum(lightViewProjection);
    visible.clear();
    for (unsigned i = 0; i < items.size(); ++i) {
        if (items[i].castShadows && frustum.Intersects(items[i].bounds)) visible.push_back(i);
    }
    // Casters only need the mesh: group by mesh regardless of material.
    std::sort(visible.begin(), visible.end(), [&](unsigned a, unsigned b) {
        // Address order means nothing in itself; it only brings equal meshes and sub-meshes
        // together.
        const Item &x = items[a], &y = items[b];
        return x.mesh != y.mesh ? x.mesh < y.mesh : x.subMesh < y.subMesh;
    });
    batches.clear();
    instanceData.clear();
    for (unsigned index : visible) {
        const Item& item = items[index];
        if (batches.empty() || batches.back().mesh != item.mesh || batches.back().subMesh != item.subMesh) {
            // Material and shader stay null, which is allowed because DrawBatches does not read
            // them in a shadow pass.
            batches.push_back({item.mesh, item.subMesh, nullptr, nullptr, false, false, instanceData.size() / kFloatsPerInstance, 0});
        }
        ++batches.back().instanceCount;
        instanceData.insert(instanceData.end(), glm::value_ptr(item.matrix), glm::value_ptr(item.matrix) + 16);
        // White fills the tint, so that both kinds of pass share one layout of 20 floats per
        // instance.
        instanceData.insert(instanceData.end(), {1.0f, 1.0f, 1.0f, 1.0f});
    }
    glUniformMatrix4fv(shadowMatrixLocation, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
    glEnable(GL_POLYGON_OFFSET_FILL);  // casters lie a little deeper than drawn, so lit faces do not shadow themselves
    // Pushes depth back by 1.5 times the surface's slope plus 3 of the smallest depth steps, so
    // steep faces get the larger shift.
    glPolygonOffset(1.5f, 3.0f);
    DrawBatches(batches, true);
}

// Fills one program variant with the values shared by a whole camera pass. That program must
// already be in use, because glUniform calls write to the current program.
void SceneRenderer::SetFrameUniforms(Shader& shader, bool textured, const Camera& camera, const RenderTarget& target) {
    const unsigned program = shader.GetProgram(textured);
    // A name the program does not use gives location -1, which the glUniform calls silently
    // ignore.
    auto location = [&](const char* name) { return glGetUniformLocation(program, name); };
    glUniformMatrix4fv(location("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(camera.GetViewProjection(target.width, target.height)));
    // With shadows off, shadowMatrices may still hold an earlier frame's values, so the matrix
    // that rejects every point is sent instead.
    glUniformMatrix4fv(location("uShadowNear"), 1, GL_FALSE, glm::value_ptr(shadowsOn ? shadowMatrices[0] : kNoCascade));
    glUniformMatrix4fv(location("uShadowFar"), 1, GL_FALSE, glm::value_ptr(shadowsOn ? shadowMatrices[1] : kNoCascade));
    // Undoes the 1/reach in the shadow matrices and scales to texture space, where a cascade spans
    // half the width and the full height. A 1024 map gives about 0.2498 and 0.4995. Before any map
    // exists the size is 0 and the reach is 0 as well.
    const float reach = FilteredReach(shadowTextureSize);
    glUniform3f(location("uShadowScale"), 0.25f * reach, 0.5f * reach, 0.5f);
    glUniform3fv(location("uCameraPosition"), 1, glm::value_ptr(camera.GetTransform().GetPosition()));
    const RenderSettings defaults;
    const RenderSettings& environment = settings ? *settings : defaults;
    // Negated because the shader gets the direction towards the light. Without a light it points
    // up and the light colour is black.
    const glm::vec3 towardsLight = light ? -glm::normalize(light->GetTransform().Forward()) : glm::vec3(0, 1, 0);
    glUniform3fv(location("uLightDirection"), 1, glm::value_ptr(towardsLight));
    const glm::vec3 lightColor = light ? Rgb(light->color, light->intensity) : glm::vec3(0.0f);
    glUniform3fv(location("uLightColor"), 1, glm::value_ptr(lightColor));
    glUniform3fv(location("uAmbientSky"), 1, glm::value_ptr(Rgb(environment.ambientSkyColor)));
    glUniform3fv(location("uAmbientGround"), 1, glm::value_ptr(Rgb(environment.ambientGroundColor)));
    glUniform1f(location("uShadowStrength"), shadowsOn ? light->shadowStrength : 0.0f);
    glUniform3fv(location("uFogColor"), 1, glm::value_ptr(Rgb(environment.fogColor)));
    // Sent as a start and a reciprocal: 40 to 160 gives 40 and 1/120. The lower limit prevents a
    // division by zero when the end is not beyond the start. With fog off, the start is out of
    // reach and the factor is 0.
    const float span = std::max(1e-3f, environment.fogEndDistance - environment.fogStartDistance);
    if (environment.fog) glUniform2f(location("uFogRange"), environment.fogStartDistance, 1.0f / span);
    else glUniform2f(location("uFogRange"), 1e30f, 0.0f);
    glUniform1f(location("uLit"), shader.GetKind() == Shader::Kind::Lit ? 1.0f : 0.0f);
    // These unit numbers must match the binding in RenderCamera: the shadow map on unit 1, the
    // material's texture on unit 0.
    glUniform1i(location("uMainTex"), 0);
    glUniform1i(location("uShadowMap"), 1);
}

// Clears the camera's rectangle, then culls, sorts and batches the gathered items for its view,
// draws them and adds the sky. Its counts add to the frame's stats, so an item seen by two cameras
// counts twice.
void SceneRenderer::RenderCamera(Camera& camera, const RenderTarget& target) {
    const glm::ivec4 pixels = camera.GetPixelRect(target.width, target.height);
    // A camera with no pixels is skipped before it touches any GL state.
    if (pixels.z <= 0 || pixels.w <= 0) return;
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(pixels.x, pixels.y, pixels.z, pixels.w);
    // glClear ignores the viewport, so without the scissor it would wipe the pictures of other
    // cameras on the same target.
    glEnable(GL_SCISSOR_TEST);
    glScissor(pixels.x, pixels.y, pixels.z, pixels.w);
    // A masked depth buffer would not be cleared.
    glDepthMask(GL_TRUE);
    const RenderSettings defaults;
    const RenderSettings& environment = settings ? *settings : defaults;
    switch (camera.clearFlags) {
        case Camera::ClearFlags::Skybox:
            glClear(GL_DEPTH_BUFFER_BIT);  // the sky pass fills every pixel the scene leaves uncovered
            break;
        case Camera::ClearFlags::SolidColor:
            glClearColor(camera.backgroundColor.r, camera.backgroundColor.g, camera.backgroundColor.b, camera.backgroundColor.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        // Keeps the colours drawn by earlier cameras, so this one is laid over them.
        case Camera::ClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        // Keeps depth too, so this camera's surfaces are still tested against what was drawn
        // before.
        case Camera::ClearFlags::Nothing:
            break;
    }
    // Has to come after the clear, which would erase the occluders, and before the scene they are
    // to hide. The camera's viewport is set again afterwards.
    if (occludeUnderOverlay) {
        stats.overlayOccluders = overlayBatch.DrawOccluders(target.width, target.height);
        glViewport(pixels.x, pixels.y, pixels.z, pixels.w);
    }

    const glm::mat4 viewProjection = camera.GetViewProjection(target.width, target.height);
    const Frustum frustum(viewProjection);
    const glm::vec3 eye = camera.GetTransform().GetPosition();
    visible.clear();
    for (unsigned i = 0; i < items.size(); ++i) {
        // Works on items, not renderers: a culled renderer with three sub-meshes adds three to the
        // count.
        if (frustum.Intersects(items[i].bounds)) visible.push_back(i);
        else ++stats.culledRenderers;
    }
    stats.visibleRenderers += static_cast<int>(visible.size());
    // Opaque first, grouped by shader, material and mesh; then transparent surfaces by sorting order, far to near.
    // Among opaque groups the small go before the large, so that the ground, drawn late, is skipped by the depth
    // test wherever something already stands on it.
    std::vector<float> distance(items.size(), 0.0f);
    // Indexed by item, like the comparator's arguments. Opaque entries stay 0 and are not read.
    for (unsigned index : visible) {
        if (items[index].transparent) distance[index] = glm::length(items[index].bounds.Center() - eye);
    }
    // Sorting order outranks distance: order 0 at 5 units is drawn before order 1 at 50, while
    // within one order the surface at 50 comes before the one at 5. The remaining keys put equal
    // state side by side, which the batching below relies on.
    std::sort(visible.begin(), visible.end(), [&](unsigned a, unsigned b) {
        const Item &x = items[a], &y = items[b];
        if (x.transparent != y.transparent) return !x.transparent;
        if (x.transparent) {
            if (x.sortingOrder != y.sortingOrder) return x.sortingOrder < y.sortingOrder;
            if (distance[a] != distance[b]) return distance[a] > distance[b];
        }
        if (x.shader != y.shader) return x.shader < y.shader;
        if (x.textured != y.textured) return x.textured < y.textured;
        if (x.material != y.material) return x.material < y.material;
        if (x.mesh != y.mesh) return x.mesh < y.mesh;
        return x.subMesh < y.subMesh;
    });
    batches.clear();
    instanceData.clear();
    for (unsigned index : visible) {
        const Item& item = items[index];
        // Shader and texture variant need no check, as both follow from the material. Transparency
        // does, since a sprite and a mesh may share one. Only neighbours merge, so the sequence A
        // A B A gives three batches and keeps the sorted order.
        if (batches.empty() || batches.back().mesh != item.mesh || batches.back().subMesh != item.subMesh ||
            batches.back().material != item.material || batches.back().transparent != item.transparent) {
            batches.push_back({item.mesh, item.subMesh, item.material, item.shader, item.textured, item.transparent,
                               instanceData.size() / kFloatsPerInstance, 0});
        }
        ++batches.back().instanceCount;
        const glm::vec3 extents = item.bounds.Extents();
        // The largest half-size of any instance decides where the whole batch goes in the opaque
        // order below.
        batches.back().largest = std::max({batches.back().largest, extents.x, extents.y, extents.z});
        // Sixteen matrix floats column by column, then four of tint: the layout that DrawBatches
        // describes to the vertex shader.
        instanceData.insert(instanceData.end(), glm::value_ptr(item.matrix), glm::value_ptr(item.matrix) + 16);
        instanceData.insert(instanceData.end(), {item.tint.r, item.tint.g, item.tint.b, item.tint.a});
        const SubMesh& sub = item.mesh->GetSubMeshes()[static_cast<size_t>(item.subMesh)];
        stats.triangles += static_cast<int>(sub.indexCount / 3);
    }

    // The sort put all opaque items first, so this iterator splits the list cleanly; the
    // transparent part must keep its order.
    const auto firstTransparent = std::find_if(batches.begin(), batches.end(), [](const Batch& b) { return b.transparent; });
    // Size now outranks shader and material, whose grouping survives only between batches of equal
    // size. Moving batches is harmless to the instance data, because each carries its own
    // firstInstance.
    std::stable_sort(batches.begin(), firstTransparent, [](const Batch& a, const Batch& b) { return a.largest < b.largest; });

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    // Unit 0 is left active because DrawBatches binds material textures without choosing a unit.
    glActiveTexture(GL_TEXTURE0);
    // Uniforms that are the same for the whole camera go once into each program used.
    std::vector<unsigned> prepared;
    for (const Batch& batch : batches) {
        const unsigned program = batch.shader->GetProgram(batch.textured);
        // A program of 0 cannot be used and is skipped here as in DrawBatches. The list starts
        // empty for each camera, since the view matrix and eye position change with it.
        if (!program || std::find(prepared.begin(), prepared.end(), program) != prepared.end()) continue;
        glUseProgram(program);
        SetFrameUniforms(*batch.shader, batch.textured, camera, target);
        prepared.push_back(program);
    }
    DrawBatches(batches, false);

    if (camera.clearFlags == Camera::ClearFlags::Skybox && skyProgram) {
        // Keeps the sky out of the depth buffer, which a later camera that clears nothing still
        // tests against.
        glDepthMask(GL_FALSE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glUseProgram(skyProgram);
        // Lets the sky shader go from clip space back to the world.
        const glm::mat4 inverse = glm::inverse(viewProjection);
        glUniformMatrix4fv(glGetUniformLocation(skyProgram, "uInverseViewProjection"), 1, GL_FALSE, glm::value_ptr(inverse));
        glUniform3fv(glGetUniformLocation(skyProgram, "uSkyTop"), 1, glm::value_ptr(Rgb(environment.skyTopColor)));
        glUniform3fv(glGetUniformLocation(skyProgram, "uSkyHorizon"), 1, glm::value_ptr(Rgb(environment.skyHorizonColor)));
        glUniform3fv(glGetUniformLocation(skyProgram, "uSkyGround"), 1, glm::value_ptr(Rgb(environment.skyGroundColor)));
        glUniform1f(glGetUniformLocation(skyProgram, "uRows"), static_cast<float>(shaders::kSkyRows));
        glBindVertexArray(emptyVertexArray);
        // No vertex data is bound, so the shader works from the vertex index alone. A strip of n
        // rows needs n + 1 pairs of vertices: 8 rows take 18.
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 2 * (shaders::kSkyRows + 1));
        ++stats.drawCalls;
        glDepthMask(GL_TRUE);
    }
    glDisable(GL_SCISSOR_TEST);
}

// Uploads the whole of instanceData once, then issues one instanced call per batch. The list must
// have been built together with the current instanceData, as firstInstance points into it. A
// shadow pass keeps the program, blending and culling its caller set.
void SceneRenderer::DrawBatches(const std::vector<Batch>& drawList, bool shadowPass) {
    if (drawList.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const size_t bytes = instanceData.size() * sizeof(float);
    // Grows to at least double, so a slowly rising count does not resize every time: from 1000
    // bytes, a need of 1200 gives 2000 and a need of 5000 gives 5000.
    if (bytes > instanceCapacity) {
        instanceCapacity = std::max(bytes, instanceCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr, GL_STREAM_DRAW);
    } else {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr, GL_STREAM_DRAW);  // orphan
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instanceData.data());

    // None of these starting values matches a drawable batch, so the first one sets program,
    // material and blending in full.
    unsigned currentProgram = 0;
    Material* currentMaterial = nullptr;
    int blendState = -1;
    for (const Batch& batch : drawList) {
        if (!shadowPass) {
            const unsigned program = batch.shader->GetProgram(batch.textured);
            if (!program) continue;
            if (program != currentProgram) {
                glUseProgram(program);
                currentProgram = program;
                // uUvTransform belongs to the program, so a change of program must send it again
                // even if the material stays the same.
                currentMaterial = nullptr;
            }
            if (batch.material != currentMaterial) {
                currentMaterial = batch.material;
                const std::shared_ptr<Texture>& texture = batch.material->GetMainTexture();
                // Without a main texture the plain white one is bound, so unit 0 does not keep the
                // previous material's picture.
                glBindTexture(GL_TEXTURE_2D, (texture ? *texture : *white).GetGLHandle());
                glUniform4f(batch.shader->Uniform("uUvTransform", batch.textured), batch.material->mainTextureScale.x,
                            batch.material->mainTextureScale.y, batch.material->mainTextureOffset.x,
                            batch.material->mainTextureOffset.y);
            }
            if (static_cast<int>(batch.transparent) != blendState) {
                blendState = batch.transparent ? 1 : 0;
                if (batch.transparent) {
                    glEnable(GL_BLEND);
                    // Colour blends by source alpha, but alpha itself adds up as coverage: 0.5
                    // over 0.5 gives 0.75, where the colour factors would give 0.5.
                    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                    // Transparent surfaces are still tested against depth but do not write it, so
                    // they cannot hide one another.
                    glDepthMask(GL_FALSE);
                    glDisable(GL_CULL_FACE);
                    glEnable(GL_POLYGON_OFFSET_FILL);  // markings lie on the ground without flicker
                    glPolygonOffset(-1.0f, -2.0f);
                } else {
                    glDisable(GL_BLEND);
                    glDepthMask(GL_TRUE);
                    glEnable(GL_CULL_FACE);
                    glCullFace(GL_BACK);
                    glFrontFace(GL_CCW);
                    glDisable(GL_POLYGON_OFFSET_FILL);
                }
            }
        }
        glBindVertexArray(batch.mesh->GetVertexArray());
        // glVertexAttribPointer records the buffer bound at that moment, so the instance buffer is
        // bound again after the mesh's vertex array has been fetched.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        const size_t base = batch.firstInstance * kFloatsPerInstance * sizeof(float);
        // Locations 3 to 6 take the matrix columns and 7 the tint. OpenGL ES 3.0 has no base
        // instance for draws, so the batch's start goes into the pointers: instance 3 begins at
        // byte 240 and its tint at 304.
        for (int column = 0; column < 5; ++column) {
            const GLuint location = static_cast<GLuint>(3 + column);
            glEnableVertexAttribArray(location);
            glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, kFloatsPerInstance * sizeof(float),
                                  reinterpret_cast<void*>(base + static_cast<size_t>(column) * 4 * sizeof(float)));
            // Advances once per instance instead of once per vertex.
            glVertexAttribDivisor(location, 1);
        }
        const SubMesh& sub = batch.mesh->GetSubMeshes()[static_cast<size_t>(batch.subMesh)];
        // The index offset is given in bytes: an indexStart of 36 becomes 144.
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
                                reinterpret_cast<void*>(static_cast<size_t>(sub.indexStart) * sizeof(std::uint32_t)),
                                batch.instanceCount);
        if (shadowPass) ++stats.shadowDrawCalls;
        else ++stats.drawCalls;
    }
    // Resets what the batches may have changed, since the sky, the overlay and the next clear
    // follow. A depth mask left off would make that clear skip the depth buffer.
    glDisable(GL_BLEND);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

}  // namespace engine
