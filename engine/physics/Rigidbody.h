// A rigid body on an object: mass, forces, velocities, kinematic flag, frozen axes, centre of mass, sleep.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

class PhysicsWorld;
struct BodyRecord;

// How AddForce-style calls treat their vector: continuous (over the next step) or at once, with or without mass.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Bits of Rigidbody::constraints: frozen world axes of motion and of rotation. Written as
// RigidbodyConstraints::FreezeAll; the names stay inside this struct so `None` does not land in namespace engine.
struct RigidbodyConstraints {
    enum : int {
        None = 0,
        FreezePositionX = 2,
        FreezePositionY = 4,
        FreezePositionZ = 8,
        FreezeRotationX = 16,
        FreezeRotationY = 32,
        FreezeRotationZ = 64,
        FreezePosition = 14,
        FreezeRotation = 112,
        FreezeAll = 126,
    };
};

// The body of its object and of every collider on it and on its children (down to the next Rigidbody).
// Fields may be written at any time; the world applies changes before its next step (the setters apply them at once).
class Rigidbody : public Component {
public:
    float mass = 1.0f;             // kg
    float drag = 0.0f;             // linear damping per second
    float angularDrag = 0.05f;     // angular damping per second
    bool useGravity = true;
    bool isKinematic = false;      // moved only by its transform; pushes dynamic bodies, ignores forces
    glm::vec3 centerOfMass{0.0f};  // in the object's local space
    float maxAngularVelocity = 7.0f;  // rad/s
    int constraints = RigidbodyConstraints::None;
    bool continuousCollision = false;  // sweep fast motion so thin walls are never passed

    static void DescribeFields(FieldList<Rigidbody>& fields);

    void SetKinematic(bool value);
    void SetCenterOfMass(const glm::vec3& local);
    void SetConstraints(int value);
    void SetMass(float value);

    // The getters read the body as the last step or setter left it and change nothing; field writes since then
    // show from the next step. Velocity of the centre of mass (m/s, world) and angular velocity (rad/s, world).
    [[nodiscard]] glm::vec3 GetVelocity() const;
    void SetVelocity(const glm::vec3& velocity);
    [[nodiscard]] glm::vec3 GetAngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& velocity);
    [[nodiscard]] glm::vec3 GetPointVelocity(const glm::vec3& worldPoint) const;
    // Where centerOfMass is now, following transform moves made since the last step.
    [[nodiscard]] glm::vec3 GetWorldCenterOfMass() const;

    // Force and Acceleration act over the next physics step; Impulse and VelocityChange change the velocity now.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const glm::vec3& localForce, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const glm::vec3& localTorque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode = ForceMode::Force);

    void Sleep();
    void WakeUp();
    [[nodiscard]] bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world = nullptr;
    BodyRecord* record = nullptr;
};

}  // namespace engine
