// A stand-in for the garage until the garage issue lands: GarageScene holds a Play button for the profile's
// current level and a Test drive button for the open lot, so the car can be driven before levels exist.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace game {

class GarageStart : public engine::Component {
public:
    // "Play" is invokable by name, for the button's onClick in the scene file.
    GarageStart();

    // The button's handler: loads MainScene, which plays the profile's currentLevel.
    void Play();
    // The second button's handler: loads the test-drive lot ("DriveTest").
    void TestDrive();
    // The level Play starts: the profile's currentLevel (1 without a profile).
    [[nodiscard]] int32_t LevelToPlay() const;
};

}  // namespace game
