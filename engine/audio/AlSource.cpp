// A source's settings and the two OpenAL voices (positional and flat) that play them.
#include "engine/audio/AlSource.h"

#include <AL/al.h>
#include <AL/alext.h>

#include <algorithm>
#include <vector>

#include "engine/audio/AlListener.h"
#include "engine/audio/AudioClipData.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioLog.h"
#include "engine/audio/Doppler.h"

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

}  // namespace

AlSource::AlSource() {
  registryIndex_ = Registry().size();
  Registry().push_back(this);
}

AlSource::~AlSource() {
  ReleaseVoices();
  std::vector<AlSource*>& registry = Registry();
  registry[registryIndex_] = registry.back();
  registry[registryIndex_]->registryIndex_ = registryIndex_;
  registry.pop_back();
}

bool AlSource::HasVoices() const {
  const AudioDevice* device = AudioDevice::Current();
  return device != nullptr && generation_ == device->Generation();
}

bool AlSource::EnsureVoices() {
  AudioDevice* device = AudioDevice::Current();
  if (device == nullptr) return false;
  if (generation_ == device->Generation()) return true;
  alGetError();
  ALuint ids[2] = {0, 0};
  alGenSources(2, ids);
  if (alGetError() != AL_NO_ERROR) {
    AudioLog("no voice left to play '" + clip_.Name() + "'");
    return false;
  }
  voices_ = {ids[0], ids[1]};
  generation_ = device->Generation();
  ApplyAll();
  return true;
}

void AlSource::ReleaseVoices() {
  if (HasVoices()) {
    const ALuint ids[2] = {voices_[0], voices_[1]};
    alSourceStopv(2, ids);
    alDeleteSources(2, ids);
  }
  voices_ = {0, 0};
  generation_ = 0;
}

int AlSource::State() const {
  if (!HasVoices()) return AL_INITIAL;
  ALint state = AL_INITIAL;
  alGetSourcei(voices_[kPositional], AL_SOURCE_STATE, &state);
  return state;
}

