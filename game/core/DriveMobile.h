// How the player steers: the on-screen wheel or left/right buttons.
#pragma once

#include <cstdint>

namespace game {

enum class DriveMobile : int32_t { Steer = 0, Button = 1 };

}  // namespace game
