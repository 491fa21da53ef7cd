// A level as the route planner sees it: every obstacle collider projected to the ground, mines as circles,
// spinning props as the circle they sweep, the platforms that carry the car on the way, and the goal poses of
// the armed slot, nose in and tail in.
#pragma once

#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Result.h"
#include "game/planning/CarShape.h"
#include "game/planning/FootprintMap.h"
#include "game/planning/Pose2.h"
#include "game/planning/RoutePlanner.h"

namespace engine {
class GameObject;
}

namespace game {
class PlatformAnimator;
}

namespace game::autopilot {

// A platform whose pad (a Rotator or Lift) starts it once the car stands on it.
struct PlatformStop {
    engine::Ref<PlatformAnimator> platform;
    std::vector<planning::Pose2> goals;  // rear-axle poses: the body centred on the deck along its local z, both ways
    glm::mat4 ride{1.0f};                // the world move of what rides on the deck, from its first key to its last
    std::shared_ptr<planning::FootprintMap> mapAfter;  // the level once this platform (and those before) finished
    std::vector<planning::Box2> obstaclesAfter;        // what went into it, for pictures
    std::vector<planning::Circle2> hazardsAfter;

    // Where the ride leaves a car that stood at `pose` on the deck.
    [[nodiscard]] planning::Pose2 Carried(const planning::Pose2& pose) const;
};

// A surface driven on above the ground (a ramp, a deck, a lift's floor), for pictures.
struct RaisedSurface {
    planning::Box2 box;   // its top face seen from above
    double height = 0.0;  // of the face's middle
};

struct LevelFootprint {
    std::shared_ptr<planning::FootprintMap> map;  // built, ready for PlanRoute
    std::vector<planning::Box2> obstacles;         // what went into it, for pictures
    std::vector<planning::Circle2> hazards;        // mines and swept areas, also in the map
    std::vector<RaisedSurface> surfaces;           // what is driven on above the ground, as the level starts
    // A slot's box is its painted frame (its trigger's box when it has none): the car parks centred in it.
    std::vector<planning::Box2> slots;             // every slot in the order of the hierarchy, armed or not
    bool hasSlot = false;
    planning::Box2 slot;                           // the armed slot's frame on the ground
    planning::Box2 trigger;                        // the armed slot's trigger: what the car must reach into
    std::vector<planning::Pose2> goals;            // the car's rear-axle poses parked in it, both ways round
    std::vector<PlatformStop> platforms;           // in the order of the hierarchy, which is the order of the way
    double cellSize = 0.05;                        // of the map, metres
};

// Heights are measured from the surface the car stands on there: colliders lower than this above it are
// markings and flat pads; higher than the ceiling, overhead.
inline constexpr double kGroundHeight = 0.05;
inline constexpr double kCeilingHeight = 2.2;
// The tag of the objects whose box colliders are driven on (ramps, raised decks, a lift's floor): their top
// faces are surfaces, never obstacles, and the planner stays in the plane. A level keeps one surface per point
// (what is under a deck or a ramp is solid or walled off); where a surface's edge meets the ground or another
// surface more than a step higher or lower, the edge is in the way.
inline constexpr const char* kDrivableTag = "Drivable";

// Walks the active colliders under `roots` (the car, tagged "Player", is left out wherever it is), standing
// colliders judged against the surface under them or just round them (kDrivableTag). The armed
// slot is the first enabled collider on an object with a `FinishPoint`; the goals centre `car` in its frame. Every active
// `Rotator` or `Lift` pad whose parent has a `PlatformAnimator` is a platform stop; its `mapAfter` has that
// platform's colliders (and those of the stops before it) where its last key leaves them. `cellSize` is the
// map's resolution in metres.
[[nodiscard]] engine::Result<LevelFootprint> BuildLevelFootprint(const std::vector<engine::GameObject*>& roots,
                                                                 const planning::CarShape& car,
                                                                 double cellSize = 0.05);
// The same in two halves: the shapes read from the objects (main thread; `map` and the platforms' `mapAfter` are
// left empty), and the map made from them, which touches no object and may run on any thread.
[[nodiscard]] engine::Result<LevelFootprint> CollectLevelFootprint(const std::vector<engine::GameObject*>& roots,
                                                                   const planning::CarShape& car,
                                                                   double cellSize = 0.05);
[[nodiscard]] std::shared_ptr<planning::FootprintMap> MakeFootprintMap(const LevelFootprint& footprint);

// The level's way for `car` from `start`, one route per leg: to each platform's stop on the map as it then
// stands, on from where that ride leaves the car, and last into the armed slot. The first leg that cannot be
// planned fails the whole.
[[nodiscard]] engine::Result<std::vector<planning::Route>> PlanLevel(const LevelFootprint& level,
                                                                     const planning::CarShape& car,
                                                                     const planning::Pose2& start);

// The car's parked rear-axle poses in `slot`: the body centred on the slot, along its longer side, both ways.
[[nodiscard]] std::vector<planning::Pose2> GoalsInSlot(const planning::Box2& slot, const planning::CarShape& car);

// The planner's settings for levels: a clearance margin of 0.25 m, so that tracking at parking speed (about
// 0.1 to 0.2 m off the route) never turns into a touch, and a search weighted towards the goal.
[[nodiscard]] planning::PlannerSettings LevelPlannerSettings();
// The same for a hint planned from wherever the player has driven to: a search that runs long turns greedier.
[[nodiscard]] planning::PlannerSettings HintPlannerSettings();

// Where a car placed on the level's start slot (its first child) has its rear axle, for `car`'s shape: the
// car's root is its body's centre.
[[nodiscard]] planning::Pose2 StartPose(const engine::GameObject& level, const planning::CarShape& car);

// The planner's pose of a car: its rear axle's midpoint on the ground, and its heading.
[[nodiscard]] planning::Pose2 CarPose(const engine::GameObject& car, double rearAxleZ);

}  // namespace game::autopilot
