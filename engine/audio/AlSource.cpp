// A source's settings and the two OpenAL voices (positional and flat) that play them.
#include "engine/audio/AlSource.h"

#include <AL/al.h>
#include <AL/alext.h>

#include <algorithm>
#include <vector>

#include "engine/audio/AlCoordinates.h"
#include "engine/audio/AlListener.h"
#include "engine/audio/AudioClipData.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/Doppler.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Every live source, so a device can drop their voices before it closes and the listener can re-shift them.
std::vector<AlSource*>& Registry() {
    static std::vector<AlSource*> registry;
    return registry;
}

// OpenAL takes no pitch of 0 and implementations limit the top; these keep within what all accept.
constexpr float kMinPitch = 1.0f / 1024.0f;
constexpr float kMaxPitch = 16.0f;
// A reference distance of 0 makes OpenAL's inverse model silent at any distance.
constexpr float kMinReferenceDistance = 1e-3f;


// Both voices in one call, so they stay sample-aligned. emscripten 3.1.6's OpenAL breaks on the v-calls (it takes
// the ids for sources and throws), so there the voices go one by one; Web Audio starts them at the same audio time.
template <void (*Each)(ALuint), void (*Both)(ALsizei, const ALuint*)>
void BothVoices(const ALuint (&ids)[2]) {
#ifdef __EMSCRIPTEN__
    Each(ids[0]);
    Each(ids[1]);
#else
    Both(2, ids);
#endif
}

}  // namespace

AlSource::AlSource() {
    registryIndex = Registry().size();
    Registry().push_back(this);
}

AlSource::~AlSource() {
    ReleaseVoices();
    std::vector<AlSource*>& registry = Registry();
    registry[registryIndex] = registry.back();
    registry[registryIndex]->registryIndex = registryIndex;
    registry.pop_back();
}

bool AlSource::HasVoices() const {
    const AudioDevice* device = AudioDevice::Current();
    return device != nullptr && generation == device->Generation();
}

bool AlSource::EnsureVoices() {
    AudioDevice* device = AudioDevice::Current();
    if (device == nullptr) return false;
    if (generation == device->Generation()) return true;
    alGetError();
    ALuint ids[2] = {0, 0};
    alGenSources(2, ids);
    if (alGetError() != AL_NO_ERROR) {
        Log::Warning("no voice left to play sound '" + clip.Name() + "'");
        return false;
    }
    voices = {ids[0], ids[1]};
    generation = device->Generation();
    ApplyAll();
    return true;
}

void AlSource::ReleaseVoices() {
    if (HasVoices()) {
        const ALuint ids[2] = {voices[0], voices[1]};
        BothVoices<alSourceStop, alSourceStopv>(ids);
        alDeleteSources(2, ids);
    }
    voices = {0, 0};
    generation = 0;
}

int AlSource::State() const {
    if (!HasVoices()) return AL_INITIAL;
    ALint state = AL_INITIAL;
    alGetSourcei(voices[kPositional], AL_SOURCE_STATE, &state);
    return state;
}

