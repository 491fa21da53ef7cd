// Reaching a parking slot.
#include "game/world/FinishPoint.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/audio/AudioController.h"
#include "game/world/PlayerTag.h"
#include "game/world/ob.h"

namespace game {

void FinishPoint::OnTriggerEnter(engine::Collider& other) {
    if (IsPlayer(other)) Reach(other.GetGameObject());
}

void FinishPoint::OnCollisionEnter(const engine::Collision& collision) {
    if (IsPlayer(collision)) Reach(*collision.gameObject);
}

void FinishPoint::Reach(engine::GameObject& carPart) {
    if (isCheck) return;
    isCheck = true;
    if (AudioController* audio = AudioController::Instance()) audio->Park();
    if (ob* camera = ob::OfMainCamera(GetScene())) camera->autoRotateOn = true;
    // The car stops where it stands, whether or not it lies wholly inside the slot.
    if (auto* body = carPart.GetComponentInParent<engine::Rigidbody>()) body->SetKinematic(true);
    if (WorldLevelLink* level = OpenLevel()) level->CompleteLevel();
}

}  // namespace game
