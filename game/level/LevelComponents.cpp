// The level's registrations.
#include "game/level/LevelComponents.h"

#include "engine/audio/AudioResources.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/PhysicsComponents.h"
#include "game/autopilot/AutopilotComponents.h"
#include "game/audio/AudioComponents.h"
#include "game/core/CoreComponents.h"
#include "game/core/LocalConfig.h"
#include "game/core/SceneFile.h"
#include "game/level/ControlChooser.h"
#include "game/level/HitCallout.h"
#include "game/level/LevelController.h"
#include "game/level/pupComplete.h"
#include "game/level/pupFail.h"
#include "game/level/pupHint.h"
#include "game/level/pupPause.h"
#include "game/level/pupReplay.h"
#include "game/replay/ReplayComponents.h"
#include "game/ui/UiComponents.h"
#include "game/vehicle/VehicleComponents.h"
#include "game/world/WorldComponents.h"

namespace game {

// Ties component type names to their classes and scene names to their builders.
// MainScene::Register first runs the registrations of the other modules, then this one, and last
// adds the level scene and the control chooser's scene, so the component types are known before
// either scene can be built.
void LevelComponents::Register() {
    // The initialiser of a local static runs once, so calling Register again adds no type a second
    // time.
    static const bool registered = [] {
        engine::ComponentRegistry& registry = engine::ComponentRegistry::Get();
        registry.Add<HitCallout>("HitCallout");
        registry.Add<LevelController>("LevelController");
        registry.Add<ControlChooser>("ControlChooser");
        registry.Add<pupComplete>("pupComplete");
        registry.Add<pupFail>("pupFail");
        registry.Add<pupReplay>("pupReplay");
        registry.Add<pupHint>("pupHint");
        registry.Add<pupPause>("pupPause");
        return true;
    }();
    (void)registered;
}

void MainScene::Register(engine::SceneManager& scenes) {
    engine::RegisterPhysicsComponents();
    engine::RegisterAudioResources();
    CoreComponents::Register();
    AudioComponents::Register();
    VehicleComponents::Register();
    WorldComponents::Register();
    UiComponents::Register();
    autopilot::AutopilotComponents::Register();
    replay::ReplayComponents::Register();
    LevelComponents::Register();
    // ControlChooser::Finish loads the scene by this same sceneName entry, so a change of the
    // name's index has to be made in both places.
    scenes.Register(LocalConfig::sceneName[2], 2, SceneFile::Builder(ResourcePath));
    // The chooser's build index and resource path come from its own class, which keeps them in one
    // place.
    scenes.Register(LocalConfig::controlChooserScene, ControlChooser::BuildIndex, SceneFile::Builder(ControlChooser::ResourcePath));
}

}  // namespace game
