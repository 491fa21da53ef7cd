// A parking slot: the first time the car reaches it (trigger or solid block), the car freezes, the camera
// circles it and the level completes.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace game {

class FinishPoint : public engine::Component {
public:
    // After a physics step, when a collider tagged "Player" enters the slot's trigger.
    void OnTriggerEnter(engine::Collider& other) override;
    // After a physics step, when a body whose object is tagged "Player" first touches the slot.
    void OnCollisionEnter(const engine::Collision& collision) override;

    // The slot has been reached; it ignores everything from then on.
    [[nodiscard]] bool IsReached() const { return isCheck; }

private:
    // `carPart`: the object the search for the car's body starts at.
    void Reach(engine::GameObject& carPart);

    bool isCheck = false;
};

}  // namespace game