void AlSource::ApplyAll() {
  const ALuint buffer = clip_.Empty() ? 0 : AudioDevice::Current()->BufferFor(*clip_.Data());
  for (unsigned voice : voices_) {
    alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(voice, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
    alSource3f(voice, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
  }
  ApplyGain();
  ApplyDistance();
  ApplyPosition();
  Refresh();
}

void AlSource::ApplyGain() {
  const float limit = AudioDevice::Current()->GainLimit();
  const float volume = std::clamp(volume_, 0.0f, limit);
  // AL_MAX_GAIN defaults to 1 and would silently cap louder volumes.
  for (unsigned voice : voices_) alSourcef(voice, AL_MAX_GAIN, limit);
  alSourcef(voices_[kPositional], AL_GAIN, volume * spatialBlend_);
  alSourcef(voices_[kFlat], AL_GAIN, volume * (1.0f - spatialBlend_));
}

void AlSource::ApplyDistance() {
  const unsigned positional = voices_[kPositional];
  const float reference = std::max(minDistance_, kMinReferenceDistance);
  alSourcei(positional, AL_SOURCE_RELATIVE, AL_FALSE);
  alSourcef(positional, AL_REFERENCE_DISTANCE, reference);
  alSourcef(positional, AL_MAX_DISTANCE, std::max(maxDistance_, reference));
  alSourcef(positional, AL_ROLLOFF_FACTOR, 1.0f);
  if (alIsExtensionPresent("AL_EXT_source_distance_model") == AL_TRUE) {
    alSourcei(positional, AL_DISTANCE_MODEL,
              rolloff_ == AudioRolloff::Linear ? AL_LINEAR_DISTANCE_CLAMPED : AL_INVERSE_DISTANCE_CLAMPED);
  }
  // The flat voice sits in the listener's head: centred and never faded by distance.
  const unsigned flat = voices_[kFlat];
  alSourcei(flat, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(flat, AL_POSITION, 0.0f, 0.0f, 0.0f);
  alSourcef(flat, AL_ROLLOFF_FACTOR, 0.0f);
}

void AlSource::ApplyPosition() {
  alSource3f(voices_[kPositional], AL_POSITION, position_.x, position_.y, position_.z);
}

void AlSource::Refresh() {
  const AlListenerState& listener = AlListener::State();
  // A flat sound has no place to move from, so the shift fades out with the blend.
  const float shift = DopplerPitch(position_, velocity_, listener.position, listener.velocity,
                                   dopplerLevel_ * spatialBlend_);
  effectivePitch_ = pitch_ * shift;
  if (!HasVoices()) return;
  const float pitch = std::clamp(effectivePitch_, kMinPitch, kMaxPitch);
  for (unsigned voice : voices_) alSourcef(voice, AL_PITCH, pitch);
}

void AlSource::SetClip(AudioClip clip) {
  pendingTime_ = 0.0f;
  if (HasVoices()) {
    const ALuint buffer = clip.Empty() ? 0 : AudioDevice::Current()->BufferFor(*clip.Data());
    const ALuint ids[2] = {voices_[0], voices_[1]};
    alSourceStopv(2, ids);
    alSourceRewindv(2, ids);
    for (unsigned voice : voices_) alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffer));
  }
  // The old clip is let go only now that no voice holds its buffer.
  clip_ = std::move(clip);
}

void AlSource::SetVolume(float volume) {
  volume_ = std::max(0.0f, volume);
  if (HasVoices()) ApplyGain();
}

void AlSource::SetPitch(float pitch) {
  pitch_ = pitch;
  Refresh();
}

void AlSource::SetLoop(bool loop) {
  loop_ = loop;
  if (HasVoices()) {
    for (unsigned voice : voices_) alSourcei(voice, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
  }
}

void AlSource::SetMinDistance(float distance) {
  minDistance_ = std::max(0.0f, distance);
  if (HasVoices()) ApplyDistance();
}

void AlSource::SetMaxDistance(float distance) {
  maxDistance_ = std::max(0.0f, distance);
  if (HasVoices()) ApplyDistance();
}

void AlSource::SetRolloff(AudioRolloff rolloff) {
  rolloff_ = rolloff;
  if (HasVoices()) ApplyDistance();
}

void AlSource::SetDopplerLevel(float level) {
  dopplerLevel_ = std::max(0.0f, level);
  Refresh();
}

void AlSource::SetSpatialBlend(float blend) {
  spatialBlend_ = std::clamp(blend, 0.0f, 1.0f);
  if (HasVoices()) ApplyGain();
  Refresh();
}

void AlSource::SetPosition(const glm::vec3& position) {
  position_ = position;
  if (HasVoices()) ApplyPosition();
  Refresh();
}

void AlSource::SetVelocity(const glm::vec3& velocity) {
  velocity_ = velocity;
  Refresh();
}

void AlSource::Play() {
  if (clip_.Empty() || !EnsureVoices()) return;
  const ALuint ids[2] = {voices_[0], voices_[1]};
  const int state = State();
  if (state != AL_PAUSED) {
    // A playing source starts over; the start offset must be set while stopped to apply to both voices at once.
    if (state == AL_PLAYING) alSourceStopv(2, ids);
    if (pendingTime_ > 0.0f) {
      for (unsigned voice : voices_) alSourcef(voice, AL_SEC_OFFSET, pendingTime_);
    }
  }
  pendingTime_ = 0.0f;
  alSourcePlayv(2, ids);
}

void AlSource::Pause() {
  if (State() != AL_PLAYING) return;
  const ALuint ids[2] = {voices_[0], voices_[1]};
  alSourcePausev(2, ids);
}

void AlSource::Resume() {
  if (State() != AL_PAUSED) return;
  const ALuint ids[2] = {voices_[0], voices_[1]};
  alSourcePlayv(2, ids);
}

void AlSource::Stop() {
  pendingTime_ = 0.0f;
  if (!HasVoices()) return;
  const ALuint ids[2] = {voices_[0], voices_[1]};
  alSourceStopv(2, ids);
  alSourceRewindv(2, ids);
}

bool AlSource::IsPlaying() const { return State() == AL_PLAYING; }

bool AlSource::IsPaused() const { return State() == AL_PAUSED; }

float AlSource::Time() const {
  const int state = State();
  if (state != AL_PLAYING && state != AL_PAUSED) return pendingTime_;
  ALfloat seconds = 0.0f;
  alGetSourcef(voices_[kPositional], AL_SEC_OFFSET, &seconds);
  return seconds;
}

void AlSource::SetTime(float seconds) {
  // OpenAL takes offsets inside the clip only: the last frame is the furthest.
  const float last = clip_.Empty() ? 0.0f : clip_.Length() - 1.0f / static_cast<float>(clip_.SampleRate());
  const float time = std::clamp(seconds, 0.0f, std::max(last, 0.0f));
  const int state = State();
  if (state == AL_PLAYING || state == AL_PAUSED) {
    for (unsigned voice : voices_) alSourcef(voice, AL_SEC_OFFSET, time);
  } else {
    pendingTime_ = time;
  }
}

void AlSource::RefreshAll() {
  for (AlSource* source : Registry()) source->Refresh();
}

void AlSource::ReleaseAllVoices() {
  for (AlSource* source : Registry()) source->ReleaseVoices();
}

}  // namespace engine
