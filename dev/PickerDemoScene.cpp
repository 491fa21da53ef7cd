// Registration of the picker demo scene.
#include "dev/PickerDemoScene.h"

#include "engine/core/SceneManager.h"
#include "game/core/SceneFile.h"
#include "game/garage/GarageScene.h"

namespace dev {

void PickerDemoScene::Register(engine::SceneManager& scenes) {
    game::GarageScene::RegisterComponents();
    scenes.Register(kName, kBuildIndex, game::SceneFile::Builder(kResourcePath));
}

}  // namespace dev
