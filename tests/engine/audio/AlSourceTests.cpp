// Sources heard through a loopback device: playback states, panning, blend, volume, distance, pitch and Doppler.
#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include "LoopbackFixture.h"
#include "engine/audio/AlListener.h"
#include "engine/audio/AlSource.h"

namespace engine::test {
namespace {

// A whole number of cycles fits the clips made from this tone: 440 in one second, 44 in a tenth. A
// loop therefore joins without a jump in phase that would disturb a measurement.
constexpr double kTone = 440.0;
// Leaves room for volumes above one: at volume 1.75 the peak is 0.25 * 1.75 = 0.4375, still under
// full scale, so no clipping bends the measured ratio.
constexpr double kAmplitude = 0.25;
// A sine of kAmplitude has an RMS of about 0.18 at full gain; silence is far below this.
constexpr double kHeard = 0.02;
// A ceiling rather than exact zero, about 1/1800 of the 0.18 RMS above, so a tiny residue in the
// mix still counts as silence.
constexpr double kSilent = 1e-4;

// Tests configure a source through SetUpTone, then either drive it by hand or call LevelOf
// repeatedly, changing one setting between calls and comparing the levels.
class AlSourceTest : public LoopbackTest {
protected:
    // A looping tone, flat unless a test places it.
    void SetUpTone(AlSource& source, bool loop = true) {
        source.SetClip(SineClip(kTone, 1.0, kAmplitude));
        source.SetLoop(loop);
    }
    // The level of a source played alone from the start for a while.
    StereoLevel LevelOf(AlSource& source) {
        // The source is left stopped, so calls can follow one another on the same device. The
        // settle before measuring keeps the start of the sound out of the level, and the one after
        // Stop keeps its tail out of the next measurement.
        source.Play();
        Settle();
        StereoLevel level = MeasureLevel(Listen(0.2));
        source.Stop();
        Settle();
        return level;
    }
};

TEST_F(AlSourceTest, PlayPauseResumeStopAsHeard) {
    AlSource source;
    SetUpTone(source);
    EXPECT_FALSE(source.IsPlaying());

    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_GT(MeasureLevel(Listen(0.25)).Mean(), kHeard);
    // Kept as the reference for the checks after the pause, so an error within the tolerance here
    // isn't added to theirs.
    const float playedTo = source.Time();
    // The loopback device moves on by what is rendered, not by wall-clock time, so listening for
    // 0.25 s at pitch 1 moves the source 0.25 s into its clip.
    EXPECT_NEAR(playedTo, 0.25, 0.03);

    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(source.IsPaused());
    Settle();
    EXPECT_LT(MeasureLevel(Listen(0.2)).Mean(), kSilent);
    EXPECT_NEAR(source.Time(), playedTo, 0.03) << "a paused source holds its place";

    source.UnPause();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_GT(MeasureLevel(Listen(0.1)).Mean(), kHeard);
    // No settle comes between UnPause and this check, so the expected place is simply 0.25 + 0.1 =
    // 0.35 s.
    EXPECT_NEAR(source.Time(), playedTo + 0.1, 0.03) << "resume continues where it paused";

    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_FALSE(source.IsPaused());
    // An exact comparison is right here: Stop rewinds to the start, and nothing has been rendered
    // since.
    EXPECT_EQ(source.Time(), 0.0f);
    Settle();
    EXPECT_LT(MeasureLevel(Listen(0.1)).Mean(), kSilent);

    source.UnPause();
    EXPECT_FALSE(source.IsPlaying()) << "resume only continues a paused source";
    source.Play();
    (void)Listen(0.05);
    // Had Play carried on from where Stop came, the time would be near 0.4 s, far outside the
    // tolerance.
    EXPECT_NEAR(source.Time(), 0.05, 0.03) << "play after stop starts over";
}

// Play has two meanings, depending on the state it finds. Both are told apart by the playback time
// alone.
TEST_F(AlSourceTest, PlayWhilePausedResumesAndWhilePlayingRestarts) {
    AlSource source;
    SetUpTone(source);
    source.Play();
    (void)Listen(0.3);
    source.Pause();
    source.Play();
    // Read without listening in between: 0.3 means the pause position was kept, while a restart
    // would read about 0.
    EXPECT_NEAR(source.Time(), 0.3, 0.03);
    (void)Listen(0.1);
    source.Play();
    (void)Listen(0.05);
    // The source was at about 0.4 s when Play came again. Had that call been ignored, the time
    // would now be near 0.45.
    EXPECT_NEAR(source.Time(), 0.05, 0.03);
}

TEST_F(AlSourceTest, ClipWithoutLoopEndsAndLoopingClipGoesOn) {
    AlSource once;
    once.SetClip(SineClip(kTone, 0.1, kAmplitude));
    AlSource looping;
    looping.SetClip(SineClip(kTone, 0.1, kAmplitude));
    looping.SetLoop(true);
    once.Play();
    looping.Play();
    (void)Listen(0.3);
    // Both sources share the device and the same 0.3 s, three times the length of the clip. This
    // one reaches its end and leaves the playing state without a call to Stop.
    EXPECT_FALSE(once.IsPlaying());
    EXPECT_TRUE(looping.IsPlaying());
    // The time is the place within the clip, not the total played, so it wraps at 0.1 s instead of
    // reading 0.3.
    EXPECT_LT(looping.Time(), 0.1f);
}

TEST_F(AlSourceTest, SetClipStopsAndEmptyClipPlaysNothing) {
    AlSource source;
    SetUpTone(source);
    source.Play();
    (void)Listen(0.1);
    // Replacing the clip of a playing source stops it, so Play has to be called again. The new
    // tone is an octave higher, which lets the frequency below prove that the old clip is gone.
    source.SetClip(SineClip(880.0, 1.0, kAmplitude));
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    Settle();
    EXPECT_NEAR(MeasureFrequency(Listen(0.5), kTestRate), 880.0, 3.0);

    source.SetClip(AudioClip());
    source.Play();
    // A default-made clip has no samples. Play on it is allowed and leaves the source stopped.
    EXPECT_FALSE(source.IsPlaying());
    Settle();
    EXPECT_LT(MeasureLevel(Listen(0.1)).Mean(), kSilent);
}

TEST_F(AlSourceTest, SetTimeSeeksAndStartsAStoppedSourceThere) {
    AlSource source;
    SetUpTone(source);
    source.SetTime(0.5f);
    source.Play();
    (void)Listen(0.1);
    // A seek on a stopped source must survive Play: 0.5 + 0.1 = 0.6, where a start from the
    // beginning would read 0.1.
    EXPECT_NEAR(source.Time(), 0.6, 0.03);
    source.SetTime(0.2f);
    // On a playing source the seek shows in Time at once, before any more sound is rendered.
    EXPECT_NEAR(source.Time(), 0.2, 0.03);
}

// The listener sits at the origin with +Y up. Its right is up cross forward, a left-handed layout:
// facing +Z gives +X, and facing +X gives -Z.
struct PanCase {
    const char* name;
    glm::vec3 listenerForward;
    glm::vec3 sourcePosition;
    int expectedSide;  // +1 right louder, -1 left louder, 0 centred
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it a failing case would be printed as raw bytes.
void PrintTo(const PanCase& c, std::ostream* os) { *os << c.name; }

class AlSourcePanTest : public AlSourceTest, public ::testing::WithParamInterface<PanCase> {};

TEST_P(AlSourcePanTest, PositionalSourcePansToItsSide) {
    const PanCase& c = GetParam();
    AlListener::SetPose(glm::vec3(0.0f), c.listenerForward, glm::vec3(0.0f, 1.0f, 0.0f));
    AlSource source;
    SetUpTone(source);
    source.SetSpatialBlend(1.0f);
    // Larger than the 5 m at which the cases place the source, so distance takes nothing off the
    // level and only the direction matters.
    source.SetMinDistance(10.0f);
    source.SetPosition(c.sourcePosition);
    const StereoLevel level = LevelOf(source);
    // Must stop the test on failure: with both ears silent the balance below would divide zero by
    // zero.
    ASSERT_GT(level.Mean(), kHeard);
    // Runs from -1 (left only) to +1 (right only), whatever the loudness. Left 0.05 and right 0.15
    // give 0.10 / 0.20 = 0.5.
    const double balance = (level.right - level.left) / (level.right + level.left);
    if (c.expectedSide == 0) {
        EXPECT_NEAR(balance, 0.0, 0.02) << "left " << level.left << " right " << level.right;
    } else {
        // Multiplying by the side lets one check serve both directions: a balance of -0.5 with
        // side -1 becomes 0.5 and passes, while sound on the wrong side turns negative and fails.
        EXPECT_GT(balance * c.expectedSide, 0.3) << "left " << level.left << " right " << level.right;
    }
}

// GoogleTest requires the names from the last argument to be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Sides, AlSourcePanTest,
                         ::testing::Values(PanCase{"RightOfListener", {0, 0, 1}, {5, 0, 0}, +1},
                                           PanCase{"LeftOfListener", {0, 0, 1}, {-5, 0, 0}, -1},
                                           PanCase{"InFront", {0, 0, 1}, {0, 0, 5}, 0},
                                           // Turned to face +X: the right ear now points to -Z.
                                           PanCase{"TurnedListenerRight", {1, 0, 0}, {0, 0, -5}, +1},
                                           PanCase{"TurnedListenerAhead", {1, 0, 0}, {5, 0, 0}, 0}),
                         CaseName<PanCase>);

TEST_F(AlSourceTest, SpatialBlendZeroIsCentredAndNotFadedByDistance) {
    AlSource reference;
    SetUpTone(reference);
    const StereoLevel atListener = LevelOf(reference);

    AlSource farRight;
    SetUpTone(farRight);
    farRight.SetPosition(glm::vec3(40.0f, 0.0f, 0.0f));
    // With logarithmic rolloff the gain at 40 m would be 1/40 = 0.025, far below the 0.2 bound
    // used for the positional level.
    farRight.SetMinDistance(1.0f);
    farRight.SetMaxDistance(50.0f);

    farRight.SetSpatialBlend(0.0f);
    const StereoLevel flat = LevelOf(farRight);
    EXPECT_NEAR(flat.left, flat.right, 1e-3);
    EXPECT_NEAR(flat.Mean(), atListener.Mean(), 1e-3);

    farRight.SetSpatialBlend(1.0f);
    const StereoLevel positional = LevelOf(farRight);
    EXPECT_LT(positional.Mean(), 0.2 * flat.Mean()) << "fully positional fades with distance";
    EXPECT_GT(positional.right, positional.left);

    farRight.SetSpatialBlend(0.5f);
    // Only the order is checked here: half blend lies strictly between the two ends in level and
    // still leans right. No exact gain is promised for it.
    const StereoLevel half = LevelOf(farRight);
    EXPECT_GT(half.right, half.left);
    EXPECT_GT(half.Mean(), positional.Mean());
    EXPECT_LT(half.Mean(), flat.Mean());
}

TEST_F(AlSourceTest, VolumeAboveOneIsLouderThanOne) {
    AlSource source;
    SetUpTone(source);
    const double full = LevelOf(source).Mean();
    source.SetVolume(1.75f);
    const double louder = LevelOf(source).Mean();
    // OpenAL limits a source's gain to AL_MAX_GAIN, which is 1 by default; such a limit would show
    // here as a ratio of 1. Dividing by the full level cancels any fixed gain of the mix.
    EXPECT_NEAR(louder / full, 1.75, 0.02);
    source.SetVolume(0.5f);
    EXPECT_NEAR(LevelOf(source).Mean() / full, 0.5, 0.01);
    source.SetVolume(0.0f);
    EXPECT_LT(LevelOf(source).Mean(), kSilent);
}

struct DistanceCase {
    const char* name;
    AudioRolloff rolloff;
    float distance;
    double expectedGain;  // relative to the source at its min distance
};
void PrintTo(const DistanceCase& c, std::ostream* os) { *os << c.name; }

class AlSourceDistanceTest : public AlSourceTest, public ::testing::WithParamInterface<DistanceCase> {};

TEST_P(AlSourceDistanceTest, FadesBetweenMinAndMaxDistance) {
    const DistanceCase& c = GetParam();
    AlSource source;
    SetUpTone(source);
    source.SetSpatialBlend(1.0f);
    source.SetRolloff(c.rolloff);
    source.SetMinDistance(5.0f);
    source.SetMaxDistance(25.0f);
    // Straight ahead, so both ears hear the same.
    source.SetPosition(glm::vec3(0.0f, 0.0f, 5.0f));
    // At the minimum distance both rolloffs have a gain of 1, so this level is the divisor for
    // every case.
    const double atMin = LevelOf(source).Mean();
    source.SetPosition(glm::vec3(0.0f, 0.0f, c.distance));
    EXPECT_NEAR(LevelOf(source).Mean() / atMin, c.expectedGain, 0.01);
}

// With minimum 5 and maximum 25, logarithmic gain is 5 / distance with the distance held within
// 5..25: 2 m counts as 5 and gives 1, 60 m counts as 25 and gives 0.2. Linear gain is (25 -
// distance) / 20 held within 0..1: 15 m gives 0.5 and 30 m gives 0.
INSTANTIATE_TEST_SUITE_P(Rolloffs, AlSourceDistanceTest,
                         ::testing::Values(DistanceCase{"LogInsideMin", AudioRolloff::Logarithmic, 2.0f, 1.0},
                                           DistanceCase{"LogTwiceMin", AudioRolloff::Logarithmic, 10.0f, 0.5},
                                           DistanceCase{"LogAtMax", AudioRolloff::Logarithmic, 25.0f, 0.2},
                                           DistanceCase{"LogBeyondMaxStopsFading", AudioRolloff::Logarithmic, 60.0f,
                                                        0.2},
                                           DistanceCase{"LinearMidway", AudioRolloff::Linear, 15.0f, 0.5},
                                           DistanceCase{"LinearBeyondMaxSilent", AudioRolloff::Linear, 30.0f, 0.0}),
                         CaseName<DistanceCase>);

// Pitch multiplies the clip's frequency, and the Doppler level scales the velocity before the
// shift is worked out: 68.66 m/s at level 0.5 acts like 34.33 m/s at level 1, so both expect 440 /
// 0.9.
struct PitchCase {
    const char* name;
    float pitch;
    float dopplerLevel;
    float blend;
    glm::vec3 sourceVelocity;  // source 10 m ahead (+Z) of the listener
    double expectedFrequency;
};
void PrintTo(const PitchCase& c, std::ostream* os) { *os << c.name; }

class AlSourcePitchTest : public AlSourceTest, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(AlSourcePitchTest, PitchAndDopplerShiftTheHeardFrequency) {
    const PitchCase& c = GetParam();
    AlSource source;
    SetUpTone(source);
    source.SetSpatialBlend(c.blend);
    source.SetMinDistance(20.0f);
    source.SetPosition(glm::vec3(0.0f, 0.0f, 10.0f));
    source.SetPitch(c.pitch);
    source.SetDopplerLevel(c.dopplerLevel);
    // Velocity is a setting of its own. The position stays at 10 m during the measurement, so the
    // shift comes from this value and not from movement.
    source.SetVelocity(c.sourceVelocity);
    source.Play();
    Settle();
    EXPECT_NEAR(MeasureFrequency(Listen(0.5), kTestRate), c.expectedFrequency, 2.0);
}

// 34.33 m/s is a tenth of the speed of sound: approaching raises by 1/0.9, receding lowers by 1/1.1.
INSTANTIATE_TEST_SUITE_P(Cases, AlSourcePitchTest,
                         ::testing::Values(PitchCase{"AsRecorded", 1.0f, 1.0f, 1.0f, {0, 0, 0}, 440.0},
                                           PitchCase{"DoublePitch", 2.0f, 1.0f, 1.0f, {0, 0, 0}, 880.0},
                                           PitchCase{"HalfPitch", 0.5f, 1.0f, 1.0f, {0, 0, 0}, 220.0},
                                           PitchCase{"Approaching", 1.0f, 1.0f, 1.0f, {0, 0, -34.33f}, 440.0 / 0.9},
                                           PitchCase{"Receding", 1.0f, 1.0f, 1.0f, {0, 0, 34.33f}, 440.0 / 1.1},
                                           PitchCase{
                                               "HalfDopplerLevel", 1.0f, 0.5f, 1.0f, {0, 0, -68.66f}, 440.0 / 0.9},
                                           PitchCase{"NoDopplerLevel", 1.0f, 0.0f, 1.0f, {0, 0, -34.33f}, 440.0},
                                           PitchCase{"FlatHasNoDoppler", 1.0f, 1.0f, 0.0f, {0, 0, -34.33f}, 440.0}),
                         CaseName<PitchCase>);

TEST_F(AlSourceTest, ListenerMotionShiftsPitchToo) {
    AlSource source;
    SetUpTone(source);
    source.SetSpatialBlend(1.0f);
    source.SetPosition(glm::vec3(0.0f, 0.0f, 10.0f));
    AlListener::SetVelocity(glm::vec3(0.0f, 0.0f, 34.33f));
    // A moving listener scales by 1 + 0.1 = 1.1, while a source approaching at the same speed
    // gives 1/0.9 = 1.111. The value can be read before Play.
    EXPECT_NEAR(source.EffectivePitch(), 1.1f, 1e-3f);
    source.Play();
    Settle();
    // 484 Hz is expected; treating the motion as the source's would give about 489, outside the 2
    // Hz tolerance.
    EXPECT_NEAR(MeasureFrequency(Listen(0.5), kTestRate), 440.0 * 1.1, 2.0);
}

TEST_F(AlSourceTest, ListenerVolumeScalesEverySource) {
    AlSource source;
    SetUpTone(source);
    const double full = LevelOf(source).Mean();
    // Set on the listener while the source's own volume stays untouched, so a halved level can
    // only come from the shared gain.
    AlListener::SetVolume(0.5f);
    EXPECT_NEAR(LevelOf(source).Mean() / full, 0.5, 0.01);
    AlListener::SetVolume(0.0f);
    EXPECT_LT(LevelOf(source).Mean(), kSilent);
}

}  // namespace
}  // namespace engine::test
