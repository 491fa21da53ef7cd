// The world: the Bullet world and the records of its bodies, colliders and wheels, the order of a sync and of a
// step, and the ray queries. What each record means to Bullet is kept by BodySync and ColliderSync.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/internal/BodySync.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/ColliderSync.h"
#include "engine/physics/internal/ContactTracker.h"
#include "engine/physics/internal/PhysicsRecords.h"
#include "engine/physics/internal/ShapeBuilder.h"
#include "engine/physics/internal/SweptMotion.h"
#include "engine/physics/internal/WheelSolver.h"
#include "engine/physics/internal/WorldQueries.h"

namespace engine {

// Runs a scene's rigid-body simulation on Bullet. Components register and get a record; most later
// changes only set dirty flags, which Sync turns into Bullet bodies and shapes before a step or a
// ray query. Step syncs, solves wheels, advances Bullet, limits and writes back the resulting
// motion and collects contacts, which DispatchEvents hands out in a separate call. ShouldMeet
// decides which pairs Bullet considers at all. Components and records point at each other, so
// unregistering and destruction must clear the component's side too.
bool ShouldMeet(const btCollisionObject* a, const btCollisionObject* b) {
    const ObjectOwner ownerA = OwnerOf(a);
    const ObjectOwner ownerB = OwnerOf(b);
    if (!ownerA.body && !ownerA.collider) return true;  // not one of ours
    if (!ownerB.body && !ownerB.collider) return true;
    // Colliders of one body do not meet, so a trigger does not report the body that carries it.
    if (ownerA.body && ownerA.body == ownerB.body) return false;
    const bool triggerA = ownerA.collider && ownerA.collider->isTrigger;
    const bool triggerB = ownerB.collider && ownerB.collider->isTrigger;
    if (triggerA && triggerB) return false;
    // A trigger needs a body on at least one side, kinematic or not; a static trigger ignores
    // static geometry.
    if (triggerA || triggerB) return ownerA.body || ownerB.body;
    // Between solids one side must be dynamic: kinematic against static, or against another
    // kinematic, has nothing that could be pushed.
    const bool dynamicA = ownerA.body && !ownerA.body->appliedKinematic;
    const bool dynamicB = ownerB.body && !ownerB.body->appliedKinematic;
    return dynamicA || dynamicB;
}

namespace {

// Replaces the default infinite distance, since a ray's end point is computed from its length and
// has to be finite.
constexpr float kMaxRayLength = 10000.0f;

// Once installed, this takes the place of Bullet's own group and mask test for new broadphase
// pairs.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        return ShouldMeet(static_cast<const btCollisionObject*>(a->m_clientObject),
                          static_cast<const btCollisionObject*>(b->m_clientObject));
    }
};

// Surfaces combine by averaging their friction and their bounciness.
bool CombineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int index0,
                      const btCollisionObjectWrapper* wrap1, int, int index1) {
    // A body may hold several colliders, so the index goes along with the object to find the one
    // touched.
    const ColliderRecord* a = ColliderOf(wrap0->getCollisionObject(), index0);
    const ColliderRecord* b = ColliderOf(wrap1->getCollisionObject(), index1);
    if (a && b) {
        // Overrides Bullet's default, which multiplies: friction 0.6 against 0.2 gives 0.4 here
        // instead of 0.12.
        point.m_combinedFriction = 0.5f * (a->friction + b->friction);
        point.m_combinedRestitution = 0.5f * (a->bounciness + b->bounciness);
    }
    return true;
}

}  // namespace

// Member order matters. Bullet's world is given pointers to the dispatcher, broadphase, solver and
// configuration, and the sync helpers are given the world, gravity and contacts, so each must be
// declared after what it uses: construction runs downwards and destruction upwards.
struct PhysicsWorld::Impl {
    PairFilter filter;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    ContactTracker contacts;
    BodySync bodySync{world, gravity};
    ColliderSync colliderSync{world, contacts};
    // Held by pointer so that a record keeps its address while the vector grows; components keep
    // raw pointers to it. Being declared after the world, records are destroyed before it, which
    // is why the destructor empties the world first.
    std::vector<std::unique_ptr<BodyRecord>> bodies;
    std::vector<std::unique_ptr<ColliderRecord>> colliders;
    std::vector<WheelCollider*> wheels;
    // Bodies and colliders draw from the same counter.
    std::uint32_t nextId = 1;
    bool structureDirty = false;
    bool wheelsDirty = false;
    // Starts at the largest value so that the first Sync sees a difference and scans.
    std::uint64_t scannedVersion = ~0ull;

