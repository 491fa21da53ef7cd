// The vehicle module's links to the profile, the level and the game's audio.
#include "game/vehicle/VehicleGameLinks.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

namespace {
DriverProfile* profile = nullptr;
engine::Ref<engine::Component> levelOwner;
VehicleLevelLink* level = nullptr;
}  // namespace

DriverProfile* VehicleGameLinks::Profile() { return profile; }

void VehicleGameLinks::SetProfile(DriverProfile* value) { profile = value; }

VehicleLevelLink* VehicleGameLinks::Level() { return levelOwner ? level : nullptr; }

void VehicleGameLinks::SetLevel(engine::Component* owner, VehicleLevelLink* value) {
    levelOwner = owner;
    level = owner ? value : nullptr;
}

void VehicleGameLinks::PlayGearSound() {
    // The game's audio controller does not exist yet; the gear sound is skipped as without one.
}

}  // namespace game
