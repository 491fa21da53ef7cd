// The one listener of the sound world: where the ears are, how they move, and the master volume.
#pragma once

#include <glm/vec3.hpp>

namespace engine {

struct AlListenerState {
    glm::vec3 position{0.0f};
    // Unit vectors in engine coordinates (+X right, +Y up, +Z forward): the right ear points along
    // cross(up, forward).
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    // World units per second, for the Doppler shift.
    glm::vec3 velocity{0.0f};
    float volume = 1.0f;
};

// Process-wide, like the single listener it drives: the state is kept here and given to each device that opens,
// so it may be set before sound starts. Main thread only.
class AlListener {
public:
    static const AlListenerState& State();
    // forward and up need not be normalised but must not be parallel.
    static void SetPose(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up);
    static void SetVelocity(const glm::vec3& velocity);
    // Scales every source; 0 mutes, 1 leaves them as they are.
    static void SetVolume(float volume);
    // Back to the origin, looking along +Z, at rest, volume 1.
    static void Reset();

    // Gives the state to the current OpenAL context (done when a device opens).
    static void ApplyToCurrentContext();
};

}  // namespace engine
