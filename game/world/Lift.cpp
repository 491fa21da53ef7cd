// Starting a platform and carrying the car.
#include "game/world/Lift.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/vehicle/Valtro_CarControllerV3.h"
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
    if (IsPlayer(collision)) StartRide(*collision.gameObject);
}

void Lift::OnTriggerEnter(engine::Collider& other) {
    // The car's wheels are rays, so a pad lying on a lift's floor is reached by the body's collider crossing its
    // trigger; the whole car must then ride, or the floor would rise through it.
    if (!IsPlayer(other)) return;
    engine::GameObject* rider = &other.GetGameObject();
    if (auto* car = rider->GetComponentInParent<Valtro_CarControllerV3>()) {
        rider = &car->GetGameObject();
    } else if (auto* body = rider->GetComponentInParent<engine::Rigidbody>()) {
        rider = &body->GetGameObject();
    }
    StartRide(*rider);
}

void Lift::StartRide(engine::GameObject& rider) {
    engine::Transform* platform = GetTransform().GetParent();
    EnableAnimator(platform ? platform->GetParent() : nullptr);
    EnableAnimator(platform);
    GetGameObject().SetActive(false);
    rider.GetTransform().SetParent(platform, true);
}

void Lift::OnCollisionExit(const engine::Collision& collision) {
    if (IsPlayer(collision)) collision.gameObject->GetTransform().SetParent(nullptr, true);
}

}  // namespace game
