// Registration of the stand-in garage.
#include "dev/GarageScene.h"

#include "dev/DevComponents.h"
#include "engine/core/SceneManager.h"
#include "game/core/CoreComponents.h"
#include "game/core/LocalConfig.h"
#include "game/core/SceneFile.h"

namespace dev {

// Registers the component types, then the scene under sceneName[1], the same entry
// DriveTestController::GoHome loads, so a changed name reaches both.
void GarageScene::Register(engine::SceneManager& scenes) {
    game::CoreComponents::Register();
    DevComponents::Register();
    scenes.Register(game::LocalConfig::sceneName[1], 1, game::SceneFile::Builder(ResourcePath));
}

}  // namespace dev
