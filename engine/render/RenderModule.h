// Registers the render module with the engine: component types for prefabs and loaders for textures,
// meshes and materials by resource path.
#pragma once

namespace engine {

class RenderModule {
public:
    // Components "MeshRenderer", "SpriteRenderer", "Camera", "Light", "RenderSettings"; loaders for Texture
    // (".png", ".jpg"), Mesh ("Builtin/..." or ".obj") and Material (".material", JSON). Safe to call again.
    static void Register();
};

}  // namespace engine
