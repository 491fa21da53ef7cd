// A pad on a turning platform: the car touching it or crossing its trigger rides along as the platform's child
// and the platform's animation starts. It acts once.
#pragma once

#include "engine/core/Component.h"

namespace game {

class Rotator : public engine::Component {
public:
    // After a physics step, when a body first touches the pad: for the car, its root (the object with the
    // vehicle controller) becomes a child of the platform, the platform's animator starts and the pad hides.
    void OnCollisionEnter(const engine::Collision& collision) override;
    // After a physics step, when a collider tagged "Player" enters the pad's trigger: as for a touch, the car's
    // root boards the platform, its animator starts and the pad hides.
    void OnTriggerEnter(engine::Collider& other) override;

private:
    // Makes the car's root, found from one of its parts, a child of the platform, keeping its world placement.
    void Board(engine::GameObject& part);
    void StartPlatform();
};

}  // namespace game
