// Collider: joining and leaving the world, material and trigger changes.
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/PhysicsRecords.h"

namespace engine {

// Ties a collider component to its scene's physics world. Enabling registers it, which sets its
// world and record pointers, and disabling unregisters it, which clears them. Setters write the
// component field first and pass the change on only while those pointers are set: friction and
// bounciness go straight into the record, a trigger change asks for a rebuild.
Rigidbody* Collider::GetAttachedRigidbody() const {
    const BodyRecord* owner = PhysicsWorld::FindOwner(GetTransform());
    return owner ? owner->rigidbody : nullptr;
}

void Collider::SetTrigger(bool value) {
    if (isTrigger == value) return;
    isTrigger = value;
    Refresh();
}

void Collider::SetFriction(float value) {
    friction = value;
    if (record) record->friction = value;
}

void Collider::SetBounciness(float value) {
    bounciness = value;
    if (record) record->bounciness = value;
}

void Collider::Refresh() {
    if (world) world->Refresh(*this);
}

void Collider::OnEnable() { PhysicsWorld::Of(GetScene()).Register(*this); }

void Collider::OnDisable() {
    if (world) world->Unregister(*this);
}

}  // namespace engine
