// The open level's clock and drive-type switch, as the level controller provides them to the car's controls.
#pragma once

#include "engine/core/Component.h"
#include "game/vehicle/VehicleLevelLink.h"

namespace game::test {

class FakeLevel : public engine::Component, public VehicleLevelLink {
public:
    bool countTime = false, started = false;
    int switchHidden = 0;
    void StartClockAtFirstThrottle() override {
        if (!countTime && !started) countTime = started = true;
    }
    void HideDriveTypeSwitch() override { ++switchHidden; }
};

}  // namespace game::test
