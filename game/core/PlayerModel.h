// The saved player profile: settings, selections, unlocks, per-level results and the remote values in force.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/nrbf/Value.h"
#include "game/core/CarModel.h"
#include "game/core/DriveDirect.h"
#include "game/core/DriveMobile.h"
#include "game/core/LevelModel.h"
#include "game/core/List.h"
#include "game/core/RemoteConfig.h"

namespace game {

// A .NET DateTime: ticks since 0001-01-01 and the kind (lastLogin is UTC).
using DateTime = engine::nrbf::DateTime;

// The stored fields, in this order: ProfileFields.h.
struct PlayerModel {
    float sound;
    float music;
    int32_t quality;
    DriveDirect driveDirect;
    DriveMobile driveType;
    int32_t currentCar;
    int32_t currentColor;
    int32_t currentSteer;
    int32_t currentLevel;
    int32_t currentMode;
    int32_t unlockLevel;
    List<int32_t> colorUnlocked;
    List<int32_t> steerUnlocked;
    bool chooseLang;
    bool firstStart;
    int32_t dayLogin;
    bool dailyReward;
    int32_t currentGold;
    DateTime lastLogin;
    DateTime lastClaim;
    std::shared_ptr<RemoteConfig> remoteConfig;
    bool removeAds;
    bool showRate;
    bool dailyRewardShow;
    int32_t completeCount;
    int32_t failCount;
    List<std::shared_ptr<LevelModel>> levelData;
    List<std::shared_ptr<CarModel>> listCar;

    // A new profile is always in the ResetData state.
    PlayerModel();

    // Every field to its creation value: one car (the catalogue's first), steering wheel 1, no paints, 0 coins,
    // lastLogin now (UTC), a new remote configuration record, an empty level list.
    void ResetData();
    // The first level entry with this id; otherwise a new record (id 1, "Paris") that is not added to the list.
    [[nodiscard]] std::shared_ptr<LevelModel> GetLevel(int32_t _levelId) const;
    // Puts `_levelData` in place of the first entry with this id; callers pass ids of the list only.
    void SetLevelData(int32_t _levelId, std::shared_ptr<LevelModel> _levelData);
    // The first owned car with this id; otherwise a new CarModel(1).
    [[nodiscard]] std::shared_ptr<CarModel> GetCar(int32_t carId) const;
    [[nodiscard]] bool HasCar(int32_t carId) const;
    // Unlocks every entry with this id (none: nothing changes).
    void UnlockLevel(int32_t levelId);
    void UnlockAllLevel();

    // The current time as a UTC DateTime.
    static DateTime UtcNow();
};

}  // namespace game
