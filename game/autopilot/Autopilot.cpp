// Route following at parking speed.
#include "game/autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/autopilot/LevelFootprint.h"
#include "game/planning/FootprintMap.h"
#include "game/vehicle/Valtro_CarControllerV3.h"
#include "game/vehicle/Valtro_MobileButtons.h"
#include "game/vehicle/Valtro_UIController.h"
#include "game/vehicle/Valtro_WheelCollider.h"
#include "game/world/PlatformAnimator.h"

namespace game::autopilot {

using planning::Pose2;
using planning::WrapAngle;

namespace {

constexpr float kStopped = 0.05f;          // m/s: slower than this counts as standing
constexpr double kRunEnd = 0.12;           // metres short of a run's end where stopping begins
constexpr double kStrayHeading = 0.6;      // radians off the route's heading before it replans
constexpr float kDeceleration = 0.9f;      // m/s^2 the approach to a stop plans for
constexpr float kCrawl = 0.35f;            // m/s: the slowest approach speed
constexpr float kSlope = 0.035f;           // the sine of a pitch (2 degrees) from which the car stands on a slope
constexpr float kSlopeGas = 3.5f;          // pedal per unit of the climb's sine: what a 1:7 ramp takes, about half
constexpr float kTrimRate = 1.0f;          // pedal per (m/s of speed short) per second on a slope
constexpr float kTrimFade = 0.5f;          // pedal per second the trim fades by on the flat

float AxleZ(const Valtro_CarControllerV3& car, const engine::Ref<Valtro_WheelCollider>& wheel) {
    if (!wheel) return 0.0f;
    return car.GetTransform().InverseTransformPoint(wheel->GetTransform().GetPosition()).z;
}

// The car's body colliders' reach along its +Z from its root: rearmost and foremost, or nullopt without one.
std::optional<std::pair<double, double>> BodyReach(const engine::GameObject& car) {
    std::optional<std::pair<double, double>> reach;
    const engine::Transform& root = car.GetTransform();
    for (const engine::BoxCollider* box : car.GetComponentsInChildren<engine::BoxCollider>()) {
        if (box->isTrigger) continue;
        const engine::Transform& at = box->GetTransform();
        for (const float end : {-0.5f, 0.5f}) {
            const double z = root.InverseTransformPoint(at.TransformPoint(box->center + glm::vec3(0, 0, end * box->size.z))).z;
            if (!reach) reach = std::pair{z, z};
            reach->first = std::min(reach->first, z);
            reach->second = std::max(reach->second, z);
        }
    }
    return reach;
}

bool Frozen(const Valtro_CarControllerV3& car) {
    const engine::Rigidbody* body = car.rigid.Get();
    return body && body->constraints != engine::RigidbodyConstraints::None;
}

}  // namespace

AutopilotTask TaskForLevel(const LevelFootprint& level, const planning::CarShape& car) {
    AutopilotTask task;
    task.map = level.map;
    task.shape = car;
    for (const PlatformStop& stop : level.platforms) task.stages.push_back({stop.goals, stop.platform, stop.mapAfter});
    task.goals = level.goals;
    task.settings = LevelPlannerSettings();
    if (level.hasSlot) task.trigger = level.trigger;
    return task;
}

void Autopilot::Engage(Valtro_CarControllerV3& driven, Valtro_MobileButtons& buttons, AutopilotTask newTask) {
    Prepare(driven, buttons, std::move(newTask));
    state = Plan() ? State::Driving : State::Failed;
    if (state == State::Driving) firstRoute = route;
}

void Autopilot::EngageOnRoute(Valtro_CarControllerV3& driven, Valtro_MobileButtons& buttons, AutopilotTask newTask,
                              planning::Route planned) {
    Prepare(driven, buttons, std::move(newTask));
    TakeRoute(std::move(planned));
    firstRoute = route;
    state = State::Driving;
}

void Autopilot::Prepare(Valtro_CarControllerV3& driven, Valtro_MobileButtons& buttons, AutopilotTask newTask) {
    car = &driven;
    controls = &buttons;
    task = std::move(newTask);
    rearAxleZ = RearAxleZ(driven);
    wheelBase = std::max(1.0, static_cast<double>(AxleZ(driven, driven.FLCollider)) - rearAxleZ);
    spareAhead = spareBehind = 0.0;
    if (const auto reach = BodyReach(driven.GetGameObject())) {
        spareAhead = std::max(0.0, task.shape.length - task.shape.rearOverhang - (reach->second - rearAxleZ));
        spareBehind = std::max(0.0, task.shape.rearOverhang - (rearAxleZ - reach->first));
    }
    replans = 0;
    stage = 0;
    riding = 0.0f;
    slopeTrim = 0.0f;
    firstRoute = {};
}

double Autopilot::RearAxleZ(const Valtro_CarControllerV3& driven) { return AxleZ(driven, driven.RLCollider); }

void Autopilot::Disengage() {
    if (state == State::Driving || state == State::Riding || state == State::Pushing) Apply({});
    state = State::Idle;
    if (Valtro_MobileButtons* buttons = controls.Get()) buttons->commanded = false;
}

bool Autopilot::Plan() {
    Valtro_CarControllerV3* driven = car.Get();
    if (!driven || !task.map) return false;
    const Pose2 start = CarPose(driven->GetGameObject(), rearAxleZ);
    engine::Result<planning::Route> planned = planning::PlanRoute(*task.map, task.shape, start, Goals(), task.settings);
    if (!planned) {
        engine::Log::Error("[Autopilot] no route from (" + std::to_string(start.x) + ", " + std::to_string(start.y) +
                           "): " + planned.Failure().message);
        return false;
    }
    TakeRoute(planned.Take());
    return true;
}

void Autopilot::TakeRoute(planning::Route planned) {
    route = std::move(planned);
    runs.clear();
    // A point's `forward` is the way the car moves to reach it; a change of it splits the route into runs.
    const std::vector<planning::RoutePoint>& points = route.points;
    if (points.size() >= 2) {
        runs.push_back({0, 0, points[1].forward});
        for (size_t i = 1; i + 1 < points.size(); ++i) {
            if (points[i + 1].forward != runs.back().forward) {
                runs.back().last = i;
                runs.push_back({i, i, points[i + 1].forward});
            }
        }
        runs.back().last = points.size() - 1;
    }
    runIndex = 0;
    progress = 0;
    replanWhenStopped = false;
}

const std::vector<Pose2>& Autopilot::Goals() const {
    return stage < task.stages.size() ? task.stages[stage].goals : task.goals;
}

void Autopilot::EndRoute() {
    riding = 0.0f;
    if (stage < task.stages.size()) {
        state = State::Riding;
        return;
    }
    state = runs.empty() ? State::Arrived : State::Pushing;
    if (state != State::Pushing) return;
    pushFrom = route.points.back().pose;  // where the planned body stands, which the car's must stay inside
    pushForward = runs.back().forward;
    if (task.trigger) {
        // Towards the trigger, whichever way the route came in: a route from mid-level may end the other way round.
        const double ahead = (task.trigger->cx - pushFrom.x) * std::cos(pushFrom.heading) +
                             (task.trigger->cy - pushFrom.y) * std::sin(pushFrom.heading);
        pushForward = ahead > 0.0;
    }
}

void Autopilot::Push(const Pose2& pose, float velocity) {
    const double travelled = (pose.x - pushFrom.x) * std::cos(pushFrom.heading) + (pose.y - pushFrom.y) * std::sin(pushFrom.heading);
    const double remaining = (pushForward ? spareAhead - travelled : spareBehind + travelled);
    if (remaining < kRunEnd) {
        Apply(Stop(velocity));
        if (std::fabs(velocity) <= kStopped) {
            state = State::Arrived;
            Apply({});
        }
        return;
    }
    Apply(Approach(pushForward, velocity, remaining));
}

void Autopilot::Ride(float velocity) {
    Apply(Stop(velocity));
    riding += engine::Time::DeltaTime();
    const PlatformAnimator* platform = task.stages[stage].platform.Get();
    if (platform && platform->Finished() && !Frozen(*car)) {
        if (task.stages[stage].mapAfter) task.map = task.stages[stage].mapAfter;
        ++stage;
        state = Plan() ? State::Driving : State::Failed;
        if (state == State::Failed) Apply({});
        return;
    }
    if (riding > maxRideSeconds) {
        engine::Log::Error("[Autopilot] the platform of stage " + std::to_string(stage + 1) + " did not carry the car within " +
                           std::to_string(maxRideSeconds) + " s");
        state = State::Failed;
        Apply({});
    }
}

void Autopilot::LateUpdate() {
    Valtro_CarControllerV3* driven = car.Get();
    if (state != State::Driving && state != State::Riding && state != State::Pushing) return;
    if (!driven) {
        state = State::Failed;
        return;
    }
    engine::Rigidbody* body = driven->rigid.Get();
    const float velocity =
        body ? driven->GetTransform().InverseTransformDirection(body->GetVelocity()).z : 0.0f;
    slope = driven->GetTransform().Forward().y;
    if (body && body->isKinematic) {  // the slot has taken the car
        state = State::Arrived;
        Apply({});
        return;
    }
    // The pad may start the platform a little short of the stage's pose: once the level holds the car, it rides.
    if (state == State::Driving && stage < task.stages.size() && Frozen(*driven)) {
        const PlatformAnimator* platform = task.stages[stage].platform.Get();
        if (platform && platform->IsEnabled()) EndRoute();
    }
    if (state == State::Riding) {
        Ride(velocity);
        return;
    }
    if (state == State::Pushing) {
        Push(CarPose(driven->GetGameObject(), rearAxleZ), velocity);
        return;
    }
    if (replanWhenStopped) {
        if (std::fabs(velocity) > kStopped) {
            Apply(Stop(velocity));
            return;
        }
        if (++replans > maxReplans || !Plan()) {
            if (replans > maxReplans) engine::Log::Error("[Autopilot] gave up after " + std::to_string(maxReplans) + " replans");
            state = State::Failed;
            Apply({});
            return;
        }
    }
    Apply(Drive(CarPose(driven->GetGameObject(), rearAxleZ), velocity));
}

Autopilot::Pedals Autopilot::Stop(float velocity) const {
    Pedals pedals;
    // Forwards the brake slows the car; backwards the automatic gearbox swaps the pedals, so the gas does.
    if (velocity > kStopped) pedals.brake = 1.0f;
    if (velocity < -kStopped) pedals.gas = 1.0f;
    // Standing on a ramp, the handbrake keeps the car from rolling back while nothing else is pressed.
    if (std::fabs(velocity) <= kStopped && std::fabs(slope) > kSlope) pedals.handbrake = 1.0f;
    return pedals;
}

Autopilot::Pedals Autopilot::Drive(const Pose2& pose, float velocity) {
    if (runIndex >= runs.size()) {
        EndRoute();
        return {};
    }
    const Run& run = runs[runIndex];
    // The nearest point, searched a little ahead of the progress so far so the run is followed in order.
    size_t nearest = std::max(progress, run.first);
    double best = 1e18;
    for (size_t i = std::max(progress, run.first); i <= run.last && i < std::max(progress, run.first) + 60; ++i) {
        const double d = std::hypot(route.points[i].pose.x - pose.x, route.points[i].pose.y - pose.y);
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    progress = nearest;
    const double headingError = std::fabs(WrapAngle(route.points[nearest].pose.heading - pose.heading));
    if (best > strayDistance || headingError > kStrayHeading) {
        replanWhenStopped = true;
        return Stop(velocity);
    }

    const double remaining = route.points[run.last].distance - route.points[nearest].distance;
    if (remaining < kRunEnd || nearest == run.last) {
        if (std::fabs(velocity) > kStopped) return Stop(velocity);
        ++runIndex;
        slopeTrim = 0.0f;
        if (runIndex >= runs.size()) EndRoute();
        return Stop(velocity);
    }

    Pedals pedals = Approach(run.forward, velocity, remaining);
    pedals.steer = SteerTowards(pose, run, nearest);
    return pedals;
}

Autopilot::Pedals Autopilot::Approach(bool forward, float velocity, double remaining) {
    const float along = forward ? velocity : -velocity;  // speed in the run's direction
    Pedals pedals;
    if (car->direction != (forward ? 1 : -1) || along < -kStopped) {
        // Wrong way: the pedal that slows it also brings the gearbox round once the car stands (held on a slope
        // by the handbrake meanwhile).
        if (forward) pedals.gas = 1.0f;
        else pedals.brake = 1.0f;
        if (std::fabs(along) <= kStopped && std::fabs(slope) > kSlope) pedals.handbrake = 1.0f;
        return pedals;
    }
    const float target = std::clamp(std::sqrt(2.0f * kDeceleration * static_cast<float>(remaining)), kCrawl, cruiseSpeed);
    const float error = target - along;
    // The flat's pedal falls short up a ramp and runs away down one: on a slope the pedal adds what the climb
    // takes (or takes off what the descent gives), and a trim learns what the car at hand still lacks or has
    // too much of; it fades once the car is level again.
    const float dt = engine::Time::DeltaTime();
    const float climb = forward ? slope : -slope;
    const bool onSlope = std::fabs(slope) > kSlope;
    if (onSlope) {
        slopeTrim = std::clamp(slopeTrim + kTrimRate * error * dt, -0.3f, 0.5f);
    } else {
        slopeTrim -= std::clamp(slopeTrim, -kTrimFade * dt, kTrimFade * dt);
    }
    const float hill = onSlope ? kSlopeGas * climb : 0.0f;
    const float drive = std::clamp(0.15f + 0.6f * error + hill + slopeTrim, 0.0f, 1.0f);
    const float slow = error < -0.15f ? std::clamp(-0.8f * error, 0.0f, 1.0f) : 0.0f;
    if (forward) {
        pedals.gas = slow > 0 ? 0.0f : drive;
        pedals.brake = slow;
    } else {
        pedals.brake = slow > 0 ? 0.0f : drive;
        // Gas at a standstill would take the gearbox out of reverse, so it only slows a moving car.
        pedals.gas = along > 0.2f ? slow : 0.0f;
    }
    return pedals;
}

float Autopilot::SteerTowards(const Pose2& pose, const Run& run, size_t nearest) const {
    const double start = route.points[nearest].distance;
    size_t aim = nearest;
    while (aim < run.last && route.points[aim].distance - start < lookAhead) ++aim;
    double tx = route.points[aim].pose.x, ty = route.points[aim].pose.y;
    const double short_ = lookAhead - (route.points[aim].distance - start);
    if (aim == run.last && short_ > 0) {
        // Past the run's end the aim goes on along its last heading, so the car arrives straight.
        const double h = route.points[aim].pose.heading + (run.forward ? 0.0 : planning::kPi);
        tx += std::cos(h) * short_;
        ty += std::sin(h) * short_;
    }
    const double travel = pose.heading + (run.forward ? 0.0 : planning::kPi);
    const double dx = tx - pose.x, dy = ty - pose.y;
    const double reach = std::max(0.5, std::hypot(dx, dy));
    const double alpha = WrapAngle(std::atan2(dy, dx) - travel);
    const double curvature = 2.0 * std::sin(alpha) / reach;  // counter-clockwise positive, along the travel
    double wheel = std::atan(wheelBase * curvature);
    if (!run.forward) wheel = -wheel;
    const double limit = std::max(1.0f, car->steerAngle) * planning::kPi / 180.0;
    // The car's steering input is positive to the right (clockwise), the planner's angles counter-clockwise.
    return static_cast<float>(std::clamp(-wheel / limit, -1.0, 1.0));
}

void Autopilot::Follow(const engine::Ref<Valtro_UIController>& button, float wanted) {
    if (button) button->OnPress(wanted > 0.0f && button->input < wanted);
}

void Autopilot::Apply(Pedals pedals) {
    Valtro_MobileButtons* buttons = controls.Get();
    if (!buttons) return;
    // Its steer is computed for the car as it is: the player's steering curve stays off while it holds them.
    buttons->commanded = state == State::Driving || state == State::Riding || state == State::Pushing;
    Follow(buttons->gasButton, pedals.gas);
    Follow(buttons->brakeButton, pedals.brake);
    // The car's steering is right minus left; one button at a time.
    Follow(buttons->rightButton, std::max(0.0f, pedals.steer));
    Follow(buttons->leftButton, std::max(0.0f, -pedals.steer));
    Follow(buttons->handbrakeButton, pedals.handbrake);
}

void Autopilot::DescribeFields(engine::FieldList<Autopilot>& f) {
    f.Field("cruiseSpeed", &Autopilot::cruiseSpeed)
        .Field("lookAhead", &Autopilot::lookAhead)
        .Field("strayDistance", &Autopilot::strayDistance)
        .Field("maxReplans", &Autopilot::maxReplans)
        .Field("maxRideSeconds", &Autopilot::maxRideSeconds);
}

}  // namespace game::autopilot