    Impl() {
        world.setGravity(ToBullet(gravity));
        // Static objects are asleep and only their moved ones get new bounds (see Scan).
        world.setForceUpdateAllAabbs(false);
        world.getPairCache()->setOverlapFilterCallback(&filter);
        // A Bullet global, shared by all worlds in the process. Bullet calls it only for objects
        // flagged for custom material callbacks.
        gContactAddedCallback = &CombineMaterials;
    }

    ~Impl() {
        // Bullet's world touches its objects when it goes; take them out first.
        for (auto& record : colliders) {
            // A collider that is part of a body's compound has no object of its own and leaves
            // with the body below.
            if (record->object && record->object->getBroadphaseHandle()) world.removeCollisionObject(record->object.get());
        }
        for (auto& record : bodies) bodySync.RemoveFromWorld(*record);
    }

    // Moves each wheel to the list of the body that owns it now. Wheels whose owner is unchanged
    // are skipped, so none is listed twice.
    void ResolveWheels() {
        wheelsDirty = false;
        for (WheelCollider* wheel : wheels) {
            BodyRecord* owner = FindOwner(wheel->GetTransform());
            if (owner == wheel->body) continue;
            if (wheel->body) std::erase(wheel->body->wheels, wheel);
            wheel->body = owner;
            if (owner) {
                owner->wheels.push_back(wheel);
                bodySync.UpdateActivation(*owner);
            }
        }
    }

    void ResolveStructure() {
        // Cleared before the work, so a request raised during the pass is kept for the next one.
        structureDirty = false;
        // Bodies are built first, so a collider resolved below finds its owner already built.
        for (auto& body : bodies) {
            if (!body->built) bodySync.Build(*body);
        }
        // Index loop: nothing here adds records, but ending pairs may queue events.
        for (size_t i = 0; i < colliders.size(); ++i) {
            ColliderRecord& record = *colliders[i];
            // The last test notices isTrigger written directly instead of through SetTrigger. Such
            // a write sets no flag, so it is picked up when something else causes a pass.
            if (record.needsResolve || record.needsShape || record.collider->isTrigger != record.isTrigger) {
                colliderSync.Resolve(record, FindOwner(*record.transform));
            }
        }
        if (wheelsDirty) ResolveWheels();
    }

    // Picks up what game code moved: colliders (own moves, moves relative to their body, re-parenting, new
    // scale) and bodies (their own or an ancestor's move).
    void Scan() {
        for (auto& record : colliders) {
            if (record->transform->GetWorldVersion() == record->syncedVersion) continue;
            // A false result asks for another structure pass, which Sync runs right after the
            // scan.
            if (!colliderSync.Follow(*record, FindOwner(*record->transform))) structureDirty = true;
        }
        for (auto& body : bodies) {
            if (body->built && body->transform->GetWorldVersion() != body->syncedVersion) bodySync.Teleport(*body);
        }
    }

    // The order counts. Structure comes first, so bodies are built and colliders have owners; the
    // scan may then ask for a second structure pass; compounds and masses come last, when both are
    // settled.
    void Sync() {
        if (structureDirty || wheelsDirty) ResolveStructure();
        for (auto& body : bodies) bodySync.ApplyFields(*body);
        // One version covers all transforms, so when nothing has moved the walk over every record
        // is skipped.
        if (Transform::GetAnyWorldVersion() != scannedVersion) {
            Scan();
            if (structureDirty) ResolveStructure();
            scannedVersion = Transform::GetAnyWorldVersion();
        }
        for (auto& body : bodies) {
            // The compound goes before the mass because Bullet computes inertia from the shape.
            if (body->compoundDirty || !body->inWorld) bodySync.RebuildCompound(*body);
            if (body->massDirty) bodySync.UpdateMass(*body);
        }
    }

    // Dynamic bodies' poses go to their transforms, and their triggers follow.
    void WriteBack(BodyRecord& record) {
        bodySync.WriteBack(record);
        // Has to follow the pose write, so that triggers are placed for the new pose and not the
        // previous one.
        for (ColliderRecord* trigger : record.triggers) colliderSync.Place(*trigger);
    }
};

// Walks from the transform itself up to the root and returns the first registered body. A
// Rigidbody without a record is passed over: if the parent's is unregistered and the grandparent's
// is registered, the grandparent owns the collider.
BodyRecord* PhysicsWorld::FindOwner(const Transform& from) {
    for (const Transform* at = &from; at; at = at->GetParent()) {
        const GameObject& object = at->GetGameObject();
        for (int i = 0; i < object.GetComponentCount(); ++i) {
            auto* rigidbody = dynamic_cast<Rigidbody*>(object.GetComponentAt(i));
            if (rigidbody && rigidbody->record) return rigidbody->record;
        }
    }
    return nullptr;
}

