// Opening an output with fallbacks, the silent output's timing, and sources outliving devices.
#include "engine/audio/AudioDevice.h"

#include <gtest/gtest.h>

#include "LoopbackFixture.h"
#include "engine/audio/AlListener.h"
#include "engine/audio/AlSource.h"
#include "engine/core/Assert.h"

namespace engine::test {
namespace {

// Opens devices by different routes and checks what a source does before, during and after a
// device's life. Sources are not handed a device; they work with the one that is current, so a
// device has to be destroyed before another can be opened. A source keeps its settings across
// devices, while its playback ends with the device. Sound moves on through Update on the silent
// output and through Render on loopback. StartsWith passes position 0 to rfind, so a match can
// only be at the start of the text.
bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

TEST(AudioDeviceTest, OpenAlwaysFindsAnOutputAndLogsWhichOne) {
    LogCapture log;
    std::unique_ptr<AudioDevice> device = AudioDevice::Open();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(AudioDevice::Current(), device.get());
    EXPECT_NE(device->Output(), AudioOutput::Loopback);
    EXPECT_GT(device->SampleRate(), 0);
    const std::vector<std::string> lines = LinesOf(log);
    ASSERT_EQ(lines.size(), 1u) << log.Text();
    // One line is expected whichever output was chosen; text may follow the description, so only
    // the start is compared.
    EXPECT_TRUE(StartsWith(lines[0], "sound output: " + device->Description())) << lines[0];

    AlSource source;
    source.SetClip(SineClip(440.0, 1.0, 0.1));
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    // The device goes first and the source outlives it, so IsPlaying has to answer without one.
    device.reset();
    EXPECT_EQ(AudioDevice::Current(), nullptr);
    EXPECT_FALSE(source.IsPlaying());
}

TEST(AudioDeviceTest, SilentOutputPlaysInStepWithUpdate) {
    AudioDeviceOptions options;
    options.systemOutput = false;
    options.sdlOutput = false;
    LogCapture log;
    std::unique_ptr<AudioDevice> device = AudioDevice::Open(options);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->Output(), AudioOutput::Silent);
    const std::vector<std::string> lines = LinesOf(log);
    ASSERT_EQ(lines.size(), 1u) << log.Text();
    EXPECT_TRUE(StartsWith(lines[0], "sound output: silent output")) << lines[0];

    AlSource source;
    source.SetClip(SineClip(440.0, 1.0, 0.1));
    source.Play();
    // Without Update nothing moves on; each frame moves playback by its own length.
    EXPECT_EQ(source.Time(), 0.0f);
    for (int frame = 0; frame < 30; ++frame) device->Update(1.0f / 60.0f);
    EXPECT_NEAR(source.Time(), 0.5, 0.03);
    device->Update(0.0f);
    device->Update(-1.0f);
    EXPECT_NEAR(source.Time(), 0.5, 0.03);
    // Playback stands near 0.5 s; 36 more frames add 0.6 s and reach 1.1 s, which passes the
    // clip's end by more than the 0.03 s tolerance.
    for (int frame = 0; frame < 36; ++frame) device->Update(1.0f / 60.0f);
    EXPECT_FALSE(source.IsPlaying()) << "the one-second clip has played out";
}

TEST(AudioDeviceTest, SourceSetUpBeforeADeviceAndKeptAcrossDevices) {
    AlListener::Reset();
    AlSource source;
    source.SetClip(SineClip(440.0, 1.0, 0.25));
    source.SetLoop(true);
    source.SetPitch(2.0f);
    source.SetVolume(0.5f);
    source.Play();  // nothing to play on yet
    EXPECT_FALSE(source.IsPlaying());

    // The device dies at the end of the loop body, which lets the second round open another and
    // shows that clip, pitch and volume reach that one too.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        std::unique_ptr<AudioDevice> device = AudioDevice::OpenLoopback(kTestRate);
        ASSERT_NE(device, nullptr);
        EXPECT_FALSE(source.IsPlaying()) << "playback does not carry over to a new device";
        source.Play();
        (void)device->Render(kTestRate / 50);
        const std::vector<float> heard = device->Render(kTestRate / 2);
        EXPECT_NEAR(MeasureFrequency(heard, kTestRate), 880.0, 3.0);
        // Flat, so both ears get the same share of a 0.25 sine at half volume.
        const StereoLevel level = MeasureLevel(heard);
        EXPECT_NEAR(level.left, level.right, 1e-4);
        EXPECT_GT(level.Mean(), 0.02);
        // The peak is 0.25 * 0.5 = 0.125 and a sine's RMS is about 0.707 of its peak, so roughly
        // 0.088 is the most to expect; the bound is 0.09375.
        EXPECT_LT(level.Mean(), 0.125 * 0.75);
    }
}

TEST(AudioDeviceTest, LoopbackMixIsTheSameEveryRun) {
    auto run = [] {
        std::unique_ptr<AudioDevice> device = AudioDevice::OpenLoopback(kTestRate);
        AlSource source;
        source.SetClip(SineClip(330.0, 0.5, 0.25));
        source.SetSpatialBlend(1.0f);
        source.SetPosition(glm::vec3(3.0f, 0.0f, -2.0f));
        source.SetVelocity(glm::vec3(-5.0f, 0.0f, 0.0f));
        source.Play();
        return device->Render(kTestRate / 4);
    };
    AlListener::Reset();
    const std::vector<float> first = run();
    const std::vector<float> second = run();
    // Two silent buffers would also compare equal, so audible sound is required first.
    EXPECT_GT(MeasureLevel(first).Mean(), 0.01);
    EXPECT_EQ(first, second);
}

TEST(AudioDeviceTest, ASecondDeviceIsAMisuseAndIsRefused) {
    std::unique_ptr<AudioDevice> first = AudioDevice::OpenLoopback(kTestRate);
    ASSERT_NE(first, nullptr);
    AssertCapture capture;
    EXPECT_EQ(AudioDevice::OpenLoopback(kTestRate), nullptr);
    EXPECT_EQ(AudioDevice::Open(), nullptr);
    // Both refusals raise an assertion, which the capture counts, and the first device stays
    // current.
    EXPECT_EQ(capture.Count(), 2);
    EXPECT_EQ(AudioDevice::Current(), first.get());
}

TEST(AudioDeviceTest, WithoutADeviceSourcesOnlyRecord) {
    ASSERT_EQ(AudioDevice::Current(), nullptr);
    AlSource source;
    source.SetClip(SineClip(440.0, 0.5, 0.25));
    source.SetVolume(1.5f);
    source.SetTime(0.25f);
    source.Play();
    source.Pause();
    source.UnPause();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.Volume(), 1.5f);
    EXPECT_FLOAT_EQ(source.Time(), 0.25f);
}

}  // namespace
}  // namespace engine::test
