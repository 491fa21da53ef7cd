// A pad on a platform: the car touching it starts the platform's animation and rides along as its child.
// It acts once: the pad deactivates itself.
#pragma once

#include "engine/core/Component.h"

namespace game {

class Lift : public engine::Component {
public:
    // After a physics step, when a body first touches the pad: for the car, enables the animators of the
    // pad's grandparent and parent (either may be missing), hides the pad and parents the car to the platform.
    void OnCollisionEnter(const engine::Collision& collision) override;
    // When the car stops touching the pad: it goes back to the top of the scene, keeping its placement.
    void OnCollisionExit(const engine::Collision& collision) override;
    // After a physics step, when a collider tagged "Player" enters the pad's trigger: as for a touch, with the
    // car's root (the object with the vehicle controller, else the one with its body) riding on the platform.
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void StartRide(engine::GameObject& rider);
};

}  // namespace game
