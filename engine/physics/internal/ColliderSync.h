// Keeps each collider's place in Bullet in step with the component: its shape (rebuilt for new fields or a new
// scale), the body it is part of (a child of that body's compound) or its own object (static colliders and
// triggers), and its pose as its transform moves.
#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine {

class ContactTracker;
struct BodyRecord;
struct ColliderRecord;

class ColliderSync {
public:
    // Pairs of a collider that changes party end through `contacts`.
    ColliderSync(btDiscreteDynamicsWorld& world, ContactTracker& contacts);

    // Files the collider under `owner` (static when null), rebuilding its shape when its fields or scale changed;
    // nothing moves when it is already filed so.
    void Resolve(ColliderRecord& record, BodyRecord* owner);
    // Takes the collider out of Bullet and out of its body's lists (the body's compound is then dirty).
    void Detach(ColliderRecord& record);
    // Follows a move of the collider's transform. False when that needs a Resolve first: `owner` (the body now
    // above it) is another one, or its scale changed.
    bool Follow(ColliderRecord& record, const BodyRecord* owner);
    // A collider with an object of its own goes where its transform is.
    void Place(ColliderRecord& record);

private:
    void BuildShape(ColliderRecord& record);
    void Attach(ColliderRecord& record);

    btDiscreteDynamicsWorld& world;
    ContactTracker& contacts;
};

}  // namespace engine
