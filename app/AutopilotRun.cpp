// Playing a level by autopilot.
#include "app/AutopilotRun.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/autopilot/Autopilot.h"
#include "game/autopilot/LevelTask.h"
#include "game/core/LevelModel.h"
#include "game/level/LevelController.h"
#include "game/level/LevelGrade.h"
#include "game/core/PlayerModel.h"
#include "game/vehicle/Valtro_CarControllerV3.h"
#include "game/vehicle/Valtro_MobileButtons.h"

namespace app {

namespace {

// A popup whose reference is not set counts as closed.
bool Open(const engine::Ref<engine::GameObject>& popup) { return popup && popup->IsActiveInHierarchy(); }

}  // namespace

// False means "not ready yet", and Sample tries again after the next frame. True means the one
// attempt has been made, even if planning failed.
bool AutopilotRun::Engage() {
    game::LevelController* level = game::LevelController::Instance();
    engine::GameObject* car = level ? level->Car.Get() : nullptr;
    game::Valtro_CarControllerV3* controller = car ? car->GetComponent<game::Valtro_CarControllerV3>() : nullptr;
    // The sweep has ended (the controls are shown) and the engine runs: the player could drive now.
    if (!controller || !controller->engineRunning || !Open(level->IngameCanvas)) return false;
    engine::Transform& holder = level->GetTransform();
    // The level's layout is taken from the first child of the controller's transform, so there is
    // nothing to plan until that child exists.
    if (holder.GetChildCount() == 0) return false;
    engine::GameObject& layout = holder.GetChild(0)->GetGameObject();

    // Set before planning, so a level that cannot be planned is not planned again on every frame.
    engaged = true;
    engine::Result<game::autopilot::AutopilotTask> task = game::autopilot::LevelTask(layout);
    if (!task) {
        engine::Log::Error("[Autopilot] " + task.Failure().message);
        // No Autopilot is added to the car on this path. Sample notices that it is missing and
        // ends with code 3, unless a popup is already open.
        return true;
    }
    game::Valtro_MobileButtons* controls = level->GetScene().FindObjectOfType<game::Valtro_MobileButtons>();
    if (!controls) {
        engine::Log::Error("[Autopilot] the level has no driving controls to press");
        return true;
    }
    // The autopilot steers with the left and right buttons: it taps the drive-type switch as a player may.
    if (level->_player && level->_player->driveType != game::DriveMobile::Button) level->OnChangeDriveType();
    car->AddComponent<game::autopilot::Autopilot>()->Engage(*controller, *controls, task.Take());
    return true;
}

std::optional<int> AutopilotRun::Sample(engine::Engine&) {
    if (!enabled || reported) return std::nullopt;
    // On the frame that engages the autopilot, control goes on to the checks below, so a failed
    // plan is reported straight away.
    if (!engaged && !Engage()) return std::nullopt;
    game::LevelController* level = game::LevelController::Instance();
    if (!level) return std::nullopt;
    const int number = level->levelModel ? level->levelModel->levelId : 0;
    // Prints the line and sets `reported`, so later calls return nothing. Stars are printed only
    // for code 0: a failed level shows 0 whatever grade its remaining hits would earn.
    const auto report = [&](const char* result, int code) {
        const game::LevelGrade grade = game::LevelGrade::ForHitsLeft(level->hit_counter);
        std::printf("level %d %s: hits left %d, stars %d, time %.1f s\n", number, result, level->hit_counter,
                    code == 0 ? grade.stars : 0, level->timeLevel);
        std::fflush(stdout);
        reported = true;
        return code;
    };
    // The complete popup grades, records and saves as it opens (after any interstitial).
    if (Open(level->Complete)) return report("completed", 0);
    // The popups are tested before the autopilot's state, so a level that has ended is reported by
    // its result even if the autopilot is gone or has failed.
    if (Open(level->Fail)) return report("failed", 1);
    engine::GameObject* car = level->Car.Get();
    const game::autopilot::Autopilot* pilot = car ? car->GetComponent<game::autopilot::Autopilot>() : nullptr;
    // A missing component covers both a failed Engage and a car that no longer exists.
    if (engaged && (!pilot || pilot->GetState() == game::autopilot::Autopilot::State::Failed)) {
        return report("not driven: the autopilot found no way", 3);
    }
    return std::nullopt;
}

}  // namespace app
