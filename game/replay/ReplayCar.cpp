// The replayed car.
#include "game/replay/ReplayCar.h"

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

namespace game::replay {
namespace {

// The node with only its mesh renderers, untagged (nothing that looks for the player's car finds this one);
// children that draw nothing are left out, and so are nested prefabs (a car template's parts are inline). Built
// from the template itself, so no component of the car ever wakes.
std::optional<engine::PrefabNode> DrawnPart(const engine::PrefabNode& node) {
    if (!node.nestedPrefab.empty()) return std::nullopt;
    engine::PrefabNode part = node;
    part.tag = "Untagged";
    std::erase_if(part.components, [](const engine::PrefabComponent& c) { return !c.type || c.type->name != "MeshRenderer"; });
    part.children.clear();
    for (const engine::PrefabNode& child : node.children) {
        if (std::optional<engine::PrefabNode> drawn = DrawnPart(child)) part.children.push_back(std::move(*drawn));
    }
    if (part.components.empty() && part.children.empty()) return std::nullopt;
    return part;
}

// The body's first material, as the garage paints it, on a copy of its own (the live car shares the original).
void Paint(engine::GameObject& car, const std::string& paint) {
    engine::Transform* body = car.GetTransform().Find("Body");
    auto* renderer = body ? body->GetGameObject().GetComponent<engine::MeshRenderer>() : nullptr;
    const std::shared_ptr<engine::Texture> texture = engine::Resources::Load<engine::Texture>(paint);
    if (!renderer || renderer->materials.empty() || !renderer->materials[0] || !texture) {
        engine::Log::Warning("[ReplayCar] the paint '" + paint + "' could not be put on the car: it shows its own");
        return;
    }
    auto painted = std::make_shared<engine::Material>(*renderer->materials[0]);
    painted->SetMainTexture(texture);
    renderer->materials[0] = std::move(painted);
}

}  // namespace

ReplayCar* ReplayCar::Build(const std::string& carPath, const std::string& paint, engine::Scene& scene,
                            engine::Transform* parent) {
    const std::shared_ptr<const engine::Prefab> prefab = engine::Resources::LoadPrefab(carPath);
    if (!prefab) return nullptr;
    engine::Prefab drawn;
    drawn.sourceName = carPath + " (drawn)";
    for (const engine::PrefabNode& root : prefab->roots) {
        if (std::optional<engine::PrefabNode> part = DrawnPart(root)) drawn.roots.push_back(std::move(*part));
    }
    if (drawn.roots.empty()) return nullptr;
    engine::GameObject* car = engine::Resources::Instantiate(drawn, scene, parent);
    if (!car) return nullptr;
    if (!paint.empty()) Paint(*car, paint);
    auto* replayed = car->AddComponent<ReplayCar>();
    replayed->FindWheels();
    return replayed;
}

void ReplayCar::FindWheels() {
    engine::Transform* models = GetTransform().Find("WheelModels");
    if (!models) return;
    for (int i = 0; i < models->GetChildCount(); ++i) {
        engine::GameObject& model = models->GetChild(i)->GetGameObject();
        wheels.push_back({&model, !model.name.empty() && model.name.front() == 'F'});
    }
}

void ReplayCar::Place(const RecordedPose& pose) {
    GetTransform().SetPositionAndRotation(pose.position, pose.rotation);
    TurnWheels(pose);
}

void ReplayCar::TurnWheels(const RecordedPose& pose) {
    for (const Wheel& wheel : wheels) {
        engine::GameObject* model = wheel.model.Get();
        if (!model) continue;
        const float steer = wheel.steers ? pose.steerAngle : 0.0f;
        model->GetTransform().SetLocalRotation(engine::QuatFromEulerDegrees({pose.wheelTurn, steer, 0.0f}));
    }
}

}  // namespace game::replay
