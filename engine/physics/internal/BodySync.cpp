// Bodies: Bullet state from Rigidbody fields, transforms and solid colliders.
#include "engine/physics/internal/BodySync.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/PhysicsRecords.h"
#include "engine/physics/internal/ShapeBuilder.h"

namespace engine {
namespace {

// Mirrors each Rigidbody into a Bullet body owned by its BodyRecord. The record remembers the last
// applied value of most fields, so ApplyFields finds changes by comparing, and it puts off costly
// work through compoundDirty (RebuildCompound) and massDirty (UpdateMass). Build comes first;
// Refresh then applies fields, a moved transform, the compound and the mass, in that order. Bullet
// places a body by its centre of mass and a Transform by the object's origin, so Teleport adds
// comInBody on the way in and WriteBack subtracts it on the way out.
constexpr float kSleepSpeed = 0.1f;  // m/s and rad/s under which a body may fall asleep (after Bullet's 2 s)

btTransform Shift(const glm::vec3& by) { return btTransform(btQuaternion::getIdentity(), ToBullet(by)); }

}  // namespace

// Read right to left: the shape's offset, then the collider's pose in the body object, then a
// shift that makes the centre of mass the origin. With comInBody (0, -0.5, 0), a collider at the
// object's origin with no offset sits at (0, 0.5, 0).
btTransform CompoundChildPose(const ColliderRecord& child, const BodyRecord& body) {
    return Shift(-body.comInBody) * child.localToBody * Shift(child.shape->offset);
}

BodySync::BodySync(btDiscreteDynamicsWorld& bulletWorld, const glm::vec3& worldGravity)
    : world(bulletWorld), gravity(worldGravity) {}

void BodySync::Build(BodyRecord& record) {
    record.compound = std::make_unique<btCompoundShape>(false);
    // The mass and inertia here are placeholders until UpdateMass runs. With no motion state,
    // poses pass only through Teleport, MoveCenterOfMass and WriteBack.
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, record.compound.get(), btVector3(1, 1, 1));
    record.body = std::make_unique<btRigidBody>(info);
    record.body->setUserPointer(&record);
    // The index tells which record type the user pointer holds; a collider's own object carries
    // kColliderRecord instead.
    record.body->setUserIndex(kBodyRecord);
    // Without this flag, adding the body to the world would overwrite its own gravity with the
    // world's.
    record.body->setFlags(record.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    record.body->setCollisionFlags(record.body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    record.body->setSleepingThresholds(kSleepSpeed, kSleepSpeed);
    record.built = true;
    record.compoundDirty = true;
    record.massDirty = true;
    // Fields go before the pose, as this sets the comInBody that Teleport uses.
    ApplyFields(record, true);
    Teleport(record, true);
}

void BodySync::AddToWorld(BodyRecord& record) {
    world.addRigidBody(record.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    record.inWorld = true;
    ApplyGravity(record);
    UpdateActivation(record);
}

void BodySync::RemoveFromWorld(BodyRecord& record) {
    // A new body reaches this through its first RebuildCompound before it was ever added.
    if (!record.inWorld) return;
    world.removeRigidBody(record.body.get());
    record.inWorld = false;
}

void BodySync::UpdateActivation(BodyRecord& record) {
    btRigidBody& body = *record.body;
    // Kinematic bodies and cars never sleep: the first follow their transforms, the second their inputs.
    if (record.appliedKinematic || !record.wheels.empty()) {
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else if (body.getActivationState() == DISABLE_DEACTIVATION || body.getActivationState() == ISLAND_SLEEPING) {
        // Forced, because Bullet's plain setActivationState does not leave DISABLE_DEACTIVATION.
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0);
    }
}

void BodySync::ApplyGravity(BodyRecord& record) {
    const bool on = record.rigidbody->useGravity && !record.appliedKinematic;
    record.body->setGravity(on ? ToBullet(gravity) : btVector3(0, 0, 0));
    // Stores the field rather than `on`; otherwise a kinematic body with useGravity set would look
    // changed at every ApplyFields.
    record.appliedGravity = record.rigidbody->useGravity;
}

void BodySync::RebuildCompound(BodyRecord& record) {
    RemoveFromWorld(record);
    auto compound = std::make_unique<btCompoundShape>(false);
    for (size_t i = 0; i < record.solids.size(); ++i) {
        ColliderRecord& child = *record.solids[i];
        // The child index equals the position in `solids`; UpdateMass relies on that to pair child
        // i with solids[i].
        child.childIndex = static_cast<int>(i);
        compound->addChildShape(CompoundChildPose(child, record), child.shape->shape.get());
    }
    // The body must point at the new compound before the next line frees the old one.
    record.body->setCollisionShape(compound.get());
    record.compound = std::move(compound);
    record.compoundDirty = false;
    // Mass and flags first: adding files the body as dynamic or kinematic.
    UpdateMass(record);
    AddToWorld(record);
}

void BodySync::UpdateMass(BodyRecord& record) {
    record.massDirty = false;
    btRigidBody& body = *record.body;
    const btCompoundShape& compound = *record.compound;
    const int children = compound.getNumChildShapes();
    if (children > 0) {
        btVector3 low, high;
        compound.getAabb(btTransform::getIdentity(), low, high);
        const btVector3 extent = high - low;
        // Half the thinnest side, with sides under 0.02 counted as 0.02: extents of 2, 1 and 0.1
        // give 0.05, and a 0.001 thick plate gives 0.01.
        record.sweepThreshold = 0.5f * std::max(std::min(extent.x(), std::min(extent.y(), extent.z())), 0.02f);
    } else {
        record.sweepThreshold = 0.05f;
    }
    // Keeps the raw field, not the clamped mass, so that a mass of 0 is not seen as a new change
    // each time.
    record.appliedMass = record.rigidbody->mass;
    if (record.appliedKinematic) {
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        // setMassProps marks a massless body static; it is kinematic.
        body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                               btCollisionObject::CF_KINEMATIC_OBJECT);
        body.updateInertiaTensor();
        return;
    }
    // Bullet treats zero mass as immovable, so a dynamic body keeps at least a gram.
    const float mass = std::max(record.rigidbody->mass, 1e-3f);
    // The mass is shared by volume; each part's inertia is moved to the centre of mass (parallel axes).
    float volume = 0.0f;
    for (const ColliderRecord* child : record.solids) volume += child->shape->volume;
    btMatrix3x3 inertia(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (int i = 0; i < children; ++i) {
        const ColliderRecord& child = *record.solids[static_cast<size_t>(i)];
        // With mass 10 and volumes 1 and 3 the parts get 2.5 and 7.5; when no part has volume they
        // share equally.
        const float share = volume > 0.0f ? mass * child.shape->volume / volume : mass / static_cast<float>(children);
        btVector3 local;
        compound.getChildShape(i)->calculateLocalInertia(share, local);
        const btTransform& pose = compound.getChildTransform(i);
        const btMatrix3x3& r = pose.getBasis();
        btMatrix3x3 diagonal(local.x(), 0, 0, 0, local.y(), 0, 0, 0, local.z());
        // Turns the part's diagonal inertia from its own axes into the body's axes.
        btMatrix3x3 rotated = r * diagonal * r.transpose();
        const btVector3 d = pose.getOrigin();
        const btScalar d2 = d.length2();
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                // A 2 kg part at (3, 0, 0) adds nothing about x and 2 × 9 = 18 about y and z.
                const btScalar shift = share * ((row == col ? d2 : 0) - d[row] * d[col]);
                inertia[row][col] += rotated[row][col] + shift;
            }
        }
    }
    // Bullet takes a body's local inertia as three diagonal values, so only the diagonal of the
    // sum is passed on.
    btVector3 principal(inertia[0][0], inertia[1][1], inertia[2][2]);
    // A solid ball has 2/5 · m · r², which for r = 0.5 is 0.1 · m.
    if (children == 0) principal = btVector3(1, 1, 1) * (0.1f * mass);  // a half-metre ball
    // Bullet reads a zero inertia as no rotation about that axis, so each value is kept above
    // zero.
    const btScalar floor = 1e-6f * mass;
    principal.setValue(std::max(principal.x(), floor), std::max(principal.y(), floor), std::max(principal.z(), floor));
    body.setMassProps(mass, principal);
    body.setCollisionFlags(body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT));
    body.updateInertiaTensor();
    // Bullet stores gravity as a force worked out from the mass, so it is set again after the
    // mass.
    ApplyGravity(record);
}

