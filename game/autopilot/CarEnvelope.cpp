// Measuring the car templates.
#include "game/autopilot/CarEnvelope.h"

#include <cmath>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "game/planning/Pose2.h"
#include "game/vehicle/DrivetrainRules.h"

namespace game::autopilot {

namespace {

// Turns car templates into the dimensions the planner works with, reading numbers straight from
// the prefab's nodes and component fields without creating a car. The small lookups answer null
// for a name they don't find, so MeasureCar can chain them and test the results together.
// LargestCar measures the numbered templates in turn and keeps the extreme of each dimension, so
// its shape may match no single car. In both, the first failure ends the work with an error.
const engine::PrefabNode* Child(const engine::PrefabNode& node, std::string_view name) {
    for (const engine::PrefabNode& child : node.children) {
        if (child.name == name) return &child;
    }
    return nullptr;
}

const engine::PrefabComponent* ComponentOf(const engine::PrefabNode& node, std::string_view type) {
    for (const engine::PrefabComponent& component : node.components) {
        if (component.type && component.type->name == type) return &component;
    }
    return nullptr;
}

// The pointer leads into the component's own field list, so it lasts no longer than the prefab.
// The JSON is unchecked: callers test its type first.
const nlohmann::json* FieldOf(const engine::PrefabComponent& component, std::string_view name) {
    for (const auto& [binding, value] : component.fields) {
        if (binding && binding->name == name) return &value;
    }
    return nullptr;
}

// A field of the wrong type counts as missing: the text "40" gives the fallback, not 40.
double NumberOr(const engine::PrefabComponent& component, std::string_view name, double fallback) {
    const nlohmann::json* value = FieldOf(component, name);
    return value && value->is_number() ? value->get<double>() : fallback;
}

}  // namespace

engine::Result<CarMeasure> MeasureCar(const engine::PrefabNode& root) {
    const engine::PrefabNode* box = Child(root, "ColliderBox");
    const engine::PrefabComponent* collider = box ? ComponentOf(*box, "BoxCollider") : nullptr;
    const engine::PrefabNode* wheels = Child(root, "WheelColliders");
    const engine::PrefabNode* front = wheels ? Child(*wheels, "FL") : nullptr;
    const engine::PrefabNode* rear = wheels ? Child(*wheels, "RL") : nullptr;
    const engine::PrefabComponent* controller = ComponentOf(root, "Valtro_CarControllerV3");
    if (!collider || !front || !rear || !controller) {
        return engine::Error{root.name + ": no ColliderBox, WheelColliders/FL and RL or Valtro_CarControllerV3"};
    }
    const nlohmann::json* size = FieldOf(*collider, "size");
    if (!size || !size->is_array() || size->size() != 3) return engine::Error{root.name + ": ColliderBox has no size"};
    const nlohmann::json* centre = FieldOf(*collider, "center");
    // The collider's own centre offset is optional and counts as zero when absent.
    const double centreZ = box->position.z + (centre && centre->is_array() && centre->size() == 3 ? (*centre)[2].get<double>() : 0.0);
    const double length = (*size)[2].get<double>();

    CarMeasure measure;
    measure.rearAxleZ = rear->position.z;
    measure.wheelBase = front->position.z - rear->position.z;
    measure.steerAngle = NumberOr(*controller, "steerAngle", 40.0);
    // The lock is taken at parking speed, since the limit falls as speed rises; it stays in
    // degrees until the tangent below.
    const double lock = DrivetrainRules::SteerLimit(static_cast<float>(measure.steerAngle),
                                                    static_cast<float>(NumberOr(*controller, "highspeedsteerAngle", 15.0)),
                                                    static_cast<float>(NumberOr(*controller, "highspeedsteerAngleAtspeed", 100.0)),
                                                    static_cast<float>(kParkingSpeedKmh));
    measure.shape.length = length;
    measure.shape.width = (*size)[0].get<double>();
    // From the rear axle back to the body's tail: a 4 m body centred at 0 with its axle at -1.2
    // has its tail at -2, so 0.8.
    measure.shape.rearOverhang = measure.rearAxleZ - (centreZ - 0.5 * length);
    // Wheelbase over the tangent of the lock: 2.5 m at 40 degrees gives about 2.98 m, and 3.43 m
    // with the allowance.
    measure.shape.minTurnRadius = measure.wheelBase / std::tan(lock * planning::kPi / 180.0) * kTurnRadiusAllowance;
    return measure;
}

engine::Result<Envelope> LargestCar(int count) {
    Envelope envelope;
    double frontReach = 0.0, rearReach = 0.0, width = 0.0, radius = 0.0;
    // Templates count from 1; a count of zero leaves every dimension zero and the names empty.
    for (int i = 1; i <= count; ++i) {
        const std::string name = "Car" + std::to_string(i);
        const std::shared_ptr<const engine::Prefab> prefab = engine::Resources::LoadPrefab("Car/" + name);
        if (!prefab || prefab->roots.empty()) return engine::Error{"the car template 'Car/" + name + "' could not be loaded"};
        engine::Result<CarMeasure> measured = MeasureCar(prefab->roots.front());
        if (!measured) return measured.Failure();
        const planning::CarShape& shape = measured.Get().shape;
        // Strictly greater, so on a tie the earlier template keeps its name.
        if (shape.length - shape.rearOverhang > frontReach) {
            frontReach = shape.length - shape.rearOverhang;
            envelope.longest = name;
        }
        if (shape.rearOverhang > rearReach) {
            rearReach = shape.rearOverhang;
            envelope.longestRear = name;
        }
        if (shape.width > width) {
            width = shape.width;
            envelope.widest = name;
        }
        if (shape.minTurnRadius > radius) {
            radius = shape.minTurnRadius;
            envelope.widestTurn = name;
        }
    }
    // Reaches ahead of and behind the axle are kept apart, then added: cars of 3.2 + 0.8 and 3.0 +
    // 1.1 give 4.3 m, longer than either.
    envelope.shape.length = frontReach + rearReach;
    envelope.shape.rearOverhang = rearReach;
    envelope.shape.width = width;
    envelope.shape.minTurnRadius = radius;
    return envelope;
}

}  // namespace game::autopilot
