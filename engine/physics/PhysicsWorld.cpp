// The world's bookkeeping: which colliders make which body, keeping Bullet in step with transforms and fields,
// the step itself, and the ray queries.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/ContactTracker.h"
#include "engine/physics/internal/PhysicsRecords.h"
#include "engine/physics/internal/ShapeBuilder.h"
#include "engine/physics/internal/SweptMotion.h"
#include "engine/physics/internal/WheelSolver.h"
#include "engine/physics/internal/WorldQueries.h"

namespace engine {

bool ShouldMeet(const btCollisionObject* a, const btCollisionObject* b) {
    const ObjectOwner ownerA = OwnerOf(a);
    const ObjectOwner ownerB = OwnerOf(b);
    if (!ownerA.body && !ownerA.collider) return true;  // not one of ours
    if (!ownerB.body && !ownerB.collider) return true;
    if (ownerA.body && ownerA.body == ownerB.body) return false;
    const bool triggerA = ownerA.collider && ownerA.collider->isTrigger;
    const bool triggerB = ownerB.collider && ownerB.collider->isTrigger;
    if (triggerA && triggerB) return false;
    if (triggerA || triggerB) return ownerA.body || ownerB.body;
    const bool dynamicA = ownerA.body && !ownerA.body->appliedKinematic;
    const bool dynamicB = ownerB.body && !ownerB.body->appliedKinematic;
    return dynamicA || dynamicB;
}

namespace {

constexpr float kMaxRayLength = 10000.0f;
constexpr float kSleepSpeed = 0.1f;  // m/s and rad/s under which a body may fall asleep (after Bullet's 2 s)

struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        return ShouldMeet(static_cast<const btCollisionObject*>(a->m_clientObject),
                          static_cast<const btCollisionObject*>(b->m_clientObject));
    }
};

// Surfaces combine by averaging their friction and their bounciness.
bool CombineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int index0,
                      const btCollisionObjectWrapper* wrap1, int, int index1) {
    const ColliderRecord* a = ColliderOf(wrap0->getCollisionObject(), index0);
    const ColliderRecord* b = ColliderOf(wrap1->getCollisionObject(), index1);
    if (a && b) {
        point.m_combinedFriction = 0.5f * (a->friction + b->friction);
        point.m_combinedRestitution = 0.5f * (a->bounciness + b->bounciness);
    }
    return true;
}

btTransform RigidPose(const Transform& transform) { return ToBullet(transform.GetPosition(), transform.GetRotation()); }

bool Near(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > 1e-10f) return false;
    for (int row = 0; row < 3; ++row) {
        if ((a.getBasis()[row] - b.getBasis()[row]).length2() > 1e-10f) return false;
    }
    return true;
}

bool NearScale(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = glm::abs(a - b);
    return std::max(d.x, std::max(d.y, d.z)) <= 1e-5f * std::max(1.0f, std::max(std::abs(a.x), std::max(std::abs(a.y), std::abs(a.z))));
}

template <typename T>
void EraseValue(std::vector<T>& list, const T& value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

}  // namespace

struct PhysicsWorld::Impl {
    PairFilter filter;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<BodyRecord>> bodies;
    std::vector<std::unique_ptr<ColliderRecord>> colliders;
    std::vector<WheelCollider*> wheels;
    std::uint32_t nextId = 1;
    bool structureDirty = false;
    bool wheelsDirty = false;
    bool stepping = false;
    std::uint64_t scannedVersion = ~0ull;
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    ContactTracker contacts;

    Impl() {
        world.setGravity(ToBullet(gravity));
        // Static objects are asleep and only their moved ones get new bounds (see Scan).
        world.setForceUpdateAllAabbs(false);
        world.getPairCache()->setOverlapFilterCallback(&filter);
        gContactAddedCallback = &CombineMaterials;
    }

    ~Impl() {
        // Bullet's world touches its objects when it goes; take them out first.
        for (auto& record : colliders) {
            if (record->object && record->object->getBroadphaseHandle()) world.removeCollisionObject(record->object.get());
        }
        for (auto& record : bodies) {
            if (record->inWorld) world.removeRigidBody(record->body.get());
        }
    }

