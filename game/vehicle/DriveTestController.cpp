// Setting up the test drive.
#include "game/vehicle/DriveTestController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "game/core/GameController.h"
#include "game/core/GarageHelper.h"
#include "game/core/PlayerModel.h"
#include "game/vehicle/Valtro_Settings.h"
#include "game/world/ob.h"

namespace game {

// Prepares a test drive and gives the profile its level number back at the end. Start parks the
// player's current level and sets it to 0, shows the wheel or the tapping controls to match the
// drive type, then spawns the car, puts it at the spawn point and hands it to the orbit camera.
// With no player it falls back to wheel steering and the default car. OnDestroy restores the
// parked level, also when the car failed to load.
void DriveTestController::Start() {
    GameController* game = GameController::Instance();
    PlayerModel* player = game && game->_player ? game->_player.get() : nullptr;
    if (player) {
        profileLevel = player->currentLevel;
        player->currentLevel = 0;
    }
    const bool wheel = !player || player->driveType == DriveMobile::Steer;
    Valtro_Settings::Instance()->useSteeringWheelForSteering = wheel;
    if (steering) steering->SetActive(wheel);
    if (tapping) tapping->SetActive(!wheel);

    const std::string source =
        GarageHelper::GetCarInfo(player ? player->currentCar : defaultCar)->carSource.value_or(std::string());
    engine::GameObject* spawned = engine::Resources::Instantiate("Car/" + source);
    if (!spawned) {
        engine::Log::Error("[DriveTestController] the car 'Car/" + source + "' could not be loaded");
        return;
    }
    car = spawned;
    if (spawnPoint) {
        const engine::Transform& start = spawnPoint->GetTransform();
        spawned->GetTransform().SetPositionAndRotation(start.GetPosition(), start.GetRotation());
    }
    if (ob* camera = orbitCamera.Get()) {
        engine::Transform* pivot = spawned->GetTransform().Find("CameraPivot");
        // A template without a CameraPivot child is still followed, by the car's own root object.
        camera->target = pivot ? &pivot->GetGameObject() : spawned;
        camera->started = true;
    }
}

void DriveTestController::OnDestroy() {
    GameController* game = GameController::Instance();
    // A parked level of 0 needs no write back. The player is looked up again, so one that is gone
    // by now is skipped.
    if (profileLevel != 0 && game && game->_player) game->_player->currentLevel = profileLevel;
}

void DriveTestController::DescribeFields(engine::FieldList<DriveTestController>& f) {
    f.Field("spawnPoint", &DriveTestController::spawnPoint)
        .Field("orbitCamera", &DriveTestController::orbitCamera)
        .Field("steering", &DriveTestController::steering)
        .Field("tapping", &DriveTestController::tapping)
        .Field("defaultCar", &DriveTestController::defaultCar);
}

}  // namespace game
