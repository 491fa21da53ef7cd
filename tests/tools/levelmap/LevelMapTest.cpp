// The level map shows what it claims: raised surfaces by height, obstacles, mines, the armed slot apart from the others, the route's
// forward and reverse parts in their colours, and the driven path read from a trace.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "game/planning/FootprintMap.h"
#include "tools/levelmap/LevelMap.h"

namespace tools {
namespace {

using game::planning::Box2;

// Draws a small hand-made level into a picture and checks single pixels of it, and reads driven
// paths back from a temporary trace file. The fixture's constructor lays out the level and the
// route, DrawLevelMap turns them into an image, and At picks the colour at a ground point for
// comparison with LevelMapColours. GoogleTest builds a fresh fixture for each test, so one test
// can add surfaces to the level without another seeing them.
class LevelMapTest : public ::testing::Test {
protected:
    // 20 x 20 m with the area's corner at (0, 0), a wall across the top, a mine, two slots (the first armed).
    LevelMapTest() {
        level.map = std::make_shared<game::planning::FootprintMap>(0, 0, 20, 20);
        level.obstacles = {{10, 18, 0.5, 8, 0.0}};
        level.hazards = {{5, 5, 0.5}};
        level.slots = {{15, 10, 1.5, 0.9, 0}, {5, 14, 1.5, 0.9, 0}};
        level.slot = level.slots[0];
        level.hasSlot = true;
        for (const Box2& box : level.obstacles) level.map->AddBox(box);
        level.map->Build();
        // Points lie 0.2 m apart from y = 2 to y = 10. Those up to i = 20, at y = 6, are forward
        // and the rest reverse, so the probes at 3.5 and 8.5 fall well inside their own parts.
        for (int i = 0; i <= 40; ++i) {
            const double y = 2 + i * 0.2;
            route.points.push_back({{10, y, 1.5707963}, i <= 20, i * 0.2});
        }
    }
    // The colour at ground point (x, y).
    unsigned At(const engine::Image& image, double x, double y) const {
        // Rows count downwards while ground y counts upwards, so y is taken off the height: (10,
        // 18) is column 200 and 360 rows above the bottom edge. Nothing is range-checked, and y =
        // 0 would give a row just past the last.
        const int px = static_cast<int>(x * kScale), py = static_cast<int>(image.height - y * kScale);
        const std::uint8_t* p = &image.rgba[(static_cast<size_t>(py) * image.width + px) * 4];
        return (unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2];
    }

    static constexpr int kScale = 20;
    game::autopilot::LevelFootprint level;
    game::planning::Route route;
};

TEST_F(LevelMapTest, EveryPartIsDrawnInItsColour) {
    const std::vector<GroundPoint> driven{{2, 2}, {2, 12}};
    const engine::Image image = DrawLevelMap(level, {10, 1, 1.5707963}, {route}, driven, kScale);
    ASSERT_GT(image.width, 20 * kScale - 1);
    using C = LevelMapColours;
    EXPECT_EQ(At(image, 10, 18), C::kObstacle);
    EXPECT_EQ(At(image, 5, 5), C::kHazard);
    EXPECT_EQ(At(image, 10, 3.5), C::kForward) << "the first half of the route goes forwards";
    EXPECT_EQ(At(image, 10, 8.5), C::kReverse) << "the second backwards";
    EXPECT_EQ(At(image, 2, 7), C::kDriven);
    // Both slots have the same size and are probed at the same offset from their centres, so the
    // colours differ because one of them is level.slot.
    EXPECT_EQ(At(image, 15 + 2.72, 10), C::kArmedSlot) << "the armed slot's frame";
    EXPECT_EQ(At(image, 5 + 2.72, 14), C::kSlot) << "another slot's frame";
    EXPECT_EQ(At(image, 18, 3), C::kGround);
}

TEST_F(LevelMapTest, RaisedSurfacesAreShadedTheDarkerTheHigher) {
    level.surfaces = {{{16, 4, 1.0, 1.0, 0}, 3.0}, {{16, 8, 1.0, 1.0, 0}, 1.5}};
    const engine::Image image = DrawLevelMap(level, {10, 1, 1.5707963}, {}, {}, kScale);
    using C = LevelMapColours;
    EXPECT_EQ(At(image, 16, 4), C::kRaised) << "a deck 3 m up";
    const unsigned half = At(image, 16, 8);
    EXPECT_NE(half, C::kGround);
    EXPECT_NE(half, C::kRaised);
    // Only the lowest byte, blue, is compared: the deck at half the height must fall strictly
    // between the full deck and bare ground.
    EXPECT_GT(half & 0xFF, C::kRaised & 0xFF) << "lower, lighter";
    EXPECT_LT(half & 0xFF, C::kGround & 0xFF);
    EXPECT_EQ(At(image, 18, 14), C::kGround);
}

TEST_F(LevelMapTest, ATraceGivesTheDrivenPathAndABrokenLineIsNamed) {
    // The process id keeps test runs at the same time from writing to one file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("velmora_levelmap_" + std::to_string(::getpid()) + ".jsonl");
    // The stream is a temporary, so the file is closed and complete before it is read. The middle
    // line has no position and must add no point: three lines give two points.
    std::ofstream(file) << R"({"time": 0.0, "position": [1.0, 0.5, 2.0]})" << "\n"
                        << R"({"time": 0.1, "scene": "MainScene"})" << "\n"
                        << R"({"time": 0.2, "position": [1.5, 0.5, 3.0]})" << "\n";
    const engine::Result<std::vector<GroundPoint>> path = ReadTracePath(file);
    ASSERT_TRUE(path) << path.Failure().message;
    ASSERT_EQ(path.Get().size(), 2u);
    EXPECT_EQ(path.Get()[1].x, 1.5);
    EXPECT_EQ(path.Get()[1].y, 3.0) << "the ground's second axis is the world's z";

    // Appending makes this the fourth line of the file, which is the number the message must
    // carry, counting the line without a position too.
    std::ofstream(file, std::ios::app) << "{broken\n";
    const engine::Result<std::vector<GroundPoint>> broken = ReadTracePath(file);
    ASSERT_FALSE(broken);
    EXPECT_NE(broken.Failure().message.find(":4:"), std::string::npos) << broken.Failure().message;
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace tools
