// The game's sound as the app sets it up.
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioResources.h"
#include "engine/core/Engine.h"

namespace engine {

AudioSystem::AudioSystem(Engine& owner, const AudioDeviceOptions& options)
    : engine(owner), device(AudioDevice::Open(options)) {
    RegisterAudioResources();
    ticker = engine.AddTicker([this](const TimeState& time) {
        if (device) device->Update(time.unscaledDeltaTime);
    });
}

AudioSystem::~AudioSystem() { engine.RemoveTicker(ticker); }

}  // namespace engine
