// Registration of the driving lot and the car line-up.
#include "dev/DriveTestScene.h"

#include "dev/DevComponents.h"
#include "engine/audio/AudioResources.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/PhysicsComponents.h"
#include "game/core/CoreComponents.h"
#include "game/core/SceneFile.h"
#include "game/vehicle/VehicleComponents.h"
#include "game/world/WorldComponents.h"

namespace dev {

// Registers the component types first and the two scenes after them, each with a builder made from
// its own file path. The lot and the line-up share this one set of types, so a component newly
// used in either file needs its registration here.
void DriveTestScene::Register(engine::SceneManager& scenes) {
    engine::RegisterPhysicsComponents();
    engine::RegisterAudioResources();
    game::CoreComponents::Register();
    game::VehicleComponents::Register();
    game::WorldComponents::Register();
    DevComponents::Register();
    scenes.Register(kName, kBuildIndex, game::SceneFile::Builder(kResourcePath));
    scenes.Register(kLineupName, kLineupBuildIndex, game::SceneFile::Builder(kLineupPath));
}

}  // namespace dev
