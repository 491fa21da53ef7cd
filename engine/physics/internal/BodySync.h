// Keeps each Rigidbody's Bullet body in step with the component: built once, then its fields, its transform's
// moves, its compound of solid colliders and the mass and inertia that come from them; poses go back after a step.
#pragma once

#include <btBulletDynamicsCommon.h>
#include <glm/vec3.hpp>

namespace engine {

struct BodyRecord;
struct ColliderRecord;

// Where a solid collider sits in its body's compound: relative to the centre of mass, the shape's centre included.
btTransform CompoundChildPose(const ColliderRecord& child, const BodyRecord& body);

class BodySync {
public:
    // `gravity` is the world's, read whenever a body's gravity is applied.
    BodySync(btDiscreteDynamicsWorld& world, const glm::vec3& gravity);

    // Makes the Bullet body with the component's fields, at its transform; it joins the world at its first rebuild.
    void Build(BodyRecord& record);
    // Applies the component's fields written since the last call (mass only marks the record for UpdateMass).
    void ApplyFields(BodyRecord& record) { ApplyFields(record, false); }
    // Places the Bullet body where its transform is. A dynamic body jumps there keeping its velocity; a kinematic
    // one moves there during the next step (and pushes what is in the way).
    void Teleport(BodyRecord& record, bool initial = false);
    // Remakes the compound from the body's solid colliders and files the body in the world again (which also
    // drops its old contact manifolds, whose child indices no longer hold).
    void RebuildCompound(BodyRecord& record);
    // Mass, inertia and the swept-motion threshold from the compound and the mass field.
    void UpdateMass(BodyRecord& record);
    // The body brought up to date for a caller that is about to use it: fields, a moved transform, its compound
    // and mass.
    void Refresh(BodyRecord& record);
    // Bodies that carry wheels never sleep, as their inputs move them.
    void UpdateActivation(BodyRecord& record);
    void ApplyGravity(BodyRecord& record);
    void RemoveFromWorld(BodyRecord& record);
    // A dynamic body's pose goes to its transform; its solid parts are marked as seen so the next scan skips them.
    void WriteBack(BodyRecord& record);

private:
    void AddToWorld(BodyRecord& record);
    void SetKinematic(BodyRecord& record, bool kinematic);
    void ApplyConstraints(BodyRecord& record);
    void MoveCenterOfMass(BodyRecord& record);
    // `first`: every field, as the body is new.
    void ApplyFields(BodyRecord& record, bool first);

    btDiscreteDynamicsWorld& world;
    const glm::vec3& gravity;
};

}  // namespace engine
