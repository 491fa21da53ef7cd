// The route drawn on the ground.
#include "game/autopilot/HintRibbon.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "game/autopilot/LevelFootprint.h"

namespace game::autopilot {
namespace {

constexpr double kRevealEnd = 3.0;     // metres past the route's end where the drawing is complete
constexpr size_t kFollowWindow = 40;   // route points ahead of the progress searched for the car
constexpr float kProbeAbove = 1.5f;    // the ground is looked for from this high above the last ground found
constexpr float kProbeDepth = 4.0f;

// A ramp of opacity along u: a vertex's u is how opaque it is, and the colour comes from the material.
std::shared_ptr<engine::Texture> AlphaRamp() {
    static const std::shared_ptr<engine::Texture> ramp = [] {
        constexpr int kWidth = 64;
        std::vector<std::uint8_t> pixels;
        for (int i = 0; i < kWidth; ++i) {
            pixels.insert(pixels.end(), {255, 255, 255, static_cast<std::uint8_t>(255 * i / (kWidth - 1))});
        }
        auto texture = std::make_shared<engine::Texture>(kWidth, 1, std::move(pixels));
        texture->name = "HintRibbon/AlphaRamp";
        return texture;
    }();
    return ramp;
}

std::shared_ptr<engine::Material> PartMaterial(const engine::Color& color) {
    auto material = std::make_shared<engine::Material>(engine::Shader::Find("Unlit"));
    material->name = "HintRibbon";
    material->SetColor(color);
    material->SetMainTexture(AlphaRamp());
    material->renderMode = engine::Material::RenderMode::Transparent;
    return material;
}

bool OnCar(const engine::Collider& collider) {
    for (const engine::Transform* at = &collider.GetTransform(); at; at = at->GetParent()) {
        if (at->GetGameObject().CompareTag("Player")) return true;
    }
    return false;
}

}  // namespace

const engine::Color HintRibbon::kForwardColor{0.16f, 0.72f, 1.0f, 0.85f};
const engine::Color HintRibbon::kReverseColor{1.0f, 0.45f, 0.12f, 0.85f};
const engine::Color HintRibbon::kArrowColor{1.0f, 1.0f, 1.0f, 0.95f};

void HintRibbon::DescribeFields(engine::FieldList<HintRibbon>& f) { f.Field("revealSpeed", &HintRibbon::revealSpeed); }

void HintRibbon::Awake() {
    engine::MeshRenderer* drawn = GetGameObject().GetComponent<engine::MeshRenderer>();
    if (!drawn) drawn = GetGameObject().AddComponent<engine::MeshRenderer>();
    mesh = std::make_shared<engine::Mesh>();
    mesh->name = "HintRibbon";
    drawn->mesh = mesh;
    drawn->castShadows = false;
    drawn->materials = {PartMaterial(kForwardColor), PartMaterial(kReverseColor), PartMaterial(kArrowColor)};
    renderer = drawn;
}

void HintRibbon::Show(planning::Route newRoute, engine::GameObject& drivenCar, double axleZ) {
    route = std::move(newRoute);
    car = &drivenCar;
    rearAxleZ = axleZ;
    progress = 0;
    driven = 0.0;
    revealed = 0.0;
    ribbon = BuildRibbonMesh(route, GroundUnder(route, drivenCar));
    shown = true;
    Upload();
}

void HintRibbon::Clear() {
    shown = false;
    route = {};
    ribbon = {};
    car = nullptr;
    if (mesh) mesh->SetGeometry({}, {});
}

std::vector<float> HintRibbon::GroundUnder(const planning::Route& path, const engine::GameObject& onCar) const {
    // The ground under the car, then under each point in turn from a little above the last: ramps and
    // platforms are followed, and walls and roofs the route passes beside or under are not taken for it.
    float last = onCar.GetTransform().GetPosition().y - 0.5f;
    std::vector<float> heights;
    heights.reserve(path.points.size());
    for (const planning::RoutePoint& point : path.points) {
        const glm::vec3 origin{static_cast<float>(point.pose.x), last + kProbeAbove, static_cast<float>(point.pose.y)};
        float found = -1e9f;
        for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(origin, {0.0f, -1.0f, 0.0f}, kProbeDepth)) {
            if (hit.collider && !OnCar(*hit.collider)) found = std::max(found, hit.point.y);
        }
        if (found > -1e8f) last = found;
        heights.push_back(last);
    }
    return heights;
}

void HintRibbon::LateUpdate() {
    if (!shown || route.points.empty()) return;
    const double before = driven, revealedBefore = revealed;
    if (const engine::GameObject* followed = car.Get()) {
        const planning::Pose2 pose = CarPose(*followed, rearAxleZ);
        double best = 1e18;
        const size_t end = std::min(route.points.size(), progress + kFollowWindow);
        for (size_t i = progress; i < end; ++i) {
            const double d = std::hypot(route.points[i].pose.x - pose.x, route.points[i].pose.y - pose.y);
            if (d < best) {
                best = d;
                progress = i;
            }
        }
        driven = route.points[progress].distance;
    }
    revealed = std::min(route.length + kRevealEnd, std::max(revealed, driven) + revealSpeed * engine::Time::UnscaledDeltaTime());
    if (driven != before || revealed != revealedBefore) Upload();
}

void HintRibbon::Upload() {
    if (!mesh) return;
    ApplyRibbonFade(ribbon, driven, revealed);
    mesh->SetGeometry(ribbon.vertices, ribbon.indices, ribbon.subMeshes);
}

}  // namespace game::autopilot
