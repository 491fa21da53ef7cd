// The level world's component registrations.
#include "game/world/WorldComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/world/GearButton.h"
#include "game/world/LightCarController.h"
#include "game/world/ob.h"

namespace game {

void WorldComponents::Register() {
    static const bool registered = [] {
        engine::ComponentRegistry& registry = engine::ComponentRegistry::Get();
        registry.Add<ob>("ob");
        registry.Add<LightCarController>("LightCarController");
        registry.Add<GearButton>("GearButton");
        return true;
    }();
    (void)registered;
}

}  // namespace game
