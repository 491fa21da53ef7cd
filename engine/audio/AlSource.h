// A sound source on the audio device: a clip played with volume, pitch, looping, distance and position.
#pragma once

#include <array>
#include <cstdint>
#include <glm/vec3.hpp>

#include "engine/audio/AudioClip.h"

namespace engine {

// How a positional source fades between its min and max distance.
enum class AudioRolloff {
    Logarithmic,  // min / distance (inverse, clamped): full at min, 1/2 at twice min, no further fade beyond max
    Linear,       // straight from full at min to silent at max
};

// Every setting is kept here and given to the device's voices, so a source may be set up before a device opens
// and survives a device being closed and another opened (playback then starts over). Without a device all
// calls only record. Not copyable or movable: the audio layer keeps track of every live source.
//
// Spatial blend mixes two voices that play in step: a flat one (centred, no distance fade, as if at the
// listener) weighted 1 - blend, and a positional one weighted blend.
class AlSource {
public:
    AlSource();
    ~AlSource();
    AlSource(const AlSource&) = delete;
    AlSource& operator=(const AlSource&) = delete;

    // Stops the source and puts the clip on it (an empty clip makes it silent).
    void SetClip(AudioClip value);
    const AudioClip& Clip() const { return clip; }

    // 0 upwards; above 1 amplifies, up to the device's gain limit.
    void SetVolume(float value);
    float Volume() const { return volume; }
    // Playback speed and pitch together, 1 as recorded. Values at or below 0 hold the sound nearly still.
    void SetPitch(float value);
    float Pitch() const { return pitch; }
    void SetLoop(bool value);
    bool Loop() const { return loop; }

    // Full volume up to min distance, fading to max distance by the rolloff (positional part only).
    void SetMinDistance(float distance);
    float MinDistance() const { return minDistance; }
    void SetMaxDistance(float distance);
    float MaxDistance() const { return maxDistance; }
    void SetRolloff(AudioRolloff value);
    AudioRolloff Rolloff() const { return rolloff; }
    // 0 no Doppler shift, 1 physical; scaled by the spatial blend.
    void SetDopplerLevel(float level);
    float DopplerLevel() const { return dopplerLevel; }
    // 0 flat (2D), 1 fully positional, in between a mix of both.
    void SetSpatialBlend(float blend);
    float SpatialBlend() const { return spatialBlend; }

    // World position and velocity (units per second, for the Doppler shift), in engine coordinates.
    void SetPosition(const glm::vec3& value);
    const glm::vec3& Position() const { return position; }
    void SetVelocity(const glm::vec3& value);
    const glm::vec3& Velocity() const { return velocity; }

    // Starts from the beginning, or restarts when playing; a paused source resumes where it was. No clip: nothing.
    void Play();
    // Holds a playing source where it is.
    void Pause();
    // Resumes a paused source where it was; does nothing otherwise.
    void UnPause();
    // Stops and rewinds.
    void Stop();
    // Playing and not paused; false once a clip that does not loop has played to its end.
    bool IsPlaying() const;
    bool IsPaused() const;
    // Position in the clip, in seconds of the clip (not scaled by pitch); 0 when stopped.
    float Time() const;
    // Moves the play position; kept for the next Play when stopped.
    void SetTime(float seconds);

    // The pitch the voices play at: Pitch() times the Doppler shift.
    float EffectivePitch() const { return effectivePitch; }

    // Audio-layer internals. RefreshAll re-applies what depends on the listener (Doppler) to every source;
    // ReleaseAllVoices drops every source's voices before its device closes.
    static void RefreshAll();
    static void ReleaseAllVoices();

private:
    enum Voice { kPositional = 0, kFlat = 1 };

    // True when the voices exist on the current device, making them (with every setting) when needed.
    bool EnsureVoices();
    bool HasVoices() const;
    void ReleaseVoices();
    int State() const;
    void ApplyAll();
    void ApplyGain();
    void ApplyPitch();
    void ApplyDistance();
    void ApplyPosition();
    void Refresh();

    AudioClip clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    AudioRolloff rolloff = AudioRolloff::Logarithmic;
    float dopplerLevel = 1.0f;
    float spatialBlend = 0.0f;
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float pendingTime = 0.0f;
    float effectivePitch = 1.0f;

    std::array<unsigned, 2> voices{0, 0};
    std::uint64_t generation = 0;
    std::size_t registryIndex = 0;
};

}  // namespace engine
