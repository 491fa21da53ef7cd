// The listener component: the ears of the sound world, on the main camera, following its object every frame.
#pragma once

#include "engine/audio/VelocityTracker.h"
#include "engine/core/Component.h"

namespace engine {

// Registered as "AudioListener", no fields. One is heard from at a time: the one enabled last (a second enabled
// listener is logged, as it is usually a mistake); when it is disabled, the one heard from stays where it was.
class AudioListener : public Component {
public:
    // OnEnable: becomes the listener that is heard from, placed at once at its object.
    void OnEnable() override;
    // OnDisable: stops being heard from (the ears stay at its last place until another listener is enabled).
    void OnDisable() override;
    // LateUpdate: the ears take the object's world position and facing (+Z forward, +Y up), and the velocity of
    // its motion since the last frame for the Doppler shift.
    void LateUpdate() override;

    // The listener heard from, or null.
    [[nodiscard]] static AudioListener* GetActive();
    // The master volume of every sound: 0 mutes, 1 as they are.
    static void SetVolume(float volume);
    [[nodiscard]] static float GetVolume();

private:
    void FollowObject(float deltaSeconds);

    VelocityTracker motion;
};

}  // namespace engine
