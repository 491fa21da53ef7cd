// The core's component registrations.
#include "game/core/CoreComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/core/GameController.h"
#include "game/core/pupLoading.h"

namespace game {

void CoreComponents::Register() {
    static const bool registered = [] {
        engine::ComponentRegistry& registry = engine::ComponentRegistry::Get();
        registry.Add<GameController>("GameController");
        registry.Add<pupLoading>("pupLoading");
        return true;
    }();
    (void)registered;
}

}  // namespace game