void BodySync::SetKinematic(BodyRecord& record, bool kinematic) {
    const bool wasInWorld = record.inWorld;
    RemoveFromWorld(record);
    // Set before UpdateMass and AddToWorld, which both choose their branch by it.
    record.appliedKinematic = kinematic;
    btRigidBody& body = *record.body;
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    // Bullet derives a kinematic body's velocity from the gap between these two poses, so they are
    // made equal to leave no motion behind.
    body.setInterpolationWorldTransform(body.getWorldTransform());
    body.setInterpolationLinearVelocity(btVector3(0, 0, 0));
    body.setInterpolationAngularVelocity(btVector3(0, 0, 0));
    UpdateMass(record);
    // A body that was not in the world stays out until Refresh rebuilds its compound.
    if (wasInWorld) AddToWorld(record);
}

void BodySync::ApplyConstraints(BodyRecord& record) {
    const int bits = record.rigidbody->constraints;
    record.appliedConstraints = bits;
    // A frozen axis gets factor 0 and a free one 1: FreezePositionY alone gives a linear factor of
    // (1, 0, 1).
    auto axis = [&](int flag) { return (bits & flag) ? 0.0f : 1.0f; };
    using Bits = RigidbodyConstraints;
    const btVector3 linear(axis(Bits::FreezePositionX), axis(Bits::FreezePositionY), axis(Bits::FreezePositionZ));
    const btVector3 angular(axis(Bits::FreezeRotationX), axis(Bits::FreezeRotationY), axis(Bits::FreezeRotationZ));
    btRigidBody& body = *record.body;
    body.setLinearFactor(linear);
    body.setAngularFactor(angular);
    // Frozen axes stop at once, not only for new forces.
    body.setLinearVelocity(body.getLinearVelocity() * linear);
    body.setAngularVelocity(body.getAngularVelocity() * angular);
}

