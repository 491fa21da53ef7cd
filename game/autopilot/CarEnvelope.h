// The car the planner plans for: measured from the car templates' wheels, body collider and steering, and the
// envelope of all ten, so a level proved for it is fair for whichever car the player brings.
#pragma once

#include <string>

#include "engine/core/Result.h"
#include "game/planning/CarShape.h"

namespace engine {
struct PrefabNode;
}

namespace game::autopilot {

struct CarMeasure {
    planning::CarShape shape;
    double wheelBase = 0.0;      // rear axle to front axle, metres
    double rearAxleZ = 0.0;      // the rear axle's position along the car's +Z from its root, metres
    double steerAngle = 0.0;     // the template's lock at rest, degrees
};

// The turn a car really makes at parking speed is wider than its geometry's: the steering limit falls with
// speed and the tyres slip. The planner's radius is the geometric one times this.
inline constexpr double kTurnRadiusAllowance = 1.15;
// The speed the autopilot parks at (km/h), which sets the steering limit the radius is measured with.
inline constexpr double kParkingSpeedKmh = 8.0;

// One car template's measure ("Car/Car3"): body box, wheel positions, the controller's steering limits.
[[nodiscard]] engine::Result<CarMeasure> MeasureCar(const engine::PrefabNode& root);

struct Envelope {
    planning::CarShape shape;
    // Which template sets each dimension ("Car5"), for the level generator's and the tools' reports.
    std::string longest, widest, widestTurn, longestRear;
};

// The shape that covers every template "Car/Car1" .. "Car/Car<count>": the longest front and rear reach from
// the rear axle, the widest body and the widest turn.
[[nodiscard]] engine::Result<Envelope> LargestCar(int count = 10);

}  // namespace game::autopilot
