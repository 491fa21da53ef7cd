// The level catalogue: level 1 open, coin values rising to 500 by level 15, time values on the last nine.
#include "game/core/LevelHelper.h"

namespace game {

List<std::shared_ptr<LevelModel>> LevelHelper::GetListLevel() {
    constexpr float lateTimes[] = {30, 37, 42, 52, 50, 55, 45, 55, 55};  // levels 41 to 49
    List<std::shared_ptr<LevelModel>> levels;
    for (int32_t id = 1; id <= LevelCount; ++id) {
        auto level = std::make_shared<LevelModel>();
        level->levelId = id;
        level->mode = 1;
        if (id == 1) {
            level->unlock = true;
            level->current = true;
            level->baseGold = 220;
        } else {
            level->baseGold = id <= 15 ? 200 + 20 * id : 500;
        }
        if (id >= 41) {
            level->levelTime = lateTimes[id - 41];
        }
        levels.Add(level);
    }
    return levels;
}

std::shared_ptr<LevelModel> LevelHelper::GetLevel(int32_t _levelId) {
    for (const auto& level : GetListLevel()) {
        if (level->levelId == _levelId) return level;
    }
    return GetListLevel()[0];
}

}  // namespace game
