// The level record's constructors and resets.
#include "game/core/LevelModel.h"

#include <chrono>
#include <utility>

namespace game {

// Builds and resets level records; ResetUserLevel wipes the player's progress and then runs
// ResetLevel, which by itself leaves bestTime, unlock and currentStar alone.
LevelModel::LevelModel(int32_t _levelId, std::optional<std::string> _levelName)
    : levelId(_levelId), levelName(std::move(_levelName)), levelSource(std::nullopt), mode(0), baseGold(0) {}

void LevelModel::ResetLevel() {
    totalScore = 0;
    collectedCoin = 0;
    star = 0;
    // Wall-clock time, cut to whole seconds.
    currentTime =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void LevelModel::ResetUserLevel() {
    bestTime = 0;
    firstTime = true;
    unlock = false;
    currentStar = 0;
    ResetLevel();
}

}  // namespace game
