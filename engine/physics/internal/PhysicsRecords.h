// What the world keeps per body and per collider next to Bullet's objects, and the rules for which pairs meet.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/vec3.hpp>

namespace engine {

class Collider;
class Rigidbody;
class Transform;
class WheelCollider;
struct BodyRecord;
struct ShapeStorage;

// Stored in btCollisionObject::getUserIndex() to tell the user pointer's type.
enum RecordKind : int { kBodyRecord = 1, kColliderRecord = 2 };

struct ColliderRecord {
    Collider* collider = nullptr;
    const Transform* transform = nullptr;
    std::uint32_t id = 0;
    BodyRecord* body = nullptr;  // the body it is part of; null when static
    std::unique_ptr<ShapeStorage> shape;
    // Static colliders and triggers are objects of their own; a body's solid colliders are children of its compound.
    std::unique_ptr<btCollisionObject> object;
    int childIndex = -1;
    std::uint64_t syncedVersion = ~0ull;
    glm::vec3 builtScale{0.0f};
    bool isTrigger = false;
    bool attached = false;       // in the world: as an object of its own or as a child of its body's compound
    bool excluded = false;       // a mesh under a moving body: kept out of the world
    bool needsShape = true;      // shape fields changed
    bool needsResolve = true;    // which body it belongs to may have changed
    float friction = 0.6f;
    float bounciness = 0.0f;
    btTransform localToBody = btTransform::getIdentity();  // pose in the body object's unscaled frame
};

struct BodyRecord {
    Rigidbody* rigidbody = nullptr;
    const Transform* transform = nullptr;
    std::uint32_t id = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderRecord*> solids;    // in compound child order
    std::vector<ColliderRecord*> triggers;
    std::vector<WheelCollider*> wheels;
    bool built = false;
    bool inWorld = false;
    bool compoundDirty = true;
    bool massDirty = true;
    // Field values as applied to Bullet, to notice game code writing the public fields.
    float appliedMass = -1.0f;
    float appliedDrag = -1.0f;
    float appliedAngularDrag = -1.0f;
    bool appliedGravity = true;
    bool appliedKinematic = false;
    int appliedConstraints = -1;
    glm::vec3 appliedCenterOfMass{0.0f};
    glm::vec3 comInBody{0.0f};  // centre of mass in the body object's unscaled frame
    std::uint64_t syncedVersion = ~0ull;
    // Before the step: pose for the swept test, velocity for contact reports.
    btTransform preStepTransform = btTransform::getIdentity();
    btVector3 preStepVelocity{0, 0, 0};
    float sweepThreshold = 0.0f;
};

// Who owns a Bullet object: the body, or the static collider.
struct ObjectOwner {
    BodyRecord* body = nullptr;
    ColliderRecord* collider = nullptr;  // set for objects of their own (static colliders, triggers)
};

inline ObjectOwner OwnerOf(const btCollisionObject* object) {
    ObjectOwner owner;
    if (!object) return owner;
    if (object->getUserIndex() == kBodyRecord) {
        owner.body = static_cast<BodyRecord*>(object->getUserPointer());
    } else if (object->getUserIndex() == kColliderRecord) {
        owner.collider = static_cast<ColliderRecord*>(object->getUserPointer());
        owner.body = owner.collider->body;
    }
    return owner;
}

// The collider a contact or ray hit on `object` belongs to; `childIndex` picks the compound's child.
inline ColliderRecord* ColliderOf(const btCollisionObject* object, int childIndex) {
    const ObjectOwner owner = OwnerOf(object);
    if (owner.collider) return owner.collider;
    if (!owner.body || owner.body->solids.empty()) return nullptr;
    if (childIndex < 0 || childIndex >= static_cast<int>(owner.body->solids.size())) return owner.body->solids[0];
    return owner.body->solids[static_cast<size_t>(childIndex)];
}

// Which pairs the broadphase lets through: parts of one body never meet; two parties without a dynamic body
// meet only through a trigger, and a trigger needs a body (kinematic or dynamic) on one side; triggers never
// meet triggers.
bool ShouldMeet(const btCollisionObject* a, const btCollisionObject* b);

}  // namespace engine
