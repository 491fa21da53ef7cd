// Registration of the garage scene.
#include "game/garage/GarageScene.h"

#include "engine/core/SceneManager.h"
#include "game/audio/AudioComponents.h"
#include "game/core/CoreComponents.h"
#include "game/core/LocalConfig.h"
#include "game/core/SceneFile.h"
#include "game/garage/GarageComponents.h"
#include "game/ui/UiComponents.h"

namespace game {

// Makes the garage scene loadable: it registers four groups of component types, then the scene
// under build index 1 with a builder for its file.
void GarageScene::RegisterComponents() {
    CoreComponents::Register();
    AudioComponents::Register();
    UiComponents::Register();
    GarageComponents::Register();
}

void GarageScene::Register(engine::SceneManager& scenes) {
    // Types go in before the scene, so they are known when its file is built.
    RegisterComponents();
    scenes.Register(LocalConfig::sceneName[1], 1, SceneFile::Builder(ResourcePath));
}

}  // namespace game
