// The headless level drive the level table and the benchmarks measure with: it parks in a real level and
// counts game time, a platform holds the car while it carries it, and a level that cannot be laid out drives
// nothing.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "tools/levelmap/LevelDrive.h"

namespace tools {
namespace {

class LevelDriveTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Resources::SetDataRoot(VELMORA_TEST_DATA_DIR); }
};

TEST_F(LevelDriveTest, TheAutopilotParksInALevelAndTheTimeIsGameTime) {
    LevelScene scene(1, true);
    ASSERT_NE(scene.level, nullptr);
    EXPECT_DOUBLE_EQ(scene.shape.width, 2.0) << "planned for the widest of the ten cars";
    const DriveResult drive = DriveLevel(scene);
    EXPECT_TRUE(drive.arrived);
    // Level 1 is 21 m straight ahead at parking speed (1.6 m/s): some 13 s of game time, far less on the wall.
    EXPECT_GT(drive.gameSeconds, 8.0);
    EXPECT_LT(drive.gameSeconds, 30.0);
    EXPECT_LT(drive.wallSeconds, drive.gameSeconds);
    EXPECT_LE(drive.planSeconds, drive.wallSeconds);
}

// Level 46's turntable turns the car round at a dead end. The deck must hold the largest car while it turns, as
// the game's level does: unheld, its rails swept the car against one and the drive ended there.
TEST_F(LevelDriveTest, ATurntableHoldsTheLargestCarWhileItTurnsAndTheCarParksAfterTheRide) {
    LevelScene scene(46, true);
    ASSERT_NE(scene.level, nullptr);
    const DriveResult drive = DriveLevel(scene);
    EXPECT_TRUE(drive.arrived);
    EXPECT_EQ(drive.replans, 0) << "the ride leaves the car where the route goes on";
}

TEST_F(LevelDriveTest, ALevelThatCannotBeLaidOutDrivesNothing) {
    engine::LogCapture log;
    LevelScene scene(50, true);
    EXPECT_EQ(scene.level, nullptr);
    const DriveResult drive = DriveLevel(scene);
    EXPECT_FALSE(drive.arrived);
    EXPECT_EQ(drive.gameSeconds, 0.0);
    EXPECT_TRUE(log.Contains("Lv 50")) << log.Text();
}

}  // namespace
}  // namespace tools
