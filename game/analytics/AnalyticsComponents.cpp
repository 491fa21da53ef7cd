// The analytics module's component registrations.
#include "game/analytics/AnalyticsComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/analytics/ATTHelper.h"
#include "game/analytics/IronSourceMediationSettings.h"
#include "game/analytics/Tracking.h"

namespace game {

// Registers inside the initialiser of a function-local static, so repeated calls, even from
// several threads, do the work once. If a registration throws, the static stays uninitialised and
// the next call starts again from the first one.
void AnalyticsComponents::Register() {
    static const bool registered = [] {
        engine::ComponentRegistry& registry = engine::ComponentRegistry::Get();
        registry.Add<Tracking>("Tracking");
        registry.Add<ATTHelper>("ATTHelper");
        IronSourceMediationSettings::RegisterLoader();
        return true;
    }();
    (void)registered;
}

}  // namespace game
