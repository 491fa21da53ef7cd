// The sound source component: plays a clip from its object's place, following the object every frame.
#pragma once

#include <memory>

#include "engine/audio/AlSource.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/VelocityTracker.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

// Registered as "AudioSource". Prefab fields: "clip" (a resource path such as "Sounds/EngineIdle"), "volume",
// "pitch", "loop", "playOnAwake", "minDistance", "maxDistance", "rolloff" (0 logarithmic, 1 linear),
// "dopplerLevel", "spatialBlend" (0 flat, 1 positional). The defaults are a flat source at volume 1 that plays
// when enabled. Every setter takes effect at once; the place and velocity follow the object in LateUpdate.
class AudioSource : public Component {
public:
    // Awake: the prefab's settings go to the sound device's source and it is placed at the object.
    void Awake() override;
    // OnEnable: starts playing when playOnAwake is set (each time the source becomes enabled).
    void OnEnable() override;
    // OnDisable: stops playing, as a disabled source is silent.
    void OnDisable() override;
    // LateUpdate: moves the sound to the object's world position, with the velocity of its motion since the
    // last frame for the Doppler shift.
    void LateUpdate() override;

    void SetClip(std::shared_ptr<AudioClip> value);
    [[nodiscard]] const std::shared_ptr<AudioClip>& GetClip() const { return clip; }
    void SetVolume(float value);
    [[nodiscard]] float GetVolume() const { return volume; }
    void SetPitch(float value);
    [[nodiscard]] float GetPitch() const { return pitch; }
    void SetLoop(bool value);
    [[nodiscard]] bool GetLoop() const { return loop; }
    void SetPlayOnAwake(bool value) { playOnAwake = value; }
    [[nodiscard]] bool GetPlayOnAwake() const { return playOnAwake; }
    void SetMinDistance(float value);
    [[nodiscard]] float GetMinDistance() const { return minDistance; }
    void SetMaxDistance(float value);
    [[nodiscard]] float GetMaxDistance() const { return maxDistance; }
    void SetRolloff(AudioRolloff value);
    [[nodiscard]] AudioRolloff GetRolloff() const { return rolloff; }
    void SetDopplerLevel(float value);
    [[nodiscard]] float GetDopplerLevel() const { return dopplerLevel; }
    void SetSpatialBlend(float value);
    [[nodiscard]] float GetSpatialBlend() const { return spatialBlend; }

    // Starts from the beginning (restarts when playing; a paused source resumes). No clip: nothing.
    void Play();
    void Pause();
    // Resumes a paused source where it was; does nothing otherwise.
    void UnPause();
    void Stop();
    [[nodiscard]] bool IsPlaying() const { return source.IsPlaying(); }
    // Seconds into the clip.
    [[nodiscard]] float GetTime() const { return source.Time(); }
    void SetTime(float seconds) { source.SetTime(seconds); }

    // The device-level source, for what the component does not expose (e.g. the pitch Doppler gives it).
    [[nodiscard]] const AlSource& GetAlSource() const { return source; }

    static void DescribeFields(FieldList<AudioSource>& fields);

private:
    void FollowObject(float deltaSeconds);
    // Keeps a setting (what prefabs set and getters read) and the device source in step.
    template <typename V>
    void Assign(V& field, V value, void (AlSource::*apply)(V)) {
        field = value;
        (source.*apply)(value);
    }

    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool playOnAwake = true;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    AudioRolloff rolloff = AudioRolloff::Logarithmic;
    float dopplerLevel = 1.0f;
    float spatialBlend = 0.0f;

    AlSource source;
    VelocityTracker motion;
};

}  // namespace engine
