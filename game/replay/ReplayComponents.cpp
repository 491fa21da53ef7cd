// The replay module's component registration.
#include "game/replay/ReplayComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/replay/AttemptRecorder.h"
#include "game/replay/GhostCar.h"

namespace game::replay {

// Adds two component types to the engine's registry under fixed names. The function-local static
// runs the lambda on the first call only, so later calls register nothing.
void ReplayComponents::Register() {
    static const bool registered = [] {
        engine::ComponentRegistry::Get().Add<AttemptRecorder>("AttemptRecorder");
        engine::ComponentRegistry::Get().Add<GhostCar>("GhostCar");
        return true;
    }();
    (void)registered;
}

}  // namespace game::replay
