// WheelCollider: fields, joining its body, and the queries game code and the visible wheel use.
#include "engine/physics/WheelCollider.h"

#include <glm/gtc/constants.hpp>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/PhysicsRecords.h"
#include "engine/physics/internal/WheelSolver.h"

namespace engine {

void WheelCollider::DescribeFields(FieldList<WheelCollider>& fields) {
    fields.Field("center", &WheelCollider::center)
        .Field("radius", &WheelCollider::radius)
        .Field("mass", &WheelCollider::mass)
        .Field("wheelDampingRate", &WheelCollider::wheelDampingRate)
        .Field("suspensionDistance", &WheelCollider::suspensionDistance)
        .Field("forceAppPointDistance", &WheelCollider::forceAppPointDistance)
        .Field("suspensionSpring", &WheelCollider::suspensionSpring)
        .Field("forwardFriction", &WheelCollider::forwardFriction)
        .Field("sidewaysFriction", &WheelCollider::sidewaysFriction)
        .Field("motorTorque", &WheelCollider::motorTorque)
        .Field("brakeTorque", &WheelCollider::brakeTorque)
        .Field("steerAngle", &WheelCollider::steerAngle);
}

void WheelCollider::OnEnable() { PhysicsWorld::Of(GetScene()).Register(*this); }

void WheelCollider::OnDisable() {
    if (world) world->Unregister(*this);
    // Without this, IsGrounded and GetGroundHit would go on reporting the last contact of a wheel
    // that is no longer simulated.
    sim.grounded = false;
}

// Radians per second to turns per minute: 10.47 rad/s is about 100 rpm. Rolling backwards gives a
// negative value.
float WheelCollider::GetRpm() const { return sim.angularVelocity * 60.0f / glm::two_pi<float>(); }

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!sim.grounded) return false;
    hit = sim.hit;
    return true;
}

void WheelCollider::GetWorldPose(glm::vec3& position, glm::quat& rotation) const {
    WheelSolver::WorldPose(*this, position, rotation);
}

Rigidbody* WheelCollider::GetAttachedRigidbody() const {
    // Searches the hierarchy instead of reading the stored body, which is only refiled at the
    // world's next sync, so a reparented wheel gets the right answer at once.
    const BodyRecord* owner = PhysicsWorld::FindOwner(GetTransform());
    return owner ? owner->rigidbody : nullptr;
}

float WheelCollider::GetSprungMass() const {
    // The share depends on the other wheels of the same body, and the list of those comes from the
    // world, so a wheel without a world reports 0 even below a Rigidbody.
    const BodyRecord* owner = world ? PhysicsWorld::FindOwner(GetTransform()) : nullptr;
    return owner ? WheelSolver::SprungMass(*this, *owner->rigidbody, world->WheelsOf(*owner)) : 0.0f;
}

}  // namespace engine
