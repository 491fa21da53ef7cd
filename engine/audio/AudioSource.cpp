// The sound source component.
#include "engine/audio/AudioSource.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
AudioClip ClipOf(const std::shared_ptr<AudioClip>& clip) { return clip ? *clip : AudioClip(); }
}  // namespace

void AudioSource::DescribeFields(FieldList<AudioSource>& fields) {
    fields.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance)
        .Field("rolloff", &AudioSource::rolloff)
        .Field("dopplerLevel", &AudioSource::dopplerLevel)
        .Field("spatialBlend", &AudioSource::spatialBlend);
}

void AudioSource::Awake() {
    source.SetClip(ClipOf(clip));
    source.SetVolume(volume);
    source.SetPitch(pitch);
    source.SetLoop(loop);
    source.SetMinDistance(minDistance);
    source.SetMaxDistance(maxDistance);
    source.SetRolloff(rolloff);
    source.SetDopplerLevel(dopplerLevel);
    source.SetSpatialBlend(spatialBlend);
    motion.Reset();
    FollowObject(0.0f);
}

void AudioSource::OnEnable() {
    motion.Reset();
    FollowObject(0.0f);
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { source.Stop(); }

void AudioSource::LateUpdate() { FollowObject(Time::DeltaTime()); }

void AudioSource::FollowObject(float deltaSeconds) {
    const glm::vec3 position = GetTransform().GetPosition();
    source.SetVelocity(motion.Update(position, deltaSeconds));
    source.SetPosition(position);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> value) {
    clip = std::move(value);
    source.SetClip(ClipOf(clip));
}

void AudioSource::SetVolume(float value) {
    volume = value;
    source.SetVolume(value);
}

void AudioSource::SetPitch(float value) {
    pitch = value;
    source.SetPitch(value);
}

void AudioSource::SetLoop(bool value) {
    loop = value;
    source.SetLoop(value);
}

void AudioSource::SetMinDistance(float value) {
    minDistance = value;
    source.SetMinDistance(value);
}

void AudioSource::SetMaxDistance(float value) {
    maxDistance = value;
    source.SetMaxDistance(value);
}

void AudioSource::SetRolloff(AudioRolloff value) {
    rolloff = value;
    source.SetRolloff(value);
}

void AudioSource::SetDopplerLevel(float value) {
    dopplerLevel = value;
    source.SetDopplerLevel(value);
}

void AudioSource::SetSpatialBlend(float value) {
    spatialBlend = value;
    source.SetSpatialBlend(value);
}

void AudioSource::Play() {
    // A source made and played in one frame sounds from its object's place, not the origin.
    source.SetPosition(GetTransform().GetPosition());
    source.Play();
}

void AudioSource::Pause() { source.Pause(); }

void AudioSource::UnPause() { source.UnPause(); }

void AudioSource::Stop() { source.Stop(); }

}  // namespace engine
