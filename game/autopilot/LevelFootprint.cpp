// Projecting a level's colliders to the ground.
#include "game/autopilot/LevelFootprint.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/world/Lift.h"
#include "game/world/MoveLoop.h"
#include "game/world/PlatformAnimator.h"
#include "game/world/Rotator.h"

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

// `moved` carries the collider from where it is to where it is projected (a platform's final pose).
Projection Project(const engine::Collider& collider, const glm::mat4& moved) {
    const engine::ColliderShape shape = collider.DescribeShape();
    const engine::Transform& transform = collider.GetTransform();
    const auto place = [&](const glm::vec3& local) {
        return glm::vec3(moved * glm::vec4(transform.TransformPoint(local), 1.0f));
    };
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
            const glm::vec3 centre = place(middle);
            const glm::vec3 ax = place(middle + glm::vec3(half.x, 0, 0)) - centre;
            const glm::vec3 ay = place(middle + glm::vec3(0, half.y, 0)) - centre;
            const glm::vec3 az = place(middle + glm::vec3(0, 0, half.z)) - centre;
            const glm::vec3 extent = glm::abs(ax) + glm::abs(ay) + glm::abs(az);
            return {{centre.x, centre.z, extent.z, extent.x, planning::kPi / 2}, centre.y - extent.y, centre.y + extent.y,
                    false};
        }
    }
    const glm::vec3 centre = place(shape.center);
    const glm::vec3 ax = place(shape.center + glm::vec3(half.x, 0, 0)) - centre;
    const glm::vec3 ay = place(shape.center + glm::vec3(0, half.y, 0)) - centre;
    const glm::vec3 az = place(shape.center + glm::vec3(0, 0, half.z)) - centre;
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

// A slot's painted frame on the ground: the marking sprite at or above its trigger (a flat quad in its local
// x, y), or the trigger's own box for a slot that has no painting.
Box2 SlotFrame(const engine::GameObject& slot, const Box2& trigger) {
    const engine::SpriteRenderer* marking = slot.GetComponentInParent<engine::SpriteRenderer>();
    if (!marking) return trigger;
    const engine::Transform& transform = marking->GetTransform();
    const glm::vec3 centre = transform.TransformPoint({0.0f, 0.0f, 0.0f});
    const glm::vec3 across = transform.TransformPoint({0.5f * marking->size.x, 0.0f, 0.0f}) - centre;
    const glm::vec3 along = transform.TransformPoint({0.0f, 0.5f * marking->size.y, 0.0f}) - centre;
    return {centre.x, centre.z, std::hypot(along.x, along.z), std::hypot(across.x, across.z), std::atan2(along.z, along.x)};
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

// The platform a collider rides on (its nearest ancestor with a PlatformAnimator), or null.
const engine::GameObject* PlatformOf(const engine::GameObject& object) {
    for (const engine::Transform* at = &object.GetTransform(); at; at = at->GetParent()) {
        if (at->GetGameObject().GetComponent<PlatformAnimator>()) return &at->GetGameObject();
    }
    return nullptr;
}

// Where the platform's last key puts it, in the world.
glm::mat4 FinalWorldPose(const PlatformAnimator& animator) {
    const engine::Transform& transform = animator.GetTransform();
    const PlatformAnimator::Key last = animator.Sample(animator.keys.empty() ? 0.0f : animator.keys.back().time);
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), last.position) *
                            glm::mat4_cast(engine::QuatFromEulerDegrees(last.angles));
    const engine::Transform* parent = transform.GetParent();
    return (parent ? parent->GetLocalToWorldMatrix() : glm::mat4(1.0f)) * local *
           glm::scale(glm::mat4(1.0f), transform.GetLocalScale());
}

// A platform and the world move its animation gives what rides on it.
struct Ride {
    const engine::GameObject* platform = nullptr;
    glm::mat4 move{1.0f};
};

// What the planner keeps out of.
struct Shapes {
    std::vector<Box2> obstacles;
    std::vector<Circle2> hazards;
    std::vector<RaisedSurface> surfaces;
};

