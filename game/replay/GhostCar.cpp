// The ghost car: a render-only copy of a car template on recorded poses.
#include "game/replay/GhostCar.h"

#include <optional>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "game/replay/AttemptRecorder.h"
#include "game/replay/GhostPreference.h"
#include "game/replay/ReplayCar.h"
#include "game/replay/ReplayStore.h"

namespace game::replay {
namespace {

// Own translucent copies of every material under `root`, without shadows.
void MakeTranslucent(engine::Transform& root, float opacity) {
    if (auto* renderer = root.GetGameObject().GetComponent<engine::MeshRenderer>()) {
        renderer->castShadows = false;
        for (size_t slot = 0; slot < renderer->materials.size(); ++slot) {
            if (!renderer->materials[slot]) continue;
            // The material is held by shared pointer, so it is copied first: changing it in place
            // would make everything else that uses it translucent too.
            auto copy = std::make_shared<engine::Material>(*renderer->materials[slot]);
            copy->renderMode = engine::Material::RenderMode::Transparent;
            engine::Color color = copy->GetColor();
            // Multiplied, not set, so parts that were already see-through stay more so: alpha 0.5
            // at opacity 0.35 becomes 0.175.
            color.a *= opacity;
            copy->SetColor(color);
            renderer->materials[slot] = std::move(copy);
        }
    }
    for (int i = 0; i < root.GetChildCount(); ++i) MakeTranslucent(*root.GetChild(i), opacity);
}

}  // namespace

void GhostCar::DescribeFields(engine::FieldList<GhostCar>& fields) { fields.Field("opacity", &GhostCar::opacity); }

GhostCar* GhostCar::SpawnForLevel(engine::Scene& scene, int level, engine::Ref<AttemptRecorder> clock) {
    engine::Result<AttemptRecording> best = ReplayStore::LoadBest(level);
    if (!best.Ok()) return nullptr;  // none yet, or damaged (ReadRecording said so)
    engine::GameObject* holder = scene.CreateGameObject("Ghost");
    auto* ghost = holder->AddComponent<GhostCar>();
    // Load reports its own failure; the holder goes with it, so no empty "Ghost" object stays in
    // the scene.
    if (!ghost->Load(best.Take(), std::move(clock))) {
        engine::GameObject::Destroy(holder);
        return nullptr;
    }
    return ghost;
}

bool GhostCar::Load(AttemptRecording recording, engine::Ref<AttemptRecorder> source) {
    const std::string path = "Car/" + recording.car;
    // A repeated Load replaces the model instead of adding a second one.
    if (engine::GameObject* old = model.Get()) engine::GameObject::Destroy(old);
    ReplayCar* built = ReplayCar::Build(path, recording.paint, GetGameObject().GetScene(), &GetTransform());
    if (!built) {
        engine::Log::Error("[GhostCar] the best run's car '" + path + "' could not be loaded; no ghost");
        return false;
    }
    built->GetGameObject().name = "Model";
    // The model sits exactly on this object, since Place moves only the object and never the
    // model.
    built->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    built->GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    MakeTranslucent(built->GetTransform(), opacity);
    model = &built->GetGameObject();
    drawnCar = built;
    // Moved only now: Build above still needed the recording's paint.
    run = std::move(recording);
    clock = std::move(source);
    ShowModel(GhostPreference::Shown());
    // Puts the ghost on its pose at once, without waiting for the first Update.
    Place();
    return true;
}

bool GhostCar::IsShown() const {
    const engine::GameObject* shown = model.Get();
    return shown && shown->IsActiveInHierarchy();
}

void GhostCar::OnEnable() {
    preference = engine::Subscription(GhostPreference::Changed, [this](bool shown) { ShowModel(shown); });
    // The event tells only of later changes, so the present choice is applied here. Before Load
    // there is no model and this does nothing; Load applies the preference itself.
    ShowModel(GhostPreference::Shown());
}

void GhostCar::OnDisable() { preference.Reset(); }

void GhostCar::ShowModel(bool shown) {
    // Only the model is switched, not this object: the subscription and Update go on, so a ghost
    // shown again is already at the right place.
    if (engine::GameObject* drawn = model.Get()) drawn->SetActive(shown);
}

void GhostCar::Update() { Place(); }

void GhostCar::Place() {
    const AttemptRecorder* source = clock.Get();
    // A recorder that is gone counts as time 0; past the run's end PoseAt holds the last pose, so
    // the ghost waits there.
    const RecordedPose pose = run.PoseAt(source ? source->Clock() : 0.0f);
    GetTransform().SetPositionAndRotation(pose.position, pose.rotation);
    if (ReplayCar* car = drawnCar.Get()) car->TurnWheels(pose);
}

}  // namespace game::replay
