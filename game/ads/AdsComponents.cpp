// The advertising module's component registrations.
#include "game/ads/AdsComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/ads/AdsController.h"

namespace game {

void AdsComponents::Register() {
    static const bool registered = [] {
        engine::ComponentRegistry::Get().Add<AdsController>("AdsController");
        return true;
    }();
    (void)registered;
}

}  // namespace game
