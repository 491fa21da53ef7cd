// Starting a turning platform.
#include "game/world/Rotator.h"

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "game/vehicle/Valtro_CarControllerV3.h"
#include "game/world/PlatformAnimator.h"
#include "game/world/PlayerTag.h"

namespace game {

void Rotator::OnCollisionEnter(const engine::Collision& collision) {
    if (!IsPlayer(collision)) return;
    Board(*collision.gameObject);
    StartPlatform();
}

void Rotator::OnTriggerEnter(engine::Collider& other) {
    if (!IsPlayer(other)) return;
    // The car's wheels are rays, so a pad on a deck is reached by the body's collider crossing its trigger; the
    // car must then ride too, or the turning deck would slide out from under it.
    Board(other.GetGameObject());
    StartPlatform();
}

void Rotator::Board(engine::GameObject& part) {
    if (auto* car = part.GetComponentInParent<Valtro_CarControllerV3>()) {
        car->GetTransform().SetParent(GetTransform().GetParent(), true);
    }
}

void Rotator::StartPlatform() {
    engine::Transform* platform = GetTransform().GetParent();
    auto* animator = platform ? platform->GetGameObject().GetComponent<PlatformAnimator>() : nullptr;
    // A turning platform without its animation is a level-data error.
    if (VELMORA_ASSERT(animator, "a Rotator sits on a platform with a PlatformAnimator")) animator->SetEnabled(true);
    GetGameObject().SetActive(false);
}

}  // namespace game
