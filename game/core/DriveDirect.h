// Which side of the screen the driving controls sit on.
#pragma once

#include <cstdint>

namespace game {

enum class DriveDirect : int32_t { Left = 0, Right = 1 };

// How every reader takes a stored value: the controls stay on the left for Left only; anything else (Right, or a
// number no release wrote) puts them on the right, as the level mirrors them.
constexpr bool ControlsOnRight(DriveDirect side) { return side != DriveDirect::Left; }

}  // namespace game
