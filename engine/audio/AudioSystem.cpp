// The game's sound as the app sets it up.
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioResources.h"
#include "engine/audio/WavRecorder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

// Ties the output device to the engine's frames and can divert its silent mix into a WAV file. A
// ticker passes unscaled time to the device, whose mixed blocks then reach the recorder through a
// sink. Both callbacks capture this object, so the destructor removes the ticker and then stops
// any recording.
AudioSystem::AudioSystem(Engine& owner, const AudioDeviceOptions& options)
    : engine(owner), device(AudioDevice::Open(options)) {
    RegisterAudioResources();
    ticker = engine.AddTicker([this](const TimeState& time) {
        if (device) device->Update(time.unscaledDeltaTime);
    });
}

AudioSystem::~AudioSystem() {
    engine.RemoveTicker(ticker);
    if (Status stopped = StopRecording(); !stopped) Log::Error(stopped.Failure().message);
}

Status AudioSystem::RecordTo(const std::filesystem::path& file) {
    if (!device || device->Output() != AudioOutput::Silent) {
        return Error{"sound can be recorded from the silent output only (a headless run)", std::nullopt};
    }
    // An earlier recording is completed first; if that fails, the new one is not started.
    if (Status stopped = StopRecording(); !stopped) return stopped;
    Result<std::unique_ptr<WavRecorder>> created = WavRecorder::Create(file, 2, device->SampleRate());
    if (!created) return created.Failure();
    recorder = created.Take();
    device->SetMixSink([this](std::span<const float> mixed) { recorder->Append(mixed); });
    return Success();
}

Status AudioSystem::StopRecording() {
    if (!recorder) return Success();
    // The sink dereferences recorder, so it must be detached before the recorder is released.
    device->SetMixSink(nullptr);
    const Status finished = recorder->Finish();
    recorder.reset();
    return finished;
}

}  // namespace engine
