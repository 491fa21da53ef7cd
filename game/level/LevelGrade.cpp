// The grade and licence tables.
#include "game/level/LevelGrade.h"

namespace game {

// Turns hits left and level numbers into fixed results by range checks, keeping no state.
LevelGrade LevelGrade::ForHitsLeft(int32_t hitsLeft) {
    if (hitsLeft >= 4) return {3, 150};
    if (hitsLeft >= 2) return {2, 100};
    return {1, 50};
}

LicenseClass LicenseClass::ForLevel(int32_t level) {
    if (level >= 1 && level <= 10) return {"A", "B"};
    if (level >= 11 && level <= 20) return {"B", "C"};
    if (level >= 21 && level <= 30) return {"C", "S"};
    if (level >= 31 && level <= 40) return {"S", ""};
    return {"", ""};
}

bool LicenseClass::ShowsPanel(int32_t level, int32_t unlockLevel) {
    const int32_t step = level % 10;
    // Level 13 has step 3, so the panel shows while unlockLevel is 13 or lower, not once it is 14.
    return level >= unlockLevel && (step == 0 || step == 3 || step == 6);
}

}  // namespace game
