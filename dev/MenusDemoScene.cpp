// Registration of the menus demo scene.
#include "dev/MenusDemoScene.h"

#include "dev/MenusDemoController.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneManager.h"
#include "game/audio/AudioComponents.h"
#include "game/core/CoreComponents.h"
#include "game/core/SceneFile.h"
#include "game/ui/UiComponents.h"

namespace dev {

// Registers the shared component types, then the demo's own controller, and last the scene built
// from its file. The controller is added in a static local's initialiser, so a repeated call does
// not add it twice, though the other registrations are called again.
void MenusDemoScene::Register(engine::SceneManager& scenes) {
    game::CoreComponents::Register();
    game::AudioComponents::Register();
    game::UiComponents::Register();
    static const bool registered = [] {
        engine::ComponentRegistry::Get().Add<MenusDemoController>("MenusDemoController");
        return true;
    }();
    (void)registered;
    scenes.Register(kName, kBuildIndex, game::SceneFile::Builder(kResourcePath));
}

}  // namespace dev
