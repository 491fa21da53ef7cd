// The control-type code table.
#include "game/world/ControlTypeUtility.h"

#include "game/vehicle/VehicleGameLinks.h"

namespace game {

int ControlTypeUtility::ControlTypeCode(bool hasProfile, int driveType, int driveDirect) {
    if (!hasProfile) return 1;
    // Only an exact 1 selects buttons or the right side; any other value falls to wheel or left.
    // Buttons on the right give 3 + 1 = 4.
    const int base = driveType == 1 ? 3 : 1;  // buttons : steering wheel
    return base + (driveDirect == 1 ? 1 : 0);  // right-hand layout
}

int ControlTypeUtility::GetControlType() {
    const DriverProfile* profile = VehicleGameLinks::Profile();
    // The zeros are placeholders, ignored without a profile.
    return profile ? ControlTypeCode(true, profile->driveType, profile->driveDirect) : ControlTypeCode(false, 0, 0);
}

}  // namespace game
