// The replay's clock: play and pause, seeking, the three speeds and the played range.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "game/replay/ReplayPlayer.h"

namespace game::replay {
namespace {

// Poses every 0.1 s from 1 s to 11 s, the car driving 1 m/s along x.
std::shared_ptr<AttemptRecording> TenSeconds() {
    auto recording = std::make_shared<AttemptRecording>();
    for (int i = 0; i <= 100; ++i) {
        RecordedPose pose;
        // Starting at 1 s keeps the first pose apart from a clock of zero. The position along x is
        // the time less 1, so at 6.5 s the car is at 5.5.
        pose.time = 1.0f + 0.1f * static_cast<float>(i);
        pose.position = {0.1f * static_cast<float>(i), 0.0f, 0.0f};
        recording->poses.push_back(pose);
    }
    return recording;
}

TEST(ReplayPlayerTest, StartsPausedAtTheFirstPoseAndPlaysAtEachSpeed) {
    struct Case {
        float speed;
        float timeAfterOneSecond;
    };
    // From 1.0, one second of frames adds the speed itself: 1.0 + 0.5 = 1.5 at half speed.
    for (const Case& c : {Case{0.5f, 1.5f}, Case{1.0f, 2.0f}, Case{2.0f, 3.0f}}) {
        ReplayPlayer player(TenSeconds());
        EXPECT_FLOAT_EQ(player.Time(), 1.0f);
        EXPECT_FALSE(player.IsPlaying());
        player.Advance(1.0f);
        EXPECT_FLOAT_EQ(player.Time(), 1.0f) << "paused, the clock stands";
        player.SetSpeed(c.speed);
        player.Play();
        // Sixty small steps add up float error, so the time is compared with a tolerance here and
        // not after a single step.
        for (int frame = 0; frame < 60; ++frame) player.Advance(1.0f / 60.0f);
        EXPECT_NEAR(player.Time(), c.timeAfterOneSecond, 1e-4) << "speed " << c.speed;
        EXPECT_NEAR(player.Pose().position.x, c.timeAfterOneSecond - 1.0f, 1e-3) << "speed " << c.speed;
    }
}

TEST(ReplayPlayerTest, ASpeedNotOfferedIsRefusedWithALine) {
    ReplayPlayer player(TenSeconds());
    player.SetSpeed(2.0f);
    // The capture begins after the accepted speed, so the line can only come from the refused one,
    // which leaves 2.0 in force.
    engine::LogCapture log;
    player.SetSpeed(3.0f);
    EXPECT_FLOAT_EQ(player.Speed(), 2.0f);
    EXPECT_TRUE(log.Contains("no speed"));
}

TEST(ReplayPlayerTest, SeekingMovesTheClockWithinTheRangeAndKeepsPlayingOrPaused) {
    ReplayPlayer player(TenSeconds());
    struct Case {
        float to;
        float expected;
    };
    // The recording runs from 1 to 11, so -3 lands on 1 and 40 on 11.
    for (const Case& c : {Case{5.25f, 5.25f}, Case{-3.0f, 1.0f}, Case{40.0f, 11.0f}, Case{1.0f, 1.0f}}) {
        player.Seek(c.to);
        EXPECT_FLOAT_EQ(player.Time(), c.expected) << "seek to " << c.to;
        EXPECT_FALSE(player.IsPlaying());
    }
    player.Play();
    player.Seek(6.0f);
    EXPECT_TRUE(player.IsPlaying());
    player.Advance(0.5f);
    EXPECT_FLOAT_EQ(player.Time(), 6.5f);
    EXPECT_NEAR(player.Pose().position.x, 5.5f, 1e-3);
}

TEST(ReplayPlayerTest, StopsAtTheEndOfItsRangeAndPlaysItAgainFromTheStart) {
    ReplayPlayer player(TenSeconds());
    player.SetRange(7.0f, 9.0f);
    EXPECT_FLOAT_EQ(player.Time(), 7.0f);
    player.SetSpeed(0.5f);
    player.Play();
    // 300 frames at half speed cover 2.5 s, more than the 2 s range, so the clock has to stop
    // exactly on 9 and playing has to end.
    for (int frame = 0; frame < 300; ++frame) player.Advance(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(player.Time(), 9.0f);
    EXPECT_TRUE(player.AtEnd());
    EXPECT_FALSE(player.IsPlaying());
    player.Seek(2.0f);
    EXPECT_FLOAT_EQ(player.Time(), 7.0f) << "a seek stays within the range";
    // The seek before this left the clock at 7, so it is moved back to the end to show that Play
    // itself rewinds.
    player.Seek(9.0f);
    player.Play();
    EXPECT_FLOAT_EQ(player.Time(), 7.0f) << "play at the end starts over";
}

TEST(ReplayPlayerTest, ARangeBeyondTheRecordingIsClampedToIt) {
    ReplayPlayer player(TenSeconds());
    player.SetRange(9.0f, 14.0f);
    EXPECT_FLOAT_EQ(player.RangeStart(), 9.0f);
    EXPECT_FLOAT_EQ(player.RangeEnd(), 11.0f);
    // This range lies wholly before the recording; both ends clamp to the first pose and its
    // length becomes zero.
    player.SetRange(-2.0f, 0.5f);
    EXPECT_FLOAT_EQ(player.RangeStart(), 1.0f);
    EXPECT_FLOAT_EQ(player.RangeEnd(), 1.0f);
}

TEST(ReplayPlayerTest, AnEmptyRecordingPlaysNothing) {
    // Without poses the clock's start and end are both 0, so the player is at its end from the
    // outset and Play leaves nothing running.
    ReplayPlayer player(std::make_shared<AttemptRecording>());
    player.Play();
    player.Advance(1.0f);
    EXPECT_FLOAT_EQ(player.Time(), 0.0f);
    EXPECT_TRUE(player.AtEnd());
    EXPECT_FALSE(player.IsPlaying());
}

}  // namespace
}  // namespace game::replay
