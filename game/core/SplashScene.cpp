// Registration of the start-up scene.
#include "game/core/SplashScene.h"

#include "game/core/CoreComponents.h"
#include "game/core/LocalConfig.h"
#include "game/core/SceneFile.h"

namespace game {

// Component types go first, so that they are known by the time the builder instantiates the scene
// file's objects.
void SplashScene::Register(engine::SceneManager& scenes) {
    CoreComponents::Register();
    scenes.Register(LocalConfig::sceneName[0], 0, SceneFile::Builder(ResourcePath));
}

}  // namespace game