// Whether the object or one above it moves up and down for ever (a MoveLoop with `loop`).
bool IsLoopingMover(const engine::GameObject& object) {
    for (const engine::Transform* at = &object.GetTransform(); at; at = at->GetParent()) {
        if (const MoveLoop* mover = at->GetGameObject().GetComponent<MoveLoop>(); mover && mover->loop) return true;
    }
    return false;
}

// A surface the car drives on: the top face of a box collider on an object tagged "Drivable" (a ramp, a
// deck, a lift's floor), where its ride leaves it.
struct Surface {
    glm::vec3 top;          // the face's centre
    glm::vec3 edgeA, edgeB; // its half-edges
};

std::optional<Surface> TopFace(const engine::Collider& collider, const glm::mat4& moved) {
    const engine::ColliderShape shape = collider.DescribeShape();
    if (shape.kind != engine::ColliderShape::Kind::Box) return std::nullopt;
    const engine::Transform& transform = collider.GetTransform();
    const auto place = [&](const glm::vec3& local) {
        return glm::vec3(moved * glm::vec4(transform.TransformPoint(local), 1.0f));
    };
    const glm::vec3 half = shape.size * 0.5f;
    const glm::vec3 centre = place(shape.center);
    std::array<glm::vec3, 3> axes{place(shape.center + glm::vec3(half.x, 0, 0)) - centre,
                                  place(shape.center + glm::vec3(0, half.y, 0)) - centre,
                                  place(shape.center + glm::vec3(0, 0, half.z)) - centre};
    // The face on top is the one whose axis points most nearly up.
    int up = 0;
    for (int i = 1; i < 3; ++i) {
        if (std::fabs(axes[i].y) / std::max(1e-6f, glm::length(axes[i])) >
            std::fabs(axes[up].y) / std::max(1e-6f, glm::length(axes[up]))) {
            up = i;
        }
    }
    const glm::vec3 normal = axes[up].y >= 0.0f ? axes[up] : -axes[up];
    return Surface{centre + normal, axes[(up + 1) % 3], axes[(up + 2) % 3]};
}

// The height of `surface` above the ground point (x, z), or nullopt when the point is not under it.
std::optional<double> HeightOn(const Surface& surface, double x, double z) {
    const double det = surface.edgeA.x * surface.edgeB.z - surface.edgeB.x * surface.edgeA.z;
    if (std::fabs(det) < 1e-9) return std::nullopt;
    const double dx = x - surface.top.x, dz = z - surface.top.z;
    const double a = (dx * surface.edgeB.z - surface.edgeB.x * dz) / det;
    const double b = (surface.edgeA.x * dz - dx * surface.edgeA.z) / det;
    if (std::fabs(a) > 1.0 + 1e-6 || std::fabs(b) > 1.0 + 1e-6) return std::nullopt;
    return surface.top.y + a * surface.edgeA.y + b * surface.edgeB.y;
}

// What the car stands on at (x, z): the highest surface over the point, else the ground at 0. A level keeps
// one surface per point (nothing drivable under a deck), so the highest is the one.
double SurfaceAt(const std::vector<Surface>& surfaces, double x, double z) {
    double height = 0.0;
    bool found = false;
    for (const Surface& surface : surfaces) {
        if (const std::optional<double> on = HeightOn(surface, x, z); on && (!found || *on > height)) {
            height = *on;
            found = true;
        }
    }
    return height;
}

// How far a surface may meet its neighbour above or below and still be driven across; how far past an edge
// the neighbour is looked for; and the spacing of those looks.
constexpr double kStep = 0.1;
constexpr double kEdgeProbe = 0.1;
constexpr double kEdgeSpacing = 0.25;
// How far round a standing collider the surfaces it might stand up from are looked for: a rail at a deck's
// edge stands on the deck even where it overhangs it.
constexpr double kSkirt = 0.3;

