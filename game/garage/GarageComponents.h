// Registers the garage module's component types under the names scene files use.
#pragma once

namespace game {

class GarageComponents {
public:
    // "GarageController", "CarModify", "CarColor", "pupClaim", "SelectCar", "pupMainMenu", "pupQuit",
    // "GarageBackKey", "MyTween". Registers once per process.
    static void Register();
};

}  // namespace game
