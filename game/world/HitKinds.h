// The kinds of obstacle a counted hit can name ("cone", "wall", "parked car", ...) and the table texts the
// player reads for them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace game {

class HitKinds {
public:
    // Every kind a level's obstacle may carry in CollisionCar::what, the default "obstacle" among them.
    [[nodiscard]] static const std::vector<std::string_view>& All();
    [[nodiscard]] static bool IsKnown(std::string_view what);
    // The table key of a kind ("hits.parkedCar" for "parked car"); "hits.obstacle" for a kind not in the list.
    [[nodiscard]] static std::string TextKey(std::string_view what);
    // The kind in the player's language.
    [[nodiscard]] static std::string Name(std::string_view what);
};

}  // namespace game
