// The vehicle module's links to the level and the game's audio.
#include "game/vehicle/VehicleGameLinks.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

namespace {
engine::Ref<engine::Component> levelOwner;
VehicleLevelLink* level = nullptr;
std::function<void()> gearSound;
}  // namespace

VehicleLevelLink* VehicleGameLinks::Level() { return levelOwner ? level : nullptr; }

void VehicleGameLinks::SetLevel(engine::Component* owner, VehicleLevelLink* value) {
    levelOwner = owner;
    level = owner ? value : nullptr;
}

void VehicleGameLinks::PlayGearSound() {
    if (gearSound) gearSound();
}

void VehicleGameLinks::SetGearSound(std::function<void()> play) { gearSound = std::move(play); }

}  // namespace game
