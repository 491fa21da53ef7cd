// Registration of the settings demo scene.
#include "game/ui/SettingsDemoScene.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneManager.h"
#include "game/audio/AudioComponents.h"
#include "game/core/CoreComponents.h"
#include "game/core/SceneFile.h"
#include "game/ui/SettingsDemoController.h"
#include "game/ui/UiComponents.h"

namespace game {

// Registers the component types first and the scene last, so that the types are known by name
// before a builder can create the scene from its resource file.
void SettingsDemoScene::Register(engine::SceneManager& scenes) {
    CoreComponents::Register();
    AudioComponents::Register();
    UiComponents::Register();
    // Runs once per process; a repeated call registers the scene again but not this type.
    static const bool registered = [] {
        engine::ComponentRegistry::Get().Add<SettingsDemoController>("SettingsDemoController");
        return true;
    }();
    (void)registered;
    scenes.Register(kName, kBuildIndex, SceneFile::Builder(kResourcePath));
}

}  // namespace game
