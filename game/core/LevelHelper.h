// The 49-level catalogue, built in code; every call builds new objects.
#pragma once

#include <cstdint>
#include <memory>

#include "game/core/LevelModel.h"
#include "game/core/List.h"

namespace game {

class LevelHelper {
public:
    static constexpr int32_t LevelCount = 49;

    // The catalogue in levelId order.
    static List<std::shared_ptr<LevelModel>> GetListLevel();
    // The catalogue entry with this id; otherwise level 1 of another new catalogue.
    static std::shared_ptr<LevelModel> GetLevel(int32_t _levelId);
};

}  // namespace game