    // --- Structure: which collider belongs to which body. ---

    BodyRecord* FindOwner(const Transform& from) const {
        for (const Transform* at = &from; at; at = at->GetParent()) {
            const GameObject& object = at->GetGameObject();
            for (int i = 0; i < object.GetComponentCount(); ++i) {
                auto* rigidbody = dynamic_cast<Rigidbody*>(object.GetComponentAt(i));
                if (rigidbody && rigidbody->record) return rigidbody->record;
            }
        }
        return nullptr;
    }

    void BuildShapeFor(ColliderRecord& record) {
        record.needsShape = false;
        record.excluded = false;
        const glm::vec3 scale = record.transform->GetLossyScale();
        std::string error;
        record.shape = BuildShape(record.collider->DescribeShape(), scale, error);
        record.builtScale = scale;
        if (!record.shape) {
            Log::Error("[Physics] collider on '" + record.collider->GetGameObject().name + "' left out: " + error);
            record.excluded = true;
        }
    }

    btTransform LocalToBody(const ColliderRecord& record, const BodyRecord& body) const {
        return RigidPose(*body.transform).inverse() * RigidPose(*record.transform);
    }

    btTransform ChildTransform(const ColliderRecord& record, const BodyRecord& body) const {
        return btTransform(btQuaternion::getIdentity(), ToBullet(-body.comInBody)) * record.localToBody *
               btTransform(btQuaternion::getIdentity(), ToBullet(record.shape->offset));
    }

    btTransform OwnObjectPose(const ColliderRecord& record) const {
        return RigidPose(*record.transform) * btTransform(btQuaternion::getIdentity(), ToBullet(record.shape->offset));
    }

    void Attach(ColliderRecord& record) {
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
            body->compoundDirty = true;
            return;
        }
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(record.shape->shape.get());
        object->setUserPointer(&record);
        object->setUserIndex(kColliderRecord);
        object->setWorldTransform(OwnObjectPose(record));
        int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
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

    void Detach(ColliderRecord& record) {
        if (record.object) {
            world.removeCollisionObject(record.object.get());
            record.object.reset();
        }
        if (BodyRecord* body = record.body) {
            const size_t solids = body->solids.size();
            EraseValue(body->solids, &record);
            if (body->solids.size() != solids) body->compoundDirty = true;
            EraseValue(body->triggers, &record);
        }
        record.childIndex = -1;
        record.attached = false;
    }

    void ResolveCollider(ColliderRecord& record) {
        const bool reshape = record.needsShape || record.collider->isTrigger != record.isTrigger;
        BodyRecord* owner = FindOwner(*record.transform);
        record.needsResolve = false;
        if (!reshape && record.attached && owner == record.body) return;
        if (!reshape && !record.attached && record.excluded && owner == record.body && record.shape) return;
        if (record.attached) {
            contacts.EndPairsOf(record);
            Detach(record);
        }
        record.body = owner;
        if (reshape || !record.shape) BuildShapeFor(record);
        Attach(record);
    }