void BodySync::MoveCenterOfMass(BodyRecord& record) {
    const glm::vec3 com = record.rigidbody->centerOfMass * record.transform->GetLossyScale();
    btRigidBody& body = *record.body;
    btTransform pose = body.getWorldTransform();
    // The change of centre, turned from the object's axes into world axes.
    const btVector3 shift = pose.getBasis() * ToBullet(com - record.comInBody);
    // The object keeps its place and motion; the new centre moves with the old one's velocity at that point.
    body.setLinearVelocity(body.getLinearVelocity() + body.getAngularVelocity().cross(shift));
    pose.setOrigin(pose.getOrigin() + shift);
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    record.comInBody = com;
    record.appliedCenterOfMass = record.rigidbody->centerOfMass;
    for (ColliderRecord* child : record.solids) {
        // A collider attached since the last rebuild has no child yet; the rebuild that Attach
        // asked for will place it.
        if (child->childIndex >= 0 && child->childIndex < record.compound->getNumChildShapes()) {
            // The false skips the bounds update for each child; recalculateLocalAabb does it once
            // after the loop.
            record.compound->updateChildTransform(child->childIndex, CompoundChildPose(*child, record), false);
        }
    }
    record.compound->recalculateLocalAabb();
    // Inertia is measured about the centre of mass, so it has to be worked out again.
    record.massDirty = true;
}

