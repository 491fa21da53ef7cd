// Painting a car: one texture on its shared body material.
#include "game/garage/CarColor.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

namespace game {

void CarColor::DescribeFields(engine::FieldList<CarColor>& f) {
    f.Field("lstTexture", &CarColor::lstTexture)
        .Field("carMat", &CarColor::carMat)
        .Field("lstMat", &CarColor::lstMat)
        .Field("bodyMat", &CarColor::bodyMat);
}

// Paint numbers start at 1: with four textures, 4 reads index 3, while 0, 5 or an empty slot logs
// a warning and gives null, which both SetCarColor overloads take as "keep the paint".
std::shared_ptr<engine::Texture> CarColor::TextureOf(int32_t _color) const {
    if (_color < 1 || _color > static_cast<int32_t>(lstTexture.size()) || !lstTexture[static_cast<size_t>(_color - 1)]) {
        engine::Log::Warning("[CarColor] " + GetGameObject().name + " has no paint " + std::to_string(_color) +
                             "; its paint stays as it is");
        return nullptr;
    }
    return lstTexture[static_cast<size_t>(_color - 1)];
}

// The texture goes onto the material itself, so whatever else shares carMat changes with it.
void CarColor::SetCarColor(int32_t _color) {
    if (!carMat) return;
    if (std::shared_ptr<engine::Texture> texture = TextureOf(_color)) carMat->SetMainTexture(std::move(texture));
}

// order counts from 1 like the paint, but a bad one returns without a log line. When just the
// paint is missing, the chosen material is still put on the body with its present texture.
void CarColor::SetCarColor(int32_t _color, int32_t order) {
    if (order < 1 || order > static_cast<int32_t>(lstMat.size()) || !lstMat[static_cast<size_t>(order - 1)]) return;
    const std::shared_ptr<engine::Material>& material = lstMat[static_cast<size_t>(order - 1)];
    if (std::shared_ptr<engine::Texture> texture = TextureOf(_color)) material->SetMainTexture(std::move(texture));
    const engine::GameObject* body = bodyMat.Get();
    if (!body) return;
    for (int i = 0; i < body->GetTransform().GetChildCount(); ++i) {
        // Direct children alone are visited, and slot 0 alone is replaced; a renderer's further
        // materials stay.
        auto* renderer = body->GetTransform().GetChild(i)->GetGameObject().GetComponent<engine::MeshRenderer>();
        if (!renderer || renderer->materials.empty()) continue;
        renderer->materials[0] = material;
    }
}

// Gives paint numbers, not indices, and skips empty slots: textures at indices 0 and 2 give 1 and
// 3. Callers cannot assume the numbers are consecutive.
List<int32_t> CarColor::GetListCarColor() const {
    List<int32_t> offered;
    for (size_t k = 0; k < lstTexture.size(); ++k) {
        if (lstTexture[k]) offered.Add(static_cast<int32_t>(k + 1));
    }
    return offered;
}

}  // namespace game