// A surface's edges where the neighbour beyond is not level with it (a deck's side above the ground, a lift's
// floor beside a deck it has not yet reached): the car can neither drive off nor climb there. Thin boxes just
// inside the edge, one per stretch.
void AddDropEdges(const Surface& surface, const std::vector<Surface>& surfaces, std::vector<Box2>& obstacles) {
    for (int side = 0; side < 4; ++side) {
        const glm::vec3 out = (side < 2 ? surface.edgeA : surface.edgeB) * (side % 2 == 0 ? 1.0f : -1.0f);
        const glm::vec3 along = side < 2 ? surface.edgeB : surface.edgeA;
        const double outLength = std::hypot(out.x, out.z);
        const double alongLength = std::hypot(along.x, along.z);
        if (outLength < 1e-6 || alongLength < 1e-6) continue;
        const double ox = out.x / outLength, oz = out.z / outLength;
        const int pieces = std::max(1, static_cast<int>(std::ceil(2.0 * alongLength / kEdgeSpacing)));
        for (int k = 0; k < pieces; ++k) {
            const float t = -1.0f + (2.0f * static_cast<float>(k) + 1.0f) / static_cast<float>(pieces);
            const glm::vec3 at = surface.top + out + along * t;
            const double beyond = SurfaceAt(surfaces, at.x + ox * kEdgeProbe, at.z + oz * kEdgeProbe);
            if (std::fabs(beyond - at.y) <= kStep) continue;
            obstacles.push_back({at.x - ox * 0.05, at.z - oz * 0.05, alongLength / pieces, 0.05,
                                 std::atan2(along.z, along.x)});
        }
    }
}

// Whether a collider spanning [bottom, top] in height stands in the way of a car on some surface at or just
// round `box`: it rises above that surface and starts below the car's roof over it.
bool StandsInTheWay(const Box2& box, double bottom, double top, const std::vector<Surface>& surfaces) {
    const double c = std::cos(box.heading), s = std::sin(box.heading);
    for (const double u : {-1.0, 0.0, 1.0}) {
        for (const double v : {-1.0, 0.0, 1.0}) {
            const double along = u * (box.halfLength + (u != 0.0 ? kSkirt : 0.0));
            const double across = v * (box.halfWidth + (v != 0.0 ? kSkirt : 0.0));
            const double floor = SurfaceAt(surfaces, box.cx + c * along - s * across, box.cy + s * along + c * across);
            if (top > floor + kGroundHeight && bottom < floor + kCeilingHeight) return true;
        }
    }
    return false;
}

glm::mat4 RideOf(const engine::GameObject& object, const std::vector<Ride>& rides) {
    if (const engine::GameObject* platform = PlatformOf(object)) {
        for (const Ride& ride : rides) {
            if (ride.platform == platform) return ride.move;
        }
    }
    return glm::mat4(1.0f);
}

// The shapes of the active colliders under `roots`, those riding on the platforms in `rides` moved as their
// rides leave them.
Shapes CollectShapes(const std::vector<engine::GameObject*>& roots, const std::vector<Ride>& rides) {
    Shapes shapes;
    std::vector<Surface> surfaces;
    for (engine::GameObject* root : roots) {
        if (!root) continue;
        for (engine::Collider* collider : root->GetComponentsInChildren<engine::Collider>()) {
            const engine::GameObject& object = collider->GetGameObject();
            if (!object.CompareTag(kDrivableTag) || !collider->IsEnabled() || collider->isTrigger) continue;
            if (std::optional<Surface> face = TopFace(*collider, RideOf(object, rides))) surfaces.push_back(*face);
        }
    }
    for (const Surface& surface : surfaces) {
        AddDropEdges(surface, surfaces, shapes.obstacles);
        shapes.surfaces.push_back({{surface.top.x, surface.top.z, std::hypot(surface.edgeB.x, surface.edgeB.z),
                                    std::hypot(surface.edgeA.x, surface.edgeA.z), std::atan2(surface.edgeB.z, surface.edgeB.x)},
                                   surface.top.y});
    }
    for (engine::GameObject* root : roots) {
        if (!root) continue;
        for (engine::Collider* collider : root->GetComponentsInChildren<engine::Collider>()) {
            const engine::GameObject& object = collider->GetGameObject();
            if (IsCar(object) || !collider->IsEnabled() || HasComponentNamed(object, "FinishPoint")) continue;
            if (object.CompareTag(kDrivableTag) && !collider->isTrigger) continue;
            const Projection projection = Project(*collider, RideOf(object, rides));
            if (InParentNamed(object, "Mine")) {
                shapes.hazards.push_back(Around(projection.box));
                continue;
            }
            if (collider->isTrigger) continue;
            // A gate that rises and sinks for ever comes down into the way whatever its height now; it moves
            // only up and down, so where it stands is the whole of what it sweeps.
            const bool risesAndSinks = IsLoopingMover(object);
            if (!risesAndSinks && !StandsInTheWay(projection.box, projection.bottom, projection.top, surfaces)) continue;
            if (InParentNamed(object, "Rotate")) {
                // A steadily turning prop sweeps the circle of its reach; the route keeps out of all of it.
                shapes.hazards.push_back(Around(projection.box));
                continue;
            }
            shapes.obstacles.push_back(projection.box);
        }
    }
    return shapes;
}

