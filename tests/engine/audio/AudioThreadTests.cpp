// The SDL output: SDL's audio thread mixes while the main thread plays and changes sources.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "LoopbackFixture.h"
#include "engine/audio/AlListener.h"
#include "engine/audio/AlSource.h"
#include "engine/audio/AudioDevice.h"

namespace engine::test {
namespace {

TEST(AudioSdlOutputTest, SdlsThreadMixesWhileTheMainThreadPlays) {
    // Sound goes through SDL here, so OpenAL needs none of its own backends; without this it starts PulseAudio's
    // client threads, whose insides ThreadSanitizer cannot see and reports as races. Read at OpenAL's first use.
    setenv("ALSOFT_DRIVERS", "null", 1);
    AlListener::Reset();
    AudioDeviceOptions options;
    options.systemOutput = false;
    // SDL's "dummy" driver takes sound at the pace of a real card, on its own thread, without one.
    options.sdlDriver = "dummy";
    LogCapture log;
    std::unique_ptr<AudioDevice> device = AudioDevice::Open(options);
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(device->Output(), AudioOutput::Sdl) << log.Text();
    EXPECT_TRUE(log.Contains("sound output: SDL audio driver 'dummy'")) << log.Text();

    AlSource source;
    source.SetClip(SineClip(440.0, 1.0, 0.25, device->SampleRate()));
    source.SetLoop(true);
    source.SetSpatialBlend(1.0f);
    source.Play();
    // Wait (bounded) for the mixer thread, changing the source from here meanwhile.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int moves = 0;
    while (device->RenderedFrames() < 8192 && std::chrono::steady_clock::now() < deadline) {
        source.SetPosition(glm::vec3(static_cast<float>(moves % 7) - 3.0f, 0.0f, 2.0f));
        source.SetVolume(0.5f + 0.1f * static_cast<float>(moves % 5));
        ++moves;
        std::this_thread::yield();
    }
    ASSERT_GE(device->RenderedFrames(), 8192u) << "SDL's thread never asked for sound";
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_GT(source.Time(), 0.0f) << "playback moves on as SDL's thread mixes";
    device.reset();
    EXPECT_FALSE(source.IsPlaying());
}

}  // namespace
}  // namespace engine::test
