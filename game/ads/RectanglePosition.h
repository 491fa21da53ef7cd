// Where the first network's popup banner is placed.
#pragma once

namespace game {

enum class RectanglePosition {
    None = 0,
    Center = 1,
    Left = 2,
    Right = 3,
    Top = 4,
    Bottom = 5,
    TopLeft = 6,
    TopRight = 7,
    BottomLeft = 8,
    BottomRight = 9
};

// The member's name ("None", "BottomLeft"), or its number for a value outside the enumeration.
const char* ToString(RectanglePosition position);

}  // namespace game
