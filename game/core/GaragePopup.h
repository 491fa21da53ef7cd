// A popup the garage may be asked to open when it starts.
#pragma once

#include <cstdint>

namespace game {

enum class GaragePopup : int32_t { NONE = 0, DAILY = 1, LEVEL = 2, SELECT_CAR = 3 };

}  // namespace game
