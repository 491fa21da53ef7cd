// Which side of the screen the driving controls sit on.
#pragma once

#include <cstdint>

namespace game {

enum class DriveDirect : int32_t { Left = 0, Right = 1 };

}  // namespace game
