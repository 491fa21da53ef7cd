// The game's sound, as the app sets it up: the output device, the audio resources, and mixing with the frames.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Result.h"

namespace engine {

class Engine;
class WavRecorder;

// Create after the engine and destroy before it. Opens the output (see AudioDevice::Open), registers the audio
// components and the clip loader, and each frame hands the frame's unscaled time to the device, so the silent
// output of headless runs plays in step with the game.
class AudioSystem {
public:
    explicit AudioSystem(Engine& engine, const AudioDeviceOptions& options = {});
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Null when there is no sound at all (see AudioDevice::Open); the game runs on silently.
    [[nodiscard]] AudioDevice* GetDevice() const { return device.get(); }

    // Writes what the player would hear, from now on, to a stereo WAV file, sample for sample in step with the
    // frames' unscaled time. Needs the silent output (systemOutput and sdlOutput off); fails with the reason
    // otherwise or when the file cannot be created.
    [[nodiscard]] Status RecordTo(const std::filesystem::path& file);
    // Ends the recording and completes its file (also done on destruction); fails when the file could not be
    // written. Success when nothing was recorded.
    [[nodiscard]] Status StopRecording();

private:
    Engine& engine;
    std::unique_ptr<AudioDevice> device;
    std::unique_ptr<WavRecorder> recorder;
    int ticker = 0;
};

}  // namespace engine
