// The autopilot's component registration.
#include "game/autopilot/AutopilotComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/autopilot/Autopilot.h"

namespace game::autopilot {

void AutopilotComponents::Register() {
    static const bool registered = [] {
        engine::ComponentRegistry::Get().Add<Autopilot>("Autopilot");
        return true;
    }();
    (void)registered;
}

}  // namespace game::autopilot
