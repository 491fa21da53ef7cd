// Opening a working sound output with fallbacks, and the buffers made on it.
#include "engine/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <unordered_set>

#include "engine/audio/AlListener.h"
#include "engine/audio/AlSource.h"
#include "engine/audio/AudioClipData.h"
#include "engine/core/Assert.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Opens one OpenAL output for the process and owns it until destruction. Open tries the system's
// devices, then an SDL driver fed by OpenAL's loopback mixer, then the same mixer with its sound
// thrown away, while OpenLoopback gives a device whose sound the caller pulls with Render. The
// silent output advances only through Update, so that must be called regularly. Each opened device
// gets a new generation number, by which BufferFor and ReleaseBuffer tell whether a clip's stored
// buffer belongs to it.
AudioDevice* gCurrent = nullptr;
// Raised before each use and never set back, so the first device is 1 and no number returns within
// a run. That leaves 0, the starting value in AudioClipData, to mean that no buffer was made.
std::uint64_t gLastGeneration = 0;

constexpr int kStereo = 2;
constexpr std::size_t kSilentBlockFrames = 1024;
// A frame that stalls for longer than this does not make the silent mixer catch up on all of it.
constexpr float kMaxSilentCatchUpSeconds = 1.0f;

// Loopback is an OpenAL extension, so its functions are looked up at run time. The pointers stay
// null where the extension is missing, and StartLoopback then fails before calling through them.
struct LoopbackApi {
    LPALCLOOPBACKOPENDEVICESOFT open = nullptr;
    LPALCISRENDERFORMATSUPPORTEDSOFT isFormatSupported = nullptr;
    LPALCRENDERSAMPLESSOFT render = nullptr;

    static LoopbackApi Load() {
        LoopbackApi api;
        if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") == ALC_TRUE) {
            api.open =
                reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
            api.isFormatSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
                alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
            api.render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        }
        return api;
    }
    bool Available() const { return open != nullptr && isFormatSupported != nullptr && render != nullptr; }
};

// The names OpenAL lists for playback, most complete list first.
std::vector<std::string> OpenAlDeviceNames() {
    const bool all = alcIsExtensionPresent(nullptr, "ALC_ENUMERATE_ALL_EXT") == ALC_TRUE;
    // Asked with a null device, this query returns the whole list; OpenAlDeviceName passes an open
    // device and gets that device's name alone.
    const ALCchar* list = alcGetString(nullptr, all ? ALC_ALL_DEVICES_SPECIFIER : ALC_DEVICE_SPECIFIER);
    std::vector<std::string> names;
    // The list is a run of NUL-terminated names ending with an empty one.
    while (list != nullptr && *list != '\0') {
        names.emplace_back(list);
        // The step is the name's length plus its NUL. In a list of "A", "B" and an empty name, the
        // pointer moves by 2 each time and then stands on the closing NUL, which ends the loop.
        list += names.back().size() + 1;
    }
    return names;
}

std::string OpenAlDefaultDeviceName() {
    const bool all = alcIsExtensionPresent(nullptr, "ALC_ENUMERATE_ALL_EXT") == ALC_TRUE;
    const ALCchar* name = alcGetString(nullptr, all ? ALC_DEFAULT_ALL_DEVICES_SPECIFIER : ALC_DEFAULT_DEVICE_SPECIFIER);
    return name != nullptr ? name : "";
}

std::string OpenAlDeviceName(ALCdevice* device) {
    const bool all = alcIsExtensionPresent(device, "ALC_ENUMERATE_ALL_EXT") == ALC_TRUE;
    const ALCchar* name = alcGetString(device, all ? ALC_ALL_DEVICES_SPECIFIER : ALC_DEVICE_SPECIFIER);
    return name != nullptr ? name : "";
}

// OpenAL has one current context per process, so a second device would take the first one's sources.
bool SecondDevice() {
    // The assertion's result is used as a value, so wherever the program carries on after it
    // fails, the second device is still refused, with a log line.
    if (VELMORA_ASSERT(gCurrent == nullptr, "only one AudioDevice may be open at a time")) return false;
    Log::Error("a sound device is already open (" + gCurrent->Description() + "); close it before opening another");
    return true;
}

}  // namespace

