// Trying the two steering modes and keeping one.
#include "game/level/ControlChooser.h"

#include <SDL_keycode.h>

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "game/audio/AudioController.h"
#include "game/core/GameController.h"
#include "game/core/GarageHelper.h"
#include "game/core/LocalConfig.h"
#include "game/core/PlayerModel.h"
#include "game/core/Utility.h"
#include "game/vehicle/ControlPreferences.h"
#include "game/vehicle/Valtro_Settings.h"
#include "game/world/ob.h"

namespace game {

namespace {

// Spawns the player's car at a start point, lets both steering modes be tried there and keeps one.
// Start enters the wheel try, Next moves on to the buttons, and KeepWheel, KeepButtons and Skip
// all end in Finish, which saves the profile and loads the level scene. Meanwhile the profile's
// currentLevel is 0 and the real value waits in profileLevel, so it has to be put back before the
// save. Without a profile the default car is used and nothing is saved.
PlayerModel* Profile() {
    GameController* bootstrap = GameController::Instance();
    return bootstrap && bootstrap->_player ? bootstrap->_player.get() : nullptr;
}

// The state is compared first, so SetActive is called only for a real change; an unset reference
// is ignored.
void SetShown(const engine::Ref<engine::GameObject>& target, bool shown) {
    if (target && target->IsActiveSelf() != shown) target->SetActive(shown);
}

}  // namespace

ControlChooser::ControlChooser() {
    RegisterInvokable("Next", [this] { Next(); });
    RegisterInvokable("KeepWheel", [this] { KeepWheel(); });
    RegisterInvokable("KeepButtons", [this] { KeepButtons(); });
    RegisterInvokable("Skip", [this] { Skip(); });
}

void ControlChooser::DescribeFields(engine::FieldList<ControlChooser>& f) {
    f.Field("spawnPoint", &ControlChooser::spawnPoint)
        .Field("orbitCamera", &ControlChooser::orbitCamera)
        .Field("steering", &ControlChooser::steering)
        .Field("tapping", &ControlChooser::tapping)
        .Field("pnlTryWheel", &ControlChooser::pnlTryWheel)
        .Field("pnlTryButtons", &ControlChooser::pnlTryButtons)
        .Field("defaultCar", &ControlChooser::defaultCar);
}

void ControlChooser::Start() {
    PlayerModel* player = Profile();
    if (player) {
        // The driving controls run the one-pedal tutorials on levels 1 and 2; here both steering modes show.
        profileLevel = player->currentLevel;
        // Only after the copy above: in the other order profileLevel would hold 0, which
        // RestoreLevel takes as nothing to restore.
        player->currentLevel = 0;
    }
    const std::string source =
        GarageHelper::GetCarInfo(player ? player->currentCar : defaultCar)->carSource.value_or(std::string());
    engine::GameObject* spawned = engine::Resources::Instantiate("Car/" + source);
    if (!spawned) {
        engine::Log::Error("[ControlChooser] the car 'Car/" + source + "' could not be loaded");
    } else {
        car = spawned;
        if (ob* camera = orbitCamera.Get()) {
            engine::Transform* pivot = spawned->GetTransform().Find("CameraPivot");
            camera->target = pivot ? &pivot->GetGameObject() : spawned;
            camera->started = true;
        }
    }
    Try(DriveMobile::Steer);
}

void ControlChooser::Update() {
    if (engine::Input::GetKeyDown(SDLK_ESCAPE) || engine::Input::GetKeyDown(SDLK_AC_BACK)) Skip();
}

void ControlChooser::OnDestroy() { RestoreLevel(); }

void ControlChooser::Try(DriveMobile mode) {
    const bool wheel = mode == DriveMobile::Steer;
    step = wheel ? 0 : 1;
    Valtro_Settings::Instance()->useSteeringWheelForSteering = wheel;
    SetShown(steering, wheel);
    SetShown(tapping, !wheel);
    SetShown(pnlTryWheel, wheel);
    SetShown(pnlTryButtons, !wheel);
    // Without a car or a start point the try still switches its panels and the steering flag; only
    // the placing is left out.
    engine::GameObject* driven = car.Get();
    const engine::GameObject* start = spawnPoint.Get();
    if (!driven || !start) return;
    // Each try starts from the same place, at rest.
    driven->GetTransform().SetPositionAndRotation(start->GetTransform().GetPosition(), start->GetTransform().GetRotation());
    // Clearing both velocities keeps the speed of the previous try from carrying over into this
    // one.
    if (engine::Rigidbody* body = driven->GetComponent<engine::Rigidbody>()) {
        body->SetVelocity({0.0f, 0.0f, 0.0f});
        body->SetAngularVelocity({0.0f, 0.0f, 0.0f});
    }
}

void ControlChooser::Next() {
    if (AudioController* audio = AudioController::Instance()) audio->Click();
    Try(DriveMobile::Button);
}

void ControlChooser::Keep(DriveMobile mode) {
    if (PlayerModel* player = Profile()) player->driveType = mode;
    Valtro_Settings::Instance()->useSteeringWheelForSteering = mode == DriveMobile::Steer;
    Finish();
}

void ControlChooser::Skip() {
    if (PlayerModel* player = Profile()) {
        // The tries changed this shared setting, so it is set from the profile again: a player
        // whose profile says Button and who skips during the wheel try gets false here.
        Valtro_Settings::Instance()->useSteeringWheelForSteering = player->driveType == DriveMobile::Steer;
    }
    Finish();
}

void ControlChooser::Finish() {
    // The buttons and the back key can both arrive here, so only the first call saves and loads
    // the scene.
    if (finished) return;
    finished = true;
    if (AudioController* audio = AudioController::Instance()) audio->Click();
    ControlPreferences::MarkChooserShown();
    // Has to come before the save, or level 0 would be written instead of the chosen one.
    RestoreLevel();
    if (PlayerModel* player = Profile()) (void)Utility::SaveGameData(*player);
    engine::SceneManager::Get().LoadSceneAsync(LocalConfig::sceneName[2]);
}

void ControlChooser::RestoreLevel() {
    PlayerModel* player = Profile();
    // Zero means nothing is held. With level 7 held, the first call writes 7 back and clears the
    // field, so the later call from OnDestroy changes nothing.
    if (profileLevel != 0 && player) player->currentLevel = profileLevel;
    profileLevel = 0;
}

}  // namespace game