// Asks the hierarchy for each wheel's owner instead of reading the body's own list, which can be
// out of date until wheels are next resolved.
std::vector<const WheelCollider*> PhysicsWorld::WheelsOf(const BodyRecord& owner) const {
    std::vector<const WheelCollider*> carried;
    for (const WheelCollider* wheel : impl->wheels) {
        if (FindOwner(wheel->GetTransform()) == &owner) carried.push_back(wheel);
    }
    return carried;
}

PhysicsWorld::PhysicsWorld() : impl(std::make_unique<Impl>()) {}

// Clears the components' pointers while the records still exist; impl is destroyed only after this
// body has run.
PhysicsWorld::~PhysicsWorld() {
    // A scene's own components leave before its world; any still here were moved to another scene (the
    // persistent one) and must not keep pointing at this world once it is gone.
    for (auto& record : impl->bodies) {
        record->rigidbody->world = nullptr;
        record->rigidbody->record = nullptr;
    }
    for (auto& record : impl->colliders) {
        record->collider->world = nullptr;
        record->collider->record = nullptr;
    }
    for (WheelCollider* wheel : impl->wheels) {
        wheel->world = nullptr;
        wheel->body = nullptr;
    }
}

PhysicsWorld& PhysicsWorld::Of(Scene& scene) { return scene.GetOrAddSystem<PhysicsWorld>(); }

void PhysicsWorld::Step(float dt) {
    Impl& w = *impl;
    // A zero or negative dt skips everything, the sync included.
    if (dt <= 0.0f) return;
    w.Sync();
    for (auto& record : w.bodies) {
        if (!record->inWorld) continue;
        // Taken before wheels and solver change the motion. Collisions report the relative
        // velocity from before the step, which can no longer be read from the body afterwards.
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
            // Bullet works out a kinematic body's velocity from its movement during the step, so
            // it is read afterwards. The pose is not written back, as the transform drives this
            // body.
            record->preStepVelocity = body.getLinearVelocity();
            continue;
        }
        // Must come before the write-back, so that the transform receives the limited pose.
        if (record->rigidbody->continuousCollision) LimitSweptMotion(w.world, *record);
        // A negative maximum counts as 0 and stops the spin. With limit 7 and spin 14 the velocity
        // is scaled by 0.5, which keeps its axis.
        const btScalar limit = std::max(record->rigidbody->maxAngularVelocity, 0.0f);
        const btScalar spin = body.getAngularVelocity().length();
        if (spin > limit && spin > 0) body.setAngularVelocity(body.getAngularVelocity() * (limit / spin));
        // A sleeping body has not moved, so its transform is left alone.
        if (body.isActive()) w.WriteBack(*record);
    }
    // The write-back has just changed transform versions. Taking the new value here keeps the next
    // Sync from scanning because of the step's own moves.
    w.scannedVersion = Transform::GetAnyWorldVersion();
    w.contacts.Collect(w.dispatcher);
}

void PhysicsWorld::DispatchEvents() { impl->contacts.Dispatch(); }

glm::vec3 PhysicsWorld::GetGravity() const { return impl->gravity; }

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    // Stored before the loop below, because bodySync was given this member when it was
    // constructed.
    impl->gravity = gravity;
    impl->world.setGravity(ToBullet(gravity));
    for (auto& record : impl->bodies) {
        // Bodies not yet built are skipped. The others are woken, as a sleeping body would stay at
        // rest under the new gravity.
        if (record->built) {
            impl->bodySync.ApplyGravity(*record);
            record->body->activate();
        }
    }
}

void PhysicsWorld::SyncTransforms() { impl->Sync(); }

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                           int layerMask, bool hitTriggers) {
    const float length = std::min(maxDistance, kMaxRayLength);
    // Written as a negation so that a NaN distance is refused along with zero and negative ones. A
    // direction of almost no length cannot be normalised.
    if (!(length > 0.0f) || glm::length(direction) < 1e-12f) return false;
    // Lets the ray meet colliders added or moved since the last step, which also means that a
    // query can change the Bullet world.
    impl->Sync();
    RayQuery query;
    query.layerMask = layerMask;
    query.hitTriggers = hitTriggers;
    RayQueryHit found;
    if (!CastRayClosest(impl->world, origin, origin + glm::normalize(direction) * length, query, found)) return false;
    // The direction was normalised, so the fraction times the length is a distance in world units:
    // 0.25 of a 20 unit ray is 5. Assigned only on a hit.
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
    // Nothing is sorted here, so the nearest-first order promised to callers has to come from
    // CastRayAll.
    CastRayAll(impl->world, origin, origin + glm::normalize(direction) * length, query, hits);
    result.reserve(hits.size());
    for (const RayQueryHit& found : hits) {
        result.push_back({found.point, found.normal, found.fraction * length, found.collider->collider});
    }
    return result;
}