// The state of one output together with its start and teardown steps. It must stay at one address,
// because the SDL callback holds a raw pointer to it; moving the unique_ptr that owns it keeps
// that address.
struct AudioDevice::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    AudioOutput output = AudioOutput::Silent;
    std::string description;
    int sampleRate = 44100;
    float gainLimit = 1.0f;
    std::uint64_t generation = 0;
    LoopbackApi loopback;

    SDL_AudioDeviceID sdlDevice = 0;
    bool sdlAudioStarted = false;

    // Atomic because with SDL output the audio thread adds to it while other threads may read it.
    std::atomic<std::uint64_t> renderedFrames{0};
    // The fraction of a frame left over from the last Update, always below 1 between calls.
    double pendingSilentFrames = 0.0;
    std::vector<float> scratch;

    // Buffers made on this device and not yet deleted; the device's destructor deletes what is
    // left here.
    std::unordered_set<unsigned> buffers;

    ~Impl() {
        // SDL goes first: closing its device ends the callback, which would otherwise go on mixing
        // from an OpenAL device being torn down. The context is then deselected and destroyed
        // before the device it was created on is closed.
        if (sdlDevice != 0) SDL_CloseAudioDevice(sdlDevice);
        if (sdlAudioStarted) SDL_AudioQuit();
        if (context != nullptr) {
            if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device != nullptr) alcCloseDevice(device);
    }

    // Creates and selects the context, then sets what every source relies on. False leaves the device to close.
    bool StartContext(const ALCint* attributes) {
        context = alcCreateContext(device, attributes);
        if (context == nullptr || alcMakeContextCurrent(context) != ALC_TRUE) return false;
        // Doppler is worked out per source (each has its own level), so OpenAL's own shift stays off.
        alDopplerFactor(0.0f);
        // The clamped inverse model applies to all sources unless the extension below is present,
        // which lets each source choose its own model. Linear rolloff beside logarithmic depends
        // on that.
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
        if (alIsExtensionPresent("AL_EXT_source_distance_model") == AL_TRUE) alEnable(AL_SOURCE_DISTANCE_MODEL);
        // Volumes above 1 need AL_MAX_GAIN raised; how far is the implementation's limit.
        if (alIsExtensionPresent("AL_SOFT_gain_clamp_ex") == AL_TRUE) {
            // Without the extension the limit stays at 1, and it is never taken below 1.
            gainLimit = std::max(1.0f, alGetFloat(AL_GAIN_LIMIT_SOFT));
        }
        // Clears an error flag these calls may have raised, so a later check does not blame
        // another call for it.
        alGetError();
        return true;
    }

    // Opens a device that mixes only when asked to render. On failure it may leave device or
    // context set; StartSdlDriver then calls ResetOpenAl, and for the other callers the destructor
    // of Impl closes them.
    bool StartLoopback(int rate) {
        if (!loopback.Available()) return false;
        device = loopback.open(nullptr);
        if (device == nullptr) return false;
        if (loopback.isFormatSupported(device, rate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT) != ALC_TRUE) return false;
        // HRTF off: a fixed, speaker-style pan that tests can measure and that headless runs share.
        const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                     ALC_STEREO_SOFT,
                                     ALC_FORMAT_TYPE_SOFT,
                                     ALC_FLOAT_SOFT,
                                     ALC_FREQUENCY,
                                     rate,
                                     ALC_HRTF_SOFT,
                                     ALC_FALSE,
                                     0};
        if (!StartContext(attributes)) return false;
        sampleRate = rate;
        return true;
    }

    void RenderLoopback(float* out, std::size_t frames) {
        // The count is in stereo frames, so out must have room for twice as many floats: 2048 for
        // 1024 frames. Rendering is also what moves the playing voices forward.
        loopback.render(device, out, static_cast<ALCsizei>(frames));
        renderedFrames.fetch_add(frames, std::memory_order_relaxed);
    }

    static void SdlCallback(void* user, Uint8* stream, int bytes) {
        // Runs on SDL's audio thread: OpenAL's mixer is built to run beside the main thread's source calls.
        auto* self = static_cast<Impl*>(user);
        // SDL counts bytes. A stereo float frame takes 8, so 8192 bytes ask for 1024 frames.
        self->RenderLoopback(reinterpret_cast<float*>(stream),
                             static_cast<std::size_t>(bytes) / (sizeof(float) * kStereo));
    }

    // Tries one SDL driver; on failure everything it started is undone.
    bool StartSdlDriver(const char* driver, int rate) {
        if (SDL_AudioInit(driver) != 0) return false;
        sdlAudioStarted = true;
        SDL_AudioSpec want{};
        want.freq = rate;
        want.format = AUDIO_F32SYS;
        want.channels = kStereo;
        want.samples = 1024;
        want.callback = &Impl::SdlCallback;
        want.userdata = this;
        SDL_AudioSpec got{};
        // Only the rate may differ from the request; SDL converts format and channel count itself
        // if the hardware needs others. The mixer is therefore started at got.freq, since using
        // the requested rate after a change would play everything at the wrong pitch.
        sdlDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (sdlDevice != 0 && StartLoopback(got.freq)) {
            // SDL opens devices paused. Releasing it only now means the callback cannot run before
            // the loopback device and context exist.
            SDL_PauseAudioDevice(sdlDevice, 0);
            return true;
        }
        // The callback has to end before ResetOpenAl takes away the device it would render from.
        // Setting sdlDevice and sdlAudioStarted back keeps the destructor from closing either a
        // second time and lets the next driver start afresh.
        if (sdlDevice != 0) SDL_CloseAudioDevice(sdlDevice);
        sdlDevice = 0;
        ResetOpenAl();
        SDL_AudioQuit();
        sdlAudioStarted = false;
        return false;
    }

    // SDL's audio may belong to another part of the program already; then it is left alone.
    bool StartSdl(int rate, const std::string& onlyDriver, std::string& driverName) {
        if (SDL_WasInit(SDL_INIT_AUDIO) != 0 || SDL_GetCurrentAudioDriver() != nullptr) return false;
        // A driver asked for by name is the only one tried, even if it is one the search below
        // skips.
        if (!onlyDriver.empty()) {
            driverName = onlyDriver;
            return StartSdlDriver(onlyDriver.c_str(), rate);
        }
        for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
            const std::string driver = SDL_GetAudioDriver(i);
            // These two accept any sound and play none; the silent output does the same without a thread.
            if (driver == "dummy" || driver == "disk") continue;
            if (StartSdlDriver(driver.c_str(), rate)) {
                driverName = driver;
                return true;
            }
        }
        return false;
    }

    bool StartSystem(const std::string& name) {
        device = alcOpenDevice(name.empty() ? nullptr : name.c_str());
        if (device == nullptr) return false;
        if (!StartContext(nullptr)) {
            // Closes the opened device too, so the next candidate in Open does not overwrite a
            // handle that is still open.
            ResetOpenAl();
            return false;
        }
        // The device picks its own mixing rate, so it is asked for afterwards; the default of
        // 44100 stays if no usable answer comes back.
        ALCint frequency = 0;
        alcGetIntegerv(device, ALC_FREQUENCY, 1, &frequency);
        if (frequency > 0) sampleRate = frequency;
        return true;
    }

    // Takes down what an attempt opened and sets both pointers to null, so the same Impl can try
    // another output and its destructor does not release them again.
    void ResetOpenAl() {
        if (context != nullptr) {
            if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
            context = nullptr;
        }
        if (device != nullptr) alcCloseDevice(device);
        device = nullptr;
    }
};

