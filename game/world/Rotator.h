// A pad on a turning platform: the car touching it rides along as the platform's child and the platform's
// animation starts; a car merely crossing its trigger starts the animation without riding. It acts once.
#pragma once

#include "engine/core/Component.h"

namespace game {

class Rotator : public engine::Component {
public:
    // After a physics step, when a body first touches the pad: for the car, its root (the object with the
    // vehicle controller) becomes a child of the platform, the platform's animator starts and the pad hides.
    void OnCollisionEnter(const engine::Collision& collision) override;
    // After a physics step, when a collider tagged "Player" enters the pad's trigger: the pad hides and the
    // platform's animator starts.
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void StartPlatform();
};

}  // namespace game
