// Starting a platform and carrying the car.
#include "game/world/Lift.h"

#include "engine/core/GameObject.h"
#include "game/world/PlatformAnimator.h"
#include "game/world/PlayerTag.h"

namespace game {
namespace {

void EnableAnimator(engine::Transform* platform) {
    if (!platform) return;
    if (auto* animator = platform->GetGameObject().GetComponent<PlatformAnimator>()) animator->SetEnabled(true);
}

}  // namespace

void Lift::OnCollisionEnter(const engine::Collision& collision) {
    if (!IsPlayer(collision)) return;
    engine::Transform* platform = GetTransform().GetParent();
    EnableAnimator(platform ? platform->GetParent() : nullptr);
    EnableAnimator(platform);
    GetGameObject().SetActive(false);
    collision.gameObject->GetTransform().SetParent(platform, true);
}

void Lift::OnCollisionExit(const engine::Collision& collision) {
    if (IsPlayer(collision)) collision.gameObject->GetTransform().SetParent(nullptr, true);
}

}  // namespace game
