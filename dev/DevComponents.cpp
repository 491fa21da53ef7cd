// The development scenes' component registrations.
#include "dev/DevComponents.h"

#include "dev/DriveTestController.h"
#include "engine/core/ComponentRegistry.h"

namespace dev {

// Adds the development component type inside a static local's initialiser, so the scene
// registrations that each call this add it only once.
void DevComponents::Register() {
    static const bool registered = [] {
        engine::ComponentRegistry& registry = engine::ComponentRegistry::Get();
        registry.Add<DriveTestController>("DriveTestController");
        return true;
    }();
    (void)registered;
}

}  // namespace dev
