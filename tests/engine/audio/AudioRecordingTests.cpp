// Recording the silent output of a headless run: what is mixed reaches the WAV file sample for sample with the frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "LoopbackFixture.h"
#include "engine/audio/AlListener.h"
#include "engine/audio/AlSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/WavRecorder.h"
#include "engine/core/Engine.h"

namespace engine::test {
namespace {

class AudioRecordingTest : public ::testing::Test {
protected:
    void SetUp() override {
        AlListener::Reset();
        folder = std::filesystem::temp_directory_path() / ("velmora_recording_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        AudioDeviceOptions silent;
        silent.systemOutput = silent.sdlOutput = false;
        LogCapture opened;  // the line naming the output
        audio = std::make_unique<AudioSystem>(engine, silent);
        ASSERT_NE(audio->GetDevice(), nullptr);
    }
    void TearDown() override {
        audio.reset();
        std::filesystem::remove_all(folder);
    }
    // The recording's left channel as interleaved stereo of one channel twice, for the fixture's measurements.
    static std::vector<float> Section(const AudioClip& clip, double from, double to) {
        const std::span<const std::int16_t> samples = clip.Samples();
        const auto first = static_cast<std::size_t>(from * clip.SampleRate());
        const auto last = std::min(clip.Frames(), static_cast<std::size_t>(to * clip.SampleRate()));
        std::vector<float> out;
        for (std::size_t frame = first; frame < last; ++frame) {
            out.push_back(samples[2 * frame] / 32767.0f);
            out.push_back(samples[2 * frame + 1] / 32767.0f);
        }
        return out;
    }

    Engine engine;
    std::unique_ptr<AudioSystem> audio;
    std::filesystem::path folder;
};

TEST_F(AudioRecordingTest, TheFileHoldsWhatWasMixedInStepWithTheFrames) {
    AlSource tone;
    tone.SetClip(SineClip(440.0, 1.0, 0.25, audio->GetDevice()->SampleRate()));
    tone.SetLoop(true);
    engine.RunFrames(6);  // before the recording starts: not in the file
    const std::filesystem::path file = folder / "run.wav";
    ASSERT_TRUE(audio->RecordTo(file));
    engine.RunFrames(30);  // 0.5 s of silence
    tone.Play();
    engine.RunFrames(30);  // 0.5 s at 440 Hz
    tone.SetPitch(2.0f);
    engine.RunFrames(30);  // 0.5 s at 880 Hz
    ASSERT_TRUE(audio->StopRecording());
    engine.RunFrames(6);  // after it: not in the file either

    const AudioClip recorded = AudioClip::LoadFile(file.string());
    ASSERT_FALSE(recorded.Empty());
    EXPECT_EQ(recorded.Channels(), 2);
    EXPECT_EQ(recorded.SampleRate(), audio->GetDevice()->SampleRate());
    // 90 frames of 1/60 s: 1.5 s of sound, give or take the float sums of the frame times.
    EXPECT_NEAR(static_cast<double>(recorded.Frames()), 1.5 * recorded.SampleRate(), 2.0);
    EXPECT_LT(MeasureLevel(Section(recorded, 0.0, 0.45)).Mean(), 1e-4);
    const std::vector<float> low = Section(recorded, 0.55, 0.95), high = Section(recorded, 1.05, 1.45);
    EXPECT_GT(MeasureLevel(low).Mean(), 0.05);
    EXPECT_NEAR(MeasureFrequency(low, recorded.SampleRate()), 440.0, 3.0);
    EXPECT_NEAR(MeasureFrequency(high, recorded.SampleRate()), 880.0, 5.0);
}

TEST_F(AudioRecordingTest, AFileThatCannotBeMadeIsRefusedWithItsName) {
    const Status refused = audio->RecordTo(folder / "no such folder" / "run.wav");
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.Failure().message.find("cannot create sound file"), std::string::npos);
    EXPECT_NE(refused.Failure().message.find("no such folder"), std::string::npos);
    EXPECT_TRUE(audio->StopRecording()) << "nothing was being recorded";
}

TEST(WavRecorderTest, SamplesBeyondFullScaleAreClippedNotWrapped) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("velmora_clip_" + std::to_string(::getpid()) + ".wav");
    {
        Result<std::unique_ptr<WavRecorder>> recorder = WavRecorder::Create(file, 2, 8000);
        ASSERT_TRUE(recorder);
        const std::vector<float> loud{1.5f, -3.0f, 0.5f, -0.5f};
        recorder.Get()->Append(loud);
        EXPECT_EQ(recorder.Get()->Frames(), 2u);
        ASSERT_TRUE(recorder.Get()->Finish());
    }
    const AudioClip clip = AudioClip::LoadFile(file.string());
    std::filesystem::remove(file);
    ASSERT_EQ(clip.Frames(), 2u);
    const std::vector<std::int16_t> expected{32767, -32767, 16384, -16384};
    EXPECT_EQ(std::vector<std::int16_t>(clip.Samples().begin(), clip.Samples().end()), expected);
}

}  // namespace
}  // namespace engine::test
