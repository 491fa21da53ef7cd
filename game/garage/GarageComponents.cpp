// The garage module's component registrations.
#include "game/garage/GarageComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/garage/CarColor.h"
#include "game/garage/CarModify.h"
#include "game/garage/GarageBackKey.h"
#include "game/garage/GarageController.h"
#include "game/garage/MyTween.h"
#include "game/garage/SelectCar.h"
#include "game/garage/pupMainMenu.h"
#include "game/garage/pupClaim.h"
#include "game/garage/pupQuit.h"

namespace game {

// Enters the garage's component types in the engine's registry under fixed names, through a static
// initialiser that makes repeated calls harmless.
void GarageComponents::Register() {
    // A local static is initialised on the first pass only, and C++ makes concurrent first callers
    // wait for it.
    static const bool registered = [] {
        engine::ComponentRegistry& registry = engine::ComponentRegistry::Get();
        // The string, not the class name, is the key: a renamed class must keep its string.
        registry.Add<GarageController>("GarageController");
        registry.Add<CarModify>("CarModify");
        registry.Add<CarColor>("CarColor");
        registry.Add<pupClaim>("pupClaim");
        registry.Add<SelectCar>("SelectCar");
        registry.Add<pupMainMenu>("pupMainMenu");
        registry.Add<pupQuit>("pupQuit");
        registry.Add<GarageBackKey>("GarageBackKey");
        registry.Add<MyTween>("MyTween");
        return true;
    }();
    (void)registered;
}

}  // namespace game
