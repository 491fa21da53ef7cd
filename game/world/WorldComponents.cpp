// The level world's component registrations.
#include "game/world/WorldComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/world/AlertOff.h"
#include "game/world/CollisionCar.h"
#include "game/world/Desi_valtro.h"
#include "game/world/FinishPoint.h"
#include "game/world/GearButton.h"
#include "game/world/HitMarks.h"
#include "game/world/Lift.h"
#include "game/world/LightCarController.h"
#include "game/world/ListFinishPoint.h"
#include "game/world/Mine.h"
#include "game/world/MoveLoop.h"
#include "game/world/PlatformAnimator.h"
#include "game/world/Rotate.h"
#include "game/world/RotateObj.h"
#include "game/world/Rotator.h"
#include "game/world/ob.h"

namespace game {

// Ties each of the level world's component types to a name in the shared component registry. All
// the work sits in the initialiser of a function-local static, so the first call does it and later
// calls pass straight through, even when calls come from several threads.
void WorldComponents::Register() {
    static const bool registered = [] {
        engine::ComponentRegistry& registry = engine::ComponentRegistry::Get();
        // The name is a separate literal, so renaming a class does not change the name it is
        // registered under.
        registry.Add<ob>("ob");
        registry.Add<LightCarController>("LightCarController");
        registry.Add<GearButton>("GearButton");
        registry.Add<AlertOff>("AlertOff");
        registry.Add<CollisionCar>("CollisionCar");
        registry.Add<Desi_valtro>("Desi_valtro");
        registry.Add<FinishPoint>("FinishPoint");
        registry.Add<HitMarks>("HitMarks");
        registry.Add<Lift>("Lift");
        registry.Add<ListFinishPoint>("ListFinishPoint");
        registry.Add<Mine>("Mine");
        registry.Add<MoveLoop>("MoveLoop");
        registry.Add<PlatformAnimator>("PlatformAnimator");
        registry.Add<Rotate>("Rotate");
        registry.Add<RotateObj>("RotateObj");
        registry.Add<Rotator>("Rotator");
        // The value only gives the static something to hold; what matters is that its initialiser
        // ran.
        return true;
    }();
    (void)registered;
}

}  // namespace game
