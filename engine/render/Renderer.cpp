// The shared part of mesh and sprite renderers.
#include "engine/render/Renderer.h"

#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"

namespace engine {

// Resolves what a renderer draws with: material slots, tint, matrix and world box. GetWorldBounds
// goes through the virtual GetDrawMesh and GetDrawMatrix, so a derived renderer that overrides
// them changes its box as well.
void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials.empty()) materials.push_back(std::move(material));
    else materials[0] = std::move(material);
}

// The slot is clamped to the last material: slot 3 with two materials reads index 1. Without a
// material, a property missing from the block counts as white and leaves the product unchanged.
Color Renderer::GetEffectiveTint(int slot) const {
    const Material* material = materials.empty() ? nullptr
                                                 : materials[static_cast<size_t>(std::min<int>(slot, static_cast<int>(materials.size()) - 1))].get();
    auto pick = [&](std::string_view property) {
        if (auto fromBlock = propertyBlock.FindColor(property)) return *fromBlock;
        return material ? material->GetColor(property) : Color::White();
    };
    const glm::vec4 tint = pick(Material::kColorProperty).ToVec4() * pick(Material::kDiffuseColorProperty).ToVec4() *
                           GetOwnColor().ToVec4();
    return Color::FromVec4(tint);
}

glm::mat4 Renderer::GetDrawMatrix() const { return GetTransform().GetLocalToWorldMatrix(); }

Bounds Renderer::GetWorldBounds() const {
    std::shared_ptr<Mesh> mesh = GetDrawMesh();
    if (!mesh) return {};
    return mesh->GetBounds().Transformed(GetDrawMatrix());
}

}  // namespace engine
