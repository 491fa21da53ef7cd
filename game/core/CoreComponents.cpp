// The core's component registrations.
#include "game/core/CoreComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/core/GameController.h"
#include "game/core/pupLoading.h"
#include "sdk/localization/LocalizationComponents.h"

namespace game {

void CoreComponents::Register() {
    static const bool registered = [] {
        engine::ComponentRegistry& registry = engine::ComponentRegistry::Get();
        registry.Add<GameController>("GameController");
        registry.Add<pupLoading>("pupLoading");
        // Every game scene registers the core, so every scene's texts can be localised.
        sdk::LocalizationComponents::Register();
        return true;
    }();
    (void)registered;
}

}  // namespace game
