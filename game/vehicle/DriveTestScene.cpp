// Registration of the test-drive scene.
#include "game/vehicle/DriveTestScene.h"

#include "engine/audio/AudioResources.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/PhysicsComponents.h"
#include "game/core/CoreComponents.h"
#include "game/core/SceneFile.h"
#include "game/vehicle/DriveTestController.h"
#include "game/vehicle/VehicleComponents.h"
#include "game/world/WorldComponents.h"

namespace game {

// Makes the test drive loadable by name or build index: the component types go into their
// registries first, then each scene is registered with a builder for its resource path.
void DriveTestScene::Register(engine::SceneManager& scenes) {
    engine::RegisterPhysicsComponents();
    engine::RegisterAudioResources();
    CoreComponents::Register();
    VehicleComponents::Register();
    WorldComponents::Register();
    // The static initialiser runs at the first call only, so calling Register again does not add
    // the controller type twice.
    static const bool registered = [] {
        engine::ComponentRegistry::Get().Add<DriveTestController>("DriveTestController");
        return true;
    }();
    (void)registered;
    scenes.Register(kName, kBuildIndex, SceneFile::Builder(kResourcePath));
    scenes.Register(kLineupName, kLineupBuildIndex, SceneFile::Builder(kLineupPath));
}

}  // namespace game
