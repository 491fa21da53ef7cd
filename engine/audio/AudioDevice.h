// The sound output: opens a working OpenAL output (or a silent one) and owns everything made on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct AudioClipData;

// Where the mixed sound goes.
enum class AudioOutput {
    System,    // an OpenAL device of the platform (PulseAudio, ALSA, ...)
    Sdl,       // one of SDL's audio drivers, fed by an OpenAL loopback device
    Silent,    // nowhere: the mixer still runs in Update() so playback advances as it would be heard
    Loopback,  // nowhere until Render() is called: tests read the mix
};

struct AudioDeviceOptions {
    // An OpenAL device name to try first; empty tries the system default.
    std::string deviceName;
    // Try OpenAL's own devices, then SDL's drivers; with both off the output is silent (headless runs).
    bool systemOutput = true;
    bool sdlOutput = true;
    // One SDL driver to use instead of trying them all (e.g. "dummy", which otherwise is never picked).
    std::string sdlDriver;
    // Mixing rate of the SDL, silent and loopback outputs (a system device picks its own).
    int sampleRate = 44100;
};

// One open output and its context. At most one exists at a time (OpenAL has one current context per process);
// sources and clips find it through Current() and do nothing while there is none. Main thread only.
class AudioDevice {
public:
    // Opens the first output that works, in this order: the named or default OpenAL device; every other device
    // OpenAL lists; each SDL audio driver (not "dummy" or "disk") through a loopback device; a silent output.
    // Logs the one it picked. Null only when OpenAL offers neither a device nor the loopback extension; the game
    // then runs without sound.
    [[nodiscard]] static std::unique_ptr<AudioDevice> Open(const AudioDeviceOptions& options = {});
    // A device that mixes only when Render() is called: deterministic output for tests. Null without the
    // ALC_SOFT_loopback extension.
    [[nodiscard]] static std::unique_ptr<AudioDevice> OpenLoopback(int sampleRate = 44100);

    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    // Stops and frees every source voice and clip buffer made on this device; sources and clips stay usable
    // and upload again to the next device.
    ~AudioDevice();

    // The open device, or null.
    static AudioDevice* Current();

    AudioOutput Output() const;
    // What was opened, e.g. "OpenAL device 'ALSA Default'" or "silent output"; written to the log on open.
    const std::string& Description() const;
    int SampleRate() const;
    // The largest gain a source may use (volumes above it are clamped): at least 1.
    float GainLimit() const;

    // Once a frame, with unscaled time (sound goes on while the game's time scale is 0). The silent output mixes
    // this much sound and drops it; other outputs mix on their own.
    void Update(float unscaledDeltaSeconds);

    // Silent output only: each block Update() mixes (interleaved stereo) is handed to `sink` on the main thread
    // instead of being dropped, so a headless run can be recorded in step with its frames. Null stops it.
    using MixSink = std::function<void(std::span<const float> interleavedStereo)>;
    void SetMixSink(MixSink sink);

    // Frames mixed so far, by whichever thread mixes (SDL's audio thread for the SDL output).
    [[nodiscard]] std::uint64_t RenderedFrames() const;

    // Loopback output only: mixes the next frames into interleaved stereo floats (left, right, ...).
    void Render(std::span<float> interleavedStereo);
    [[nodiscard]] std::vector<float> Render(std::size_t frames);

    // Audio-layer internals: the buffer holding a clip's samples on this device (made on first use), and its
    // release when the clip's data goes away. Each open device has a new generation.
    unsigned BufferFor(const AudioClipData& clip);
    void ReleaseBuffer(const AudioClipData& clip);
    std::uint64_t Generation() const;

private:
    struct Impl;
    explicit AudioDevice(std::unique_ptr<Impl> opened);

    std::unique_ptr<Impl> impl;
};

}  // namespace engine
