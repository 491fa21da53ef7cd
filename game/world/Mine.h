// A mine: the car entering it is blown upwards and the level fails. Harmless while the level is shielded.
#pragma once

#include "engine/core/Component.h"

namespace game {

class Mine : public engine::Component {
public:
    // Upward force in newtons over one physics step.
    static constexpr float kBlastForce = 200000.0f;

    // After a physics step, when a collider enters the mine's trigger. The mine keeps no state.
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
