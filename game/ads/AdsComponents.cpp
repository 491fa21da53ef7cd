// The advertising module's component registrations.
#include "game/ads/AdsComponents.h"

#include <filesystem>
#include <system_error>

#include "engine/core/ComponentRegistry.h"
#include "game/ads/AdsController.h"
#include "sdk/ads/AdSimulationSettings.h"

namespace game {

// Registers the ad controller with the component registry and hands a settings file to the
// simulated networks.
void AdsComponents::Register() {
    // A static's initialiser runs once, even with several callers.
    static const bool registered = [] {
        engine::ComponentRegistry::Get().Add<AdsController>("AdsController");
        return true;
    }();
    (void)registered;
}

bool AdsComponents::UseSimulationFile(const std::string& file, std::string& error) {
    std::error_code ignored;
    // With an error code passed, a failed lookup returns false instead of throwing.
    if (!std::filesystem::is_regular_file(file, ignored)) {
        error = "no such file: " + file;
        return false;
    }
    sdk::ads::AdSimulationSettings::SetOverrideFile(file);
    return true;
}

}  // namespace game
