// A top-down picture of a level as the planner sees it: ramps and decks shaded by height, walls and obstacles, slots with their numbers, mines
// and swept areas, where platforms carry what rides on them, the start pose, the planned route (forward and
// reverse in two colours) and the path a car actually drove.
#pragma once

#include <filesystem>
#include <vector>

#include "engine/core/Result.h"
#include "engine/render/Image.h"
#include "game/autopilot/LevelFootprint.h"
#include "game/planning/Pose2.h"
#include "game/planning/RoutePlanner.h"

namespace tools {

struct GroundPoint {
    double x = 0.0;  // world x
    double y = 0.0;  // world z
};

struct LevelMapColours {
    static constexpr unsigned kGround = 0xE8E8E4, kObstacle = 0x3C414B, kHazard = 0xC8281E, kSlot = 0xE6C814,
                              kArmedSlot = 0x1EB43C, kStart = 0x101010, kForward = 0x1E5ADC, kReverse = 0xF08C14,
                              kDriven = 0xC81EC8, kPlatformAfter = 0x8C9BB4,
                              kRaised = 0xA8B4C4;  // a surface 3 m up; lower ones lie between it and the ground
};

// Draws the level at `pixelsPerMetre`, north (+z) up, with the legs of its route (none when it has no route)
// and, outlined, where its platforms leave what they carry. `driven` may be empty.
[[nodiscard]] engine::Image DrawLevelMap(const game::autopilot::LevelFootprint& level, const game::planning::Pose2& start,
                                         const std::vector<game::planning::Route>& routes,
                                         const std::vector<GroundPoint>& driven, int pixelsPerMetre = 20);

// The car's path from a trace file (JSON lines with "position": [x, y, z], as --trace writes them).
[[nodiscard]] engine::Result<std::vector<GroundPoint>> ReadTracePath(const std::filesystem::path& file);

}  // namespace tools
