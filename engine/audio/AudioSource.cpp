// The sound source component.
#include "engine/audio/AudioSource.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
// Keeps a component's settings in its own members and mirrors them into an AlSource, which does
// the playing. Prefab fields are bound to the members rather than the setters, so Awake pushes
// them to the device source; later setter calls write both sides through Assign. Position and
// velocity take a separate path, from the transform through FollowObject. A null clip pointer
// becomes an empty AudioClip, since the device source takes a clip by value or reference, not a
// pointer.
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
    // With the last place forgotten and a zero time step, the velocity starts at zero and this
    // position becomes the base for the next LateUpdate. A move made while disabled therefore adds
    // no pitch shift.
    motion.Reset();
    FollowObject(0.0f);
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { source.Stop(); }

void AudioSource::LateUpdate() { FollowObject(Time::DeltaTime()); }

void AudioSource::FollowObject(float deltaSeconds) {
    const glm::vec3 position = GetTransform().GetPosition();
    // Moving from x = 0 to x = 0.5 in 0.02 s gives 25 units per second along x.
    source.SetVelocity(motion.Update(position, deltaSeconds));
    source.SetPosition(position);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> value) {
    clip = std::move(value);
    // Reads the member, not the parameter, which was moved from on the line above.
    source.SetClip(ClipOf(clip));
}

void AudioSource::SetVolume(float value) { Assign(volume, value, &AlSource::SetVolume); }
void AudioSource::SetPitch(float value) { Assign(pitch, value, &AlSource::SetPitch); }
void AudioSource::SetLoop(bool value) { Assign(loop, value, &AlSource::SetLoop); }
void AudioSource::SetMinDistance(float value) { Assign(minDistance, value, &AlSource::SetMinDistance); }
void AudioSource::SetMaxDistance(float value) { Assign(maxDistance, value, &AlSource::SetMaxDistance); }
void AudioSource::SetRolloff(AudioRolloff value) { Assign(rolloff, value, &AlSource::SetRolloff); }
void AudioSource::SetDopplerLevel(float value) { Assign(dopplerLevel, value, &AlSource::SetDopplerLevel); }
void AudioSource::SetSpatialBlend(float value) { Assign(spatialBlend, value, &AlSource::SetSpatialBlend); }

void AudioSource::Play() {
    // A source made and played in one frame sounds from its object's place, not the origin.
    source.SetPosition(GetTransform().GetPosition());
    source.Play();
}

void AudioSource::Pause() { source.Pause(); }

void AudioSource::UnPause() { source.UnPause(); }

void AudioSource::Stop() { source.Stop(); }

}  // namespace engine