AudioDevice::AudioDevice(std::unique_ptr<Impl> opened) : impl(std::move(opened)) {
    impl->generation = ++gLastGeneration;
    gCurrent = this;
    // The context was made current while the output was being started, so the listener already has
    // one to act on.
    AlListener::ApplyToCurrentContext();
}

AudioDevice::~AudioDevice() {
    // Voices first: a buffer still attached to a voice cannot be deleted.
    AlSource::ReleaseAllVoices();
    // The context is still current here, because impl is a member and is destroyed only after this
    // body has finished.
    for (unsigned buffer : impl->buffers) alDeleteBuffers(1, &buffer);
    impl->buffers.clear();
    // From here on, clip data that is destroyed finds no device and leaves its buffer alone, as
    // that has just been deleted.
    if (gCurrent == this) gCurrent = nullptr;
}

AudioDevice* AudioDevice::Current() { return gCurrent; }

std::unique_ptr<AudioDevice> AudioDevice::Open(const AudioDeviceOptions& options) {
    if (SecondDevice()) return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->loopback = LoopbackApi::Load();
    std::vector<std::string> failed;

    // Finishes a successful attempt. It moves impl away, so callers must return straight after it.
    // The attempts in failed go into the log line in the order they were made.
    auto opened = [&](AudioOutput output, std::string description) {
        impl->output = output;
        impl->description = std::move(description);
        std::string line = "sound output: " + impl->description;
        if (!failed.empty()) {
            line += " (could not open";
            for (std::size_t i = 0; i < failed.size(); ++i) line += (i == 0 ? " " : ", ") + failed[i];
            line += ")";
        }
        // Falling back is worth a warning: someone expecting sound will look for why there is none.
        Log::Write(failed.empty() ? LogLevel::Info : LogLevel::Warning, line);
        return std::unique_ptr<AudioDevice>(new AudioDevice(std::move(impl)));
    };

    if (options.systemOutput) {
        // The default (or the named device) first, then whatever else OpenAL lists: a named card may open when the
        // default is broken. An empty name opens the default, so the default's own name is not tried again.
        const std::string first = options.deviceName.empty() ? OpenAlDefaultDeviceName() : options.deviceName;
        // With no name given and a list of "A" (the default) and "B", the candidates are the empty
        // name and "B". With "B" asked for, they are "B" and then "A". The search through
        // candidates also drops names that are listed twice.
        std::vector<std::string> candidates{options.deviceName};
        for (std::string& name : OpenAlDeviceNames()) {
            if (name != first && std::find(candidates.begin(), candidates.end(), name) == candidates.end()) {
                candidates.push_back(std::move(name));
            }
        }
        for (const std::string& name : candidates) {
            if (impl->StartSystem(name))
                return opened(AudioOutput::System, "OpenAL device '" + OpenAlDeviceName(impl->device) + "'");
            failed.push_back("OpenAL device '" + (name.empty() ? std::string("default") : name) + "'");
        }
    }
    if (options.sdlOutput) {
        std::string driver;
        // SDL output needs the loopback extension as well, so this can fail on a machine whose SDL
        // audio works.
        if (impl->StartSdl(options.sampleRate, options.sdlDriver, driver))
            return opened(AudioOutput::Sdl, "SDL audio driver '" + driver + "'");
        failed.push_back(options.sdlDriver.empty() ? std::string("any SDL audio driver")
                                                   : "SDL audio driver '" + options.sdlDriver + "'");
    }
    // When neither system nor SDL output was asked for, failed is empty and this choice is logged
    // as plain information instead of a warning.
    if (impl->StartLoopback(options.sampleRate)) return opened(AudioOutput::Silent, "silent output, nothing is heard");
    Log::Warning("no sound output and no loopback device: the game runs without sound");
    return nullptr;
}

