// Sprite quads and their shared per-texture materials.
#include "engine/render/SpriteRenderer.h"

#include <map>
#include <mutex>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

SpriteRenderer::SpriteRenderer() { castShadows = false; }

std::shared_ptr<Mesh> SpriteRenderer::GetDrawMesh() const { return Mesh::Builtin("Builtin/Quad"); }

glm::mat4 SpriteRenderer::GetDrawMatrix() const {
    return glm::scale(GetTransform().GetLocalToWorldMatrix(), glm::vec3(size, 1.0f));
}

std::shared_ptr<Material> SpriteRenderer::GetSpriteMaterial() const {
    if (!materials.empty() && materials[0]) return materials[0];
    // Keyed by texture; the material lives as long as some sprite draws with it in a frame.
    static std::mutex mutex;
    static std::map<const Texture*, std::pair<std::weak_ptr<Texture>, std::shared_ptr<Material>>> cache;
    std::lock_guard<std::mutex> lock(mutex);
    auto it = cache.find(sprite.get());
    if (it != cache.end() && (sprite ? !it->second.first.expired() : true)) return it->second.second;
    auto material = std::make_shared<Material>();
    material->name = "Sprite";
    material->SetMainTexture(sprite);
    material->renderMode = Material::RenderMode::Transparent;
    cache[sprite.get()] = {sprite, material};
    return material;
}

}  // namespace engine
