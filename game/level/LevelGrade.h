// The grading of a finished or paused attempt by hits left, and the driver-licence classes by level: one table
// each, shared by the results and pause popups.
#pragma once

#include <cstdint>
#include <string>

namespace game {

struct LevelGrade {
    int32_t stars = 1;
    int32_t hitpoint = 50;

    // The fixed bonus every score gets on top of the hit points.
    static constexpr int32_t excellence = 150;

    // 4 or more hits left: 3 stars, 150; 2 or 3: 2 stars, 100; fewer: 1 star, 50.
    [[nodiscard]] static LevelGrade ForHitsLeft(int32_t hitsLeft);
};

struct LicenseClass {
    std::string current;  // empty: levels above 40 keep the panel's initial class
    std::string next;     // empty: no class follows

    // By the level just completed: 1-10 "A"->"B", 11-20 "B"->"C", 21-30 "C"->"S", 31-40 "S".
    [[nodiscard]] static LicenseClass ForLevel(int32_t level);
    // Whether completing `level` for the first time (it is at least `unlockLevel`) shows the licence panel.
    [[nodiscard]] static bool ShowsPanel(int32_t level, int32_t unlockLevel);
};

}  // namespace game