void AlSource::ApplyAll() {
    const ALuint buffer = clip.Empty() ? 0 : AudioDevice::Current()->BufferFor(*clip.Data());
    for (unsigned voice : voices) {
        alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcei(voice, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        alSource3f(voice, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    }
    ApplyGain();
    ApplyDistance();
    ApplyPosition();
    Refresh();
}

void AlSource::ApplyGain() {
    const float limit = AudioDevice::Current()->GainLimit();
    const float gain = std::clamp(volume, 0.0f, limit);
    // AL_MAX_GAIN defaults to 1 and would silently cap louder volumes.
    for (unsigned voice : voices) alSourcef(voice, AL_MAX_GAIN, limit);
    alSourcef(voices[kPositional], AL_GAIN, gain * spatialBlend);
    alSourcef(voices[kFlat], AL_GAIN, gain * (1.0f - spatialBlend));
}

void AlSource::ApplyDistance() {
    const unsigned positional = voices[kPositional];
    const float reference = std::max(minDistance, kMinReferenceDistance);
    alSourcei(positional, AL_SOURCE_RELATIVE, AL_FALSE);
    alSourcef(positional, AL_REFERENCE_DISTANCE, reference);
    alSourcef(positional, AL_MAX_DISTANCE, std::max(maxDistance, reference));
    alSourcef(positional, AL_ROLLOFF_FACTOR, 1.0f);
    if (alIsExtensionPresent("AL_EXT_source_distance_model") == AL_TRUE) {
        alSourcei(positional, AL_DISTANCE_MODEL,
                  rolloff == AudioRolloff::Linear ? AL_LINEAR_DISTANCE_CLAMPED : AL_INVERSE_DISTANCE_CLAMPED);
    }
    // The flat voice sits in the listener's head: centred and never faded by distance.
    const unsigned flat = voices[kFlat];
    alSourcei(flat, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(flat, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(flat, AL_ROLLOFF_FACTOR, 0.0f);
}

void AlSource::ApplyPosition() {
    const glm::vec3 at = ToOpenAl(position);
    alSource3f(voices[kPositional], AL_POSITION, at.x, at.y, at.z);
}

void AlSource::Refresh() {
    const AlListenerState& listener = AlListener::State();
    // A flat sound has no place to move from, so the shift fades out with the blend.
    const float shift =
        DopplerPitch(position, velocity, listener.position, listener.velocity, dopplerLevel * spatialBlend);
    effectivePitch = pitch * shift;
    if (!HasVoices()) return;
    const float played = std::clamp(effectivePitch, kMinPitch, kMaxPitch);
    for (unsigned voice : voices) alSourcef(voice, AL_PITCH, played);
}

void AlSource::SetClip(AudioClip value) {
    pendingTime = 0.0f;
    if (HasVoices()) {
        const ALuint buffer = value.Empty() ? 0 : AudioDevice::Current()->BufferFor(*value.Data());
        const ALuint ids[2] = {voices[0], voices[1]};
        BothVoices<alSourceStop, alSourceStopv>(ids);
        BothVoices<alSourceRewind, alSourceRewindv>(ids);
        for (unsigned voice : voices) alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffer));
    }
    // The old clip is let go only now that no voice holds its buffer.
    clip = std::move(value);
}

void AlSource::SetVolume(float value) {
    volume = std::max(0.0f, value);
    if (HasVoices()) ApplyGain();
}

void AlSource::SetPitch(float value) {
    pitch = value;
    Refresh();
}

void AlSource::SetLoop(bool value) {
    loop = value;
    if (HasVoices()) {
        for (unsigned voice : voices) alSourcei(voice, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
}

void AlSource::SetMinDistance(float distance) {
    minDistance = std::max(0.0f, distance);
    if (HasVoices()) ApplyDistance();
}

void AlSource::SetMaxDistance(float distance) {
    maxDistance = std::max(0.0f, distance);
    if (HasVoices()) ApplyDistance();
}

void AlSource::SetRolloff(AudioRolloff value) {
    rolloff = value;
    if (HasVoices()) ApplyDistance();
}

void AlSource::SetDopplerLevel(float level) {
    dopplerLevel = std::max(0.0f, level);
    Refresh();
}

void AlSource::SetSpatialBlend(float blend) {
    spatialBlend = std::clamp(blend, 0.0f, 1.0f);
    if (HasVoices()) ApplyGain();
    Refresh();
}

void AlSource::SetPosition(const glm::vec3& value) {
    position = value;
    if (HasVoices()) ApplyPosition();
    Refresh();
}

void AlSource::SetVelocity(const glm::vec3& value) {
    velocity = value;
    Refresh();
}

void AlSource::Play() {
    if (clip.Empty() || !EnsureVoices()) return;
    const ALuint ids[2] = {voices[0], voices[1]};
    const int state = State();
    if (state != AL_PAUSED) {
        // A playing source starts over; the start offset must be set while stopped to apply to both voices at once.
        if (state == AL_PLAYING) BothVoices<alSourceStop, alSourceStopv>(ids);
        if (pendingTime > 0.0f) {
            for (unsigned voice : voices) alSourcef(voice, AL_SEC_OFFSET, pendingTime);
        }
    }
    pendingTime = 0.0f;
    BothVoices<alSourcePlay, alSourcePlayv>(ids);
}

void AlSource::Pause() {
    if (State() != AL_PLAYING) return;
    const ALuint ids[2] = {voices[0], voices[1]};
    BothVoices<alSourcePause, alSourcePausev>(ids);
}

void AlSource::UnPause() {
    if (State() != AL_PAUSED) return;
    const ALuint ids[2] = {voices[0], voices[1]};
    BothVoices<alSourcePlay, alSourcePlayv>(ids);
}

void AlSource::Stop() {
    pendingTime = 0.0f;
    if (!HasVoices()) return;
    const ALuint ids[2] = {voices[0], voices[1]};
    BothVoices<alSourceStop, alSourceStopv>(ids);
    BothVoices<alSourceRewind, alSourceRewindv>(ids);
}

bool AlSource::IsPlaying() const { return State() == AL_PLAYING; }

bool AlSource::IsPaused() const { return State() == AL_PAUSED; }

float AlSource::Time() const {
    const int state = State();
    if (state != AL_PLAYING && state != AL_PAUSED) return pendingTime;
    ALfloat seconds = 0.0f;
    alGetSourcef(voices[kPositional], AL_SEC_OFFSET, &seconds);
    return seconds;
}

void AlSource::SetTime(float seconds) {
    // OpenAL takes offsets inside the clip only: the last frame is the furthest.
    const float last = clip.Empty() ? 0.0f : clip.Length() - 1.0f / static_cast<float>(clip.SampleRate());
    const float time = std::clamp(seconds, 0.0f, std::max(last, 0.0f));
    const int state = State();
    if (state == AL_PLAYING || state == AL_PAUSED) {
        for (unsigned voice : voices) alSourcef(voice, AL_SEC_OFFSET, time);
    } else {
        pendingTime = time;
    }
}

void AlSource::RefreshAll() {
    for (AlSource* source : Registry()) source->Refresh();
}

void AlSource::ReleaseAllVoices() {
    for (AlSource* source : Registry()) source->ReleaseVoices();
}

}  // namespace engine