    void BuildBody(BodyRecord& record) {
        record.compound = std::make_unique<btCompoundShape>(false);
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, record.compound.get(), btVector3(1, 1, 1));
        record.body = std::make_unique<btRigidBody>(info);
        record.body->setUserPointer(&record);
        record.body->setUserIndex(kBodyRecord);
        record.body->setFlags(record.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        record.body->setCollisionFlags(record.body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
        record.body->setSleepingThresholds(kSleepSpeed, kSleepSpeed);
        record.built = true;
        record.compoundDirty = true;
        record.massDirty = true;
        ApplyFields(record, true);
        Teleport(record, true);
    }

    void ResolveStructure() {
        structureDirty = false;
        for (auto& body : bodies) {
            if (!body->built) BuildBody(*body);
        }
        // Index loop: nothing here adds records, but ending pairs may queue events.
        for (size_t i = 0; i < colliders.size(); ++i) {
            ColliderRecord& record = *colliders[i];
            if (record.needsResolve || record.needsShape || record.collider->isTrigger != record.isTrigger) {
                ResolveCollider(record);
            }
        }
        if (wheelsDirty) {
            wheelsDirty = false;
            for (WheelCollider* wheel : wheels) {
                BodyRecord* owner = FindOwner(wheel->GetTransform());
                if (owner == wheel->body) continue;
                if (wheel->body) EraseValue(wheel->body->wheels, wheel);
                wheel->body = owner;
                if (owner) {
                    owner->wheels.push_back(wheel);
                    UpdateActivation(*owner);
                }
            }
        }
    }

    // --- Bodies: Bullet state from fields and transforms. ---

    void AddBodyToWorld(BodyRecord& record) {
        world.addRigidBody(record.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        record.inWorld = true;
        ApplyGravity(record);
        UpdateActivation(record);
    }

    void RemoveBodyFromWorld(BodyRecord& record) {
        if (!record.inWorld) return;
        world.removeRigidBody(record.body.get());
        record.inWorld = false;
    }

    void UpdateActivation(BodyRecord& record) {
        btRigidBody& body = *record.body;
        // Kinematic bodies and cars never sleep: the first follow their transforms, the second their inputs.
        if (record.appliedKinematic || !record.wheels.empty()) {
            body.forceActivationState(DISABLE_DEACTIVATION);
        } else if (body.getActivationState() == DISABLE_DEACTIVATION || body.getActivationState() == ISLAND_SLEEPING) {
            body.forceActivationState(ACTIVE_TAG);
            body.setDeactivationTime(0);
        }
    }

    void ApplyGravity(BodyRecord& record) {
        const bool on = record.rigidbody->useGravity && !record.appliedKinematic;
        record.body->setGravity(on ? ToBullet(gravity) : btVector3(0, 0, 0));
        record.appliedGravity = record.rigidbody->useGravity;
    }

    // Remakes the body's compound from its solid colliders and files the body in the world again (which also
    // drops its old contact manifolds, whose child indices no longer hold).
    void RebuildCompound(BodyRecord& record) {
        RemoveBodyFromWorld(record);
        auto compound = std::make_unique<btCompoundShape>(false);
        for (size_t i = 0; i < record.solids.size(); ++i) {
            ColliderRecord& child = *record.solids[i];
            child.childIndex = static_cast<int>(i);
            compound->addChildShape(ChildTransform(child, record), child.shape->shape.get());
        }
        record.body->setCollisionShape(compound.get());
        record.compound = std::move(compound);
        record.compoundDirty = false;
        // Mass and flags first: adding files the body as dynamic or kinematic.
        UpdateMass(record);
        AddBodyToWorld(record);
    }

    void UpdateMass(BodyRecord& record) {
        record.massDirty = false;
        btRigidBody& body = *record.body;
        const btCompoundShape& compound = *record.compound;
        const int children = compound.getNumChildShapes();
        if (children > 0) {
            btVector3 low, high;
            compound.getAabb(btTransform::getIdentity(), low, high);
            const btVector3 extent = high - low;
            record.sweepThreshold = 0.5f * std::max(std::min(extent.x(), std::min(extent.y(), extent.z())), 0.02f);
        } else {
            record.sweepThreshold = 0.05f;
        }
        record.appliedMass = record.rigidbody->mass;
        if (record.appliedKinematic) {
            body.setMassProps(0.0f, btVector3(0, 0, 0));
            // setMassProps marks a massless body static; it is kinematic.
            body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                   btCollisionObject::CF_KINEMATIC_OBJECT);
            body.updateInertiaTensor();
            return;
        }
        const float mass = std::max(record.rigidbody->mass, 1e-3f);
        // The mass is shared by volume; each part's inertia is moved to the centre of mass (parallel axes).
        float volume = 0.0f;
        for (const ColliderRecord* child : record.solids) volume += child->shape->volume;
        btMatrix3x3 inertia(0, 0, 0, 0, 0, 0, 0, 0, 0);
        for (int i = 0; i < children; ++i) {
            const ColliderRecord& child = *record.solids[static_cast<size_t>(i)];
            const float share = volume > 0.0f ? mass * child.shape->volume / volume : mass / static_cast<float>(children);
            btVector3 local;
            compound.getChildShape(i)->calculateLocalInertia(share, local);
            const btTransform& pose = compound.getChildTransform(i);
            const btMatrix3x3& r = pose.getBasis();
            btMatrix3x3 diagonal(local.x(), 0, 0, 0, local.y(), 0, 0, 0, local.z());
            btMatrix3x3 rotated = r * diagonal * r.transpose();
            const btVector3 d = pose.getOrigin();
            const btScalar d2 = d.length2();
            for (int row = 0; row < 3; ++row) {
                for (int col = 0; col < 3; ++col) {
                    const btScalar shift = share * ((row == col ? d2 : 0) - d[row] * d[col]);
                    inertia[row][col] += rotated[row][col] + shift;
                }
            }
        }
        btVector3 principal(inertia[0][0], inertia[1][1], inertia[2][2]);
        if (children == 0) principal = btVector3(1, 1, 1) * (0.1f * mass);  // a half-metre ball
        const btScalar floor = 1e-6f * mass;
        principal.setValue(std::max(principal.x(), floor), std::max(principal.y(), floor), std::max(principal.z(), floor));
        body.setMassProps(mass, principal);
        body.setCollisionFlags(body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT));
        body.updateInertiaTensor();
        ApplyGravity(record);
    }

