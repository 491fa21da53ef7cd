// Drives the car along a planned route the way a player does: it presses and releases the on-screen gas and
// brake pedals and the left and right buttons of the level's driving controls (Valtro_MobileButtons), so the
// car gets its inputs from the controls as ever, and lets the automatic gearbox change between drive and
// reverse (brake held at a standstill, then gas to come out). It never moves the car itself, and a control the
// level hides (the tutorials') cannot be pressed. Pure pursuit keeps it on the route at parking speed;
// straying replans from where it is.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "game/planning/CarShape.h"
#include "game/planning/FootprintMap.h"
#include "game/planning/RoutePlanner.h"

namespace game {
class PlatformAnimator;
class Valtro_CarControllerV3;
class Valtro_MobileButtons;
class Valtro_UIController;
}

namespace game::planning {
class FootprintMap;
}

namespace game::autopilot {

// A leg of the way that ends on a moving platform: the car stops on one of `goals` and stands there while
// `platform` plays its animation (the level freezes the car meanwhile), then the next leg is planned from
// wherever the platform left it.
struct AutopilotStage {
    std::vector<planning::Pose2> goals;  // rear-axle poses on the platform
    engine::Ref<PlatformAnimator> platform;
    std::shared_ptr<const planning::FootprintMap> mapAfter;  // the level as the ride leaves it; null: unchanged
};

struct AutopilotTask {
    std::shared_ptr<const planning::FootprintMap> map;
    planning::CarShape shape;           // the car planned for (the largest, for a proof of fairness)
    std::vector<AutopilotStage> stages;  // the platforms on the way, in order; driven before `goals`
    std::vector<planning::Pose2> goals;  // rear-axle poses, any of them will do
    planning::PlannerSettings settings;
    // Where the slot takes the car. A car shorter than the one planned for, parked at the goal, may not reach it
    // yet; it creeps on towards it, within the planned body.
    std::optional<planning::Box2> trigger;
};

struct LevelFootprint;

// The way through a level for `car`: its platforms' stops in order, then the armed slot, with the level
// planner's settings.
[[nodiscard]] AutopilotTask TaskForLevel(const LevelFootprint& level, const planning::CarShape& car);

class Autopilot : public engine::Component {
public:
    // Riding: on a stage's platform, waiting for it to finish (entered at the route's end, or as soon as the
    // level freezes the car for the ride, wherever it then stands). Pushing: at the slot's goal but not yet
    // taken (a car shorter than the one planned for stops short of the slot's trigger), it creeps on straight
    // while its body stays inside the body planned at the goal, then Arrived.
    enum class State { Idle, Driving, Riding, Pushing, Arrived, Failed };

    float cruiseSpeed = 1.6f;    // m/s along the route
    float lookAhead = 1.2f;      // metres of route ahead the steering aims at
    float strayDistance = 0.6f;  // metres off the route before it stops and plans again
    int maxReplans = 6;
    float maxRideSeconds = 20.0f;  // standing on a platform that has not finished by then fails the drive

    // Plans from the car's pose now and starts driving `car` with `controls` (their left and right buttons
    // steer, so the steering-wheel mode must be off). A route that cannot be found logs one line and leaves the
    // autopilot Failed.
    void Engage(Valtro_CarControllerV3& car, Valtro_MobileButtons& controls, AutopilotTask task);
    // The same with a route already planned from where the car stands (a hint's), so nothing is planned now.
    void EngageOnRoute(Valtro_CarControllerV3& car, Valtro_MobileButtons& controls, AutopilotTask task,
                       planning::Route route);
    void Disengage();
    // Where the planner's poses sit on `car`: its rear axle along its +Z from its root.
    [[nodiscard]] static double RearAxleZ(const Valtro_CarControllerV3& car);

    [[nodiscard]] State GetState() const { return state; }
    [[nodiscard]] const planning::Route& GetRoute() const { return route; }  // the route being driven
    [[nodiscard]] const planning::Route& GetFirstRoute() const { return firstRoute; }
    [[nodiscard]] int GetReplans() const { return replans; }
    [[nodiscard]] size_t GetStage() const { return stage; }  // stages finished so far

    // After the frame's updates: reads where the car is and presses or releases the controls for the next.
    void LateUpdate() override;

    static void DescribeFields(engine::FieldList<Autopilot>& fields);

private:
    struct Run {
        size_t first = 0;  // indices into route.points
        size_t last = 0;
        bool forward = true;
    };
    struct Pedals {
        float gas = 0, brake = 0, steer = 0, handbrake = 0;
    };

    void Prepare(Valtro_CarControllerV3& car, Valtro_MobileButtons& controls, AutopilotTask task);
    bool Plan();
    // Drives `planned` from its start: splits it into runs of one direction.
    void TakeRoute(planning::Route planned);
    [[nodiscard]] const std::vector<planning::Pose2>& Goals() const;
    // The end of a route: the slot's goals reached, or a platform to wait on.
    void EndRoute();
    void Ride(float velocity);
    void Push(const planning::Pose2& pose, float velocity);
    [[nodiscard]] Pedals Drive(const planning::Pose2& pose, float velocity);
    // The pedals that bring the car to a stand and, on a slope, hold it there.
    [[nodiscard]] Pedals Stop(float velocity) const;
    // The gas and brake that bring the car's speed along its way (`velocity` along its +Z) to the approach speed
    // for `remaining` metres, first bringing the gearbox round when it is the wrong way. Called once a frame.
    [[nodiscard]] Pedals Approach(bool forward, float velocity, double remaining);
    [[nodiscard]] float SteerTowards(const planning::Pose2& pose, const Run& run, size_t nearest) const;
    void Apply(Pedals pedals);
    // Presses the button while its travel is short of `wanted` (0..1), so its input follows it within a step.
    static void Follow(const engine::Ref<Valtro_UIController>& button, float wanted);

    engine::Ref<Valtro_CarControllerV3> car;
    engine::Ref<Valtro_MobileButtons> controls;
    AutopilotTask task;
    State state = State::Idle;
    planning::Route route;
    planning::Route firstRoute;
    std::vector<Run> runs;
    size_t runIndex = 0;
    size_t progress = 0;        // nearest route point reached so far
    bool replanWhenStopped = false;
    int replans = 0;
    size_t stage = 0;
    float riding = 0.0f;  // seconds stood on the current stage's platform
    double rearAxleZ = 0.0;
    double wheelBase = 2.6;
    float slope = 0.0f;  // the sine of the car's pitch this frame, nose up positive
    // The pedal a slope asks for beyond the flat's: learnt while the car climbs or descends, faded on the flat.
    float slopeTrim = 0.0f;
    // How much farther the car's bumpers may go, forwards and backwards, before leaving the planned body.
    double spareAhead = 0.0;
    double spareBehind = 0.0;
    bool pushForward = true;
    planning::Pose2 pushFrom;  // the route's last pose
};

}  // namespace game::autopilot
