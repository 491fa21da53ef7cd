// Solves a body's suspension wheels before each physics step (the model is described in WheelCollider.h).
#pragma once

#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/WheelCollider.h"

namespace engine {

class Rigidbody;
struct BodyRecord;

class WheelSolver {
public:
    // Casts every wheel of the body, solves suspension, tyres, spin and standstill holds, and adds the resulting
    // change of velocity to the body (Bullet integrates it in the step that follows). A kinematic body's wheels
    // only find the ground and roll along.
    static void Solve(const btDiscreteDynamicsWorld& world, BodyRecord& body, float dt);
    // The wheel's share of the body's mass at rest among `wheels` (the body's, the wheel among them), from the
    // component fields and transforms as they stand.
    static float SprungMass(const WheelCollider& wheel, const Rigidbody& body, const std::vector<const WheelCollider*>& wheels);
    static void WorldPose(const WheelCollider& wheel, glm::vec3& position, glm::quat& rotation);
    // The wheel's simulation state and body, for the solver's helpers.
    static auto& StateOf(WheelCollider& wheel) { return wheel.sim; }
    static const auto& StateOf(const WheelCollider& wheel) { return wheel.sim; }
    static BodyRecord* BodyOf(const WheelCollider& wheel) { return wheel.body; }
};

}  // namespace engine