    void SetKinematic(BodyRecord& record, bool kinematic) {
        const bool wasInWorld = record.inWorld;
        RemoveBodyFromWorld(record);
        record.appliedKinematic = kinematic;
        btRigidBody& body = *record.body;
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.setInterpolationWorldTransform(body.getWorldTransform());
        body.setInterpolationLinearVelocity(btVector3(0, 0, 0));
        body.setInterpolationAngularVelocity(btVector3(0, 0, 0));
        UpdateMass(record);
        if (wasInWorld) AddBodyToWorld(record);
    }

    void ApplyConstraints(BodyRecord& record) {
        const int bits = record.rigidbody->constraints;
        record.appliedConstraints = bits;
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

    void MoveCenterOfMass(BodyRecord& record) {
        const glm::vec3 com = record.rigidbody->centerOfMass * record.transform->GetLossyScale();
        btRigidBody& body = *record.body;
        btTransform pose = body.getWorldTransform();
        const btVector3 shift = pose.getBasis() * ToBullet(com - record.comInBody);
        // The object keeps its place and motion; the new centre moves with the old one's velocity at that point.
        body.setLinearVelocity(body.getLinearVelocity() + body.getAngularVelocity().cross(shift));
        pose.setOrigin(pose.getOrigin() + shift);
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
        record.comInBody = com;
        record.appliedCenterOfMass = record.rigidbody->centerOfMass;
        for (ColliderRecord* child : record.solids) {
            if (child->childIndex >= 0 && child->childIndex < record.compound->getNumChildShapes()) {
                record.compound->updateChildTransform(child->childIndex, ChildTransform(*child, record), false);
            }
        }
        record.compound->recalculateLocalAabb();
        record.massDirty = true;
    }

    void ApplyFields(BodyRecord& record, bool first = false) {
        Rigidbody& rigidbody = *record.rigidbody;
        btRigidBody& body = *record.body;
        if (first || rigidbody.isKinematic != record.appliedKinematic) {
            if (first) {
                record.appliedKinematic = rigidbody.isKinematic;
            } else {
                SetKinematic(record, rigidbody.isKinematic);
            }
        }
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
            record.comInBody = rigidbody.centerOfMass * record.transform->GetLossyScale();
            record.appliedCenterOfMass = rigidbody.centerOfMass;
        } else if (glm::length(rigidbody.centerOfMass - record.appliedCenterOfMass) > 1e-5f) {
            // Game code sets it every step from a marker's transform; rounding noise is no move.
            MoveCenterOfMass(record);
        }
        if (rigidbody.mass != record.appliedMass) record.massDirty = true;
    }

