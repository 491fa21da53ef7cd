// What the car's controls ask of the open level: its clock and its drive-type switch. The level controller
// provides it through engine::Link while it is the level, so the vehicle module does not depend on the level.
#pragma once

namespace game {

class VehicleLevelLink {
public:
    virtual ~VehicleLevelLink() = default;
    // The level clock rule: when neither counting nor started, both become true (the first throttle).
    virtual void StartClockAtFirstThrottle() = 0;
    // The tutorial levels hide the button that switches the steering mode.
    virtual void HideDriveTypeSwitch() = 0;
};

}  // namespace game
