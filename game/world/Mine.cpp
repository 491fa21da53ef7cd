// The mine's blast.
#include "game/world/Mine.h"

#include "engine/core/Assert.h"
#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/audio/AudioController.h"
#include "game/world/PlayerTag.h"

namespace game {

void Mine::OnTriggerEnter(engine::Collider& other) {
    if (!IsPlayer(other)) return;
    WorldLevelLink* level = UnshieldedLevel();
    if (!level) return;
    engine::Device::Vibrate();
    if (AudioController* audio = AudioController::Instance()) audio->BlastSound();
    auto* body = other.GetGameObject().GetComponentInParent<engine::Rigidbody>();
    if (VELMORA_ASSERT(body, "a collider tagged Player has a rigid body above it")) {
        body->AddForce({0.0f, kBlastForce, 0.0f}, engine::ForceMode::Force);
    }
    // The level raises its shield here, so a second mine in the same step does nothing.
    level->FailLevel();
}

}  // namespace game
