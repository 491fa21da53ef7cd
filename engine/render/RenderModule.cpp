// The render module's registration lines.
#include "engine/render/RenderModule.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

namespace engine {

// Fills the two registries the engine looks things up in: component types by name, then one loader
// for each of three resource types. A repeated call skips all the components but registers the
// loaders again. A loader whose path cannot be located answers null.
void RenderModule::Register() {
    ComponentRegistry& registry = ComponentRegistry::Get();
    // One name stands for the whole group: if MeshRenderer is found, the other four are taken to
    // be registered too.
    if (!registry.Find("MeshRenderer")) {
        registry.Add<MeshRenderer>("MeshRenderer");
        registry.Add<SpriteRenderer>("SpriteRenderer");
        registry.Add<Camera>("Camera");
        registry.Add<Light>("Light");
        registry.Add<RenderSettings>("RenderSettings");
    }
    Resources::RegisterLoader<Texture>([](std::string_view path) -> std::shared_ptr<Texture> {
        auto file = Resources::Locate(path, {".png", ".jpg", ""});
        if (!file) return nullptr;
        auto texture = Texture::LoadFile(*file);
        // The resource is named after the requested path, not the located file.
        if (texture) texture->name = std::string(path);
        return texture;
    });
    Resources::RegisterLoader<Mesh>([](std::string_view path) -> std::shared_ptr<Mesh> {
        // Built-in meshes win: a file is looked for only when none matches the path.
        if (auto builtin = Mesh::Builtin(path)) return builtin;
        auto file = Resources::Locate(path, {".obj"});
        return file ? Mesh::LoadObj(*file) : nullptr;
    });
    Resources::RegisterLoader<Material>([](std::string_view path) -> std::shared_ptr<Material> {
        auto file = Resources::Locate(path, {".material"});
        if (!file) return nullptr;
        auto material = Material::LoadFile(*file);
        if (material) material->name = std::string(path);
        return material;
    });
}

}  // namespace engine
