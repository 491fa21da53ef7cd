// The listener component.
#include "engine/audio/AudioListener.h"

#include "engine/audio/AlListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
// Routes one listener component at a time to AlListener, the ears of the sound world. A shared
// static reference names that listener: OnEnable takes it, OnDisable gives it up only if still
// held, and LateUpdate moves the ears for its holder alone.
Ref<AudioListener>& Active() {
    static Ref<AudioListener> active;
    return active;
}
}  // namespace

AudioListener* AudioListener::GetActive() { return Active().Get(); }

void AudioListener::SetVolume(float volume) { AlListener::SetVolume(volume); }

float AudioListener::GetVolume() { return AlListener::State().volume; }

void AudioListener::OnEnable() {
    if (AudioListener* other = Active().Get(); other != nullptr && other != this) {
        Log::Warning("two audio listeners are enabled ('" + other->GetGameObject().name + "' and '" +
                     GetGameObject().name + "'); sound is heard at '" + GetGameObject().name + "'");
    }
    Active() = this;
    // Clears the last place first, so the update below yields zero velocity and the next frame
    // measures from here.
    motion.Reset();
    FollowObject(0.0f);
}

void AudioListener::OnDisable() {
    // Enable A, then B, then disable A: B holds the reference and must keep it.
    if (Active().Get() == this) Active().Reset();
}

void AudioListener::LateUpdate() {
    if (Active().Get() == this) FollowObject(Time::DeltaTime());
}

void AudioListener::FollowObject(float deltaSeconds) {
    const Transform& transform = GetTransform();
    const glm::vec3 position = transform.GetPosition();
    AlListener::SetPose(position, transform.Forward(), transform.Up());
    AlListener::SetVelocity(motion.Update(position, deltaSeconds));
}

}  // namespace engine
