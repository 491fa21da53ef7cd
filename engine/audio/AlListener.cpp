// The listener's state and its hand-over to OpenAL.
#include "engine/audio/AlListener.h"

#include <AL/al.h>

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/audio/AlCoordinates.h"
#include "engine/audio/AlSource.h"
#include "engine/audio/AudioDevice.h"

namespace engine {

namespace {
// Holds the listener's pose, velocity and volume in one shared state that the setters write first
// and OpenAL receives only while a device is open. Values set earlier wait here until
// ApplyToCurrentContext runs.
AlListenerState gState;
}  // namespace

const AlListenerState& AlListener::State() { return gState; }

void AlListener::SetPose(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up) {
    gState.position = position;
    // Neither vector may be zero, since a zero length cannot be normalised.
    gState.forward = glm::normalize(forward);
    gState.up = glm::normalize(up);
    ApplyToCurrentContext();
}

void AlListener::SetVelocity(const glm::vec3& velocity) {
    // The velocity is not sent to OpenAL: the sources work out their own pitch shift from this
    // state.
    gState.velocity = velocity;
    // Each source's Doppler shift depends on the listener's motion.
    AlSource::RefreshAll();
}

void AlListener::SetVolume(float volume) {
    gState.volume = std::max(0.0f, volume);
    ApplyToCurrentContext();
}

void AlListener::Reset() {
    gState = AlListenerState{};
    ApplyToCurrentContext();
}

void AlListener::ApplyToCurrentContext() {
    if (AudioDevice::Current() != nullptr) {
        const glm::vec3 at = ToOpenAl(gState.position);
        const glm::vec3 forward = ToOpenAl(gState.forward);
        const glm::vec3 up = ToOpenAl(gState.up);
        alListener3f(AL_POSITION, at.x, at.y, at.z);
        // OpenAL expects forward, then up, in one array; the default forward (0, 0, 1) arrives as
        // (0, 0, -1).
        const ALfloat orientation[] = {forward.x, forward.y, forward.z, up.x, up.y, up.z};
        alListenerfv(AL_ORIENTATION, orientation);
        alListenerf(AL_GAIN, gState.volume);
    }
    // Runs without a device too, because sources keep their effective pitch up to date even
    // without voices.
    AlSource::RefreshAll();
}

}  // namespace engine
