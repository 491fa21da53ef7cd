// The profile as readable JSON: its stored fields by name, lists as arrays, dates as text with their kind.
#pragma once

#include <nlohmann/json.hpp>

#include "game/core/PlayerModel.h"

namespace tools {

class ProfileJson {
public:
    static nlohmann::ordered_json Render(const game::PlayerModel& player);
};

}  // namespace tools
