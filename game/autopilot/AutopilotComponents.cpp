// The autopilot's component registration.
#include "game/autopilot/AutopilotComponents.h"

#include "engine/audio/AudioResources.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/UiRegistration.h"
#include "game/autopilot/Autopilot.h"
#include "game/autopilot/HintRibbon.h"
#include "game/vehicle/VehicleComponents.h"
#include "game/world/WorldComponents.h"

namespace game::autopilot {

// Adds the autopilot's own two components to the engine's registry, and for programs that load
// levels outside the game adds the engine's, vehicle and world types first. The static local's
// initialiser runs on the first call alone, so calling again adds nothing twice.
void AutopilotComponents::Register() {
    static const bool registered = [] {
        engine::ComponentRegistry::Get().Add<Autopilot>("Autopilot");
        engine::ComponentRegistry::Get().Add<HintRibbon>("HintRibbon");
        return true;
    }();
    (void)registered;
}

void AutopilotComponents::RegisterLevelTypes() {
    engine::RegisterPhysicsComponents();
    engine::RenderModule::Register();
    engine::RegisterAudioResources();
    engine::RegisterUiComponents();
    VehicleComponents::Register();
    WorldComponents::Register();
    // Does nothing if Register() has already run in this process.
    Register();
}

}  // namespace game::autopilot
