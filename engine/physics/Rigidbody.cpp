// Rigidbody: joining the world, field changes, velocities, forces in the four modes, sleep.
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/PhysicsRecords.h"

namespace engine {
namespace {

// Bodies outside the world (inactive, or kinematic for forces) answer with zeros and ignore pushes.
btRigidBody* Dynamic(BodyRecord* record) {
    // Tests the kinematic state last applied to Bullet, not the isKinematic field. Callers pass in
    // what Prepare returned, so a field written just before the call already counts.
    if (!record || !record->body || record->appliedKinematic) return nullptr;
    return record->body.get();
}

// For the getters, which read Bullet's body as it is and never bring it up to date: null until it is built.
const btRigidBody* Built(const BodyRecord* record) { return record ? record->body.get() : nullptr; }

}  // namespace

void Rigidbody::DescribeFields(FieldList<Rigidbody>& fields) {
    fields.Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("centerOfMass", &Rigidbody::centerOfMass)
        .Field("maxAngularVelocity", &Rigidbody::maxAngularVelocity)
        .Field("constraints", &Rigidbody::constraints)
        .Field("continuousCollision", &Rigidbody::continuousCollision);
}

void Rigidbody::OnEnable() { PhysicsWorld::Of(GetScene()).Register(*this); }

void Rigidbody::OnDisable() {
    if (world) world->Unregister(*this);
}

void Rigidbody::SetKinematic(bool value) {
    isKinematic = value;
    // Prepare applies the body's other changed fields too, not just this one. With no world the
    // value simply stays in the field.
    if (world) world->Prepare(*this);
}

void Rigidbody::SetCenterOfMass(const glm::vec3& local) {
    centerOfMass = local;
    if (world) world->Prepare(*this);
}

void Rigidbody::SetConstraints(int value) {
    constraints = value;
    if (world) world->Prepare(*this);
}

void Rigidbody::SetMass(float value) {
    mass = value;
    if (world) world->Prepare(*this);
}

glm::vec3 Rigidbody::GetVelocity() const {
    const btRigidBody* body = Built(record);
    return body ? ToGlm(body->getLinearVelocity()) : glm::vec3(0.0f);
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    if (btRigidBody* body = Dynamic(world ? world->Prepare(*this) : nullptr)) {
        // setLinearVelocity does not apply the linear factor itself, so frozen axes have to be
        // masked here: with a factor of (1, 0, 1), a velocity of (3, 4, 5) becomes (3, 0, 5).
        body->setLinearVelocity(ToBullet(velocity) * body->getLinearFactor());
        // Setting a velocity does not wake a Bullet body, and a sleeping one would not move.
        body->activate();
    }
}

glm::vec3 Rigidbody::GetAngularVelocity() const {
    const btRigidBody* body = Built(record);
    return body ? ToGlm(body->getAngularVelocity()) : glm::vec3(0.0f);
}

void Rigidbody::SetAngularVelocity(const glm::vec3& velocity) {
    if (btRigidBody* body = Dynamic(world ? world->Prepare(*this) : nullptr)) {
        // Same masking as for the linear velocity, with the factor of the rotation axes.
        body->setAngularVelocity(ToBullet(velocity) * body->getAngularFactor());
        body->activate();
    }
}

glm::vec3 Rigidbody::GetPointVelocity(const glm::vec3& worldPoint) const {
    const btRigidBody* body = Built(record);
    if (!body) return glm::vec3(0.0f);
    // Despite its name, the Bullet call takes an offset from the centre of mass along world axes
    // and returns v + w x r. With v = (1, 0, 0), w = (0, 2, 0) and an offset of (0, 0, 1) the
    // point moves at (3, 0, 0).
    return ToGlm(body->getVelocityInLocalPoint(ToBullet(worldPoint) - body->getCenterOfMassPosition()));
}

// Worked out from the transform and the field, so it needs no Bullet body.
glm::vec3 Rigidbody::GetWorldCenterOfMass() const { return GetTransform().TransformPoint(centerOfMass); }

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    btRigidBody* body = Dynamic(world ? world->Prepare(*this) : nullptr);
    if (!body) return;
    // The mass Bullet is using, recovered from its inverse. An inverse of 0 means immovable and
    // gives 0 here, so the mass-free modes then push with nothing.
    const float bodyMass = body->getInvMass() > 0 ? 1.0f / body->getInvMass() : 0.0f;
    switch (mode) {
        case ForceMode::Force: body->applyCentralForce(ToBullet(force)); break;
        // Bullet divides by the mass again when it integrates, which cancels the factor: 3 m/s² on
        // a 2 kg body is applied as 6 N and yields 3 m/s².
        case ForceMode::Acceleration: body->applyCentralForce(ToBullet(force * bodyMass)); break;
        case ForceMode::Impulse: body->applyCentralImpulse(ToBullet(force)); break;
        case ForceMode::VelocityChange: body->applyCentralImpulse(ToBullet(force * bodyMass)); break;
    }
    body->activate();
}