std::unique_ptr<AudioDevice> AudioDevice::OpenLoopback(int sampleRate) {
    if (SecondDevice()) return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->loopback = LoopbackApi::Load();
    // There is no fallback here: the caller wants samples at exactly this rate, so failure gives
    // null, and impl closes whatever was opened.
    if (!impl->StartLoopback(sampleRate)) {
        Log::Error("cannot open a loopback sound device at " + std::to_string(sampleRate) + " Hz");
        return nullptr;
    }
    impl->output = AudioOutput::Loopback;
    impl->description = "loopback at " + std::to_string(sampleRate) + " Hz";
    return std::unique_ptr<AudioDevice>(new AudioDevice(std::move(impl)));
}

AudioOutput AudioDevice::Output() const { return impl->output; }
const std::string& AudioDevice::Description() const { return impl->description; }
int AudioDevice::SampleRate() const { return impl->sampleRate; }
float AudioDevice::GainLimit() const { return impl->gainLimit; }
std::uint64_t AudioDevice::Generation() const { return impl->generation; }
// Relaxed order is enough for a bare count; no other data should be taken as ready because of its
// value.
std::uint64_t AudioDevice::RenderedFrames() const { return impl->renderedFrames.load(std::memory_order_relaxed); }

void AudioDevice::Update(float unscaledDeltaSeconds) {
    // The other outputs are driven by the system, the SDL thread or Render. Written as a negated
    // comparison, the test turns away NaN along with zero and negative times.
    if (impl->output != AudioOutput::Silent || !(unscaledDeltaSeconds > 0.0f)) return;
    const float seconds = std::min(unscaledDeltaSeconds, kMaxSilentCatchUpSeconds);
    // At 44100 Hz a step of 0.0101 s is 445.41 frames: 445 are rendered and about 0.41 waits for
    // the next call. Without the carry, silent playback would slowly fall behind the game's time.
    impl->pendingSilentFrames += static_cast<double>(seconds) * impl->sampleRate;
    auto frames = static_cast<std::size_t>(std::floor(impl->pendingSilentFrames));
    impl->pendingSilentFrames -= static_cast<double>(frames);
    impl->scratch.resize(kSilentBlockFrames * kStereo);
    // The mixed sound is overwritten block by block, as only the voices' progress matters. A
    // backlog of 4410 frames takes four blocks of 1024 and one of 314.
    while (frames > 0) {
        const std::size_t block = std::min(frames, kSilentBlockFrames);
        impl->RenderLoopback(impl->scratch.data(), block);
        frames -= block;
    }
}