    // Places the Bullet body where its transform is. A dynamic body jumps there keeping its velocity; a
    // kinematic one moves there during the next step (and pushes what is in the way).
    void Teleport(BodyRecord& record, bool initial = false) {
        const Transform& transform = *record.transform;
        const glm::quat rotation = transform.GetRotation();
        const btTransform pose = ToBullet(transform.GetPosition() + rotation * record.comInBody, rotation);
        btRigidBody& body = *record.body;
        body.setWorldTransform(pose);
        if (initial || !record.appliedKinematic) {
            body.setInterpolationWorldTransform(pose);
            body.activate();
        }
        if (record.inWorld) world.updateSingleAabb(&body);
        record.syncedVersion = transform.GetWorldVersion();
    }

    void PlaceOwnObject(ColliderRecord& record) {
        record.object->setWorldTransform(OwnObjectPose(record));
        record.object->setInterpolationWorldTransform(record.object->getWorldTransform());
        world.updateSingleAabb(record.object.get());
        record.syncedVersion = record.transform->GetWorldVersion();
    }

    // Picks up what game code moved: colliders (own moves, moves relative to their body, re-parenting, new
    // scale) and bodies (their own or an ancestor's move).
    void Scan() {
        for (size_t i = 0; i < colliders.size(); ++i) {
            ColliderRecord& record = *colliders[i];
            const std::uint64_t version = record.transform->GetWorldVersion();
            if (version == record.syncedVersion) continue;
            record.syncedVersion = version;
            if (FindOwner(*record.transform) != record.body) {
                record.needsResolve = true;
                structureDirty = true;
                continue;
            }
            if (!NearScale(record.transform->GetLossyScale(), record.builtScale)) {
                record.needsShape = true;
                structureDirty = true;
                continue;
            }
            if (!record.attached) continue;
            if (record.object) {
                PlaceOwnObject(record);
            } else if (BodyRecord* body = record.body) {
                const btTransform local = LocalToBody(record, *body);
                if (!Near(local, record.localToBody) && record.childIndex >= 0) {
                    record.localToBody = local;
                    body->compound->updateChildTransform(record.childIndex, ChildTransform(record, *body), true);
                    body->massDirty = true;
                }
            }
        }
        for (auto& body : bodies) {
            if (body->built && body->transform->GetWorldVersion() != body->syncedVersion) Teleport(*body);
        }
    }

    void Sync() {
        if (structureDirty || wheelsDirty) ResolveStructure();
        for (auto& body : bodies) ApplyFields(*body);
        if (Transform::GetAnyWorldVersion() != scannedVersion) {
            Scan();
            if (structureDirty) ResolveStructure();
            scannedVersion = Transform::GetAnyWorldVersion();
        }
        for (auto& body : bodies) {
            if (body->compoundDirty || !body->inWorld) RebuildCompound(*body);
            if (body->massDirty) UpdateMass(*body);
        }
    }

    // Dynamic bodies' poses go to their transforms; their parts are marked as seen so the next scan skips them.
    void WriteBack(BodyRecord& record) {
        btRigidBody& body = *record.body;
        const btTransform& pose = body.getWorldTransform();
        const glm::quat rotation = glm::normalize(ToGlm(pose.getRotation()));
        Transform& transform = record.rigidbody->GetTransform();
        transform.SetPositionAndRotation(ToGlm(pose.getOrigin()) - rotation * record.comInBody, rotation);
        record.syncedVersion = transform.GetWorldVersion();
        for (ColliderRecord* child : record.solids) child->syncedVersion = child->transform->GetWorldVersion();
        for (ColliderRecord* trigger : record.triggers) PlaceOwnObject(*trigger);
    }

    void DispatchUnlessBusy() {
        if (!stepping && !contacts.IsDispatching()) contacts.Dispatch();
    }
};

PhysicsWorld::PhysicsWorld() : impl(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
    // A scene's own components leave before its world; any still here were moved to another scene (the
    // persistent one) and must not keep pointing at this world once it is gone.
    for (auto& record : impl->bodies) {
        if (record->rigidbody) record->rigidbody->world = nullptr;
    }
    for (auto& record : impl->colliders) {
        if (record->collider) record->collider->world = nullptr;
    }
    for (WheelCollider* wheel : impl->wheels) {
        wheel->world = nullptr;
        wheel->body = nullptr;
    }
}

