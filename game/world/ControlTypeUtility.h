// The control-type code of the player's layout (steering wheel or buttons, left or right side).
// Kept here until the game core's Utility exists; Utility::GetControlType then forwards to it.
#pragma once

namespace game {

class ControlTypeUtility {
public:
    // 1 wheel on the left, 2 wheel on the right, 3 buttons on the left, 4 buttons on the right; 1 without a
    // profile. driveType: 0 wheel (Steer), 1 buttons (Button); driveDirect: 0 Left, 1 Right.
    [[nodiscard]] static int ControlTypeCode(bool hasProfile, int driveType, int driveDirect);
    // The code of the running game's profile (GameController's), 1 when there is none.
    [[nodiscard]] static int GetControlType();
};

}  // namespace game