std::shared_ptr<planning::FootprintMap> BuildMap(const std::vector<Box2>& obstacles, const std::vector<Circle2>& hazards,
                                                 double cellSize) {
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    const auto grow = [&](double x, double y, double reach) {
        minX = std::min(minX, x - reach);
        minY = std::min(minY, y - reach);
        maxX = std::max(maxX, x + reach);
        maxY = std::max(maxY, y + reach);
    };
    for (const Box2& box : obstacles) grow(box.cx, box.cy, std::hypot(box.halfLength, box.halfWidth));
    for (const Circle2& circle : hazards) grow(circle.cx, circle.cy, circle.radius);
    auto map = std::make_shared<planning::FootprintMap>(minX - 1.0, minY - 1.0, maxX + 1.0, maxY + 1.0, cellSize);
    for (const Box2& box : obstacles) map->AddBox(box);
    for (const Circle2& circle : hazards) map->AddCircle(circle);
    map->Build();
    return map;
}

}  // namespace

Pose2 PlatformStop::Carried(const Pose2& pose) const {
    const glm::vec4 at = ride * glm::vec4(static_cast<float>(pose.x), 0.0f, static_cast<float>(pose.y), 1.0f);
    const glm::vec4 ahead = ride * glm::vec4(static_cast<float>(std::cos(pose.heading)), 0.0f,
                                             static_cast<float>(std::sin(pose.heading)), 0.0f);
    return {at.x, at.z, std::atan2(ahead.z, ahead.x)};
}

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

engine::Result<std::vector<planning::Route>> PlanLevel(const LevelFootprint& level, const planning::CarShape& car,
                                                       const Pose2& start) {
    if (!level.hasSlot) return engine::Error{"the level has no armed slot"};
    std::vector<planning::Route> legs;
    const planning::FootprintMap* map = level.map.get();
    Pose2 from = start;
    for (size_t leg = 0; leg <= level.platforms.size(); ++leg) {
        const bool last = leg == level.platforms.size();
        engine::Result<planning::Route> route =
            planning::PlanRoute(*map, car, from, last ? level.goals : level.platforms[leg].goals, LevelPlannerSettings());
        if (!route) {
            return engine::Error{(last ? std::string("into the slot") : "to platform " + std::to_string(leg + 1)) +
                                 ": " + route.Failure().message};
        }
        legs.push_back(route.Take());
        if (last) break;
        const PlatformStop& stop = level.platforms[leg];
        if (!legs.back().points.empty()) from = stop.Carried(legs.back().points.back().pose);
        map = stop.mapAfter.get();
    }
    return legs;
}

planning::PlannerSettings LevelPlannerSettings() {
    planning::PlannerSettings settings;
    settings.margin = 0.25;
    // A greedier search: the tight kerbside spaces plan in a fifth of the time, for routes within a few per
    // cent of the length.
    settings.heuristicWeight = 2.0;
    return settings;
}

