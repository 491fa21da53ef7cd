// The replayed car.
#include "game/replay/ReplayCar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace game::replay {
namespace {

// Everything but what draws the car goes before it wakes: a replayed car neither drives, collides, sounds nor
// films, and its controller never starts its engine.
void KeepRenderersOnly(engine::GameObject& object) {
    for (int i = 0; i < object.GetComponentCount(); ++i) {
        engine::Component* component = object.GetComponentAt(i);
        if (!dynamic_cast<engine::Renderer*>(component)) engine::GameObject::Destroy(component);
    }
    const engine::Transform& transform = object.GetTransform();
    for (int i = 0; i < transform.GetChildCount(); ++i) KeepRenderersOnly(transform.GetChild(i)->GetGameObject());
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

ReplayCar* ReplayCar::Spawn(const std::string& carPath, const std::string& paint, engine::Scene& scene) {
    // Made under an inactive holder so that none of the prefab's components wakes before it is stripped.
    engine::GameObject* holder = scene.CreateGameObject("ReplayCarHolder");
    holder->SetActive(false);
    engine::GameObject* car = engine::Resources::Instantiate(carPath, &holder->GetTransform());
    if (!car) {
        engine::Log::Error("[ReplayCar] the car '" + carPath + "' could not be loaded: the replay shows no car");
        engine::GameObject::Destroy(holder);
        return nullptr;
    }
    KeepRenderersOnly(*car);
    if (!paint.empty()) Paint(*car, paint);
    car->name = "ReplayCar";
    car->GetTransform().SetParent(nullptr, false);
    engine::GameObject::Destroy(holder);
    ReplayCar* replayed = car->AddComponent<ReplayCar>();
    replayed->FindWheels();
    return replayed;
}

void ReplayCar::FindWheels() {
    engine::Transform* models = GetTransform().Find("WheelModels");
    if (!models) return;
    for (int i = 0; i < models->GetChildCount(); ++i) {
        engine::Transform* model = models->GetChild(i);
        const std::string& name = model->GetGameObject().name;
        wheels.push_back({&model->GetGameObject(), model->GetLocalRotation(), !name.empty() && name.front() == 'F'});
    }
}

void ReplayCar::Place(const RecordedPose& pose) {
    GetTransform().SetPositionAndRotation(pose.position, pose.rotation);
    for (const Wheel& wheel : wheels) {
        engine::GameObject* model = wheel.model.Get();
        if (!model) continue;
        const float steer = wheel.steers ? pose.steerAngle : 0.0f;
        model->GetTransform().SetLocalRotation(wheel.rest * engine::QuatFromEulerDegrees({pose.wheelTurn, steer, 0.0f}));
    }
}

}  // namespace game::replay
