// What the vehicle module asks of game parts built on top of it: the open level's clock and drive-type switch,
// and the audio controller's gear sound. The level controller plugs itself in, so the vehicle module does not
// depend on the level.
#pragma once

#include <functional>

namespace engine {
class Component;
}

namespace game {

// The open level as the car's controls need it; the level controller provides it while it is the instance.
class VehicleLevelLink {
public:
    virtual ~VehicleLevelLink() = default;
    // The level clock rule: when neither counting nor started, both become true (the first throttle).
    virtual void StartClockAtFirstThrottle() = 0;
    // The tutorial levels hide the button that switches the steering mode.
    virtual void HideDriveTypeSwitch() = 0;
};

class VehicleGameLinks {
public:
    // The open level, or null. `owner` is the component behind the link: the link reads as null once it is gone.
    [[nodiscard]] static VehicleLevelLink* Level();
    static void SetLevel(engine::Component* owner, VehicleLevelLink* level);

    // The audio controller's gear sound; skipped while no audio controller has set it (an empty function clears it).
    static void PlayGearSound();
    static void SetGearSound(std::function<void()> play);
};

}  // namespace game
