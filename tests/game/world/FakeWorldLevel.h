// The open level as the world's components see it, counting what they ask; failing raises the shield, as
// the level controller does.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"
#include "game/world/WorldLevelLink.h"

namespace game::test {

class FakeWorldLevel : public engine::Component, public WorldLevelLink {
public:
    int completes = 0, crashes = 0, fails = 0, starts = 0, pauses = 0, releases = 0;
    bool shield = false;
    engine::Ref<engine::Rigidbody> held;  // when set, PauseCar freezes and frees it as the level controller does

    void OnEnable() override { engine::Link<WorldLevelLink>::Provide(this, this); }
    void OnDisable() override { engine::Link<WorldLevelLink>::Withdraw(this); }

    void CompleteLevel() override { ++completes; }
    void CrashCar() override { ++crashes; }
    void FailLevel() override {
        ++fails;
        shield = true;
    }
    [[nodiscard]] bool IsShielded() const override { return shield; }
    void PauseCar(bool isPause) override {
        ++(isPause ? pauses : releases);
        if (engine::Rigidbody* body = held.Get()) {
            body->SetConstraints(isPause ? engine::RigidbodyConstraints::FreezeAll : engine::RigidbodyConstraints::None);
        }
    }
    void StartLevel() override { ++starts; }
};

}  // namespace game::test
