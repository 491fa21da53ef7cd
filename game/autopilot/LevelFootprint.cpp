// Projecting a level's colliders to the ground.
#include "game/autopilot/LevelFootprint.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"

namespace game::autopilot {

using planning::Box2;
using planning::Circle2;
using planning::Pose2;

namespace {

// The world's ground is x (right) and z (ahead); the planner's plane is (x, y) = (world x, world z).
struct Projection {
    Box2 box;
    double bottom = 0.0;
    double top = 0.0;
    bool upright = true;  // the box stands on the ground (its heading is exact); else `box` is its bounds
};

Projection Project(const engine::Collider& collider) {
    const engine::ColliderShape shape = collider.DescribeShape();
    const engine::Transform& transform = collider.GetTransform();
    glm::vec3 half{0.5f};
    switch (shape.kind) {
        case engine::ColliderShape::Kind::Box: half = shape.size * 0.5f; break;
        case engine::ColliderShape::Kind::Sphere: half = glm::vec3(shape.radius); break;
        case engine::ColliderShape::Kind::Capsule: {
            half = glm::vec3(shape.radius);
            half[shape.direction] = std::max(shape.radius, shape.height * 0.5f);
            break;
        }
        case engine::ColliderShape::Kind::Mesh: {
            glm::vec3 low{0.0f}, high{0.0f};
            if (shape.vertices && !shape.vertices->empty()) {
                low = high = shape.vertices->front();
                for (const glm::vec3& v : *shape.vertices) {
                    low = glm::min(low, v);
                    high = glm::max(high, v);
                }
            }
            half = (high - low) * 0.5f;
            const glm::vec3 middle = (high + low) * 0.5f;
            const glm::vec3 centre = transform.TransformPoint(middle);
            const glm::vec3 ax = transform.TransformPoint(middle + glm::vec3(half.x, 0, 0)) - centre;
            const glm::vec3 ay = transform.TransformPoint(middle + glm::vec3(0, half.y, 0)) - centre;
            const glm::vec3 az = transform.TransformPoint(middle + glm::vec3(0, 0, half.z)) - centre;
            const glm::vec3 extent = glm::abs(ax) + glm::abs(ay) + glm::abs(az);
            return {{centre.x, centre.z, extent.z, extent.x, planning::kPi / 2}, centre.y - extent.y, centre.y + extent.y,
                    false};
        }
    }
    const glm::vec3 centre = transform.TransformPoint(shape.center);
    const glm::vec3 ax = transform.TransformPoint(shape.center + glm::vec3(half.x, 0, 0)) - centre;
    const glm::vec3 ay = transform.TransformPoint(shape.center + glm::vec3(0, half.y, 0)) - centre;
    const glm::vec3 az = transform.TransformPoint(shape.center + glm::vec3(0, 0, half.z)) - centre;
    const glm::vec3 extent = glm::abs(ax) + glm::abs(ay) + glm::abs(az);
    Projection projection;
    projection.bottom = centre.y - extent.y;
    projection.top = centre.y + extent.y;
    // The box stands on the ground when one of its axes is vertical (a slot's trigger lies in a pitched marking,
    // so that axis need not be its local y); the other two then give its rectangle exactly.
    const std::array<glm::vec3, 3> axes{ax, ay, az};
    int vertical = -1;
    for (int i = 0; i < 3; ++i) {
        const double length = glm::length(axes[i]);
        if (length > 1e-6 && std::fabs(axes[i].y) / length > 0.995) vertical = i;
    }
    projection.upright = vertical >= 0;
    if (projection.upright) {
        // The box's length is its local z, or its local y when z is the vertical one.
        const glm::vec3& along = axes[vertical == 2 ? 1 : 2];
        const glm::vec3& across = axes[vertical == 0 ? 1 : 0];
        projection.box = {centre.x, centre.z, std::hypot(along.x, along.z), std::hypot(across.x, across.z),
                          std::atan2(along.z, along.x)};
    } else {
        projection.box = {centre.x, centre.z, extent.z, extent.x, planning::kPi / 2};
    }
    return projection;
}

bool HasComponentNamed(const engine::GameObject& object, std::string_view type) {
    for (const engine::Component* component : object.GetComponents<engine::Component>()) {
        if (component->GetTypeName() == type) return true;
    }
    return false;
}

// The nearest object at or above `object` with a component of that type, or null.
const engine::GameObject* InParentNamed(const engine::GameObject& object, std::string_view type) {
    for (const engine::Transform* at = &object.GetTransform(); at; at = at->GetParent()) {
        if (HasComponentNamed(at->GetGameObject(), type)) return &at->GetGameObject();
    }
    return nullptr;
}

bool IsCar(const engine::GameObject& object) {
    for (const engine::Transform* at = &object.GetTransform(); at; at = at->GetParent()) {
        if (at->GetGameObject().CompareTag("Player")) return true;
    }
    return false;
}

Circle2 Around(const Box2& box) { return {box.cx, box.cy, std::hypot(box.halfLength, box.halfWidth)}; }

}  // namespace

std::vector<Pose2> GoalsInSlot(const Box2& slot, const planning::CarShape& car) {
    const double along = slot.halfLength >= slot.halfWidth ? slot.heading : slot.heading + planning::kPi / 2;
    const double back = 0.5 * car.length - car.rearOverhang;  // body centre ahead of the rear axle
    std::vector<Pose2> goals;
    for (const double heading : {along, along + planning::kPi}) {
        const double h = planning::WrapAngle(heading);
        goals.push_back({slot.cx - std::cos(h) * back, slot.cy - std::sin(h) * back, h});
    }
    return goals;
}

planning::PlannerSettings LevelPlannerSettings() {
    planning::PlannerSettings settings;
    settings.margin = 0.25;
    return settings;
}

Pose2 StartPose(const engine::GameObject& level, const planning::CarShape& car) {
    const engine::Transform& root = level.GetTransform();
    const engine::GameObject& start = root.GetChildCount() > 0 ? root.GetChild(0)->GetGameObject() : level;
    return CarPose(start, -(0.5 * car.length - car.rearOverhang));
}

Pose2 CarPose(const engine::GameObject& car, double rearAxleZ) {
    const engine::Transform& transform = car.GetTransform();
    const glm::vec3 axle = transform.TransformPoint({0.0f, 0.0f, static_cast<float>(rearAxleZ)});
    const glm::vec3 forward = transform.Forward();
    return {axle.x, axle.z, std::atan2(forward.z, forward.x)};
}

engine::Result<LevelFootprint> BuildLevelFootprint(const std::vector<engine::GameObject*>& roots,
                                                   const planning::CarShape& car, double cellSize) {
    engine::Result<LevelFootprint> footprint = CollectLevelFootprint(roots, car, cellSize);
    if (footprint) footprint.Get().map = MakeFootprintMap(footprint.Get());
    return footprint;
}

std::shared_ptr<planning::FootprintMap> MakeFootprintMap(const LevelFootprint& footprint) {
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    const auto grow = [&](double x, double y, double reach) {
        minX = std::min(minX, x - reach);
        minY = std::min(minY, y - reach);
        maxX = std::max(maxX, x + reach);
        maxY = std::max(maxY, y + reach);
    };
    for (const Box2& box : footprint.obstacles) grow(box.cx, box.cy, std::hypot(box.halfLength, box.halfWidth));
    for (const Circle2& circle : footprint.hazards) grow(circle.cx, circle.cy, circle.radius);
    auto map = std::make_shared<planning::FootprintMap>(minX - 1.0, minY - 1.0, maxX + 1.0, maxY + 1.0, footprint.cellSize);
    for (const Box2& box : footprint.obstacles) map->AddBox(box);
    for (const Circle2& circle : footprint.hazards) map->AddCircle(circle);
    map->Build();
    return map;
}

engine::Result<LevelFootprint> CollectLevelFootprint(const std::vector<engine::GameObject*>& roots,
                                                     const planning::CarShape& car, double cellSize) {
    LevelFootprint footprint;
    footprint.cellSize = cellSize;
    for (engine::GameObject* root : roots) {
        if (!root) continue;
        for (engine::Collider* collider : root->GetComponentsInChildren<engine::Collider>()) {
            const engine::GameObject& object = collider->GetGameObject();
            if (IsCar(object)) continue;
            const Projection projection = Project(*collider);
            const bool isSlot = HasComponentNamed(object, "FinishPoint");
            if (isSlot) footprint.slots.push_back(projection.box);
            if (!collider->IsEnabled()) continue;
            if (isSlot) {
                if (!footprint.hasSlot) {
                    footprint.hasSlot = true;
                    footprint.slot = projection.box;
                }
                continue;
            }
            if (InParentNamed(object, "Mine")) {
                footprint.hazards.push_back(Around(projection.box));
                continue;
            }
            if (collider->isTrigger) continue;
            if (projection.top <= kGroundHeight || projection.bottom >= kCeilingHeight) continue;
            if (InParentNamed(object, "Rotate")) {
                // A steadily turning prop sweeps the circle of its reach; the route keeps out of all of it.
                footprint.hazards.push_back(Around(projection.box));
                continue;
            }
            footprint.obstacles.push_back(projection.box);
        }
    }
    if (footprint.obstacles.empty() && footprint.hazards.empty()) return engine::Error{"the level has no obstacles"};
    if (footprint.hasSlot) footprint.goals = GoalsInSlot(footprint.slot, car);
    return footprint;
}

}  // namespace game::autopilot
