// Registers the vehicle module's component types under the names car templates and scenes use.
#pragma once

namespace game {

class VehicleComponents {
public:
    // "Valtro_CarControllerV3", "Valtro_WheelCollider", "Valtro_UIController", "Valtro_UISteeringWheelController",
    // "Valtro_MobileButtons", and the settings resource's loader. Once per process.
    static void Register();
};

}  // namespace game
