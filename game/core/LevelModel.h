// A level's catalogue entry and the player's result on it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace game {

// Strings are .NET strings: text or null, and a stored null stays null. The stored fields: ProfileFields.h.
struct LevelModel {
    int32_t levelId = 1;
    std::optional<std::string> levelName = std::string();
    std::optional<std::string> levelSource = std::string();  // null when made with (id, name)
    float levelTime = 0.0f;
    int32_t mode = 1;
    int32_t baseGold = 200;
    int32_t collectedCoin = 0;
    int64_t currentTime = 0;
    int64_t bestTime = 0;
    int64_t goodTime = 0;
    int32_t star = 0;
    int32_t currentStar = 0;
    bool firstTime = true;
    bool unlock = false;
    bool current = false;
    int32_t totalScore = 0;

    LevelModel() = default;
    // Only id and name are set; every other field is zero, false or null (so mode and baseGold are 0 here).
    LevelModel(int32_t _levelId, std::optional<std::string> _levelName);

    // Clears score, coins and stars; currentTime becomes the current Unix time in seconds.
    void ResetLevel();
    // As a level never played: bestTime 0, firstTime, locked, no stars; then ResetLevel.
    void ResetUserLevel();

    bool operator==(const LevelModel&) const = default;
};

}  // namespace game
