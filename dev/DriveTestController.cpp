// Setting up the test drive.
#include "dev/DriveTestController.h"

#include <SDL_keycode.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "game/core/GameController.h"
#include "game/core/GarageHelper.h"
#include "game/core/LocalConfig.h"
#include "game/core/PlayerModel.h"
#include "game/vehicle/Valtro_Settings.h"
#include "game/world/ob.h"

namespace dev {

using game::GameController;
using game::PlayerModel;

// Sets up the test drive in Start: it sets the profile's level aside, picks the controls, spawns
// the car and gives the camera its target. Start overwrites the shared profile's currentLevel with
// 0 and keeps the old value in profileLevel, which OnDestroy writes back, so the two must stay
// paired. Escape or Back, polled in Update, and the registered "GoHome" action both leave through
// GoHome.
DriveTestController::DriveTestController() { RegisterInvokable("GoHome", [this] { GoHome(); }); }

void DriveTestController::Start() {
    GameController* bootstrap = GameController::Instance();
    PlayerModel* player = bootstrap && bootstrap->_player ? bootstrap->_player.get() : nullptr;
    if (player) {
        profileLevel = player->currentLevel;
        player->currentLevel = 0;
    }
    // Without a profile the wheel is used; with one, any drive type other than Steer shows the
    // tapping controls.
    const bool wheel = !player || player->driveType == game::DriveMobile::Steer;
    game::Valtro_Settings::Instance()->useSteeringWheelForSteering = wheel;
    if (steering) steering->SetActive(wheel);
    if (tapping) tapping->SetActive(!wheel);

    const std::string source =
        game::GarageHelper::GetCarInfo(player ? player->currentCar : defaultCar)->carSource.value_or(std::string());
    engine::GameObject* spawned = engine::Resources::Instantiate("Car/" + source);
    if (!spawned) {
        // By now the controls are set and the level is set aside; only the car and the camera
        // target stay unset.
        engine::Log::Error("[DriveTestController] the car 'Car/" + source + "' could not be loaded");
        return;
    }
    car = spawned;
    if (spawnPoint) {
        const engine::Transform& start = spawnPoint->GetTransform();
        spawned->GetTransform().SetPositionAndRotation(start.GetPosition(), start.GetRotation());
    }
    if (game::ob* camera = orbitCamera.Get()) {
        engine::Transform* pivot = spawned->GetTransform().Find("CameraPivot");
        // A car without a "CameraPivot" child is followed by its root object instead.
        camera->target = pivot ? &pivot->GetGameObject() : spawned;
        camera->started = true;
    }
}

void DriveTestController::Update() {
    if (engine::Input::GetKeyDown(SDLK_ESCAPE) || engine::Input::GetKeyDown(SDLK_AC_BACK)) GoHome();
}

void DriveTestController::GoHome() { engine::SceneManager::Get().LoadSceneAsync(game::LocalConfig::sceneName[1]); }

void DriveTestController::OnDestroy() {
    GameController* bootstrap = GameController::Instance();
    // With level 7, Start stored 7 and wrote 0, and 7 goes back here. The controller and player
    // are looked up afresh, since either may be gone by the time the scene is torn down.
    if (profileLevel != 0 && bootstrap && bootstrap->_player) bootstrap->_player->currentLevel = profileLevel;
}

void DriveTestController::DescribeFields(engine::FieldList<DriveTestController>& f) {
    f.Field("spawnPoint", &DriveTestController::spawnPoint)
        .Field("orbitCamera", &DriveTestController::orbitCamera)
        .Field("steering", &DriveTestController::steering)
        .Field("tapping", &DriveTestController::tapping)
        .Field("defaultCar", &DriveTestController::defaultCar);
}

}  // namespace dev