void BodySync::ApplyFields(BodyRecord& record, bool first) {
    Rigidbody& rigidbody = *record.rigidbody;
    btRigidBody& body = *record.body;
    if (first || rigidbody.isKinematic != record.appliedKinematic) {
        if (first) {
            // Only recorded for a new body: its first rebuild runs UpdateMass, which sets the
            // matching flags.
            record.appliedKinematic = rigidbody.isKinematic;
        } else {
            SetKinematic(record, rigidbody.isKinematic);
        }
    }
    // A drag of 1 gives a damping of 1 - 1/e ≈ 0.632, leaving about 37% of the speed after one
    // second; negative drag counts as 0.
    if (first || rigidbody.drag != record.appliedDrag || rigidbody.angularDrag != record.appliedAngularDrag) {
        record.appliedDrag = rigidbody.drag;
        record.appliedAngularDrag = rigidbody.angularDrag;
        // Bullet scales velocity by (1 - d)^dt; this gives exp(-drag·dt).
        body.setDamping(1.0f - std::exp(-std::max(rigidbody.drag, 0.0f)),
                        1.0f - std::exp(-std::max(rigidbody.angularDrag, 0.0f)));
    }
    if (first || rigidbody.useGravity != record.appliedGravity) ApplyGravity(record);
    if (first || rigidbody.constraints != record.appliedConstraints) ApplyConstraints(record);
    if (first) {
        // Set directly, as a new body has no pose or children for MoveCenterOfMass to shift.
        record.comInBody = rigidbody.centerOfMass * record.transform->GetLossyScale();
        record.appliedCenterOfMass = rigidbody.centerOfMass;
    } else if (glm::length(rigidbody.centerOfMass - record.appliedCenterOfMass) > 1e-5f) {
        // Game code sets it every step from a marker's transform; rounding noise is no move.
        MoveCenterOfMass(record);
    }
    if (rigidbody.mass != record.appliedMass) record.massDirty = true;
}

void BodySync::Teleport(BodyRecord& record, bool initial) {
    const Transform& transform = *record.transform;
    const glm::quat rotation = transform.GetRotation();
    // At position (0, 2, 0), unrotated, with comInBody (0, -0.5, 0), the Bullet body's origin
    // lands at y = 1.5.
    const btTransform pose = ToBullet(transform.GetPosition() + rotation * record.comInBody, rotation);
    btRigidBody& body = *record.body;
    body.setWorldTransform(pose);
    // A later move of a kinematic body leaves the old interpolation pose in place, and Bullet
    // takes its velocity from the difference.
    if (initial || !record.appliedKinematic) {
        body.setInterpolationWorldTransform(pose);
        body.activate();
    }
    if (record.inWorld) world.updateSingleAabb(&body);
    record.syncedVersion = transform.GetWorldVersion();
}

void BodySync::Refresh(BodyRecord& record) {
    // Fields come first because a new centre of mass changes the pose Teleport computes.
    ApplyFields(record);
    // Game code may have moved it (or an ancestor) since the last step.
    if (record.transform->GetWorldVersion() != record.syncedVersion) Teleport(record);
    // The rebuild also updates the mass and clears massDirty, so the next line acts only when the
    // compound was kept.
    if (record.compoundDirty || !record.inWorld) RebuildCompound(record);
    if (record.massDirty) UpdateMass(record);
}

void BodySync::WriteBack(BodyRecord& record) {
    btRigidBody& body = *record.body;
    const btTransform& pose = body.getWorldTransform();
    const glm::quat rotation = glm::normalize(ToGlm(pose.getRotation()));
    Transform& transform = record.rigidbody->GetTransform();
    transform.SetPositionAndRotation(ToGlm(pose.getOrigin()) - rotation * record.comInBody, rotation);
    // Read after the write, so that Refresh does not take this change for a move by game code and
    // teleport the body.
    record.syncedVersion = transform.GetWorldVersion();
    for (ColliderRecord* child : record.solids) child->syncedVersion = child->transform->GetWorldVersion();
}

}  // namespace engine
