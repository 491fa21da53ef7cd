// A stand-in for the garage until the garage issue lands: GarageScene holds only this button, which plays the
// profile's current level.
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
    // The level Play starts: the profile's currentLevel (1 without a profile).
    [[nodiscard]] int32_t LevelToPlay() const;
};

}  // namespace game
