// A textured, coloured quad in the world (ground markings such as parking slots): the object's local XY plane,
// `size` units wide and high, centred on the object. Lit and shadowed like the ground it lies on.
#pragma once

#include <memory>

#include <glm/vec2.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    std::shared_ptr<Texture> sprite;  // null: a plain coloured quad
    Color color = Color::White();
    glm::vec2 size{1.0f, 1.0f};
    // Drawn in ascending order among sprites (after opaque geometry); equal orders draw far to near.
    int sortingOrder = 0;

    SpriteRenderer();

    [[nodiscard]] std::shared_ptr<Mesh> GetDrawMesh() const override;
    [[nodiscard]] glm::mat4 GetDrawMatrix() const override;
    [[nodiscard]] Color GetOwnColor() const override { return color; }
    // The material the sprite draws with: one per texture, shared by every sprite that shows it.
    [[nodiscard]] std::shared_ptr<Material> GetSpriteMaterial() const;

    // Prefab fields: "sprite" (texture path), "color", "size", "sortingOrder".
    static void DescribeFields(FieldList<SpriteRenderer>& fields) {
        fields.Field("sprite", &SpriteRenderer::sprite)
            .Field("color", &SpriteRenderer::color)
            .Field("size", &SpriteRenderer::size)
            .Field("sortingOrder", &SpriteRenderer::sortingOrder);
    }
};

}  // namespace engine
