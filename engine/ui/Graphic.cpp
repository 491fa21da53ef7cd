// Shared parts of graphics: their rectangle, canvas, colour and quads mapped to the screen.
#include "engine/ui/Graphic.h"

#include <glm/mat4x4.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Supplies what concrete graphics share: a rectangle to be laid out by, the lookup of their
// canvas, a default hit test, and helpers for BuildMesh. VertexColor yields the final colour and
// AddLocalQuad turns local corners into a screen quad appended to the mesh.
void Graphic::Awake() {
    if (!GetGameObject().GetComponent<RectTransform>()) GetGameObject().AddComponent<RectTransform>();
}

RectTransform* Graphic::GetRectTransform() const { return GetGameObject().GetComponent<RectTransform>(); }

Canvas* Graphic::GetCanvas() const { return Canvas::FindRootCanvas(GetGameObject()); }

bool Graphic::IsRaycastHit(const glm::vec2& screen) const {
    const RectTransform* rect = GetRectTransform();
    // Neither raycastTarget nor alpha is looked at here, and without a RectTransform the answer is
    // false.
    return rect && rect->ContainsScreenPoint(screen);
}

Color Graphic::VertexColor(float alpha) const {
    // The alphas multiply: 0.8 in color, 0.5 in tint and a passed alpha of 0.5 give 0.2.
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * alpha};
}

void Graphic::AddLocalQuad(UiMesh& mesh, const std::array<glm::vec2, 4>& corners, const std::array<glm::vec2, 4>& uvs,
                           const Color& vertexColor, const std::shared_ptr<Texture>& texture,
                           const GlyphAtlas* atlas) const {
    const glm::mat4& m = GetTransform().GetLocalToWorldMatrix();
    UiQuad quad;
    for (size_t i = 0; i < 4; ++i) {
        // The w of 1 lets the matrix's translation apply; the resulting z is dropped, as quads are
        // flat.
        const glm::vec4 world = m * glm::vec4(corners[i].x, corners[i].y, 0.0f, 1.0f);
        quad.vertices[i] = {{world.x, world.y}, uvs[i], vertexColor};
    }
    quad.texture = texture;
    quad.atlas = atlas;
    mesh.quads.push_back(std::move(quad));
}

}  // namespace engine
