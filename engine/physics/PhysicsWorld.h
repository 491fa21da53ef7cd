// The physics world of one scene: a Bullet dynamics world stepped once per fixed step, with its bodies,
// colliders, wheels, contact and trigger reports and ray queries.
#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Scene.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;
class WheelCollider;
struct BodyRecord;

// Each Step (one per fixed step, default 0.02 s) does, in order: bring Bullet up to date with transforms moved
// and components changed by game code (a moved ancestor moves the body too; kinematic bodies get the velocity
// of their move and push dynamic ones), solve the suspension wheels, one Bullet step of exactly dt (no hidden
// sub-steps: the wheels are solved implicitly instead), sweep fast compound bodies back out of thin walls,
// write dynamic bodies' poses to their transforms, and collect contact and trigger changes. DispatchEvents then
// calls the components. Game code is never called from inside Step.
class PhysicsWorld : public SceneSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The scene's world, created on first use.
    static PhysicsWorld& Of(Scene& scene);

    void Step(float dt) override;
    // OnCollisionEnter/Exit and OnTriggerEnter/Exit for the changes queued since the last dispatch, in the order
    // queued (a change's trigger exits before its contact exits). Each goes to the active, enabled components of
    // both parties (a body's object, and the collider's object when that is another one) that still exist.
    // A party disabled, deactivated or destroyed while touching ends its pairs then and its exits wait for this
    // dispatch, so they never run inside someone's OnDisable or SetActive; a handler's own changes are delivered
    // in the same pass. An exit whose other party is gone by now is dropped (handlers only ever see live
    // objects), and a scene that closes takes its world and the queue with it, so it hears nothing.
    void DispatchEvents() override;

    [[nodiscard]] glm::vec3 GetGravity() const;
    void SetGravity(const glm::vec3& gravity);

    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                 int layerMask, bool hitTriggers);
    std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                       int layerMask, bool hitTriggers);

    // Brings Bullet up to date with everything game code changed since the last step; queries call it themselves.
    void SyncTransforms();

    // For tests and diagnostics.
    [[nodiscard]] int GetBodyCount() const;
    [[nodiscard]] int GetColliderCount() const;
    [[nodiscard]] int GetTouchingPairCount() const;

private:
    friend class Rigidbody;
    friend class Collider;
    friend class WheelCollider;
    struct Impl;

    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Refresh(Collider& collider);
    void Register(WheelCollider& wheel);
    void Unregister(WheelCollider& wheel);
    // The body's record with its Bullet body built and its fields applied; null when it is not in the world.
    BodyRecord* Prepare(Rigidbody& body);
    // The body a collider or wheel at `from` is part of as the hierarchy stands now (the world files it so at
    // its next sync): the first Rigidbody in a world on that object or above it.
    static BodyRecord* FindOwner(const Transform& from);
    // The wheels of this world that `owner` carries as the hierarchy stands now.
    [[nodiscard]] std::vector<const WheelCollider*> WheelsOf(const BodyRecord& owner) const;

    std::unique_ptr<Impl> impl;
};

}  // namespace engine
