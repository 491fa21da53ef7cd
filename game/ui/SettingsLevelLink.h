// What the settings popup asks of the open level: swapping its steering controls, moving them to the other
// side, and resuming play. The level
// controller provides it through engine::Link while it is the level, so this module does not depend on the level.
#pragma once

#include "game/core/DriveDirect.h"
#include "game/core/DriveMobile.h"

namespace game {

class SettingsLevelLink {
public:
    virtual ~SettingsLevelLink() = default;
    // Shows the wheel or the left/right buttons at once and writes the profile's driveType (not saved).
    virtual void ChangeDriveType(DriveMobile driveMobile) = 0;
    // Puts the driving controls on that side at once and writes the profile's driveDirect (not saved).
    virtual void ChangeDriveDirect(DriveDirect side) = 0;
    // Hides the pause and settings popups and gives the car back to the player with the clock running.
    virtual void ResumeLevel() = 0;
};

}  // namespace game
