// Names of the banner positions, as debug lines print them.
#include "game/ads/RectanglePosition.h"

namespace game {

// Maps a position to a string literal, so the returned pointer stays valid for the whole run and
// is never freed. The switch has no default label, which lets a compiler that checks enum switches
// warn when a new position lacks its case.
const char* ToString(RectanglePosition position) {
    switch (position) {
        case RectanglePosition::None: return "None";
        case RectanglePosition::Center: return "Center";
        case RectanglePosition::Left: return "Left";
        case RectanglePosition::Right: return "Right";
        case RectanglePosition::Top: return "Top";
        case RectanglePosition::Bottom: return "Bottom";
        case RectanglePosition::TopLeft: return "TopLeft";
        case RectanglePosition::TopRight: return "TopRight";
        case RectanglePosition::BottomLeft: return "BottomLeft";
        case RectanglePosition::BottomRight: return "BottomRight";
    }
    return "?";
}

}  // namespace game
