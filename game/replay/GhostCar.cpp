// The ghost car: a render-only copy of a car template on recorded poses.
#include "game/replay/GhostCar.h"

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
#include "game/replay/ReplayStore.h"

namespace game::replay {
namespace {

constexpr const char* kWheelPaths[4] = {"WheelModels/FL", "WheelModels/FR", "WheelModels/RL", "WheelModels/RR"};

// The node with only its mesh renderers, untagged (nothing that looks for the player's car finds the ghost);
// children that draw nothing are left out, and so are nested prefabs (a car template's parts are inline).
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

// Own translucent copies of every material under `root`, without shadows; the body's first slot gets `paint`.
void MakeTranslucent(engine::Transform& root, float opacity, const std::shared_ptr<engine::Texture>& paint) {
    if (auto* renderer = root.GetGameObject().GetComponent<engine::MeshRenderer>()) {
        renderer->castShadows = false;
        for (size_t slot = 0; slot < renderer->materials.size(); ++slot) {
            if (!renderer->materials[slot]) continue;
            auto copy = std::make_shared<engine::Material>(*renderer->materials[slot]);
            copy->renderMode = engine::Material::RenderMode::Transparent;
            engine::Color color = copy->GetColor();
            color.a *= opacity;
            copy->SetColor(color);
            if (slot == 0 && paint && root.GetGameObject().name == "Body") copy->SetMainTexture(paint);
            renderer->materials[slot] = std::move(copy);
        }
    }
    for (int i = 0; i < root.GetChildCount(); ++i) MakeTranslucent(*root.GetChild(i), opacity, paint);
}

}  // namespace

void GhostCar::DescribeFields(engine::FieldList<GhostCar>& fields) { fields.Field("opacity", &GhostCar::opacity); }

GhostCar* GhostCar::SpawnForLevel(engine::Scene& scene, int level, engine::Ref<AttemptRecorder> clock) {
    engine::Result<AttemptRecording> best = ReplayStore::LoadBest(level);
    if (!best.Ok()) return nullptr;  // none yet, or damaged (ReadRecording said so)
    engine::GameObject* holder = scene.CreateGameObject("Ghost");
    auto* ghost = holder->AddComponent<GhostCar>();
    if (!ghost->Load(best.Take(), std::move(clock))) {
        engine::GameObject::Destroy(holder);
        return nullptr;
    }
    return ghost;
}

bool GhostCar::Load(AttemptRecording recording, engine::Ref<AttemptRecorder> source) {
    const std::string path = "Car/" + recording.car;
    const std::shared_ptr<const engine::Prefab> prefab = engine::Resources::LoadPrefab(path);
    engine::Prefab drawn;
    drawn.sourceName = path + " (ghost)";
    if (prefab) {
        for (const engine::PrefabNode& root : prefab->roots) {
            if (std::optional<engine::PrefabNode> part = DrawnPart(root)) drawn.roots.push_back(std::move(*part));
        }
    }
    if (drawn.roots.empty()) {
        engine::Log::Error("[GhostCar] the best run's car '" + path + "' could not be loaded; no ghost");
        return false;
    }
    if (engine::GameObject* old = model.Get()) engine::GameObject::Destroy(old);
    engine::GameObject* built = engine::Resources::Instantiate(drawn, GetGameObject().GetScene(), &GetTransform());
    if (!built) {
        engine::Log::Error("[GhostCar] the best run's car '" + path + "' could not be built; no ghost");
        return false;
    }
    built->name = "Model";
    built->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    built->GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    const std::shared_ptr<engine::Texture> paint =
        recording.paint.empty() ? nullptr : engine::Resources::Load<engine::Texture>(recording.paint);
    MakeTranslucent(built->GetTransform(), opacity, paint);
    for (int i = 0; i < 4; ++i) {
        engine::Transform* wheel = built->GetTransform().Find(kWheelPaths[i]);
        wheels[i] = wheel ? &wheel->GetGameObject() : nullptr;
    }
    model = built;
    run = std::move(recording);
    clock = std::move(source);
    ShowModel(GhostPreference::Shown());
    Place();
    return true;
}

bool GhostCar::IsShown() const {
    const engine::GameObject* shown = model.Get();
    return shown && shown->IsActiveInHierarchy();
}

void GhostCar::OnEnable() {
    preference = engine::Subscription(GhostPreference::Changed, [this](bool shown) { ShowModel(shown); });
    ShowModel(GhostPreference::Shown());
}

void GhostCar::OnDisable() { preference.Reset(); }

void GhostCar::ShowModel(bool shown) {
    if (engine::GameObject* drawn = model.Get()) drawn->SetActive(shown);
}

void GhostCar::Update() { Place(); }

void GhostCar::Place() {
    const AttemptRecorder* source = clock.Get();
    const RecordedPose pose = run.PoseAt(source ? source->Clock() : 0.0f);
    GetTransform().SetPositionAndRotation(pose.position, pose.rotation);
    for (int i = 0; i < 4; ++i) {
        engine::GameObject* wheel = wheels[i].Get();
        if (!wheel) continue;
        const float steer = i < 2 ? pose.steerAngle : 0.0f;
        wheel->GetTransform().SetLocalRotation(engine::QuatFromEulerDegrees({pose.wheelTurn, steer, 0.0f}));
    }
}

}  // namespace game::replay
