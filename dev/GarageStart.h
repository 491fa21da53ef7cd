// The stand-in garage's buttons: Play starts the profile's current level, Test drive opens the driving lot.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace dev {

class GarageStart : public engine::Component {
public:
    // "Play" and "TestDrive" are invokable by name, for the buttons' onClick in the scene file.
    GarageStart();

    // Loads MainScene, which plays the profile's currentLevel.
    void Play();
    // Loads the driving lot ("DriveTest").
    void TestDrive();
    // The level Play starts: the profile's currentLevel (1 without a profile).
    [[nodiscard]] int32_t LevelToPlay() const;
};

}  // namespace dev