PhysicsWorld& PhysicsWorld::Of(Scene& scene) { return scene.GetOrAddSystem<PhysicsWorld>(); }

void PhysicsWorld::Step(float dt) {
    Impl& w = *impl;
    if (dt <= 0.0f) return;
    w.stepping = true;
    w.Sync();
    for (auto& record : w.bodies) {
        if (!record->inWorld) continue;
        record->preStepTransform = record->body->getWorldTransform();
        record->preStepVelocity = record->body->getLinearVelocity();
    }
    for (auto& record : w.bodies) {
        if (record->inWorld && !record->wheels.empty()) WheelSolver::Solve(w.world, *record, dt);
    }
    // One step of exactly dt: maxSubSteps 0 makes Bullet take the given time as its step.
    w.world.stepSimulation(dt, 0);
    for (auto& record : w.bodies) {
        if (!record->inWorld) continue;
        btRigidBody& body = *record->body;
        if (record->appliedKinematic) {
            record->preStepVelocity = body.getLinearVelocity();
            continue;
        }
        if (record->rigidbody->continuousCollision) LimitSweptMotion(w.world, *record);
        const btScalar limit = std::max(record->rigidbody->maxAngularVelocity, 0.0f);
        const btScalar spin = body.getAngularVelocity().length();
        if (spin > limit && spin > 0) body.setAngularVelocity(body.getAngularVelocity() * (limit / spin));
        if (body.isActive()) w.WriteBack(*record);
    }
    w.scannedVersion = Transform::GetAnyWorldVersion();
    w.contacts.Collect(w.dispatcher);
    w.stepping = false;
}

void PhysicsWorld::DispatchEvents() { impl->contacts.Dispatch(); }

glm::vec3 PhysicsWorld::GetGravity() const { return impl->gravity; }

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    impl->gravity = gravity;
    impl->world.setGravity(ToBullet(gravity));
    for (auto& record : impl->bodies) {
        if (record->built) {
            impl->ApplyGravity(*record);
            record->body->activate();
        }
    }
}

void PhysicsWorld::SyncTransforms() { impl->Sync(); }

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                           int layerMask, bool hitTriggers) {
    const float length = std::min(maxDistance, kMaxRayLength);
    if (!(length > 0.0f) || glm::length(direction) < 1e-12f) return false;
    impl->Sync();
    RayQuery query;
    query.layerMask = layerMask;
    query.hitTriggers = hitTriggers;
    RayQueryHit found;
    if (!CastRayClosest(impl->world, origin, origin + glm::normalize(direction) * length, query, found)) return false;
    hit = {found.point, found.normal, found.fraction * length, found.collider->collider};
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                 float maxDistance, int layerMask, bool hitTriggers) {
    std::vector<RaycastHit> result;
    const float length = std::min(maxDistance, kMaxRayLength);
    if (!(length > 0.0f) || glm::length(direction) < 1e-12f) return result;
    impl->Sync();
    RayQuery query;
    query.layerMask = layerMask;
    query.hitTriggers = hitTriggers;
    std::vector<RayQueryHit> hits;
    CastRayAll(impl->world, origin, origin + glm::normalize(direction) * length, query, hits);
    result.reserve(hits.size());
    for (const RayQueryHit& found : hits) {
        result.push_back({found.point, found.normal, found.fraction * length, found.collider->collider});
    }
    return result;
}

int PhysicsWorld::GetBodyCount() const { return static_cast<int>(impl->bodies.size()); }

int PhysicsWorld::GetColliderCount() const { return static_cast<int>(impl->colliders.size()); }

int PhysicsWorld::GetTouchingPairCount() const { return impl->contacts.GetTouchingPairCount(); }

