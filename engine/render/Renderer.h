// Base of the components that draw geometry (mesh and sprite renderers): materials, property block, shadows.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"

namespace engine {

class Mesh;

class Renderer : public Component {
public:
    // One material per sub-mesh of the mesh; a sub-mesh without a slot uses the last material.
    std::vector<std::shared_ptr<Material>> materials;
    bool castShadows = true;

    // The first slot (what a single-material renderer uses); setting it replaces slot 0.
    [[nodiscard]] std::shared_ptr<Material> GetSharedMaterial() const { return materials.empty() ? nullptr : materials[0]; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // The slots as a copy; assign it back with SetSharedMaterials, as common engines do.
    [[nodiscard]] std::vector<std::shared_ptr<Material>> GetSharedMaterials() const { return materials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> value) { materials = std::move(value); }

    // Copies the renderer's block into `block` (empty when never set).
    void GetPropertyBlock(MaterialPropertyBlock& block) const { block = propertyBlock; }
    // Overrides colours for this renderer only; the shared material is left alone.
    void SetPropertyBlock(const MaterialPropertyBlock& block) { propertyBlock = block; }
    [[nodiscard]] bool HasPropertyBlock() const { return !propertyBlock.IsEmpty(); }

    // The colour the built-in shaders multiply into the surface for slot `slot`: "_Color" × "_DiffuseColor",
    // each from the block when set there, else from the material.
    [[nodiscard]] Color GetEffectiveTint(int slot) const;

    // What is drawn (null: nothing) and where: the mesh in local space under the object's transform.
    [[nodiscard]] virtual std::shared_ptr<Mesh> GetDrawMesh() const = 0;
    [[nodiscard]] virtual glm::mat4 GetDrawMatrix() const;
    // The colour this kind of renderer adds to the tint (a sprite's own colour); white otherwise.
    [[nodiscard]] virtual Color GetOwnColor() const { return Color::White(); }
    // The world box used for culling; empty (min = max = 0) when nothing is drawn.
    [[nodiscard]] Bounds GetWorldBounds() const;

private:
    MaterialPropertyBlock propertyBlock;
};

}  // namespace engine
