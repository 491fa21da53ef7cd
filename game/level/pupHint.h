// The hint ("show me"), opened from the pause or the fail popup: it plans from where the car stands to the
// armed slot, off the main thread, and draws the route on the ground. The player then drives it, lets the
// autopilot drive it (the level then counts as skipped, not completed), or, boxed in, restarts the level.
#pragma once

#include <memory>
#include <optional>

#include "engine/core/Ref.h"
#include "game/autopilot/Autopilot.h"
#include "game/autopilot/RoutePlanJob.h"
#include "game/core/PopupBase.h"
#include "game/planning/RoutePlanner.h"

namespace engine {
template <typename T>
class FieldList;
class GameObject;
}  // namespace engine

namespace game::autopilot {
class HintRibbon;
}  // namespace game::autopilot

namespace game {

class LogController;

class pupHint : public PopupBase {
public:
    // Thinking: the plan is under way; Ready: the route is drawn; NoRoute: the car is boxed in.
    enum class State { Idle, Thinking, Ready, NoRoute };
    // The popup the hint was opened from, where Back returns and whose way of going on DriveIt takes.
    enum class From { Pause, Fail };

    pupHint();
    ~pupHint() override;

    engine::Ref<engine::GameObject> Thinking, Ready, NoRoute;  // the panel shown in each state
    engine::Ref<engine::GameObject> Pause, Fail;               // the popups it is opened from
    engine::Ref<engine::GameObject> Loading;
    engine::Ref<autopilot::HintRibbon> Ribbon;
    int thinkingFrames = 2;  // a plan that takes longer than this many frames shows "Thinking…"

    static void DescribeFields(engine::FieldList<pupHint>& fields);

    // Shows the hint in place of `from` and plans from the car's pose now.
    void Open(From from);
    // The pause and fail popups' "show me": Open on the pupHint of `hint`, with the click sound.
    static void OpenIn(engine::GameObject* hint, From from);
    // The popup closes and the level goes on with the route drawn: resumed after a pause, continued (full
    // hits) after a failure.
    void DriveIt();
    // As DriveIt, with the autopilot driving the drawn route through the player's controls.
    void DriveItForMe();
    void Restart();
    // Back to the popup it was opened from; the route is cleared.
    void Back();

    [[nodiscard]] State GetState() const { return state; }

    void Start() override;
    // Shows "Thinking…" once the plan has taken longer than `thinkingFrames`.
    void Update() override;
    void OnDestroy() override;

private:
    void Enter(State next);
    void Planned(engine::Result<autopilot::PlannedRoute> route);
    // Lets the level go on from where the car stands, as the popup it came from allows.
    void GoOn();

    State state = State::Idle;
    From from = From::Pause;
    int waited = 0;
    std::optional<autopilot::RouteQuery> asked;   // the plan under way
    std::optional<autopilot::AutopilotTask> task;  // driving the route drawn
    std::unique_ptr<autopilot::RoutePlanJob> job;
    std::unique_ptr<LogController> _log;
};

}  // namespace game
