// A level as the route planner sees it: every obstacle collider projected to the ground, mines as circles,
// spinning props as the circle they sweep, and the goal poses of the armed slot, nose in and tail in.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Result.h"
#include "game/planning/CarShape.h"
#include "game/planning/FootprintMap.h"
#include "game/planning/Pose2.h"
#include "game/planning/RoutePlanner.h"

namespace engine {
class GameObject;
}

namespace game::autopilot {

struct LevelFootprint {
    std::shared_ptr<planning::FootprintMap> map;  // built, ready for PlanRoute
    std::vector<planning::Box2> obstacles;         // what went into it, for pictures
    std::vector<planning::Circle2> hazards;        // mines and swept areas, also in the map
    std::vector<planning::Box2> slots;             // every slot in the order of the hierarchy, armed or not
    bool hasSlot = false;
    planning::Box2 slot;                           // the armed slot's box on the ground
    std::vector<planning::Pose2> goals;            // the car's rear-axle poses parked in it, both ways round
    double cellSize = 0.05;                        // of the map, metres
};

// Colliders lower than this are the ground, markings and flat pads; higher than the ceiling, overhead.
inline constexpr double kGroundHeight = 0.05;
inline constexpr double kCeilingHeight = 2.2;

// Walks the active colliders under `roots` (the car, tagged "Player", is left out wherever it is). The armed
// slot is the first enabled collider on an object with a `FinishPoint`; the goals are for `car`. `cellSize`
// is the map's resolution in metres.
[[nodiscard]] engine::Result<LevelFootprint> BuildLevelFootprint(const std::vector<engine::GameObject*>& roots,
                                                                 const planning::CarShape& car,
                                                                 double cellSize = 0.05);
// The same in two halves: the shapes read from the objects (main thread; `map` is left empty), and the map made
// from them, which touches no object and may run on any thread.
[[nodiscard]] engine::Result<LevelFootprint> CollectLevelFootprint(const std::vector<engine::GameObject*>& roots,
                                                                   const planning::CarShape& car,
                                                                   double cellSize = 0.05);
[[nodiscard]] std::shared_ptr<planning::FootprintMap> MakeFootprintMap(const LevelFootprint& footprint);

// The car's parked rear-axle poses in `slot`: the body centred on the slot, along its longer side, both ways.
[[nodiscard]] std::vector<planning::Pose2> GoalsInSlot(const planning::Box2& slot, const planning::CarShape& car);

// The planner's settings for levels: a clearance margin of 0.25 m, so that tracking at parking speed (about
// 0.1 to 0.2 m off the route) never turns into a touch.
[[nodiscard]] planning::PlannerSettings LevelPlannerSettings();

// Where a car placed on the level's start slot (its first child) has its rear axle, for `car`'s shape: the
// car's root is its body's centre.
[[nodiscard]] planning::Pose2 StartPose(const engine::GameObject& level, const planning::CarShape& car);

// The planner's pose of a car: its rear axle's midpoint on the ground, and its heading.
[[nodiscard]] planning::Pose2 CarPose(const engine::GameObject& car, double rearAxleZ);

}  // namespace game::autopilot