planning::PlannerSettings HintPlannerSettings() {
    planning::PlannerSettings settings = LevelPlannerSettings();
    // From a pose at an angle to a tight slot that weight floods the poses around it for seconds; past a few
    // thousand steps the search turns greedier, and the player waiting for the hint gets a route with a
    // manoeuvre or two more in a fraction of a second. The level's own plans stay as they were: greedier,
    // they are longer and turn back more often.
    settings.relaxAfter = 1000;
    settings.relaxedWeight = 5.0;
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
    if (!footprint) return footprint;
    footprint.Get().map = MakeFootprintMap(footprint.Get());
    for (PlatformStop& stop : footprint.Get().platforms) stop.mapAfter = BuildMap(stop.obstaclesAfter, stop.hazardsAfter, cellSize);
    return footprint;
}

std::shared_ptr<planning::FootprintMap> MakeFootprintMap(const LevelFootprint& footprint) {
    return BuildMap(footprint.obstacles, footprint.hazards, footprint.cellSize);
}

engine::Result<LevelFootprint> CollectLevelFootprint(const std::vector<engine::GameObject*>& roots,
                                                     const planning::CarShape& car, double cellSize) {
    LevelFootprint footprint;
    footprint.cellSize = cellSize;
    std::vector<Ride> rides;
    for (engine::GameObject* root : roots) {
        if (!root) continue;
        for (engine::Collider* collider : root->GetComponentsInChildren<engine::Collider>()) {
            const engine::GameObject& object = collider->GetGameObject();
            if (IsCar(object)) continue;
            if (HasComponentNamed(object, "FinishPoint")) {
                const Box2 box = SlotFrame(object, Project(*collider, glm::mat4(1.0f)).box);
                footprint.slots.push_back(box);
                if (collider->IsEnabled() && !footprint.hasSlot) {
                    footprint.hasSlot = true;
                    footprint.slot = box;
                    footprint.trigger = Project(*collider, glm::mat4(1.0f)).box;
                }
            }
            const engine::Transform* deck = object.GetTransform().GetParent();
            const bool isPad = object.GetComponent<Rotator>() || object.GetComponent<Lift>();
            PlatformAnimator* animator = deck ? deck->GetGameObject().GetComponent<PlatformAnimator>() : nullptr;
            if (!isPad || !animator || !collider->IsEnabled()) continue;
            PlatformStop stop;
            stop.platform = animator;
            stop.ride = FinalWorldPose(*animator) * deck->GetWorldToLocalMatrix();
            // The body centred on the deck, along its local z: a box longer than wide, as GoalsInSlot reads it.
            const glm::vec3 centre = deck->GetPosition();
            const glm::vec3 along = deck->Forward();
            stop.goals = GoalsInSlot({centre.x, centre.z, 1.0, 0.5, std::atan2(along.z, along.x)}, car);
            footprint.platforms.push_back(std::move(stop));
            rides.push_back({&deck->GetGameObject(), footprint.platforms.back().ride});
        }
    }
    Shapes shapes = CollectShapes(roots, {});
    if (shapes.obstacles.empty() && shapes.hazards.empty()) return engine::Error{"the level has no obstacles"};
    footprint.obstacles = std::move(shapes.obstacles);
    footprint.hazards = std::move(shapes.hazards);
    footprint.surfaces = std::move(shapes.surfaces);
    for (size_t i = 0; i < footprint.platforms.size(); ++i) {
        Shapes after = CollectShapes(roots, std::vector<Ride>(rides.begin(), rides.begin() + static_cast<long>(i) + 1));
        footprint.platforms[i].obstaclesAfter = std::move(after.obstacles);
        footprint.platforms[i].hazardsAfter = std::move(after.hazards);
    }
    if (footprint.hasSlot) footprint.goals = GoalsInSlot(footprint.slot, car);
    return footprint;
}

}  // namespace game::autopilot
