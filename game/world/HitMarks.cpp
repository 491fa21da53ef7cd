// Hit marks: a burst drawn on a quad, unlit and blended so it reads on any theme, lifted off the surface.
#include "game/world/HitMarks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "game/world/CollisionCar.h"

namespace game {

namespace {

// Off the surface by this much (and by the blended pass's depth offset) so the mark never fights the face.
constexpr float kLift = 0.015f;
// The mark pops up to full size over this long, and fades over its last second.
constexpr float kPopSeconds = 0.12f;
constexpr float kFadeSeconds = 1.0f;

// An eight-pointed burst: a pale core, a yellow body and a dark rim, so it shows on pale concrete by day, on
// dark asphalt at night and on an obstacle flashing red alike.
std::shared_ptr<engine::Texture> BurstTexture() {
    constexpr int kSide = 64;
    std::vector<std::uint8_t> pixels(static_cast<size_t>(kSide * kSide * 4), 0);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / (kSide / 2.0f) - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / (kSide / 2.0f) - 1.0f;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float spike = 0.5f + 0.5f * std::cos(8.0f * std::atan2(dy, dx));
            const float edge = 0.6f + 0.36f * spike * spike;
            const float pixel = 2.0f / kSide;
            const float coverage = std::clamp((edge - r) / pixel, 0.0f, 1.0f);
            if (coverage <= 0.0f) continue;
            std::uint8_t rgb[3] = {56, 14, 8};  // rim
            if (r < 0.28f) {
                rgb[0] = 255, rgb[1] = 246, rgb[2] = 200;  // core
            } else if (r < edge - 0.16f) {
                rgb[0] = 255, rgb[1] = 204, rgb[2] = 36;  // body
            }
            std::uint8_t* out = &pixels[static_cast<size_t>((y * kSide + x) * 4)];
            out[0] = rgb[0], out[1] = rgb[1], out[2] = rgb[2];
            out[3] = static_cast<std::uint8_t>(255.0f * coverage);
        }
    }
    return std::make_shared<engine::Texture>(kSide, kSide, std::move(pixels));
}

const std::shared_ptr<engine::Material>& MarkMaterial() {
    static const std::shared_ptr<engine::Material> material = [] {
        auto made = std::make_shared<engine::Material>(engine::Shader::Find("Unlit"));
        made->name = "HitMark";
        made->SetMainTexture(BurstTexture());
        made->renderMode = engine::Material::RenderMode::Transparent;
        return made;
    }();
    return material;
}

glm::quat Facing(const glm::vec3& outwards) {
    // The quad faces -Z; turn that along the surface's outward direction.
    const glm::vec3 up = std::abs(outwards.y) > 0.9f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    return glm::quatLookAt(outwards, up);
}

}  // namespace

void HitMarks::DescribeFields(engine::FieldList<HitMarks>& f) {
    f.Field("seconds", &HitMarks::seconds).Field("size", &HitMarks::size);
}

void HitMarks::OnEnable() {
    listening = engine::Subscription(CollisionCar::Hit, [this](const CarHit& hit) { Place(hit); });
}

void HitMarks::OnDisable() {
    listening = {};
    for (const Mark& mark : marks) {
        if (mark.object) engine::GameObject::Destroy(mark.object.Get());
    }
    marks.clear();
}

void HitMarks::Place(const CarHit& hit) {
    const float length = glm::length(hit.normal);
    const glm::vec3 normal = length > 1e-4f ? hit.normal / length : glm::vec3(0.0f, 1.0f, 0.0f);

    // On the obstacle: out of its face, towards the car.
    Mark onObstacle;
    onObstacle.object = MakeMark(hit.point + normal * kLift, normal);
    if (hit.obstacle) {
        const engine::Transform& anchor = hit.obstacle->GetTransform();
        const glm::quat inverse = glm::inverse(anchor.GetRotation());
        const engine::Transform& own = onObstacle.object->GetTransform();
        onObstacle.follows = hit.obstacle;
        onObstacle.localPoint = inverse * (own.GetPosition() - anchor.GetPosition());
        onObstacle.localRotation = inverse * own.GetRotation();
    }
    Show(onObstacle);
    marks.push_back(onObstacle);

    // On the car: out of its body, towards the obstacle, carried along by the car.
    if (hit.car) {
        Mark onCar;
        onCar.object = MakeMark(hit.point - normal * kLift, -normal);
        onCar.object->GetTransform().SetParent(&hit.car->GetTransform(), true);
        Show(onCar);
        marks.push_back(onCar);
    }
}

engine::GameObject* HitMarks::MakeMark(const glm::vec3& point, const glm::vec3& outwards) {
    engine::GameObject* object = GetGameObject().GetScene().CreateGameObject("HitMark");
    object->GetTransform().SetPositionAndRotation(point, Facing(outwards));
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    renderer->mesh = engine::Mesh::Builtin("Builtin/Quad");
    renderer->materials = {MarkMaterial()};
    renderer->castShadows = false;
    return object;
}

void HitMarks::Update() {
    const float step = engine::Time::DeltaTime();
    for (Mark& mark : marks) {
        mark.age += step;
        if (mark.age >= seconds && mark.object) engine::GameObject::Destroy(mark.object.Get());
    }
    // A mark whose time is up, or whose car went, is dropped.
    marks.erase(std::remove_if(marks.begin(), marks.end(), [](const Mark& mark) { return !mark.object; }), marks.end());
    for (const Mark& mark : marks) Show(mark);
}

void HitMarks::Show(const Mark& mark) const {
    engine::GameObject* object = mark.object.Get();
    if (!object) return;
    engine::Transform& transform = object->GetTransform();
    if (engine::GameObject* obstacle = mark.follows.Get()) {
        const engine::Transform& anchor = obstacle->GetTransform();
        transform.SetPositionAndRotation(anchor.GetPosition() + anchor.GetRotation() * mark.localPoint,
                                         anchor.GetRotation() * mark.localRotation);
    }
    const float pop = 0.6f + 0.4f * std::min(1.0f, mark.age / kPopSeconds);
    glm::vec3 scale(size * pop);
    if (const engine::Transform* parent = transform.GetParent()) scale /= parent->GetLossyScale();
    transform.SetLocalScale({scale.x, scale.y, 1.0f});

    const float alpha = std::clamp((seconds - mark.age) / kFadeSeconds, 0.0f, 1.0f);
    if (auto* renderer = object->GetComponent<engine::MeshRenderer>()) {
        engine::MaterialPropertyBlock block;
        block.SetColor(engine::Material::kColorProperty, {1.0f, 1.0f, 1.0f, alpha});
        renderer->SetPropertyBlock(block);
    }
}

std::vector<engine::GameObject*> HitMarks::Marks() const {
    std::vector<engine::GameObject*> shown;
    for (const Mark& mark : marks) {
        if (engine::GameObject* object = mark.object.Get()) shown.push_back(object);
    }
    return shown;
}

}  // namespace game
