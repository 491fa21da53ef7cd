// Showing the way to the slot from where the car stands.
#include "game/level/pupHint.h"

#include <string>

#include "engine/core/Assert.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/analytics/LogController.h"
#include "game/autopilot/HintRibbon.h"
#include "game/autopilot/LevelFootprint.h"
#include "game/autopilot/LevelTask.h"
#include "game/autopilot/RoutePlanJob.h"
#include "game/core/PlayerModel.h"
#include "game/level/LevelController.h"
#include "game/level/LevelFlow.h"
#include "game/vehicle/Valtro_CarControllerV3.h"
#include "game/vehicle/Valtro_MobileButtons.h"

namespace game {
namespace {

// Plans a route from the car's pose to the slot and lets the player or the autopilot follow it.
// Open swaps the calling popup for this one, reads the layout and starts the job; Planned takes
// the result, draws the ribbon and enters Ready, or enters NoRoute. DriveIt and DriveItForMe act
// only in Ready and leave through GoOn, while Back cancels the plan and returns to the caller. The
// query kept in asked by Open is needed by Planned, and the task made there is needed by
// DriveItForMe.
void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

Valtro_CarControllerV3* PlayersCar(const LevelController& level) {
    return level.Car ? level.Car->GetComponent<Valtro_CarControllerV3>() : nullptr;
}

// The level's layout: the first child of the level controller's object.
engine::GameObject* Layout(const LevelController& level) {
    const engine::Transform& holder = level.GetTransform();
    // An empty holder gives null rather than a read of child 0, and Open turns that null into
    // NoRoute.
    return holder.GetChildCount() > 0 ? &holder.GetChild(0)->GetGameObject() : nullptr;
}

}  // namespace

pupHint::pupHint() {
    RegisterInvokable("DriveIt", [this] { DriveIt(); });
    RegisterInvokable("DriveItForMe", [this] { DriveItForMe(); });
    RegisterInvokable("Restart", [this] { Restart(); });
    RegisterInvokable("Back", [this] { Back(); });
}

pupHint::~pupHint() = default;

void pupHint::DescribeFields(engine::FieldList<pupHint>& f) {
    f.Field("Thinking", &pupHint::Thinking)
        .Field("Ready", &pupHint::Ready)
        .Field("NoRoute", &pupHint::NoRoute)
        .Field("Pause", &pupHint::Pause)
        .Field("Fail", &pupHint::Fail)
        .Field("Loading", &pupHint::Loading)
        .Field("Ribbon", &pupHint::Ribbon)
        .Field("thinkingFrames", &pupHint::thinkingFrames);
}

void pupHint::Start() { _log = std::make_unique<LogController>(); }

// The job's callback captures this popup, so the job is let go together with it.
void pupHint::OnDestroy() { job.reset(); }

void pupHint::OpenIn(engine::GameObject* hint, From origin) {
    LevelFlow::Click();
    pupHint* popup = hint ? hint->GetComponent<pupHint>() : nullptr;
    // On a wrong reference nothing opens and the calling popup stays visible, as only Open hides
    // it.
    if (!VELMORA_ASSERT(popup, "the popup's Hint is the scene's pupHint")) return;
    popup->Open(origin);
}

void pupHint::Open(From origin) {
    // Stored first: the next line picks the popup to hide by it, and GoOn and Back read it later.
    from = origin;
    SetShown((from == From::Pause ? Pause : Fail).Get(), false);
    Show();
    if (autopilot::HintRibbon* ribbon = Ribbon.Get()) ribbon->Clear();
    // The old task and query go with the old ribbon, so a failed plan can't leave an earlier route
    // to drive.
    task.reset();
    asked.reset();
    // Has to come before the job starts, since Planned drops a result that arrives in another
    // state.
    Enter(State::Thinking);

    LevelController* level = LevelController::Instance();
    Valtro_CarControllerV3* car = level ? PlayersCar(*level) : nullptr;
    engine::GameObject* layout = level ? Layout(*level) : nullptr;
    if (!car || !layout) {
        engine::Log::Warning("[pupHint] no car or level layout to plan for");
        Enter(State::NoRoute);
        return;
    }
    // A demonstration still driving from an earlier hint gives way to the new one.
    if (auto* pilot = car->GetGameObject().GetComponent<autopilot::Autopilot>()) pilot->Disengage();
    // Only the shapes are read here; the map is made on the worker with the plan.
    engine::Result<autopilot::RouteQuery> query = autopilot::LevelRouteQuery(
        *layout, autopilot::CarPose(car->GetGameObject(), autopilot::Autopilot::RearAxleZ(*car)));
    if (!query) {
        engine::Log::Warning("[pupHint] " + query.Failure().message);
        Enter(State::NoRoute);
        return;
    }
    // Kept before Take hands the query to the job: Planned needs it again to build the autopilot's
    // task.
    asked = query.Get();
    if (!job) job = std::make_unique<autopilot::RoutePlanJob>();
    job->Start(query.Take(), [this](engine::Result<autopilot::PlannedRoute>&& route) { Planned(std::move(route)); });
}

void pupHint::Planned(engine::Result<autopilot::PlannedRoute> route) {
    // Drops a plan that finishes after Back, which has already moved the state to Idle.
    if (state != State::Thinking) return;
    LevelController* level = LevelController::Instance();
    // Looked up again rather than carried over from Open, as the car may have gone while the
    // worker planned.
    Valtro_CarControllerV3* car = level ? PlayersCar(*level) : nullptr;
    if (!route || !car || !asked) {
        engine::Log::Info("[pupHint] no way to the slot from where the car stands: " +
                          (route ? std::string("the car is gone") : route.Failure().message));
        Enter(State::NoRoute);
        return;
    }
    autopilot::PlannedRoute planned = route.Take();
    // The plan is split here: its map helps to make the task, and its route moves into the ribbon,
    // from which DriveItForMe reads it back.
    task = autopilot::TaskFor(*asked, planned.map);
    if (autopilot::HintRibbon* ribbon = Ribbon.Get()) {
        ribbon->Show(std::move(planned.route), car->GetGameObject(), autopilot::Autopilot::RearAxleZ(*car));
    }
    Enter(State::Ready);
}

void pupHint::Update() {
    // Frames count only while Thinking. With thinkingFrames at 2, the first two updates bring
    // waited to 1 and 2 and return; the third makes it 3 and shows the panel.
    if (state != State::Thinking || ++waited <= thinkingFrames) return;
    SetShown(Thinking.Get(), true);
}

// Each state change goes through here, so the panels match the state and the frame count starts
// afresh. Idle hides all three panels.
void pupHint::Enter(State next) {
    state = next;
    waited = 0;
    // "Thinking…" waits a frame or two (Update): a quick plan goes straight to the route.
    SetShown(Thinking.Get(), false);
    SetShown(Ready.Get(), next == State::Ready);
    SetShown(NoRoute.Get(), next == State::NoRoute);
}

void pupHint::GoOn() {
    Hide();
    LevelController* level = LevelController::Instance();
    if (!level) return;
    if (from == From::Pause) level->ResumeLevel();
    else level->ContinueLevel();
}

void pupHint::DriveIt() {
    if (state != State::Ready) return;
    LevelFlow::Click();
    // Leaving Ready makes a second press do nothing. The ribbon is not cleared, so the route stays
    // on the ground for the drive.
    Enter(State::Idle);
    GoOn();
}

void pupHint::DriveItForMe() {
    const autopilot::HintRibbon* ribbon = Ribbon.Get();
    // Checked before anything closes, so a press that can't be served leaves the popup as it is.
    if (state != State::Ready || !task || !ribbon) return;
    LevelFlow::Click();
    Enter(State::Idle);
    GoOn();
    // The driving controls are found once the level shows them again.
    LevelController* level = LevelController::Instance();
    Valtro_CarControllerV3* car = level ? PlayersCar(*level) : nullptr;
    Valtro_MobileButtons* controls = level ? level->GetScene().FindObjectOfType<Valtro_MobileButtons>() : nullptr;
    if (!car || !controls) {
        engine::Log::Warning("[pupHint] no car or driving controls for the autopilot: the player drives");
        return;
    }
    // Reached only with both car and controls found; in the branch above, the level already runs
    // and stays the player's own.
    level->DriveForPlayer();
    // The autopilot steers with the left and right buttons: it switches the drive type as a player may.
    if (level->_player && level->_player->driveType != DriveMobile::Button) level->OnChangeDriveType();
    auto* pilot = car->GetGameObject().GetComponent<autopilot::Autopilot>();
    // The component is reused from hint to hint, and Open finds it on the same car object to
    // disengage it.
    if (!pilot) pilot = car->GetGameObject().AddComponent<autopilot::Autopilot>();
    pilot->EngageOnRoute(*car, *controls, *task, ribbon->GetRoute());
}

void pupHint::Restart() {
    LevelFlow::ShowLoading(Loading.Get());
    LevelFlow::Click();
    const std::shared_ptr<PlayerModel> player = LevelFlow::Player();
    if (player && _log) _log->LevelRestart(player->currentMode, player->currentLevel, player->currentCar);
    LevelFlow::ReloadLevel();
}

void pupHint::Back() {
    LevelFlow::Click();
    // Cancelling comes with the move to Idle below, so even a result already on its way is ignored
    // by Planned.
    if (job) job->Cancel();
    if (autopilot::HintRibbon* ribbon = Ribbon.Get()) ribbon->Clear();
    Enter(State::Idle);
    Hide();
    SetShown((from == From::Pause ? Pause : Fail).Get(), true);
}

}  // namespace game