void PhysicsWorld::Register(Rigidbody& rigidbody) {
    Impl& w = *impl;
    auto record = std::make_unique<BodyRecord>();
    record->rigidbody = &rigidbody;
    record->transform = &rigidbody.GetTransform();
    record->id = w.nextId++;
    rigidbody.record = record.get();
    rigidbody.world = this;
    w.bodies.push_back(std::move(record));
    // Colliders below it may now belong to it, and so may wheels.
    for (auto& collider : w.colliders) collider->needsResolve = true;
    w.structureDirty = true;
    w.wheelsDirty = true;
}

void PhysicsWorld::Unregister(Rigidbody& rigidbody) {
    Impl& w = *impl;
    BodyRecord* record = rigidbody.record;
    if (!record) return;
    for (ColliderRecord* child : record->solids) w.contacts.EndPairsOf(*child);
    for (ColliderRecord* trigger : record->triggers) w.contacts.EndPairsOf(*trigger);
    w.RemoveBodyFromWorld(*record);
    // Its colliders turn static (or join a body further up) at the next sync.
    for (auto& collider : w.colliders) {
        if (collider->body != record) continue;
        if (collider->object) {
            w.world.removeCollisionObject(collider->object.get());
            collider->object.reset();
        }
        collider->body = nullptr;
        collider->attached = false;
        collider->childIndex = -1;
        collider->needsResolve = true;
    }
    for (WheelCollider* wheel : record->wheels) {
        wheel->body = nullptr;
        WheelSolver::StateOf(*wheel).grounded = false;
    }
    w.bodies.erase(std::find_if(w.bodies.begin(), w.bodies.end(), [&](const auto& b) { return b.get() == record; }));
    rigidbody.record = nullptr;
    rigidbody.world = nullptr;
    w.structureDirty = true;
    w.wheelsDirty = true;
    w.DispatchUnlessBusy();
}

void PhysicsWorld::Register(Collider& collider) {
    Impl& w = *impl;
    auto record = std::make_unique<ColliderRecord>();
    record->collider = &collider;
    record->transform = &collider.GetTransform();
    record->id = w.nextId++;
    record->isTrigger = collider.isTrigger;
    collider.record = record.get();
    collider.world = this;
    w.colliders.push_back(std::move(record));
    w.structureDirty = true;
}

void PhysicsWorld::Unregister(Collider& collider) {
    Impl& w = *impl;
    ColliderRecord* record = collider.record;
    if (!record) return;
    w.contacts.EndPairsOf(*record);
    BodyRecord* body = record->body;
    const bool wasChild = record->attached && !record->object && body;
    w.Detach(*record);
    // The compound still points at this collider's shape, which goes with the record.
    if (wasChild && body->built) w.RebuildCompound(*body);
    w.colliders.erase(std::find_if(w.colliders.begin(), w.colliders.end(), [&](const auto& c) { return c.get() == record; }));
    collider.record = nullptr;
    collider.world = nullptr;
    w.DispatchUnlessBusy();
}

void PhysicsWorld::Refresh(Collider& collider) {
    if (!collider.record) return;
    collider.record->needsShape = true;
    collider.record->friction = collider.friction;
    collider.record->bounciness = collider.bounciness;
    impl->structureDirty = true;
}

void PhysicsWorld::Register(WheelCollider& wheel) {
    impl->wheels.push_back(&wheel);
    wheel.world = this;
    impl->wheelsDirty = true;
}

void PhysicsWorld::Unregister(WheelCollider& wheel) {
    if (wheel.body) EraseValue(wheel.body->wheels, &wheel);
    EraseValue(impl->wheels, &wheel);
    wheel.body = nullptr;
    wheel.world = nullptr;
}

BodyRecord* PhysicsWorld::Prepare(Rigidbody& rigidbody) {
    if (!rigidbody.record) return nullptr;
    Impl& w = *impl;
    if (w.structureDirty || w.wheelsDirty) w.ResolveStructure();
    BodyRecord& record = *rigidbody.record;
    w.ApplyFields(record);
    // Game code may have moved it (or an ancestor) since the last step.
    if (record.transform->GetWorldVersion() != record.syncedVersion) w.Teleport(record);
    if (record.compoundDirty || !record.inWorld) w.RebuildCompound(record);
    if (record.massDirty) w.UpdateMass(record);
    return &record;
}

}  // namespace engine