// Counts registered bodies, including those still waiting to be built.
int PhysicsWorld::GetBodyCount() const { return static_cast<int>(impl->bodies.size()); }

int PhysicsWorld::GetColliderCount() const { return static_cast<int>(impl->colliders.size()); }

int PhysicsWorld::GetTouchingPairCount() const { return impl->contacts.GetTouchingPairCount(); }

void PhysicsWorld::Register(Rigidbody& rigidbody) {
    Impl& w = *impl;
    auto record = std::make_unique<BodyRecord>();
    record->rigidbody = &rigidbody;
    record->transform = &rigidbody.GetTransform();
    record->id = w.nextId++;
    // Set before the record moves into the vector; moving the unique_ptr does not change the
    // record's address. From here on FindOwner finds this body, although it is built only at the
    // next sync.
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
    // Touching pairs are ended first, while the body's record and its lists are still intact.
    for (ColliderRecord* child : record->solids) w.contacts.EndPairsOf(*child);
    for (ColliderRecord* trigger : record->triggers) w.contacts.EndPairsOf(*trigger);
    w.bodySync.RemoveFromWorld(*record);
    // Its colliders turn static (or join a body further up) at the next sync.
    for (auto& collider : w.colliders) {
        if (collider->body != record) continue;
        w.colliderSync.Detach(*collider);
        collider->body = nullptr;
        collider->needsResolve = true;
    }
    for (WheelCollider* wheel : record->wheels) {
        wheel->body = nullptr;
        // Only wheels listed on a body are solved, so without this the wheel would keep the answer
        // of its last step.
        WheelSolver::StateOf(*wheel).grounded = false;
    }
    // Destroys the record, so the colliders and wheels pointing at it had to be cleared above.
    w.bodies.erase(std::find_if(w.bodies.begin(), w.bodies.end(), [&](const auto& b) { return b.get() == record; }));
    rigidbody.record = nullptr;
    rigidbody.world = nullptr;
    w.structureDirty = true;
    w.wheelsDirty = true;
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
    // Nothing is added to Bullet yet; the next structure pass finds the owner and does that.
    w.structureDirty = true;
}

void PhysicsWorld::Unregister(Collider& collider) {
    Impl& w = *impl;
    ColliderRecord* record = collider.record;
    if (!record) return;
    w.contacts.EndPairsOf(*record);
    BodyRecord* body = record->body;
    // Read before Detach can change the record. A body but no object of its own means the
    // collider's shape is a child of the body's compound.
    const bool wasChild = record->attached && !record->object && body;
    w.colliderSync.Detach(*record);
    // The compound still points at this collider's shape, which goes with the record.
    if (wasChild && body->built) w.bodySync.RebuildCompound(*body);
    w.colliders.erase(std::find_if(w.colliders.begin(), w.colliders.end(), [&](const auto& c) { return c.get() == record; }));
    collider.record = nullptr;
    collider.world = nullptr;
}

void PhysicsWorld::Refresh(Collider& collider) {
    if (!collider.record) return;
    // The shape is only marked here and rebuilt at the next structure pass, so several refreshes
    // in a row cost one rebuild.
    collider.record->needsShape = true;
    // Copied at once, which also picks up values written directly to the component's fields.
    collider.record->friction = collider.friction;
    collider.record->bounciness = collider.bounciness;
    impl->structureDirty = true;
}

// Wheels have no record: the component itself is listed, and its body stays unset until
// ResolveWheels finds one.
void PhysicsWorld::Register(WheelCollider& wheel) {
    impl->wheels.push_back(&wheel);
    wheel.world = this;
    impl->wheelsDirty = true;
}

// Needs no dirty flag, as removing a wheel does not change the owner of another. A repeated call
// finds nothing to erase.
void PhysicsWorld::Unregister(WheelCollider& wheel) {
    if (wheel.body) std::erase(wheel.body->wheels, &wheel);
    std::erase(impl->wheels, &wheel);
    wheel.body = nullptr;
    wheel.world = nullptr;
}

// Brings a single body up to date without a full Sync: pending structure work is done, but moved
// transforms are not scanned. Returns null for an unregistered body; the record is valid until the
// body is unregistered.
BodyRecord* PhysicsWorld::Prepare(Rigidbody& rigidbody) {
    if (!rigidbody.record) return nullptr;
    Impl& w = *impl;
    if (w.structureDirty || w.wheelsDirty) w.ResolveStructure();
    w.bodySync.Refresh(*rigidbody.record);
    return rigidbody.record;
}

}  // namespace engine
