// Registration of the settings demo scene.
#include "dev/SettingsDemoScene.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneManager.h"
#include "game/audio/AudioComponents.h"
#include "game/core/CoreComponents.h"
#include "game/core/SceneFile.h"
#include "dev/SettingsDemoController.h"
#include "game/ui/UiComponents.h"

namespace dev {

// Makes the core, audio, interface and controller component types known, then registers the
// settings popup's scene with a builder for its file.
void SettingsDemoScene::Register(engine::SceneManager& scenes) {
    game::CoreComponents::Register();
    game::AudioComponents::Register();
    game::UiComponents::Register();
    // The static local runs its initialiser on the first call only, so SettingsDemoController is
    // added once per process.
    static const bool registered = [] {
        engine::ComponentRegistry::Get().Add<SettingsDemoController>("SettingsDemoController");
        return true;
    }();
    (void)registered;
    scenes.Register(kName, kBuildIndex, game::SceneFile::Builder(kResourcePath));
}

}  // namespace dev
