// How the player steers: the on-screen wheel or left/right buttons.
#pragma once

#include <cstdint>

namespace game {

enum class DriveMobile : int32_t { Steer = 0, Button = 1 };

// How every reader takes a stored value: the wheel for Steer only; anything else (Button, or a number no release
// wrote) steers with the buttons, as the level decides.
constexpr bool SteersWithWheel(DriveMobile type) { return type == DriveMobile::Steer; }

}  // namespace game