void Rigidbody::AddRelativeForce(const glm::vec3& localForce, ForceMode mode) {
    // The direction is converted once, at the call. A force accumulated for the next step does not
    // turn with the body afterwards.
    AddForce(GetTransform().TransformDirection(localForce), mode);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    btRigidBody* body = Dynamic(world ? world->Prepare(*this) : nullptr);
    if (!body) return;
    // The mass-free modes turn an angular acceleration (or change of spin) into a torque through the inertia.
    const btVector3 t = ToBullet(torque);
    // World inertia times the vector. Bullet multiplies by the inverse inertia later, so 10 rad/s²
    // about an axis with inertia 0.4 goes in as a torque of 4 and comes out as 10.
    const btVector3 inertial = body->getInvInertiaTensorWorld().inverse() * t;
    switch (mode) {
        case ForceMode::Force: body->applyTorque(t); break;
        case ForceMode::Acceleration: body->applyTorque(inertial); break;
        case ForceMode::Impulse: body->applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange: body->applyTorqueImpulse(inertial); break;
    }
    body->activate();
}

void Rigidbody::AddRelativeTorque(const glm::vec3& localTorque, ForceMode mode) {
    AddTorque(GetTransform().TransformDirection(localTorque), mode);
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode) {
    btRigidBody* body = Dynamic(world ? world->Prepare(*this) : nullptr);
    if (!body) return;
    // Bullet wants the lever arm from the centre of mass in world axes, not the point itself. A
    // force of (0, 0, 10) at an arm of (1, 0, 0) adds the torque (0, -10, 0).
    const btVector3 arm = ToBullet(worldPoint) - body->getCenterOfMassPosition();
    const float bodyMass = body->getInvMass() > 0 ? 1.0f / body->getInvMass() : 0.0f;
    switch (mode) {
        case ForceMode::Force: body->applyForce(ToBullet(force), arm); break;
        // Only the mass is cancelled here, so the resulting spin still depends on the body's
        // inertia.
        case ForceMode::Acceleration: body->applyForce(ToBullet(force * bodyMass), arm); break;
        case ForceMode::Impulse: body->applyImpulse(ToBullet(force), arm); break;
        case ForceMode::VelocityChange: body->applyImpulse(ToBullet(force * bodyMass), arm); break;
    }
    body->activate();
}

void Rigidbody::Sleep() {
    if (btRigidBody* body = Dynamic(world ? world->Prepare(*this) : nullptr)) {
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        // Forced because plain setActivationState is ignored on a body marked
        // DISABLE_DEACTIVATION.
        body->forceActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::WakeUp() {
    if (btRigidBody* body = Dynamic(world ? world->Prepare(*this) : nullptr)) {
        if (body->getActivationState() == ISLAND_SLEEPING) {
            // A body with wheels goes back to never falling asleep by itself, while others may
            // doze off again once they come to rest.
            body->forceActivationState(record->wheels.empty() ? ACTIVE_TAG : DISABLE_DEACTIVATION);
        }
        // Also restarts the idle timer of a body that was already awake. It leaves
        // DISABLE_DEACTIVATION in place, so the state chosen above survives.
        body->activate(true);
    }
}

bool Rigidbody::IsSleeping() const {
    const btRigidBody* body = Built(record);
    // A body that is at rest but not yet put to sleep counts as awake, as does one that has not
    // been built.
    return body && body->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace engine
