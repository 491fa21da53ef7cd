// The profile's creation state and its lookups.
#include "game/core/PlayerModel.h"

#include <chrono>
#include <utility>

#include "engine/core/Assert.h"
#include "game/core/GarageHelper.h"

namespace game {

// Fills a player's profile with its starting values and answers lookups on its level and car lists
// by scanning them in order. Construction goes through ResetData, so a profile being decoded also
// holds these values until the stored ones are read over them. The scans skip null entries, which
// a loaded list can contain. A record found in a list is shared with it, so edits reach the
// profile, while edits to a fallback record do not.
PlayerModel::PlayerModel() {
    ResetData();
}

void PlayerModel::ResetData() {
    sound = 1.0f;
    music = 0.5f;
    quality = 1;
    driveDirect = DriveDirect::Left;
    driveType = DriveMobile::Steer;
    currentCar = 1;
    currentColor = 1;
    currentSteer = 1;
    currentLevel = 1;
    currentMode = 1;
    unlockLevel = 1;
    colorUnlocked = List<int32_t>();
    steerUnlocked = List<int32_t>{1};
    chooseLang = false;
    firstStart = true;
    dayLogin = 1;
    dailyReward = false;
    lastLogin = UtcNow();
    lastClaim = DateTime{};
    remoteConfig = std::make_shared<RemoteConfig>();
    // Taken from the record made just above, so the two steps must stay in this order: before it,
    // the pointer is null or still the previous configuration.
    currentGold = remoteConfig->InitGold;
    removeAds = false;
    showRate = false;
    dailyRewardShow = false;
    completeCount = 0;
    failCount = 0;
    levelData = List<std::shared_ptr<LevelModel>>();
    listCar = GarageHelper::GetListCarUnlocked();
}

std::shared_ptr<LevelModel> PlayerModel::GetLevel(int32_t _levelId) const {
    for (const auto& level : levelData) {
        if (level && level->levelId == _levelId) return level;
    }
    return std::make_shared<LevelModel>(1, "Paris");
}

void PlayerModel::SetLevelData(int32_t _levelId, std::shared_ptr<LevelModel> _levelData) {
    for (size_t i = 0; i < levelData.Items().size(); ++i) {
        if (levelData[i] && levelData[i]->levelId == _levelId) {
            // Replaces the pointer in the slot rather than the record's contents, so code still
            // holding the old record keeps the old values.
            levelData.Set(i, std::move(_levelData));
            return;
        }
    }
    VELMORA_ASSERT(false, "SetLevelData with a levelId that is not in the level list");
}

std::shared_ptr<CarModel> PlayerModel::GetCar(int32_t carId) const {
    for (const auto& car : listCar) {
        if (car && car->carId == carId) return car;
    }
    return std::make_shared<CarModel>(1);
}

bool PlayerModel::HasCar(int32_t carId) const {
    for (const auto& car : listCar) {
        if (car && car->carId == carId) return true;
    }
    return false;
}

void PlayerModel::UnlockLevel(int32_t levelId) {
    for (const auto& level : levelData) {
        if (level && level->levelId == levelId) level->unlock = true;
    }
}

void PlayerModel::UnlockAllLevel() {
    for (const auto& level : levelData) {
        if (level) level->unlock = true;
    }
}

DateTime PlayerModel::UtcNow() {
    const auto sinceEpoch =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    // Ticks are 100 ns long, so a microsecond is 10 of them: one second past the epoch adds
    // 1,000,000 * 10 = 10,000,000 ticks.
    return DateTime{DateTime::UnixEpochTicks + sinceEpoch * 10, engine::nrbf::DateTimeKind::Utc};
}

}  // namespace game
