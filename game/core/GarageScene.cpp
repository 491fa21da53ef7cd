// Registration of the (placeholder) garage scene.
#include "game/core/GarageScene.h"

#include "game/core/CoreComponents.h"
#include "game/core/LocalConfig.h"
#include "game/core/SceneFile.h"

namespace game {

void GarageScene::Register(engine::SceneManager& scenes) {
    CoreComponents::Register();
    scenes.Register(LocalConfig::sceneName[1], 1, SceneFile::Builder(ResourcePath));
}

}  // namespace game
