// The game's sound, as the app sets it up: the output device, the audio resources, and mixing with the frames.
#pragma once

#include <memory>

#include "engine/audio/AudioDevice.h"

namespace engine {

class Engine;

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

private:
    Engine& engine;
    std::unique_ptr<AudioDevice> device;
    int ticker = 0;
};

}  // namespace engine
