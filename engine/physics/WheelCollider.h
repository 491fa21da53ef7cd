// A suspension wheel on a child object of a car body: ray-cast suspension, slip-based tyre, spinning wheel.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/physics/JointSpring.h"
#include "engine/physics/WheelFrictionCurve.h"
#include "engine/physics/WheelHit.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct BodyRecord;

// The model, solved for all wheels of a body just before each physics step (no sub-steps):
// - Suspension. A ray from the wheel centre down the wheel object's -Y, suspensionDistance + radius long, finds
//   the ground. Compression c runs from 0 (hanging) to suspensionDistance (bottomed; deeper is a hard stop).
//   The spring pushes with k·(c - target·travel) + damper·(rate of c), but as a soft constraint: the step's
//   impulse uses the compression and rate at the end of the step, which stays stable for stiff springs at 0.02 s,
//   and the velocity it starts from already includes this step's gravity, so a resting car sits at m·g/k beyond
//   the target. The impulse never pulls the body down. A body's wheels share it, so they are solved together in
//   a few passes. The load that the tyre works with is the suspension impulse divided by the step.
// - Tyre. At the contact point raised by forceAppPointDistance, the velocity relative to the ground splits into
//   rolling and sideways parts. Forward slip = (spin·r - rolling)/max(|rolling|, |spin·r|, 1 m/s) (signed, -1
//   when locked); sideways slip = atan(sideways / max(|rolling|, 1 m/s)). Each curve gives a coefficient of the
//   load. Both forces are found implicitly: the force is the curve at the slip left after that force has changed
//   the spin and the body's velocity, found by bracketing, so a stiff tyre never overshoots or rings. The two
//   forces are then held inside the friction ellipse of the curves' peaks.
// - Spin. Motor torque with the damping rate taken implicitly; the brake acts like axle friction: when holding
//   the wheel still needs no more than the brake can give this step, the wheel is held at zero spin, otherwise
//   the full brake opposes the spin. Inertia is that of a disc: mass·radius²/2.
// - Standstill. When the contact creeps slower than 0.1 m/s with no drive stronger than the brake for 0.1 s, the
//   sideways force (and the rolling one on a braked wheel) become constraints holding the contact at an anchor
//   on the ground, limited by the grip and the brake. Drive, sliding 5 cm away or losing the ground ends it.
// Fields may be written at any time (game code rewrites the curves' stiffness each step).
class WheelCollider : public Component {
public:
    glm::vec3 center{0.0f};  // wheel centre at full compression, in the object's local space
    float radius = 0.5f;
    float mass = 20.0f;
    float wheelDampingRate = 0.25f;  // N·m per rad/s of spin
    float suspensionDistance = 0.3f;
    float forceAppPointDistance = 0.0f;  // how far above the contact the wheel's forces push the body
    JointSpring suspensionSpring;
    WheelFrictionCurve forwardFriction{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
    float motorTorque = 0.0f;  // N·m, positive drives forwards
    float brakeTorque = 0.0f;  // N·m, never negative
    float steerAngle = 0.0f;   // degrees about the wheel's up axis, positive turns to the right

    static void DescribeFields(FieldList<WheelCollider>& fields);

    [[nodiscard]] float GetRpm() const;
    [[nodiscard]] bool IsGrounded() const { return sim.grounded; }
    // The last step's contact; false (and `hit` untouched) while the wheel is in the air.
    bool GetGroundHit(WheelHit& hit) const;
    // Where the visible wheel goes: down the suspension by its travel, steered, turned by its spin.
    void GetWorldPose(glm::vec3& position, glm::quat& rotation) const;
    // The body carrying the wheel as the hierarchy stands now (the nearest enabled Rigidbody above), or null.
    [[nodiscard]] Rigidbody* GetAttachedRigidbody() const;
    // The share of the body's mass this wheel carries at rest, from where the body's wheels sit around its centre
    // of mass now; 0 without a body.
    [[nodiscard]] float GetSprungMass() const;
    // Suspension compression in metres, 0 hanging .. suspensionDistance bottomed.
    [[nodiscard]] float GetCompression() const { return sim.compression; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class WheelSolver;

    // Simulation state, written by the solver each step.
    struct SimulationState {
        float angularVelocity = 0.0f;  // rad/s, positive rolling forwards
        float spinAngle = 0.0f;        // radians, for the visible wheel
        float compression = 0.0f;
        bool grounded = false;
        WheelHit hit;
        float holdTimer = 0.0f;
        bool holding = false;
        glm::vec3 anchorLocal{0.0f};         // standstill anchor in the ground object's frame
        const void* anchorGround = nullptr;  // identity of that ground object
    };

    PhysicsWorld* world = nullptr;
    BodyRecord* body = nullptr;
    SimulationState sim;
};

}  // namespace engine
