// The vehicle module's component registrations.
#include "game/vehicle/VehicleComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/vehicle/Valtro_CarControllerV3.h"
#include "game/vehicle/Valtro_MobileButtons.h"
#include "game/vehicle/Valtro_Settings.h"
#include "game/vehicle/Valtro_UIController.h"
#include "game/vehicle/Valtro_UISteeringWheelController.h"
#include "game/vehicle/Valtro_WheelCollider.h"
#include "sdk/localization/LocalizationComponents.h"

namespace game {

// Fills the component registry with the vehicle module's types, then registers the settings loader
// and the localization components. All of it sits in the initializer of a function-local static,
// so the first call does the work and later calls do nothing.
void VehicleComponents::Register() {
    static const bool registered = [] {
        engine::ComponentRegistry& registry = engine::ComponentRegistry::Get();
        // These strings are lookup keys, so a class can be renamed in code only if its string
        // stays the same.
        registry.Add<Valtro_CarControllerV3>("Valtro_CarControllerV3");
        registry.Add<Valtro_WheelCollider>("Valtro_WheelCollider");
        registry.Add<Valtro_UIController>("Valtro_UIController");
        registry.Add<Valtro_UISteeringWheelController>("Valtro_UISteeringWheelController");
        registry.Add<Valtro_MobileButtons>("Valtro_MobileButtons");
        Valtro_Settings::RegisterLoader();
        // The driving controls' labels (UI/DrivingControls) follow the player's language.
        sdk::LocalizationComponents::Register();
        return true;
    }();
    (void)registered;
}

}  // namespace game