void AudioDevice::Render(std::span<float> interleavedStereo) {
    // Evaluated on its own line so that both checks run even when the first one fails. If either
    // fails, the caller's buffer is filled with silence and no leftover values remain in it.
    const bool wholeFrames = VELMORA_ASSERT(interleavedStereo.size() % kStereo == 0, "Render() takes whole stereo frames");
    if (!VELMORA_ASSERT(impl->output == AudioOutput::Loopback, "Render() is for loopback devices") || !wholeFrames) {
        std::fill(interleavedStereo.begin(), interleavedStereo.end(), 0.0f);
        return;
    }
    impl->RenderLoopback(interleavedStereo.data(), interleavedStereo.size() / kStereo);
}

std::vector<float> AudioDevice::Render(std::size_t frames) {
    std::vector<float> out(frames * kStereo);
    Render(out);
    return out;
}

unsigned AudioDevice::BufferFor(const AudioClipData& clip) {
    // A clip is uploaded once per device. A matching generation proves that the stored buffer was
    // made on this one; the default 0 matches none.
    if (clip.bufferGeneration == impl->generation) return clip.buffer;
    ALuint buffer = 0;
    // Drops any older error, so the check after the upload reports only on the calls made here.
    alGetError();
    alGenBuffers(1, &buffer);
    const ALenum format = clip.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(buffer, format, clip.samples.data(), static_cast<ALsizei>(clip.samples.size() * sizeof(std::int16_t)),
                 clip.sampleRate);
    if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
        Log::Error("cannot upload sound '" + clip.name + "': OpenAL error " + std::to_string(error));
        if (buffer != 0) alDeleteBuffers(1, &buffer);
        // The clip's fields are left untouched on failure, so the next request tries the upload
        // again.
        return 0;
    }
    impl->buffers.insert(buffer);
    clip.buffer = buffer;
    clip.bufferGeneration = impl->generation;
    return buffer;
}

void AudioDevice::ReleaseBuffer(const AudioClipData& clip) {
    // A buffer from an earlier device was deleted with it, and its number may since have been
    // given to another sound, so it must not be deleted here. Clips that were never uploaded also
    // stop at this check.
    if (clip.bufferGeneration != impl->generation) return;
    ALuint buffer = clip.buffer;
    alDeleteBuffers(1, &buffer);
    impl->buffers.erase(buffer);
    clip.buffer = 0;
    clip.bufferGeneration = 0;
}

AudioClipData::~AudioClipData() {
    // Runs when the last clip sharing the data goes away. Clips may outlive the device, so having
    // none open is a normal case.
    if (AudioDevice* device = AudioDevice::Current()) device->ReleaseBuffer(*this);
}

}  // namespace engine
