// Colliders: shapes, which body they are part of, and their poses in Bullet.
#include "engine/physics/internal/ColliderSync.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/common.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/internal/BodySync.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/ContactTracker.h"
#include "engine/physics/internal/PhysicsRecords.h"
#include "engine/physics/internal/ShapeBuilder.h"

namespace engine {
namespace {

// Files each usable collider in one of two ways: a solid one under a body joins that body's
// `solids` and marks the compound dirty for BodySync to rebuild, while a trigger or a collider
// without a body gets a collision object of its own. Follow handles a moved transform and returns
// false when the change needs Resolve, which ends the old pairs, detaches, reshapes if needed and
// attaches again. Poses carry no scale, as BuildShape receives it and the record keeps it in
// builtScale.
btTransform RigidPose(const Transform& transform) { return ToBullet(transform.GetPosition(), transform.GetRotation()); }

bool Near(const btTransform& a, const btTransform& b) {
    // Squared length: 1e-10 means a tolerance of 1e-5, used for the origin and for each basis row.
    if ((a.getOrigin() - b.getOrigin()).length2() > 1e-10f) return false;
    for (int row = 0; row < 3; ++row) {
        if ((a.getBasis()[row] - b.getBasis()[row]).length2() > 1e-10f) return false;
    }
    return true;
}

bool NearScale(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = glm::abs(a - b);
    // The tolerance grows with the scale: 1e-5 for scales up to 1, but 1e-3 at a scale of 100.
    return std::max(d.x, std::max(d.y, d.z)) <= 1e-5f * std::max(1.0f, std::max(std::abs(a.x), std::max(std::abs(a.y), std::abs(a.z))));
}

// The collider's pose in its body object's unscaled frame.
btTransform LocalToBody(const ColliderRecord& record, const BodyRecord& body) {
    return RigidPose(*body.transform).inverse() * RigidPose(*record.transform);
}

btTransform OwnObjectPose(const ColliderRecord& record) {
    return RigidPose(*record.transform) * btTransform(btQuaternion::getIdentity(), ToBullet(record.shape->offset));
}

}  // namespace

ColliderSync::ColliderSync(btDiscreteDynamicsWorld& bulletWorld, ContactTracker& tracker)
    : world(bulletWorld), contacts(tracker) {}

void ColliderSync::BuildShape(ColliderRecord& record) {
    record.needsShape = false;
    record.excluded = false;
    const glm::vec3 scale = record.transform->GetLossyScale();
    std::string error;
    // Qualified because the member function of the same name would hide the free one.
    record.shape = engine::BuildShape(record.collider->DescribeShape(), scale, error);
    record.builtScale = scale;
    if (!record.shape) {
        Log::Error("[Physics] collider on '" + record.collider->GetGameObject().name + "' left out: " + error);
        record.excluded = true;
    }
}

void ColliderSync::Attach(ColliderRecord& record) {
    // Recorded before the early returns, so that a collider left out does not look like a changed
    // trigger to Resolve.
    record.isTrigger = record.collider->isTrigger;
    record.friction = record.collider->friction;
    record.bounciness = record.collider->bounciness;
    record.syncedVersion = record.transform->GetWorldVersion();
    if (record.excluded || !record.shape) return;
    BodyRecord* body = record.body;
    if (body && !record.shape->convex) {
        Log::Warning("[Physics] MeshCollider on '" + record.collider->GetGameObject().name +
                     "' is under a Rigidbody; a triangle mesh is static only, so it is left out");
        record.excluded = true;
        return;
    }
    record.attached = true;
    if (body && !record.isTrigger) {
        record.localToBody = LocalToBody(record, *body);
        body->solids.push_back(&record);
        // The child itself is made by RebuildCompound, which also assigns its childIndex.
        body->compoundDirty = true;
        return;
    }
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(record.shape->shape.get());
    object->setUserPointer(&record);
    object->setUserIndex(kColliderRecord);
    object->setWorldTransform(OwnObjectPose(record));
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    // A trigger still produces contacts for the tracker, but the solver pushes nothing away from
    // it.
    if (record.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // A body's trigger follows the body and must stay awake to meet static things; static colliders sleep.
    flags |= body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    object->setCollisionFlags(flags);
    object->setFriction(record.friction);
    object->setRestitution(record.bounciness);
    world.addCollisionObject(object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    object->forceActivationState(body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    world.updateSingleAabb(object.get());
    record.object = std::move(object);
    if (body) body->triggers.push_back(&record);
}

void ColliderSync::Detach(ColliderRecord& record) {
    if (record.object) {
        // The world keeps a plain pointer to the object, so it is removed there before being
        // freed.
        world.removeCollisionObject(record.object.get());
        record.object.reset();
    }
    if (BodyRecord* body = record.body) {
        const size_t solids = body->solids.size();
        std::erase(body->solids, &record);
        // Only losing a solid asks for a rebuild; a trigger was never in the compound.
        if (body->solids.size() != solids) body->compoundDirty = true;
        std::erase(body->triggers, &record);
    }
    // A negative index makes Follow and MoveCenterOfMass pass over this collider.
    record.childIndex = -1;
    record.attached = false;
}

void ColliderSync::Resolve(ColliderRecord& record, BodyRecord* owner) {
    const bool reshape = record.needsShape || record.collider->isTrigger != record.isTrigger;
    record.needsResolve = false;
    if (!reshape && record.attached && owner == record.body) return;
    // A mesh left out under the same body stays so, without going through Attach and logging its
    // warning again.
    if (!reshape && !record.attached && record.excluded && owner == record.body && record.shape) return;
    if (record.attached) {
        // Must run while the record still has its old body and trigger state, since the tracker
        // identifies the parties and event kinds from them.
        contacts.EndPairsOf(record);
        Detach(record);
    }
    record.body = owner;
    if (reshape || !record.shape) BuildShape(record);
    Attach(record);
}

bool ColliderSync::Follow(ColliderRecord& record, const BodyRecord* owner) {
    // Stamped even when the result is false; needsResolve or needsShape then carries the pending
    // work.
    record.syncedVersion = record.transform->GetWorldVersion();
    if (owner != record.body) {
        record.needsResolve = true;
        return false;
    }
    if (!NearScale(record.transform->GetLossyScale(), record.builtScale)) {
        record.needsShape = true;
        return false;
    }
    if (!record.attached) return true;
    if (record.object) {
        Place(record);
    } else if (BodyRecord* body = record.body) {
        const btTransform local = LocalToBody(record, *body);
        // When collider and body move together, their relative pose differs only by rounding, and
        // the compound and mass stay untouched.
        if (!Near(local, record.localToBody) && record.childIndex >= 0) {
            record.localToBody = local;
            body->compound->updateChildTransform(record.childIndex, CompoundChildPose(record, *body), true);
            body->massDirty = true;
        }
    }
    return true;
}

void ColliderSync::Place(ColliderRecord& record) {
    record.object->setWorldTransform(OwnObjectPose(record));
    record.object->setInterpolationWorldTransform(record.object->getWorldTransform());
    // Refreshes the broadphase box now, so that queries made before the next step find the object
    // in its new place.
    world.updateSingleAabb(record.object.get());
    record.syncedVersion = record.transform->GetWorldVersion();
}

}  // namespace engine
